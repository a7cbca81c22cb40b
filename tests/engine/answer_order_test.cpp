#include "shell/current_game.h"
#include "engine/answer_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "platform/console.h"
#include "tests/engine/test_support.h"

namespace qv {
namespace {

void buildFor(int length) {
  X.laenge = static_cast<uint8_t>(length);
  REIHENFOLGE();
}

TEST(AnswerOrder, RebuiltOnlyWhenTheLengthChanges) {
  enginetest::useConditions('0', '9', 4, false);
  // The table is rebuilt only when X.laenge differs from LETZTEZAHL. Zero matches none of the
  // lengths used here, so it forces a rebuild whatever an earlier test left behind.
  LETZTEZAHL = 0;
  buildFor(4);
  ASSERT_EQ(ZAHL_DER_GRUPPEN, 14);
  ZEI_ORD[0] = 77;  // a mark that only a rebuild removes
  buildFor(4);
  EXPECT_EQ(ZEI_ORD[0], 77);
  buildFor(5);
  EXPECT_EQ(ZAHL_DER_GRUPPEN, 20);
  EXPECT_EQ(LETZTEZAHL, 5);
  ZEI_ORD[0] = 77;
  buildFor(4);
  EXPECT_EQ(ZAHL_DER_GRUPPEN, 14);
  EXPECT_EQ(ZEI_ORD[0], 2);
  EXPECT_EQ(POS_ORD[0], 1);
  buildFor(10);
  EXPECT_EQ(ZAHL_DER_GRUPPEN, 0);
}

// Every row lists each possible answer once, in five blocks: partial hits
// (0 < P < T < n), no position (P = 0, 1 <= T < n), all in position
// (P = T, T = 1..n-1 ascending), 0/0, then T = n with P = 0..n-2 ascending
// and n/n.
TEST(AnswerOrder, EveryRowHoldsEachAnswerOnceInItsBlocks) {
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE(n);
    LETZTEZAHL = 0;
    buildFor(n);
    // There are (n+1)(n+2)/2 pairs with 0 <= P <= T <= n, and n/(n-1) cannot occur: with n-1
    // symbols in place and all n present, the last is in place too. For n = 4 that is 15 - 1 = 14.
    ASSERT_EQ(ZAHL_DER_GRUPPEN, (n + 1) * (n + 2) / 2 - 1);
    std::set<std::pair<int, int>> seen;
    std::vector<int> block;
    for (int k = 0; k < ZAHL_DER_GRUPPEN; ++k) {
      const int T = ZEI_ORD[k], P = POS_ORD[k];
      ASSERT_LE(P, T);
      ASSERT_LE(T, n);
      ASSERT_FALSE(T == n && P == n - 1) << k;
      ASSERT_TRUE(seen.insert({T, P}).second) << "twice: " << T << "/" << P;
      // T = n falls through to block 4 because the first three cases require T < n. So 4/4 is not
      // counted among the all-in-position answers.
      int b = (P > 0 && P < T && T < n) ? 0
              : (P == 0 && T >= 1 && T < n) ? 1
              : (P == T && T >= 1 && T < n) ? 2
              : (T == 0) ? 3 : 4;
      block.push_back(b);
    }
    // Equal neighbours count as sorted, so this proves that each block is contiguous and that the
    // blocks come in sequence. Order inside a block is checked below for blocks 2 and 4 only.
    EXPECT_TRUE(std::is_sorted(block.begin(), block.end()));
    for (int k = 1; k < ZAHL_DER_GRUPPEN; ++k) {
      if (block[k] == 2 && block[k - 1] == 2) {
        EXPECT_GT(ZEI_ORD[k], ZEI_ORD[k - 1]);
      }
      if (block[k] == 4 && block[k - 1] == 4) {
        EXPECT_GT(POS_ORD[k], POS_ORD[k - 1]);
      }
    }
    EXPECT_EQ(ZEI_ORD[ZAHL_DER_GRUPPEN - 1], n);
    EXPECT_EQ(POS_ORD[ZAHL_DER_GRUPPEN - 1], n);
  }
}

// Searches the table of the length built last, so buildFor must run first. The result -1 means
// that the answer does not occur at that length.
int entryOf(int T, int P) {
  for (int k = 0; k < ZAHL_DER_GRUPPEN; ++k)
    if (ZEI_ORD[k] == T && POS_ORD[k] == P) return k;
  return -1;
}

TEST(AnswerOrder, LargestClassWinsAndTheOrderBreaksTies) {
  struct Case {
    int length;
    std::map<std::pair<int, int>, uint32_t> counts;  // T/P -> count; others 1
    int T, P;
  };
  const Case cases[] = {
      {4, {}, 2, 1},                                // all equal: the first entry
      {4, {{{3, 0}, 9}, {{2, 2}, 9}}, 3, 0},        // 3/0 stands before 2/2
      {4, {{{2, 2}, 9}, {{3, 0}, 9}}, 3, 0},
      {4, {{{4, 4}, 2}}, 4, 4},                     // the last entry, strictly largest
      {4, {{{0, 0}, 5}, {{4, 0}, 6}}, 4, 0},
      {5, {{{4, 3}, 3}, {{2, 0}, 3}}, 4, 3},
      {9, {{{8, 7}, 4}, {{4, 0}, 4}, {{9, 0}, 4}}, 8, 7},
      {2, {{{0, 0}, 3}, {{1, 1}, 3}}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " -> " << c.T << "/" << c.P);
    LETZTEZAHL = 0;
    buildFor(c.length);
    // Counts are indexed by place in the order, not by T/P. Starting all at 1 makes an empty map a
    // complete tie, which entry 0 must win: 2/1 for length 4.
    std::vector<uint32_t> counts(ZAHL_DER_GRUPPEN, 1);
    for (const auto& [tp, count] : c.counts) {
      const int k = entryOf(tp.first, tp.second);
      ASSERT_GE(k, 0);
      counts[k] = count;
    }
    const int best = BESTE_ANTWORT(counts.data());
    EXPECT_EQ(ZEI_ORD[best], c.T);
    EXPECT_EQ(POS_ORD[best], c.P);
  }
}

// The arrangement the drawing method gives for a recorded stream of draws.
std::vector<int> arrangementFor(const std::vector<int>& values, uint64_t seed) {
  RANDSEED(seed);
  std::vector<int> work = values, out;
  // The index h is below left, and erase closes the gap while keeping the remaining values in
  // order. Drawing goes on down to left = 1, so the reference also calls RANDOM for the last
  // value.
  for (int left = static_cast<int>(values.size()); left >= 1; --left) {
    const int h = static_cast<int>(RANDOM(static_cast<uint32_t>(left)));
    out.push_back(work[h]);
    work.erase(work.begin() + h);
  }
  return out;
}

TEST(Arrangement, DrawsEachValueOnceConsumingTheStreamInOrder) {
  const std::vector<std::vector<int>> valueLists = {
      {1}, {1, 2}, {1, 2, 3, 4}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {2, 5, 7, 11, 30}};
  for (const auto& values : valueLists) {
    for (uint64_t seed : {1ull, 42ull, 977ull, 123456789ull}) {
      const int k = static_cast<int>(values.size());
      SCOPED_TRACE(testing::Message() << "k " << k << " seed " << seed);
      uint8_t v[36], target[36] = {}, work[36];
      for (int i = 0; i < k; ++i) v[i] = static_cast<uint8_t>(values[i]);
      RANDSEED(seed);
      ZIEHE_ANORDNUNG(target, work, v, k);
      const uint32_t after = RANDOM(1000000);
      const std::vector<int> expected = arrangementFor(values, seed);
      // arrangementFor has just reseeded and made its own draws. This next number equals the
      // earlier one only if both methods left the stream at the same point, so no other draw may
      // come between.
      EXPECT_EQ(after, RANDOM(1000000)) << "a different number of draws";
      std::vector<int> got(target, target + k);
      EXPECT_EQ(got, expected);
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, values);
    }
  }
}

TEST(Arrangement, EdgeCases) {
  // k = 0 draws nothing and consumes no random number.
  RANDSEED(5);
  const uint32_t first = RANDOM(1000000);
  RANDSEED(5);
  uint8_t target[36] = {}, work[36] = {};
  ZIEHE_ANORDNUNG(target, work, nullptr, 0);
  EXPECT_EQ(RANDOM(1000000), first);
  EXPECT_EQ(target[0], 0);

  // A single value: RANDOM(1) yields 0, so that value is taken.
  uint8_t one = 17;
  ZIEHE_ANORDNUNG(target, work, &one, 1);
  EXPECT_EQ(target[0], 17);

  // Values 1..k by default, into the permutation globals; the work list may
  // also be the list of values.
  RANDSEED(9);
  // Targets start at index 1; this zero is a mark that would reveal a write one place too early.
  PERMFTM[0] = 0;
  ZIEHE_ANORDNUNG(&PERMFTM[1], &FARBENREIHENFOLGETM[1], nullptr, 36);
  std::set<int> symbols;
  for (int s = 1; s <= 36; ++s) symbols.insert(PERMFTM[s]);
  // 36 distinct values with minimum 1 and maximum 36 can only be 1..36, each once.
  EXPECT_EQ(symbols.size(), 36u);
  EXPECT_EQ(*symbols.begin(), 1);
  EXPECT_EQ(*symbols.rbegin(), 36);
  EXPECT_EQ(PERMFTM[0], 0);

  for (int i = 1; i <= 5; ++i) FARBENREIHENFOLGE[i] = static_cast<uint8_t>(2 * i);
  // Source and work list are the same array here, so drawing must not depend on the source staying
  // intact.
  ZIEHE_ANORDNUNG(&PERMF[1], &FARBENREIHENFOLGE[1], &FARBENREIHENFOLGE[1], 5);
  std::vector<int> got(&PERMF[1], &PERMF[1] + 5);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<int>{2, 4, 6, 8, 10}));
}

TEST(Arrangement, AllOrdersAreAboutEquallyLikely) {
  RANDSEED(2718);
  std::map<std::vector<int>, int> seen;
  for (int round = 0; round < 6000; ++round) {
    uint8_t target[3], work[3];
    ZIEHE_ANORDNUNG(target, work, nullptr, 3);
    ++seen[{target[0], target[1], target[2]}];
  }
  // Three values have 3! = 6 orders. An order never drawn would have no map entry and escape the
  // loop below, hence this check first.
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) {
    // The expected count is 6000 / 6 = 1000 with a standard deviation of about 29, so the bounds
    // allow roughly five deviations each way. The fixed seed makes the outcome repeatable.
    EXPECT_GT(count, 850);
    EXPECT_LT(count, 1150);
  }
}

}  // namespace
}  // namespace qv
