// The search's pair scoring against the plain rule: the full class T/P and
// the P-only count used once the secret's symbols are known, at every
// length up to 9 (where the ninth position lies in the second half of the
// 16-byte word).
#include "engine/pair_score.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/test_support.h"

namespace qv {
namespace {

using enginetest::TestGame;

// Data entries 1.. of a guess node for the code (symbol numbers as
// digits '1'..'9'), in the layout of the store without the vacant sign:
// the code, then the count of each symbol.
void knoten(const TestGame& game, const std::string& c, uint8_t* d) {
  for (int i = 0; i < 48; ++i) d[i] = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    d[i] = static_cast<uint8_t>(c[i] - '0');
    ++d[game.FARBEPL + d[i] - 1];
  }
}

TEST(PairScore, ClassAndPositionCountAgreeWithTheRule) {
  TestGame game;
  struct Case {
    std::string guess, secret;
    int P, T;
  };
  const Case cases[] = {
      {"12", "21", 0, 2},
      {"1233", "1323", 2, 4},
      {"12121212", "12121212", 8, 8},
      {"121212121", "121212121", 9, 9},  // all nine positions agree
      {"111111112", "111111121", 7, 9},  // they differ in positions 8 and 9 only
      {"211111111", "111111112", 7, 9},
      {"123123123", "123123123", 9, 9},
      {"123123123", "231231231", 0, 9},
      {"112233123", "112233132", 7, 9},
      {"333333331", "133333333", 7, 9},
      {"111111111", "111111112", 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guess + " / " + c.secret);
    const int n = static_cast<int>(c.guess.size());
    game.useConditions('1', '3', n, true);
    game.FARBEPL = static_cast<uint8_t>(n);
    game.ENDFARBE = static_cast<uint8_t>(n + 3);
    for (int s = 0; s <= 36; ++s) game.ERL_FARBE[s] = s >= 1 && s <= 3;
    alignas(16) uint8_t g[64], s[64];
    knoten(game, c.guess, g);
    knoten(game, c.secret, s);
    PreparedGuess v;
    game.VORBEREITEN(g, v);
    EXPECT_EQ(KLASSE_W(v, s), KLASSE_INDEX(c.T, c.P));
    EXPECT_EQ(NUR_P(v, s), c.P);
  }
}

}  // namespace
}  // namespace qv
