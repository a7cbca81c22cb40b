#include "engine/trial_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace qv {
namespace {

// The table once more, in its range form: length, repetitions, then
// "from-to: value" ranges of the number of symbols.
struct Row {
  int n;
  bool repetitions;
  const char* ranges;
};
const Row ROWS[] = {
    {2, false, "2: 2; 3-4: 3; 5-6: 4; 7-8: 5; 9-10: 6; 11-12: 7; 13-14: 8; 15-16: 9; 17-18: 10; "
               "19-20: 11; 21-22: 12; 23-24: 13; 25-26: 14; 27-28: 15; 29-30: 16; 31-32: 17; "
               "33-34: 18; 35-36: 19"},
    {2, true, "2-3: 3; 4-5: 4; 6-7: 5; 8-9: 6; 10-11: 7; 12-13: 8; 14-15: 9; 16-17: 10; "
              "18-19: 11; 20-21: 12; 22-23: 13; 24-25: 14; 26-27: 15; 28-29: 16; 30-31: 17; "
              "32-33: 18; 34-35: 19; 36: 20"},
    {3, false, "3: 3; 4-5: 4; 6-7: 5; 8-10: 6; 11-13: 7; 14-16: 8; 17-19: 9; 20-22: 10; "
               "23-25: 11; 26-28: 12; 29-31: 13; 32-34: 14; 35-36: 15"},
    {3, true, "2-3: 3; 4: 4; 5-6: 5; 7-9: 6; 10-12: 7; 13-15: 8; 16-18: 9; 19-21: 10; "
              "22-24: 11; 25-27: 12; 28-30: 13; 31-33: 14; 34-36: 15"},
    {4, false, "4-5: 4; 6-7: 5; 8-9: 6; 10-11: 7; 12-14: 8; 15-18: 9; 19-22: 10; 23-26: 11; "
               "27-30: 12; 31-34: 13; 35-36: 14"},
    {4, true, "2-4: 4; 5-6: 5; 7-8: 6; 9-11: 7; 12-14: 8; 15-18: 9; 19-22: 10; 23-26: 11; "
              "27-30: 12; 31-34: 13; 35-36: 14"},
    {5, false, "5: 5; 6-8: 6; 9: 7; 10-12: 8; 13-15: 9; 16-18: 10; 19-23: 11; 24-27: 12; "
               "28-32: 13; 33-36: 14"},
    {5, true, "2: 5; 3: 4; 4-5: 5; 6-7: 6; 8-9: 7; 10-11: 8; 12-14: 9; 15-18: 10; 19-22: 11; "
              "23-27: 12; 28-32: 13; 33-36: 14"},
    {6, false, "6-8: 7; 9-11: 8; 12-14: 9; 15-17: 10; 18-20: 11; 21-23: 12; 24-26: 13; "
               "27-30: 14; 31-35: 15; 36: 16"},
    {6, true, "2-4: 5; 5: 6; 6-7: 7; 8-10: 8; 11-12: 9; 13-16: 10; 17-19: 11; 20-22: 12; "
              "23-26: 13; 27-30: 14; 31-35: 15; 36: 16"},
    {7, false, "7-8: 8; 9-12: 9; 13-15: 10; 16: 11; 17-21: 12; 22-36: 0"},
    {7, true, "2: 6; 3: 5; 4: 6; 5-6: 7; 7-8: 8; 9-11: 9; 12-14: 10; 15-16: 11; 17-20: 12; "
              "21: 13; 22-36: 0"},
    {8, false, "8: 10; 9: 9; 10-12: 10; 13-14: 11; 15-36: 0"},
    {8, true, "2-4: 6; 5: 7; 6-7: 8; 8-9: 9; 10-11: 10; 12-14: 11; 15-36: 0"},
    {9, false, "9-10: 11; 11-36: 0"},
    {9, true, "2: 7; 3: 6; 4: 7; 5: 8; 6: 9; 7-8: 10; 9-10: 11; 11-36: 0"},
};

// values[f] for f = 2..36 from a range row; -1 where the row has none.
void expand(const char* ranges, int values[37]) {
  // The mark for a gap has to be -1, because 0 occurs as a value in the ranges.
  for (int f = 0; f <= 36; ++f) values[f] = -1;
  const char* c = ranges;
  while (*c) {
    char* end;
    const long lo = std::strtol(c, &end, 10);
    // A single count such as "9: 7" is a range of one. For "6-8: 6" the first number stops at the
    // dash, the second is read from behind it and stops at the colon, and the value follows;
    // strtol itself passes over the blank.
    long hi = lo;
    if (*end == '-') hi = std::strtol(end + 1, &end, 10);
    const long v = std::strtol(end + 1, &end, 10);  // skips ':' and the blank
    for (long f = lo; f <= hi; ++f) {
      // Catches overlapping ranges, which would otherwise silently replace a value. A failure
      // leaves only expand, not the calling test, and this kind of assertion requires a function
      // returning void.
      ASSERT_EQ(values[f], -1) << "f " << f << " twice in " << ranges;
      values[f] = static_cast<int>(v);
    }
    c = end;
    while (*c == ';' || *c == ' ') ++c;
  }
}

TEST(TrialTable, EveryCellAgreesWithTheRangeForm) {
  for (const Row& row : ROWS) {
    int values[37];
    expand(row.ranges, values);
    for (int f = 2; f <= 36; ++f) {
      SCOPED_TRACE(testing::Message() << "n " << row.n << " f " << f << " rep " << row.repetitions);
      if (values[f] < 0) {
        // Without repetitions only f >= n is listed: fewer symbols than
        // positions give the value with repetitions.
        ASSERT_FALSE(row.repetitions);
        // Together with the line before, this lets a gap pass only where it is meant to be; a
        // count forgotten in the ranges fails here. Example: length 4 with 3 symbols has no entry
        // without repetitions and must give 4, the value with them.
        ASSERT_LT(f, row.n);
        EXPECT_EQ(WIEVIELE(row.n, f, false, false), WIEVIELE(row.n, f, true, false));
        continue;
      }
      EXPECT_EQ(WIEVIELE(row.n, f, row.repetitions, false), values[f]);
      if (f > 2 || row.n < 4) {  // the vacant sign matters only with two symbols
        EXPECT_EQ(WIEVIELE(row.n, f, row.repetitions, true), values[f]);
      }
    }
  }
}

TEST(TrialTable, VacantSignWithTwoSymbols) {
  // Indexed by the code length; the places 0 to 3 are not used. The same number holds with and
  // without repetitions, since two symbols cannot fill four or more positions without repeating.
  // For length 5 the vacant sign lowers the value from 5 to 3.
  const int expected[10] = {0, 0, 0, 0, 3, 3, 4, 4, 5, 5};
  for (int n = 4; n <= 9; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(WIEVIELE(n, 2, true, true), expected[n]);
    EXPECT_EQ(WIEVIELE(n, 2, false, true), expected[n]);
  }
  // Lengths 2 and 3 are unchanged.
  for (bool repetitions : {false, true}) {
    EXPECT_EQ(WIEVIELE(2, 2, repetitions, true), WIEVIELE(2, 2, repetitions, false));
    EXPECT_EQ(WIEVIELE(3, 2, repetitions, true), WIEVIELE(3, 2, repetitions, false));
  }
  // The comparisons above only show that the sign changes nothing; these two lines tie the results
  // to actual numbers.
  EXPECT_EQ(WIEVIELE(2, 2, false, true), 2);
  EXPECT_EQ(WIEVIELE(3, 2, true, true), 3);
}

TEST(TrialTable, ExamplesAndOutsideTheTable) {
  struct Case {
    int n, f;
    bool repetitions, vacant;
    int value;
  };
  // Lengths 1 and 10 and symbol counts 1 and 37 lie just outside the table and must give 0, the
  // same answer as a listed cell without a value, such as length 9 with 11 symbols. Length 7 with
  // 21 symbols is the last count before the zeros begin at 22.
  const Case cases[] = {
      {4, 10, false, false, 7}, {2, 2, true, false, 3},   {5, 2, true, false, 5},
      {5, 2, true, true, 3},    {9, 11, false, false, 0}, {9, 11, true, false, 0},
      {7, 21, true, false, 13}, {1, 10, true, false, 0},  {10, 10, true, false, 0},
      {4, 1, true, false, 0},   {4, 37, true, false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WIEVIELE(c.n, c.f, c.repetitions, c.vacant), c.value)
        << c.n << " " << c.f << " " << c.repetitions << " " << c.vacant;
}

}  // namespace
}  // namespace qv
