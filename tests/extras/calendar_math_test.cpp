// The calendar rules shared by the date screens, the repair of digit-edited
// dates and times, the running rewrites of the date block, and the key
// reader. The clock is always the headless one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "date_screen_support.h"
#include "extras/calendar.h"
#include "extras/calendar_math.h"
#include "extras/date_editor.h"
#include "platform/console.h"
#include "platform/headless.h"

namespace qv {
namespace {

using namespace zuf;
using datetest::at;
using datetest::CountingClock;

// ---- Calendar rules -------------------------------------------------------------

TEST(CalendarRules, LeapYearsJulianUpTo1582GregorianAfter) {
  struct Case {
    int year;
    // The two flags differ in this table for 100, 1300 and 1500: century years not divisible by
    // 400, which are leap years under the Julian rule and common years under the Gregorian one.
    bool calendar, gregorian;
  };
  // Years 0 to 1582 follow the plain division by 4, later ones the century rule as well. So 1500
  // is a leap year of the calendar while 1700, 1800 and 1900 are not, and 1600, 2000 and 2400 are
  // leap years by both rules.
  const Case cases[] = {
      {0, true, true},       {4, true, true},       {100, true, false},   {1300, true, false},
      {1500, true, false},   {1580, true, true},    {1582, false, false}, {1583, false, false},
      {1584, true, true},    {1600, true, true},    {1700, false, false}, {1800, false, false},
      {1900, false, false},  {2000, true, true},    {2023, false, false}, {2024, true, true},
      {2100, false, false},  {2400, true, true},    {9996, true, true},   {9999, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SCHALTJAHR(c.year), c.calendar) << c.year;
    EXPECT_EQ(SCHALTJAHR_GREGORIANISCH(c.year), c.gregorian) << c.year;
  }
}

TEST(CalendarRules, MonthLengths) {
  const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(MONATSLAENGE(m, false), lengths[m - 1]) << m;
    // The leap flag may change February alone. Passing true for the other eleven months shows that
    // it is ignored there.
    EXPECT_EQ(MONATSLAENGE(m, true), m == 2 ? 29 : lengths[m - 1]) << m;
  }
}

TEST(CalendarRules, WeekdaysOfKnownDates) {
  struct Case {
    // Weekdays count from 0 for Sunday to 6 for Saturday, so 1 February 2026 has 0 and 1 January
    // 2000 has 6.
    int year, month, day, weekday;
  };
  // The pair around the calendar change matters most: 4 October 1582 is a Thursday (4) and the
  // next existing date, the 15th, is a Friday (5). The dates at the end of February and the start
  // of March catch a leap day counted in the wrong year.
  const Case cases[] = {
      {0, 1, 1, 4},      {0, 2, 29, 0},     {0, 3, 1, 1},     {1, 1, 1, 6},
      {4, 2, 29, 5},     {1000, 6, 15, 6},  {1500, 2, 29, 6}, {1582, 10, 4, 4},
      {1582, 10, 15, 5}, {1582, 12, 31, 5}, {1600, 2, 29, 2}, {1700, 2, 28, 0},
      {1700, 3, 1, 1},   {1900, 1, 1, 1},   {1970, 1, 1, 4},  {2000, 1, 1, 6},
      {2000, 2, 29, 2},  {2024, 2, 29, 4},  {2026, 2, 1, 0},  {2026, 5, 6, 3},
      {9999, 12, 31, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WOCHENTAG(c.year, c.month, c.day), c.weekday)
        << c.year << "-" << c.month << "-" << c.day;
}

// Julian day numbers, by the usual integer formulas of the two calendars.
long long julianDayJulian(long long y, long long m, long long d) {
  // January and February give a = 1 and count as months 10 and 11 of the year before; March
  // becomes month 0. The leap day is then the last day of its year, so no later month has to allow
  // for it. The 4800 added keeps the divisions on positive numbers.
  const long long a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
  // The term (153 * mm + 2) / 5 is the number of days before month mm, counted from March: 31 for
  // April (155 / 5) and 61 for May (308 / 5, rounded down). For 4 October 1582 the sum is 4 + 214
  // + 2329430 + 1595 - 32083 = 2299160.
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - 32083;
}
long long julianDayGregorian(long long y, long long m, long long d) {
  const long long a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
  // Century years lose their leap day unless divisible by 400, and the constant differs from the
  // Julian one so that both counts share one scale. 15 October 1582 gives 2299161, one more than
  // the Julian 4 October, which lets the walk below cross the change without a special case.
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

TEST(CalendarRules, EveryDateOfTheRangeFollowsTheDayBefore) {
  // Walks 1 January 0000 .. 31 December 9999 by the month lengths, with the
  // ten missing days of October 1582, and checks each weekday against the
  // Julian day number of the date in its calendar.
  int y = 0, m = 1, d = 1;
  // A negative expected value means that there is no day before yet, so the first date, 1 January
  // 0000, is not compared with a predecessor.
  long long days = 0, expected = -1;
  for (;;) {
    // The Julian formula holds up to and including 4 October 1582. The dates from the 5th to the
    // 14th are never reached, because the step at the end of the loop jumps over them.
    const bool julian = y < 1582 || (y == 1582 && (m < 10 || (m == 10 && d <= 4)));
    const long long jd = julian ? julianDayJulian(y, m, d) : julianDayGregorian(y, m, d);
    // Consecutive dates must have consecutive day numbers. A wrong month length or leap year would
    // show here as a gap or a repeat, even if the weekday happened to agree.
    if (expected >= 0) {
      ASSERT_EQ(jd, expected) << y << "-" << m << "-" << d;
    }
    // Day number 0 falls on a Monday, so adding 1 moves Sunday to 0. For 15 October 1582 this is
    // 2299162 % 7 = 5, a Friday. ASSERT stops the walk at the first wrong date instead of
    // reporting every later one.
    ASSERT_EQ(WOCHENTAG(y, m, d), (jd + 1) % 7) << y << "-" << m << "-" << d;
    expected = jd + 1;
    ++days;
    // The last date is checked and counted before the loop ends, and the walk never steps into the
    // year 10000.
    if (y == 9999 && m == 12 && d == 31) break;
    // This branch has to come before the ordinary step to the next day, which would otherwise go
    // on to 5 October.
    if (y == 1582 && m == 10 && d == 4) d = 15;
    else if (d < MONATSLAENGE(m, SCHALTJAHR(y))) ++d;
    else if (m < 12) d = 1, ++m;
    else d = 1, m = 1, ++y;
  }
  // 10000 Julian-or-Gregorian years, less the ten days dropped in 1582
  EXPECT_EQ(days, julianDayGregorian(9999, 12, 31) - julianDayJulian(0, 1, 1) + 1);
}

// ---- Texts ------------------------------------------------------------------

TEST(CalendarTexts, TwelveHourForm) {
  // Midnight and noon both show 12 and differ in the letter alone; 1 to 11 and 13 to 23 have two
  // digits with a leading zero.
  const std::pair<int, const char*> cases[] = {
      {0, "12 a"}, {1, "01 a"}, {9, "09 a"}, {11, "11 a"}, {12, "12 p"},
      {13, "01 p"}, {21, "09 p"}, {22, "10 p"}, {23, "11 p"},
  };
  for (const auto& [hour, text] : cases) EXPECT_EQ(ZWOELF_STUNDEN(hour), text) << hour;
}

// The date block is rewritten in place, so a shorter text must still cover the longer one it
// replaces. Without the padding, "Mai)" printed over "September)" would leave the tail of the old
// name on the screen.
TEST(CalendarTexts, PaddedToCoverOneAnother) {
  for (bool d : {true, false}) {
    EXPECT_EQ(SCHALTJAHR_TEXT(d, true).size(), SCHALTJAHR_TEXT(d, false).size());
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(MONATSNAME(d, m).size(), 10u) << m;
    // The width is that of the longest name with its full stop: "Donnerstag." has 11 characters
    // and "Wednesday." has 10.
    for (int w = 0; w <= 6; ++w) EXPECT_EQ(WOCHENTAGSNAME(d, w).size(), d ? 11u : 10u) << w;
  }
  // The size is counted in code page 850, where the umlaut is a single byte: five characters and
  // five spaces make the 10 checked above.
  EXPECT_EQ(MONATSNAME(true, 3), std::string("M\x84rz)     "));  // code page 850
}

// ---- Repairs ------------------------------------------------------------------

struct Ymd {
  int y, m, d;
  // Comparing all three fields at once lets one EXPECT_EQ cover a whole date.
  bool operator==(const Ymd&) const = default;
};

TEST(CalendarRepairs, DigitEditedDatesBecomeValid) {
  struct Case {
    const char* what;
    Ymd typed, repaired;
  };
  // The month is repaired before the day, since the day's limit depends on it: 31 in month 14
  // first becomes 31 April, then 30 April. A month above 12 keeps its units digit and month 00
  // becomes 10. A day such as 35 goes to 30, not to the month's last day. Days 5 to 14 of October
  // 1582 move on by ten.
  const Case cases[] = {
      {"month 13 falls back to 03", {2026, 13, 5}, {2026, 3, 5}},
      {"month 19 falls back to 09", {2026, 19, 5}, {2026, 9, 5}},
      {"month 00 becomes 10", {2026, 0, 5}, {2026, 10, 5}},
      {"day 00 becomes 10", {2026, 7, 0}, {2026, 7, 10}},
      {"day 35 becomes 30", {2026, 1, 35}, {2026, 1, 30}},
      {"day 39 in April becomes 30", {2026, 4, 39}, {2026, 4, 30}},
      {"31 April", {2026, 4, 31}, {2026, 4, 30}},
      {"31 June", {2026, 6, 31}, {2026, 6, 30}},
      {"31 September", {2026, 9, 31}, {2026, 9, 30}},
      {"31 November", {2026, 11, 31}, {2026, 11, 30}},
      {"31 December stays", {2026, 12, 31}, {2026, 12, 31}},
      {"30 February of a leap year", {2024, 2, 30}, {2024, 2, 29}},
      {"31 February of a common year", {2023, 2, 31}, {2023, 2, 28}},
      {"29 February 2023", {2023, 2, 29}, {2023, 2, 28}},
      {"29 February 2000 exists", {2000, 2, 29}, {2000, 2, 29}},
      {"29 February 1900 does not", {1900, 2, 29}, {1900, 2, 28}},
      {"29 February 1700 does not", {1700, 2, 29}, {1700, 2, 28}},
      {"29 February 1500 exists (Julian)", {1500, 2, 29}, {1500, 2, 29}},
      {"29 February 0000 exists", {0, 2, 29}, {0, 2, 29}},
      {"4 October 1582 stays", {1582, 10, 4}, {1582, 10, 4}},
      {"5 October 1582 becomes the 15th", {1582, 10, 5}, {1582, 10, 15}},
      {"14 October 1582 becomes the 24th", {1582, 10, 14}, {1582, 10, 24}},
      {"15 October 1582 stays", {1582, 10, 15}, {1582, 10, 15}},
      {"5 October 1583 stays", {1583, 10, 5}, {1583, 10, 5}},
      {"5 September 1582 stays", {1582, 9, 5}, {1582, 9, 5}},
      {"month 00 of 1582 becomes October, then its day moves on", {1582, 0, 7}, {1582, 10, 17}},
      {"month 14, then 31 April", {2026, 14, 31}, {2026, 4, 30}},
      {"the year is never changed", {9999, 12, 31}, {9999, 12, 31}},
  };
  Headless h;
  con::use(h);
  for (const Case& c : cases) {
    // AKTUELL is global, so it is cleared for each case; a leap flag left by the previous date
    // could otherwise pass the check below.
    AKTUELL = datum{};
    AKTUELL.jahr = c.typed.y, AKTUELL.monat = c.typed.m, AKTUELL.tag = c.typed.d;
    SETZE_DATUM(false);
    EXPECT_EQ((Ymd{AKTUELL.jahr, AKTUELL.monat, AKTUELL.tag}), c.repaired) << c.what;
    // The typed year serves as the reference because the repair leaves the year alone.
    EXPECT_EQ(AKTUELL.schaltjahr, SCHALTJAHR(c.typed.y)) << c.what;
  }
}

TEST(CalendarRepairs, OnlyAChangedDateReachesTheClockAndOnlyWhenAsked) {
  struct Case {
    const char* what;
    Ymd shown, typed;
    bool setClock;
    int setDates;
    // This is the clock's date afterwards. In the cases without a call it stays at 5 April 2026,
    // the date set before the repair.
    Ymd clock;
  };
  // The repaired date is compared with the one shown, not with the clock: typing 31 while 30 April
  // is shown repairs to the 30th and sets nothing, although the clock stands at the 5th.
  const Case cases[] = {
      {"a new day, handed over", {2026, 4, 5}, {2026, 4, 7}, true, 1, {2026, 4, 7}},
      {"a new month, handed over", {2026, 4, 5}, {2026, 5, 5}, true, 1, {2026, 5, 5}},
      {"a new year, handed over", {2026, 4, 5}, {1999, 4, 5}, true, 1, {1999, 4, 5}},
      {"repaired first", {2026, 4, 5}, {2026, 4, 31}, true, 1, {2026, 4, 30}},
      {"repaired back to the date shown", {2026, 4, 30}, {2026, 4, 31}, true, 0, {2026, 4, 5}},
      {"the same date", {2026, 4, 5}, {2026, 4, 5}, true, 0, {2026, 4, 5}},
      {"not asked", {2026, 4, 5}, {2026, 4, 7}, false, 0, {2026, 4, 5}},
  };
  for (const Case& c : cases) {
    CountingClock h;
    con::use(h);
    h.setClock(at(2026, 4, 5, 10, 20, 30, 40));
    // The counter restarts after the clock has been prepared, so that only the calls made by
    // SETZE_DATUM are counted.
    h.setDates = 0;
    ANGEZEIGT.jahr = c.shown.y, ANGEZEIGT.monat = c.shown.m, ANGEZEIGT.tag = c.shown.d;
    AKTUELL.jahr = c.typed.y, AKTUELL.monat = c.typed.m, AKTUELL.tag = c.typed.d;
    SETZE_DATUM(c.setClock);
    EXPECT_EQ(h.setDates, c.setDates) << c.what;
    EXPECT_EQ((Ymd{h.clock().year, h.clock().month, h.clock().day}), c.clock) << c.what;
    // The time is packed into one number for comparison: 10:20:30 becomes 102030.
    EXPECT_EQ(h.clock().hour * 10000 + h.clock().minute * 100 + h.clock().second, 102030)
        << c.what;  // the time of day does not change
  }
}

TEST(CalendarRepairs, TimeAfterADigit) {
  struct Case {
    const char* what;
    int shownH, shownM, shownS;
    int typedH, typedM, typedS;
    int setTimes;
    int clockH, clockM, clockS;
  };
  // An hour from 24 to 29 becomes 20 and is not cut to 23. The last row shows hour 20 while the
  // clock says 10: typed 25 repairs to 20, equals the hour shown, and so the clock keeps its 10.
  const Case cases[] = {
      {"hour 24 becomes 20", 14, 20, 30, 24, 20, 30, 1, 20, 20, 30},
      {"hour 29 becomes 20", 19, 20, 30, 29, 20, 30, 1, 20, 20, 30},
      {"hour 23 stays", 13, 20, 30, 23, 20, 30, 1, 23, 20, 30},
      {"a new minute", 10, 20, 30, 10, 50, 30, 1, 10, 50, 30},
      {"a new second", 10, 20, 30, 10, 20, 5, 1, 10, 20, 5},
      {"the time shown", 10, 20, 30, 10, 20, 30, 0, 10, 20, 30},
      {"hour 25 repaired to the hour shown", 20, 20, 30, 25, 20, 30, 0, 10, 20, 30},
  };
  for (const Case& c : cases) {
    CountingClock h;
    con::use(h);
    h.setClock(at(2026, 4, 5, 10, 20, 30, 0));
    ANGEZEIGT.stunde = c.shownH, ANGEZEIGT.minute = c.shownM, ANGEZEIGT.sekunde = c.shownS;
    AKTUELL.stunde = c.typedH, AKTUELL.minute = c.typedM, AKTUELL.sekunde = c.typedS;
    // The hundredths get a value different from the clock's 0, so that the last check can tell a
    // time that was set from one left alone.
    AKTUELL.hsek = 37;
    SETZE_ZEIT();
    EXPECT_EQ(AKTUELL.stunde, c.typedH > 23 ? 20 : c.typedH) << c.what;
    EXPECT_EQ(h.setTimes, c.setTimes) << c.what;
    EXPECT_EQ(h.clock().hour, c.clockH) << c.what;
    EXPECT_EQ(h.clock().minute, c.clockM) << c.what;
    EXPECT_EQ(h.clock().second, c.clockS) << c.what;
    // A set time takes its hundredths from AKTUELL as well; without a call the clock keeps the 0
    // it was given.
    EXPECT_EQ(h.clock().hundredths, c.setTimes ? 37 : 0) << c.what;  // the hundredths last read
  }
}

// ---- Running rewrites ---------------------------------------------------------------

// Every cell of the date and time block that a rewrite may touch is
// overwritten with '#' first, so the cells written afterwards show.
constexpr char MARK = '#';
void markBlock() {
  // The loops use screen positions counted from 1, while the cell array counts from 0. Just the
  // characters are overwritten; the colours stay as the screen drew them.
  for (int r = 18; r <= 25; ++r)
    for (int c = 30; c <= 64; ++c) con::screen().cells[r - 1][c - 1].ch = MARK;
}

// The cells of rows 18..25, columns 30..64, as text; blocks of marks stay.
std::string writtenRow(int r) { return datetest::row(r, 30, 64); }

struct Rewrite {
  const char* what;
  bool deutsch;
  DateTime start;
  unsigned advanceMs;
  // A row not listed here must still consist of marks alone, so an unnecessary write fails the
  // test just as a missing one does.
  std::vector<std::pair<int, std::string>> rows;  // the rows written, columns 30..64
};

const std::string M35(35, MARK);

// The expected text of columns 30..64: p, then marks.
std::string cols(const std::string& p) {
  // The text is converted first because the padding counts bytes. In code page 850 one byte is one
  // cell; in UTF-8 the umlaut of the German March would take two and leave the row one mark short.
  std::string out = utf8ToCp850(p);
  out.resize(35, MARK);
  return cp850ToUtf8(out);
}

// In the expected texts index 7 is the tens digit and index 8 the units digit. From second 38 to
// 39 the units change alone; from 39 to 40 both are written. The hour is written whole. At New
// Year the leap label stays untouched, since 2026 and 2027 are both common years, while the
// month's highest day is written again although it stays 31.
TEST(DateBlock, TheRunningClockRewritesOnlyWhatChanged) {
  // Columns 30..64; column 37 is index 7.
  const Rewrite cases[] = {
      {"only the units digit of the second", true, at(2026, 1, 15, 10, 20, 38), 1000,
       {{25, cols("########9")}}},
      {"both digits of the second", true, at(2026, 1, 15, 10, 20, 39), 1000,
       {{25, cols("#######40")}}},
      {"the units digit of the minute, both of the second", true, at(2026, 1, 15, 10, 20, 59),
       1000, {{24, cols("########1")}, {25, cols("#######00")}}},
      {"the whole hour", true, at(2026, 1, 15, 10, 59, 59), 1000,
       {{23, cols("#######11")}, {24, cols("#######00")}, {25, cols("#######00")}}},
      {"the English hour with its 12-hour form", false, at(2026, 1, 15, 12, 59, 59), 1000,
       {{23, cols("#######13####01 p")}, {24, cols("#######00")}, {25, cols("#######00")}}},
      {"into a new year", true, at(2026, 12, 31, 23, 59, 59), 1000,
       {{18, cols("#######2027")},
        {19, cols("#######01####Januar)   ")},
        {20, cols("##31###01")},
        {21, cols("#######Freitag.   ")},
        {23, cols("#######00")},
        {24, cols("#######00")},
        {25, cols("#######00")}}},
      {"into March, in a common year", true, at(2023, 2, 28, 23, 59, 59), 1000,
       {{19, cols("########3####März)     ")},
        {20, cols("##31###01")},
        {21, cols("#######Mittwoch.  ")},
        {23, cols("#######00")},
        {24, cols("#######00")},
        {25, cols("#######00")}}},
      {"into the 29th of a leap February", false, at(2024, 2, 28, 23, 59, 59), 1000,
       {{20, cols("########9")},
        {21, cols("#######Thursday. ")},
        {23, cols("#######00####12 a")},
        {24, cols("#######00")},
        {25, cols("#######00")}}},
      {"nothing within the same second", true, at(2026, 1, 15, 10, 20, 38, 10), 800, {}},
  };
  for (const Rewrite& c : cases) {
    SCOPED_TRACE(c.what);
    Headless h;
    con::use(h);
    h.setClock(c.start);
    // Opening the editor with no keys draws the block once and stops waiting for input, hence
    // false. This drawing is the state against which the later rewrite finds its changes.
    EXPECT_FALSE(datetest::run([&] { KORRIGIERE_ZEIT(c.deutsch, 0x1F, 0x1E); }));
    markBlock();
    // The rewrite has to put the cursor back where it was. A place outside the block makes a
    // forgotten restore visible.
    GOTOXY(5, 3);
    h.advance(c.advanceMs);
    // With true the clock is read first, so the time passed by advance() reaches the block.
    SCHREIBE_DATUM(true);
    EXPECT_EQ(datetest::cursor(), std::make_pair(5, 3));
    for (int r = 18; r <= 25; ++r) {
      // A row starts out as all marks and is replaced only if the case lists it.
      std::string expected = cp850ToUtf8(M35);
      for (const auto& [row, text] : c.rows)
        if (row == r) expected = text;
      EXPECT_EQ(writtenRow(r), expected) << "row " << r;
    }
  }
}

TEST(DateBlock, TheCalendarRewritesTheDateOnly) {
  struct Case {
    const char* what;
    bool deutsch;
    Ymd from, to;
    std::vector<std::pair<int, std::string>> rows;
  };
  // The year is written as a whole, even from 2023 to 2024. The leap label changes from "ein" or
  // "kein" onwards, and the last digit of the highest day (column 33, index 3) changes with it in
  // February alone. Seven days on, from the 15th to the 22nd, the weekday is the same and is not
  // written.
  const Case cases[] = {
      {"a leap year in February: the year, its label and the day label's last digit", true,
       {2023, 2, 10}, {2024, 2, 10},
       {{18, cols("#######2024######ein Schaltjahr.) ")},
        {20, cols("###9")},
        {21, cols("#######Samstag.   ")}}},
      {"a common year in February, in English", false, {2024, 2, 10}, {2025, 2, 10},
       {{18, cols("#######2025#####no leap-year.)")},
        {20, cols("###8")},
        {21, cols("#######Monday.   ")}}},
      {"a leap year in March leaves the day label alone", false, {2023, 3, 10}, {2024, 3, 10},
       {{18, cols("#######2024#####a leap-year.) ")}, {21, cols("#######Sunday.   ")}}},
      {"the same leap state: the year only", true, {2021, 3, 10}, {2022, 3, 10},
       {{18, cols("#######2022")}, {21, cols("#######Donnerstag.")}}},
      {"only the units digit of the month, then name and highest day", true, {2026, 1, 15},
       {2026, 2, 15},
       {{19, cols("########2####Februar)  ")}, {20, cols("##28")},
        {21, cols("#######Sonntag.   ")}}},
      {"both digits of the month", false, {2026, 9, 15}, {2026, 10, 15},
       {{19, cols("#######10####October)  ")}, {20, cols("##31")}, {21, cols("#######Thursday. ")}}},
      {"only the units digit of the day", true, {2026, 1, 15}, {2026, 1, 16},
       {{20, cols("########6")}, {21, cols("#######Freitag.   ")}}},
      {"the day's tens digit, the weekday stays", true, {2026, 1, 15}, {2026, 1, 22},
       {{20, cols("#######22")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Headless h;
    con::use(h);
    h.setClock(at(c.from.y, c.from.m, c.from.d));
    bool vd = false;
    // KALENDER fills these variables; they are not read here, because the test looks at the screen
    // and AKTUELL.
    int j, m, t, w;
    EXPECT_FALSE(datetest::run([&] { KALENDER(c.deutsch, 0x1F, 0x1E, vd, j, m, t, w); }));
    markBlock();
    // This cursor position lies on a digit of the year, inside the area being rewritten, so
    // writing the year would move it if it were not restored.
    GOTOXY(38, 18);
    AKTUELL.jahr = c.to.y, AKTUELL.monat = c.to.m, AKTUELL.tag = c.to.d;
    AKTUELL.stunde = 3;  // the calendar shows no time
    // With false the clock is not read and AKTUELL is taken as it stands. The changed hour must
    // leave rows 23 to 25 as marks.
    SCHREIBE_DATUM(false);
    EXPECT_EQ(datetest::cursor(), std::make_pair(38, 18));
    for (int r = 18; r <= 25; ++r) {
      std::string expected = cp850ToUtf8(M35);
      for (const auto& [row, text] : c.rows)
        if (row == r) expected = text;
      EXPECT_EQ(writtenRow(r), expected) << "row " << r;
    }
    // The caller sets just year, month and day; the weekday and the leap flag are worked out by
    // the rewrite itself.
    EXPECT_EQ(AKTUELL.wochentag, WOCHENTAG(c.to.y, c.to.m, c.to.d));
    EXPECT_EQ(AKTUELL.schaltjahr, SCHALTJAHR(c.to.y));
  }
}

// ---- Key reader ----------------------------------------------------------------------

TEST(KeyReader, KeysOfTheDateScreens) {
  struct Case {
    const char* what;
    // Positive numbers are ordinary characters, negative ones extended keys with that code, as in
    // -72 for Up.
    std::vector<int> keys;
    // Both bounds are inclusive, so 2 and 2 admit the single digit 2.
    int lo, hi;
    char key;
    // Keys other than digits give 0 here, so a caller has to look at key before using digit.
    int digit;
  };
  // An extended code may equal a character: -13, -27 and -'5' share the numbers of Enter, Esc and
  // the digit 5, but must be ignored. The ignored keys are followed by a valid one, as LESE_TASTE
  // keeps reading until it has something to return.
  const Case cases[] = {
      {"Enter", {13}, 0, 9, 'e', 0},
      {"Esc", {27}, 0, 9, 'e', 0},
      {"Ctrl-C", {3}, 0, 9, 'e', 0},
      {"Up", {-72}, 0, 9, 'o', 0},
      {"Ctrl-Up", {-141}, 0, 9, 'o', 0},
      {"Alt-Up", {-152}, 0, 9, 'o', 0},
      {"Down", {-80}, 0, 9, 'u', 0},
      {"Ctrl-Down", {-145}, 0, 9, 'u', 0},
      {"Alt-Down", {-160}, 0, 9, 'u', 0},
      {"Left", {-75}, 0, 9, 'l', 0},
      {"Ctrl-Left", {-115}, 0, 9, 'l', 0},
      {"Alt-Left", {-155}, 0, 9, 'l', 0},
      {"Right", {-77}, 0, 9, 'r', 0},
      {"Ctrl-Right", {-116}, 0, 9, 'r', 0},
      {"Alt-Right", {-157}, 0, 9, 'r', 0},
      {"a digit within the bounds", {'5'}, 0, 5, '5', 5},
      {"the lowest bound", {'0'}, 0, 1, '0', 0},
      {"a digit above the bounds is ignored", {'6', '3'}, 0, 5, '3', 3},
      {"digits below the bounds are ignored", {'0', '1', '2'}, 2, 2, '2', 2},
      {"other keys are ignored", {'a', ' ', 8, 127, '+', 13}, 0, 9, 'e', 0},
      {"other extended keys are ignored, their codes too",
       {-73, -81, -83, -62, -64, -13, -27, -'5', -71, -79, '7'}, 0, 9, '7', 7},
  };
  for (const Case& c : cases) {
    for (bool uhr : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (uhr ? ", clock mode" : ", calendar mode"));
      CountingClock h;
      con::use(h);
      h.setClock(at(2026, 4, 5));
      ANGEZEIGT = AKTUELL = GEMERKT = datum{};
      datetest::script(h, c.keys);
      // No case expects '?' or -1, so both results must really have been assigned.
      char key = '?';
      int digit = -1;
      LESE_TASTE(uhr, c.lo, c.hi, key, digit);
      EXPECT_EQ(key, c.key);
      EXPECT_EQ(digit, c.digit);
      // The ignored keys must have been consumed too, not left for the next call.
      EXPECT_TRUE(h.scriptEmpty());
      EXPECT_EQ(h.setDates + h.setTimes, 0);
    }
  }
}

TEST(KeyReader, TheF1FamilyResetsTheDateAndHandsBackForItsLimits) {
  // These are the extended codes of F1 alone and with Shift, Ctrl and Alt.
  for (int f1 : {59, 84, 94, 104}) {
    for (bool uhr : {false, true}) {
      SCOPED_TRACE("code " + std::to_string(f1) + (uhr ? ", clock mode" : ", calendar mode"));
      CountingClock h;
      con::use(h);
      h.setClock(at(2030, 7, 9, 22, 15, 0));
      // GEMERKT holds the date that F1 goes back to. It differs here from both the clock and
      // AKTUELL, so the source of the restored date is certain.
      GEMERKT = datum{};
      GEMERKT.jahr = 2024, GEMERKT.monat = 2, GEMERKT.tag = 29, GEMERKT.wochentag = 4;
      GEMERKT.schaltjahr = true;
      ANGEZEIGT = datum{};
      AKTUELL = datum{};
      AKTUELL.jahr = 1999, AKTUELL.monat = 12, AKTUELL.tag = 31;
      // The two seconds lie between F1 and Down, so the first call must return before them and the
      // second one waits through them.
      h.ext(f1).wait(2000).ext(80);
      char key;
      int digit;
      LESE_TASTE(uhr, 0, 9, key, digit);
      EXPECT_EQ(key, 'f');  // the caller takes the limits of the date now shown
      EXPECT_EQ((Ymd{AKTUELL.jahr, AKTUELL.monat, AKTUELL.tag}), (Ymd{2024, 2, 29}));
      EXPECT_EQ(AKTUELL.wochentag, 4);
      EXPECT_TRUE(AKTUELL.schaltjahr);
      LESE_TASTE(uhr, 0, 9, key, digit);
      EXPECT_EQ(key, 'u');  // the key after F1
      // On the clock in clock mode only; its time of day runs on.
      EXPECT_EQ(h.setDates, uhr ? 1 : 0);
      EXPECT_EQ(h.setTimes, 0);
      const DateTime t = h.clock();
      EXPECT_EQ((Ymd{t.year, t.month, t.day}), uhr ? (Ymd{2024, 2, 29}) : (Ymd{2030, 7, 9}));
      // The clock started at 22:15:00 and has run for the two seconds of the wait. Setting the
      // date in clock mode must not set the time back.
      EXPECT_EQ(t.hour * 10000 + t.minute * 100 + t.second, 221502);
      EXPECT_EQ(datetest::row(18, 37, 40), "2024");  // shown at once
    }
  }
}

TEST(KeyReader, F1OnTheDateFoundOnEntryChangesNothing) {
  CountingClock h;
  con::use(h);
  h.setClock(at(2024, 2, 29));
  // The remembered date is the clock's own, so F1 is still reported as 'f' but there is no date to
  // set.
  GEMERKT = datum{};
  GEMERKT.jahr = 2024, GEMERKT.monat = 2, GEMERKT.tag = 29, GEMERKT.wochentag = 4;
  h.ext(59).keys("\r");
  char key;
  int digit;
  LESE_TASTE(true, 0, 9, key, digit);
  EXPECT_EQ(key, 'f');
  LESE_TASTE(true, 0, 9, key, digit);
  EXPECT_EQ(key, 'e');
  EXPECT_EQ(h.setDates, 0);
}

TEST(KeyReader, TheClockRunsWhileItWaitsAndTheCalendarDoesNotReadIt) {
  for (bool uhr : {false, true}) {
    SCOPED_TRACE(uhr ? "clock mode" : "calendar mode");
    Headless h;
    con::use(h);
    h.setClock(at(2026, 4, 5, 10, 20, 30));
    ANGEZEIGT = datum{};
    AKTUELL = datum{};
    // A date far from the clock's shows which source was used: clock mode overwrites it with 2026,
    // calendar mode keeps 1600.
    AKTUELL.jahr = 1600, AKTUELL.monat = 3, AKTUELL.tag = 1;
    h.wait(5000).keys("\r");
    char key;
    int digit;
    LESE_TASTE(uhr, 0, 9, key, digit);
    EXPECT_EQ(AKTUELL.jahr, uhr ? 2026 : 1600);
    // Five seconds of waiting turn second 30 into 35. In calendar mode the field keeps the 0 from
    // the reset above.
    EXPECT_EQ(AKTUELL.sekunde, uhr ? 35 : 0);
    EXPECT_EQ(datetest::row(25, 37, 38), uhr ? "35" : "  ");
    // The weekday is worked out in both modes, from the clock's date (5 April 2026, a Sunday) or
    // from the one in AKTUELL.
    EXPECT_EQ(AKTUELL.wochentag, uhr ? 0 : 3);  // 1 March 1600 was a Wednesday
  }
}

}  // namespace
}  // namespace qv
