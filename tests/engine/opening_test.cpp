#include "shell/current_game.h"
#include "engine/opening.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/console.h"
#include "tests/engine/test_support.h"

namespace qv {
namespace {

TEST(OpeningHint, TextsForTheConditions) {
  struct Case {
    char first, last;
    int n;
    bool repetitions, filler;
    std::string text;
  };
  const Case cases[] = {
      {'0', '9', 4, false, false, "     (0123) "},
      {'a', 'f', 4, true, false, "     (aabb) "},
      {'a', 'f', 4, false, false, "     (abcd) "},
      {'0', '1', 4, true, false, "     (0001) "},
      {'0', '1', 4, true, true, "     (000*) "},
      {'0', '1', 9, true, true, "(00000001*) "},
      {'0', '1', 2, true, false, "            "},  // drawn at random: no hint
      {'0', '1', 2, true, true, "            "},
      {'0', '1', 2, false, false, "       (01) "},
      {'0', '1', 3, true, true, "      (001) "},    // the filler starts at length 4
      {'a', '9', 9, true, false, "(aabcdefgh) "},
      {'y', 'b', 4, true, false, "     (yyz0) "},   // 14 symbols across the ring's end
      {'0', '9', 6, false, true, "   (012345) "},   // no filler with more than two symbols
  };
  for (const auto& c : cases) {
    enginetest::useConditions(c.first, c.last, c.n, c.repetitions);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(INIT_MUSTER(c.n, MAXFARBE, c.repetitions, c.filler, FARBARRAY), c.text);
  }
}

TEST(OpeningHint, NoPatternGivesTwelveBlanks) {
  enginetest::useConditions('0', '9', 4, false);
  const std::string blank(12, ' ');
  EXPECT_EQ(INIT_MUSTER(0, 10, false, false, FARBARRAY), blank);
  EXPECT_EQ(INIT_MUSTER(4, 0, false, false, FARBARRAY), blank);
  EXPECT_EQ(INIT_MUSTER(10, 10, true, false, FARBARRAY), blank);
}

TEST(OpeningHint, TheRandomCaseIsNotDrawnForTheHint) {
  enginetest::useConditions('0', '1', 2, true);
  RANDSEED(31);
  const uint32_t first = RANDOM(1000000);
  RANDSEED(31);
  INIT_MUSTER(2, 2, true, false, FARBARRAY);
  EXPECT_EQ(RANDOM(1000000), first);
}

// Every pattern of the tables: as many letters as positions, letters in
// order and without gaps (AABC, never ABAC or AC), no more letters than
// symbols; the filler ends in the vacant sign.
TEST(OpeningPatterns, EveryEntryIsAWellFormedPattern) {
  for (int rep = 0; rep <= 1; ++rep)
    for (int n = 2; n <= 9; ++n)
      for (int f = 1; f <= 36; ++f)
        for (int filler = 0; filler <= 1; ++filler) {
          SCOPED_TRACE(testing::Message() << "n " << n << " f " << f << " rep " << rep
                                          << " filler " << filler);
          RandomStream random;
          const std::string p = ANFANGSMUSTER(n, f, rep, filler, &random);
          ASSERT_EQ(p.size(), static_cast<size_t>(n)) << p;
          std::string letters = p;
          if (filler && f == 2 && n >= 4) {
            ASSERT_EQ(p.back(), '*') << p;
            letters.pop_back();
          }
          char highest = 'A' - 1;
          for (char c : letters) {
            ASSERT_TRUE(c >= 'A' && c <= 'I') << p;
            ASSERT_GE(c, highest) << p;
            ASSERT_LE(c, highest + 1) << p;
            highest = std::max(highest, c);
          }
          EXPECT_LE(highest - 'A' + 1, f) << p;
          if (f == 1) {
            EXPECT_EQ(p, std::string(n, 'A'));
          }
        }
}

TEST(OpeningPatterns, ExamplesFromTheTables) {
  struct Case {
    int n, f;
    bool repetitions, filler;
    const char* pattern;
  };
  const Case cases[] = {
      {4, 6, true, false, "AABB"},        {4, 10, false, false, "ABCD"},
      {4, 2, true, true, "AAA*"},         {4, 12, true, false, "AABC"},
      {4, 19, false, false, "AABC"},      {5, 7, false, false, "AAABB"},
      {6, 8, false, false, "AAABBB"},     {7, 36, true, false, "ABCDEFG"},
      {8, 5, true, false, "AAAABBBB"},    {8, 27, false, false, "AAABCDEF"},
      {9, 13, false, false, "AAAAABCDE"}, {9, 35, false, false, "AAABCDEFG"},
      {9, 36, true, false, "AABCDEFGH"},  {9, 2, false, true, "AAAAAAAB*"},
      {3, 4, false, false, "AAB"},        {3, 4, true, false, "ABC"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ANFANGSMUSTER(c.n, c.f, c.repetitions, c.filler, nullptr), c.pattern)
        << c.n << " " << c.f << " " << c.repetitions;
  EXPECT_EQ(ANFANGSMUSTER(0, 4, true, false, nullptr), "");
  EXPECT_EQ(ANFANGSMUSTER(4, 0, true, false, nullptr), "");
  EXPECT_EQ(ANFANGSMUSTER(10, 4, true, false, nullptr), "");
}

TEST(OpeningPatterns, LengthTwoOverTwoSymbolsWithRepetitionsIsDrawn) {
  // RANDOM(2) = 0 gives AA; about half of the openings.
  int same = 0;
  std::set<std::string> seen;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    RandomStream random(seed);
    const bool zero = random.below(2) == 0;
    random.seed(seed);
    const std::string p = ANFANGSMUSTER(2, 2, true, false, &random);
    EXPECT_EQ(p, zero ? "AA" : "AB");
    same += p == "AA";
    seen.insert(p);
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_GT(same, 150);
  EXPECT_LT(same, 250);
  EXPECT_EQ(ANFANGSMUSTER(2, 2, false, false, nullptr), "AB");
}

}  // namespace
}  // namespace qv
