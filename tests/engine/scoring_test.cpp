#include "shell/current_game.h"
#include "engine/scoring.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/engine/test_support.h"

namespace qv {
namespace {

using enginetest::codeOf;
using enginetest::useConditions;

struct ScoreCase {
  char first, last;
  bool repetitions;
  std::string secret, proposal;
  int P, Z;
};

TEST(Scoring, ProposalsAgainstTheSecret) {
  const ScoreCase cases[] = {
      {'a', 'f', false, "abc", "a*b", 1, 1},
      {'a', 'f', true, "acab", "*a*b", 1, 1},
      {'0', '9', false, "2934", "2473", 1, 2},
      {'0', '9', false, "0123", "0000", 1, 0},
      {'0', '9', false, "0123", "0123", 4, 0},
      {'0', '9', false, "0123", "****", 0, 0},
      {'a', 'b', true, "ab", "ba", 0, 2},
      {'a', 'd', false, "dcba", "abcd", 0, 4},      // the whole arc, counted as all ones
      {'0', 'z', true, "zz0a9bbcy", "zz0a9bbcy", 9, 0},
      {'0', 'z', true, "aabbb", "bbbba", 2, 2},      // repeats count as often as in the secret
      {'y', 'b', true, "z0b", "0zz", 0, 2},          // arc across the end of the ring
      {'0', '9', true, "1111", "1*11", 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secret + " / " + c.proposal);
    useConditions(c.first, c.last, static_cast<int>(c.secret.size()), c.repetitions);
    LOESUNG = codeOf(c.secret);
    ZAEHLE_LOESUNGSFARBEN(LOESUNG, LOESUNGSFARBEN);
    uint8_t P = 99, Z = 99;
    BEWERTE_LOESUNG(codeOf(c.proposal), P, Z);
    EXPECT_EQ(P, c.P);
    EXPECT_EQ(Z, c.Z);
  }
}

TEST(Scoring, CountTableOfTheSecret) {
  // The whole arc without repetitions: every symbol once, whatever the code holds.
  useConditions('0', '3', 4, false);
  farbfeld counts;
  counts[0] = 7;
  ZAEHLE_LOESUNGSFARBEN(codeOf("    "), counts);
  for (int s = 0; s <= 36; ++s) EXPECT_EQ(counts[s], (s >= 1 && s <= 4) ? 1 : 0) << s;

  // Otherwise counted position by position, with the symbol numbers of the arc.
  useConditions('5', '4', 5, true);
  ZAEHLE_LOESUNGSFARBEN(codeOf("55z04"), counts);
  for (int s = 0; s <= 36; ++s) {
    int expected = s == 1 ? 2 : (s == 31 || s == 32 || s == 36) ? 1 : 0;
    EXPECT_EQ(counts[s], expected) << s;
  }
}

TEST(Scoring, NumbersOfACode) {
  useConditions('y', 'b', 4, true);
  const zahlenfeld z = symbolNumbers(codeOf("yb*0"), 4);
  const zahlenfeld expected{{1, 14, 0, 3, 0, 0, 0, 0, 0}};
  EXPECT_EQ(z, expected);
}

// P and Z by pairing: first the equal positions, then each remaining
// proposal symbol with a still unpaired equal symbol of the code.
void pairedScore(const zahlenfeld& prop, const zahlenfeld& code_, int n, int& P, int& Z) {
  bool usedCode[10] = {}, usedProp[10] = {};
  P = Z = 0;
  for (int i = 1; i <= n; ++i)
    if (prop[i] == code_[i]) {
      ++P;
      usedCode[i] = usedProp[i] = true;
    }
  for (int i = 1; i <= n; ++i) {
    if (usedProp[i] || prop[i] == 0) continue;
    for (int j = 1; j <= n; ++j)
      if (!usedCode[j] && code_[j] == prop[i]) {
        usedCode[j] = true;
        ++Z;
        break;
      }
  }
}

TEST(Scoring, AgreesWithPairingOnRandomCodes) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 20000; ++round) {
    const int n = 2 + static_cast<int>(rng() % 8);
    const int f = 2 + static_cast<int>(rng() % 35);
    zahlenfeld code_{}, prop{};
    farbfeld counts{};
    for (int i = 1; i <= n; ++i) {
      code_[i] = static_cast<uint8_t>(1 + rng() % f);
      ++counts[code_[i]];
      prop[i] = static_cast<uint8_t>(rng() % (f + 1));  // 0: the vacant sign
    }
    uint8_t P, Z;
    BEWERTE(prop, code_, counts, n, f, P, Z);
    int refP, refZ;
    pairedScore(prop, code_, n, refP, refZ);
    ASSERT_EQ(P, refP) << "round " << round;
    ASSERT_EQ(Z, refZ) << "round " << round;
  }
}

}  // namespace
}  // namespace qv
