#include <gtest/gtest.h>

#include "shell/game_state.h"

namespace qv {
namespace {

TEST(SymbolRing, NumbersAndSymbolsFollowTheFirstSymbol) {
  struct Case {
    char first, last;
    int size;
    char symbol;
    int number;
  };
  const Case cases[] = {
      {'y', 'b', 14, 'y', 1},  {'y', 'b', 14, '0', 3},  {'y', 'b', 14, 'b', 14},
      {'0', 'z', 36, 'z', 36}, {'a', '9', 36, '0', 27}, {'a', '9', 36, 'a', 1},
      {'5', '4', 36, '9', 5},  {'5', '4', 36, 'a', 6},  {'5', '4', 36, 'z', 31},
      {'5', '4', 36, '0', 32}, {'5', '4', 36, '4', 36},
  };
  for (const Case& c : cases) {
    INITIALISIERE();
    X.erstes = c.first;
    X.letztes = c.last;
    REPARIERE();
    SCOPED_TRACE((std::string{c.first, c.last, c.symbol}));
    EXPECT_EQ(MAXFARBE, c.size);
    EXPECT_EQ(NRARRAY[c.symbol], c.number);
    EXPECT_EQ(FARBARRAY[c.number], c.symbol);
    EXPECT_EQ(FARBARRAY2[c.number], c.symbol);
  }
  EXPECT_EQ(FARBARRAY[0], '*');
  EXPECT_EQ(NRARRAY['A'], 255);
  EXPECT_EQ(NRARRAY[':'], 255);
  EXPECT_EQ(NRARRAY['`'], 255);
}

TEST(SymbolRing, EveryNumberMapsBackToItself) {
  for (char first : std::string("09az5q")) {
    INITIALISIERE();
    X.erstes = first;
    FARBTABELLEN();
    for (int n = 1; n <= 36; ++n) EXPECT_EQ(NRARRAY[FARBARRAY[n]], n) << first << n;
  }
}

}  // namespace
}  // namespace qv
