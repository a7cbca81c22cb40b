// The headless test clock: weekdays of the proleptic Gregorian calendar over
// the whole range, also in January and February of year 0000, and days
// that pass across the turn of a month and a year.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless.h"

namespace qv {
namespace {

DateTime on(int year, int month, int day, int hour = 12) {
  return DateTime{year, month, day, 0, hour, 0, 0, 0};
}

TEST(HeadlessClock, WeekdaysOfTheProlepticGregorianCalendar) {
  struct Case {
    int year, month, day, weekday;  // 0 = Sunday
  };
  const Case cases[] = {
      {0, 1, 1, 6},   {0, 1, 31, 1},  {0, 2, 1, 2},    {0, 2, 28, 1},  {0, 2, 29, 2},
      {0, 3, 1, 3},   {0, 12, 31, 0}, {1, 1, 1, 1},    {1, 2, 28, 3},  {1582, 10, 15, 5},
      {1900, 2, 28, 3}, {2000, 1, 1, 6}, {2000, 2, 29, 2}, {2026, 12, 18, 5}, {9999, 12, 31, 5},
  };
  for (const Case& c : cases) {
    Headless h;
    h.setClock(on(c.year, c.month, c.day));
    const DateTime t = h.clock();
    EXPECT_EQ(t.weekday, c.weekday) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(t.year * 10000 + t.month * 100 + t.day, c.year * 10000 + c.month * 100 + c.day);
  }
}

TEST(HeadlessClock, DaysPassAcrossMonthsAndYears) {
  struct Case {
    DateTime from;
    int year, month, day, weekday;
  };
  const Case cases[] = {
      {on(0, 1, 31, 23), 0, 2, 1, 2},  {on(0, 2, 28, 23), 0, 2, 29, 2},
      {on(0, 2, 29, 23), 0, 3, 1, 3},  {on(0, 12, 31, 23), 1, 1, 1, 1},
      {on(2025, 12, 31, 23), 2026, 1, 1, 4},
  };
  for (const Case& c : cases) {
    Headless h;
    h.setClock(c.from);
    h.advance(3600 * 1000);  // one hour on, past midnight
    const DateTime t = h.clock();
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.weekday, t.hour}),
              (std::vector<int>{c.year, c.month, c.day, c.weekday, 0}));
  }
}

}  // namespace
}  // namespace qv
