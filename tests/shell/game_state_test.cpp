#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
    // REPARIERE is skipped and letztes keeps its default; the tables must still number the whole
    // ring up to 36, beyond the chosen arc.
    FARBTABELLEN();
    for (int n = 1; n <= 36; ++n) EXPECT_EQ(NRARRAY[FARBARRAY[n]], n) << first << n;
  }
}

TEST(ConditionsRecord, RepairBringsEveryFieldIntoItsRange) {
  struct Case {
    const char* what;
    uint8_t speicherstufe, reserve, laenge;
    char erstes, letztes;
    // Each case starts with 0, so a 1 afterwards was set by the repair.
    uint8_t wiederholung;
    // after the repair
    uint8_t speicherstufeAfter, reserveAfter, laengeAfter;
    char erstesAfter, letztesAfter;
    uint8_t wiederholungAfter;
    // Size of the repaired arc: 3 to k is 7 digits plus 11 letters, 18.
    int maxfarbe;
  };
  const Case cases[] = {
      {"a valid record stays", 1, 1, 2, '3', 'k', 0, 1, 1, 2, '3', 'k', 0, 18},
      {"the upper ends stay", 8, 15, 9, '0', 'z', 0, 8, 15, 9, '0', 'z', 0, 36},
      {"memory choice 0", 0, 10, 4, '0', '9', 0, 8, 10, 4, '0', '9', 0, 10},
      {"memory choice 9", 9, 10, 4, '0', '9', 0, 8, 10, 4, '0', '9', 0, 10},
      {"reserve 0", 8, 0, 4, '0', '9', 0, 8, 10, 4, '0', '9', 0, 10},
      {"reserve 16", 8, 16, 4, '0', '9', 0, 8, 10, 4, '0', '9', 0, 10},
      {"length 1", 8, 10, 1, '0', '9', 0, 8, 10, 4, '0', '9', 0, 10},
      {"length 10", 8, 10, 10, '0', '9', 0, 8, 10, 4, '0', '9', 0, 10},
      {"capitals are folded", 8, 10, 4, 'B', 'Y', 0, 8, 10, 4, 'b', 'y', 0, 24},
      {"a first symbol that is none becomes a", 8, 10, 4, '#', 'k', 0, 8, 10, 4, 'a', 'k', 0, 11},
      {"a last symbol that is none takes the first: a digit gives 0..5", 8, 10, 4, '3', ':', 0,
       8, 10, 4, '0', '5', 0, 6},
      {"a last symbol that is none takes the first: a letter gives a..f", 8, 10, 4, 'm', 'A' - 1,
       0, 8, 10, 4, 'a', 'f', 0, 6},
      {"neither is a symbol", 8, 10, 4, 0, '\xff', 0, 8, 10, 4, 'a', 'f', 0, 6},
      {"equal after folding", 8, 10, 4, 'G', 'g', 0, 8, 10, 4, 'a', 'f', 0, 6},
      {"more positions than symbols allow repetitions", 8, 10, 6, 'a', 'd', 0, 8, 10, 6, 'a', 'd',
       1, 4},
      {"as many positions as symbols need none", 8, 10, 4, 'a', 'd', 0, 8, 10, 4, 'a', 'd', 0, 4},
      {"the replaced arc of six symbols is too short for seven positions", 8, 10, 7, '5', '5', 0,
       8, 10, 7, '0', '5', 1, 6},
      {"a length that is repaired is compared afterwards", 8, 10, 12, 'x', 'z', 0, 8, 10, 4, 'x',
       'z', 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    INITIALISIERE();
    X.speicherstufe = c.speicherstufe;
    X.reserve = c.reserve;
    X.laenge = c.laenge;
    X.erstes = c.erstes;
    X.letztes = c.letztes;
    X.wiederholung = c.wiederholung;
    REPARIERE();
    EXPECT_EQ(X.speicherstufe, c.speicherstufeAfter);
    EXPECT_EQ(X.reserve, c.reserveAfter);
    EXPECT_EQ(X.laenge, c.laengeAfter);
    EXPECT_EQ(X.erstes, c.erstesAfter);
    EXPECT_EQ(X.letztes, c.letztesAfter);
    EXPECT_EQ(X.wiederholung, c.wiederholungAfter);
    EXPECT_EQ(MAXFARBE, c.maxfarbe);
    // the tables follow the repaired arc
    EXPECT_EQ(FARBARRAY[1], c.erstesAfter);
    EXPECT_EQ(FARBARRAY[c.maxfarbe], c.letztesAfter);
    EXPECT_EQ(NRARRAY[c.letztesAfter], c.maxfarbe);
  }
}

TEST(ConditionsRecord, DefaultsAsStoredBytes) {
  // Spoiling these values first proves that INITIALISIERE sets them itself.
  X.laenge = 0;
  std::memset(X.name1.v, 'x', sizeof X.name1.v);
  OBERGRENZE = 0;
  INITIALISIERE();
  unsigned char bytes[sizeof X];
  std::memcpy(bytes, &X, sizeof X);
  // Field order matters: the game tests read laenge at byte 3 and leerzeichen at byte 10 of the
  // saved record.
  const unsigned char head[14] = {31, 30, 1, 4, 8, 10, '0', '9', 0, 0, 0, 1, 0, 1};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(bytes[i], head[i]) << "byte " << i;
  for (std::size_t i = 14; i < sizeof X; ++i) EXPECT_EQ(bytes[i], ' ') << "byte " << i;
  EXPECT_EQ(OBERGRENZE, 9223372036854775807LL);
}

}  // namespace
}  // namespace qv
