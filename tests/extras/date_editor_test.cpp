// The date and time editor on the headless clock: its texts in both
// languages, the cursor's moves and guards, digits with their bounds and
// repairs at every position, the clock set and refused, F1, and the ways
// out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "date_screen_support.h"
#include "extras/date_editor.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "tests/support/fixture.h"

namespace qv {
namespace {

using namespace datetest;

// White and yellow on blue. They differ in the text colour alone, so a highlighted stretch is told
// from its surroundings by that.
constexpr uint8_t NORMAL = 0x1F, HERVOR = 0x1E;

// The editor on h with the keys; true when it was left.
bool edit(Headless& h, const std::vector<int>& keys, bool deutsch = true) {
  // Makes h the backend and queues the keys before the editor starts. With a script that does not
  // leave the editor the result is false, and the screen and clock of h stay as they were at the
  // last wait, ready to be examined.
  con::use(h);
  script(h, keys);
  return run([&] { KORRIGIERE_ZEIT(deutsch, NORMAL, HERVOR); });
}

// Rows 18..25 as a fresh editor shows them for the clock t. (The screen of
// the editor under test is read before: this one replaces it.)
std::vector<std::string> freshBlock(const DateTime& t, bool deutsch) {
  static Headless fresh;  // stays the backend after the call
  // Clears the clock, script and screen of the previous call, since the object is static and used
  // again.
  fresh = Headless{};
  fresh.setClock(t);
  // Without keys the editor draws its screen and stops at the first wait, so the block shows the
  // clock exactly as it was set.
  edit(fresh, {}, deutsch);
  return rows(18, 25);
}

// A leap day brings out the variable parts of the block: the note on the leap year, 29 as the
// upper limit of the day, and the weekday. The braces in the expected rows mark highlighted
// stretches and are not screen text; the row about the calendar has 79 characters without them and
// would not fit into 80 columns with them. The backslashes before the question marks prevent a
// trigraph.
TEST(DateEditor, GermanScreen) {
  Headless h;
  h.setClock(at(2024, 2, 29, 9, 5, 7));
  EXPECT_FALSE(edit(h, {}));
  expectRows(1,
             {
                 "{Bitte stellen Sie Datum und Uhrzeit ein (benötigt Administrationsrechte):}",
                 "",
                 R"(Gehen Sie dazu mit den Cursor-tasten ("Pfeile" nach rechts, links, oben und)",
                 "unten) auf die Position, die Sie ändern wollen.",
                 "Überschreiben Sie dann einfach die falschen Ziffern mit den richtigen.",
                 R"(Haben Sie das Datum und die Uhrzeit korrigiert, so drücken Sie "CR"/"ENTER".)",
                 "",
                 "{Beachten Sie dabei bitte folgendes:}",
                 "Den {Wochentag} können Sie nicht ändern, er ergibt sich aus dem Datum.",
                 "Zusätzliche wird angezeigt, ob das aktuelle Jahr ein {Schaltjahr} ist.",
                 "Jede Eingabe bewirkt eine {sofortige Änderung von Datum, bzw. Uhrzeit}.",
                 "Es werden nur Änderungen zugelassen, die auch zu gültigen Ergebnissen führen.",
                 "",
                 "Sie können diesen Programmteil auch als {Wochentagskalender (ab 1980)} verwenden.",
                 R"(Ein Tastendruck auf {"F1"} setzt dann das angezeigte gültige Datum auf das)",
                 "ursprüngliche Datum zurück, das sich der Computer gemerkt hat.",
                 "",
                 "                Jahr (1980 - \?\?\?\?): 2024 (ist ein Schaltjahr.) ",
                 "                Monat    (01 - 12): 02.  (Februar)  ",
                 "                Tag      (01 - 29): 29.",
                 "                Wochentag         : Donnerstag.",
                 "",
                 "                Stunde   (00 - 23): 09 Uhr,",
                 "                Minute   (00 - 59): 05 Minuten und",
                 "                Sekunde  (00 - 59): 07 Sekunden.",
             },
             NORMAL, HERVOR);
  // Editing begins on the first digit of the year.
  EXPECT_EQ(cursor(), YEAR_1000);
  EXPECT_EQ(con::screen().scrolls, 0);
  EXPECT_EQ(TEXTATTR, NORMAL);
}

// Differs from the German form in more than words: the hour is followed by its twelve-hour form.
// April limits the day to 30, and 2026 takes the note for a common year.
TEST(DateEditor, EnglishScreen) {
  Headless h;
  h.setClock(at(2026, 4, 5, 13, 0, 0));
  EXPECT_FALSE(edit(h, {}, false));
  expectRows(1,
             {
                 "{Please set the right date and time (administration rights are required):}",
                 "",
                 "Please move the cursor with the cursor-keys ('arrows' to the left, to the",
                 "right, upwards and downwards) to the position, you want to change.",
                 "Now you can correct the wrong digits by pressing the right digits.",
                 "If date and time are o.k., please press 'CR'/'ENTER'.",
                 "",
                 "{Please note the following:}",
                 "You cannot change the {day of the week}, because it results from the date.",
                 "Besides you get the information, whether the displayed year is a {leap-year}.",
                 "To press a key effects an {immediate change of the date respectively the time}.",
                 "There are only changes allowed, which have a correct result.",
                 "",
                 "You can use this part of the program as well as {calendar (from 1980)}.",
                 "It is possible to reset the valid date that you can see on the screen with",
                 "the initial date rememberd by the computer by pressing the {'F1'}-key.",
                 "",
                 "                Year (1980 - \?\?\?\?): 2026 (is no leap-year.)",
                 "                Month    (01 - 12): 04   (April)    ",
                 "                Day      (01 - 30): 05",
                 "                Day of the week   : Sunday.   ",
                 "",
                 "                Hour     (00 - 23): 13 (= 01 p.m.)",
                 "                Minute   (00 - 59): 00 minutes and",
                 "                Second   (00 - 59): 00 seconds.",
             },
             NORMAL, HERVOR);
  EXPECT_EQ(cursor(), YEAR_1000);
  EXPECT_EQ(con::screen().scrolls, 0);
}

// Covers both sides of the change at noon and the two hours written as 12: 0 becomes 12 a.m. and
// 12 stays 12 p.m., while 21 becomes 21 - 12 = 9, shown as 09 p.m.
TEST(DateEditor, TwelveHourFormOfTheHourRow) {
  const std::pair<int, const char*> cases[] = {
      {0, "00 (= 12 a.m.)"}, {5, "05 (= 05 a.m.)"}, {11, "11 (= 11 a.m.)"},
      {12, "12 (= 12 p.m.)"}, {21, "21 (= 09 p.m.)"}, {23, "23 (= 11 p.m.)"},
  };
  for (const auto& [hour, text] : cases) {
    Headless h;
    h.setClock(at(2026, 4, 5, hour, 0, 0));
    edit(h, {}, false);
    // Column 37 is where the hour's digits begin. The expected text is filled up to the 44 cells
    // left in the row, so remains of a longer text would be found too.
    EXPECT_EQ(row(23, 37), text + std::string(80 - 36 - std::string(text).size(), ' '));
  }
}

// ---- Cursor moves -------------------------------------------------------------------

TEST(DateEditor, CursorMovesBetweenTheFourteenDigits) {
  // One starting digit, the arrows leading to it, and the digit each direction must reach from
  // there. The date is 15 January because both digits of its month and day can be reached; other
  // dates are guarded.
  struct From {
    const char* name;
    std::vector<int> path;  // from the year's first digit, on 15 January
    Cell2 up, down, left, right;
  };
  // Up and Down wrap between the year and the second, Left and Right within a field. The year has
  // four digits above two, so its tens and units both lead to the units of the month below and of
  // the second above. In a field of two digits Left and Right do the same.
  const From table[] = {
      {"year thousands", {}, SECOND_10, MONTH_10, YEAR_1, YEAR_100},
      {"year hundreds", {RIGHT}, SECOND_1, MONTH_1, YEAR_1000, YEAR_10},
      {"year tens", {RIGHT, RIGHT}, SECOND_1, MONTH_1, YEAR_100, YEAR_1},
      {"year units", {RIGHT, RIGHT, RIGHT}, SECOND_1, MONTH_1, YEAR_10, YEAR_1000},
      {"month tens", {DOWN}, YEAR_1000, DAY_10, MONTH_1, MONTH_1},
      {"month units", {DOWN, RIGHT}, YEAR_100, DAY_1, MONTH_10, MONTH_10},
      {"day tens", {DOWN, DOWN}, MONTH_10, HOUR_10, DAY_1, DAY_1},
      {"day units", {DOWN, DOWN, RIGHT}, MONTH_1, HOUR_1, DAY_10, DAY_10},
      {"hour tens", {DOWN, DOWN, DOWN}, DAY_10, MINUTE_10, HOUR_1, HOUR_1},
      {"hour units", {DOWN, DOWN, DOWN, RIGHT}, DAY_1, MINUTE_1, HOUR_10, HOUR_10},
      {"minute tens", {UP, UP}, HOUR_10, SECOND_10, MINUTE_1, MINUTE_1},
      {"minute units", {UP, UP, RIGHT}, HOUR_1, SECOND_1, MINUTE_10, MINUTE_10},
      {"second tens", {UP}, MINUTE_10, YEAR_1000, SECOND_1, SECOND_1},
      {"second units", {UP, RIGHT}, MINUTE_1, YEAR_100, SECOND_10, SECOND_10},
  };
  for (const From& f : table) {
    // Two further sets of extended codes have to move the cursor exactly as the plain arrows do.
    const std::pair<int, Cell2> moves[] = {
        {UP, f.up}, {DOWN, f.down}, {LEFT, f.left}, {RIGHT, f.right},
        {-141, f.up}, {-145, f.down}, {-115, f.left}, {-116, f.right},
        {-152, f.up}, {-160, f.down}, {-155, f.left}, {-157, f.right},
    };
    for (const auto& [key, to] : moves) {
      SCOPED_TRACE(std::string(f.name) + ", key " + std::to_string(-key));
      CountingClock h;
      h.setClock(at(2026, 1, 15, 10, 20, 30));
      std::vector<int> keys = f.path;
      keys.push_back(key);
      EXPECT_FALSE(edit(h, keys));
      EXPECT_EQ(cursor(), to);
      // A move alone may not set the clock, neither the date nor the time.
      EXPECT_EQ(h.setDates + h.setTimes, 0);
    }
  }
}

// A digit that could not lead to another valid date is skipped, and the cursor lands on its
// neighbour. In month 05 the tens are skipped, as 15 is no month; in month 12 they can be edited,
// as 02 is one. On 30 April the units are skipped, as 31 does not exist there; on 30 May they can
// be reached.
TEST(DateEditor, GuardedPositions) {
  struct Case {
    const char* what;
    DateTime start;
    std::vector<int> keys;
    Cell2 cursor;
  };
  // The way can be followed in the case of 30 November: three times Up leads from the year to the
  // second, the minute and the hour's tens, Right to the hour's units, and Up would reach the
  // day's units, which the guard replaces by the tens.
  const Case cases[] = {
      {"Down from the year to month 05 lands on its units", at(2026, 5, 15), {DOWN}, MONTH_1},
      {"Down from the year to month 12 lands on its tens", at(2026, 12, 15), {DOWN}, MONTH_10},
      {"Down from the year to month 10 lands on its tens", at(2026, 10, 15), {DOWN}, MONTH_10},
      {"month 03: Right stays on the units", at(2026, 3, 15), {DOWN, RIGHT}, MONTH_1},
      {"month 03: Left stays on the units", at(2026, 3, 15), {DOWN, LEFT}, MONTH_1},
      {"month 09: Up from the day's tens", at(2026, 9, 15), {DOWN, DOWN, LEFT, UP}, MONTH_1},
      {"30 April: Down from the month lands on the day's tens", at(2026, 4, 30), {DOWN, DOWN},
       DAY_10},
      {"30 April: Right stays on the day's tens", at(2026, 4, 30), {DOWN, DOWN, RIGHT}, DAY_10},
      {"30 April: Left stays on the day's tens", at(2026, 4, 30), {DOWN, DOWN, LEFT}, DAY_10},
      {"30 November: Up from the hour's units", at(2026, 11, 30),
       {UP, UP, UP, RIGHT, UP}, DAY_10},
      {"30 May: the day's units can be reached", at(2026, 5, 30), {DOWN, DOWN}, DAY_1},
      {"29 April: the day's units can be reached", at(2026, 4, 29), {DOWN, DOWN}, DAY_1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Headless h;
    h.setClock(c.start);
    EXPECT_FALSE(edit(h, c.keys));
    EXPECT_EQ(cursor(), c.cursor);
  }
}

// ---- Digits -------------------------------------------------------------------------

TEST(DateEditor, DigitsWithTheirBoundsAndRepairsSetTheClock) {
  struct Case {
    const char* what;
    DateTime start;
    std::vector<int> path;
    // Given as a character, like digit. It is tried at the same position, in a run of its own.
    int refused;  // a digit above the bounds, or -1
    int digit;
    Clock clock;
    Cell2 cursor;
  };
  const DateTime jan15 = at(2026, 1, 15, 10, 20, 30);
  // A valid digit can make an invalid whole, which is then repaired. February with 1 in front is
  // 12 and stands. 15 as a month falls back to 05, and 00 becomes 10. On 5 April a 3 in front
  // would give 35, so the day becomes 30; on 9 January 39 also becomes 30, not 31. At 19 o'clock a
  // 2 in front would give 29, so the hour becomes 20. Afterwards the cursor goes to the next digit
  // of the field, unless that digit is guarded.
  const Case cases[] = {
      {"year thousands", jan15, {}, -1, '9', {9026, 1, 15, 10, 20, 30}, YEAR_100},
      {"year hundreds", jan15, {RIGHT}, -1, '5', {2526, 1, 15, 10, 20, 30}, YEAR_10},
      {"year tens", jan15, {RIGHT, RIGHT}, -1, '0', {2006, 1, 15, 10, 20, 30}, YEAR_1},
      {"year units", jan15, {LEFT}, -1, '9', {2029, 1, 15, 10, 20, 30}, YEAR_1000},
      {"year 1582 moves a lost October day on", at(1982, 10, 10), {RIGHT}, -1, '5',
       {1582, 10, 20, 10, 20, 30}, YEAR_10},
      {"a common year takes 29 February to the 28th", at(2024, 2, 29), {LEFT}, -1, '3',
       {2023, 2, 28, 10, 20, 30}, YEAR_1000},
      {"1 on the month's tens in February gives December", at(2026, 2, 10), {DOWN}, '2', '1',
       {2026, 12, 10, 10, 20, 30}, MONTH_1},
      {"0 on the month's tens in October leaves October", at(2026, 10, 10), {DOWN}, '2', '0',
       {2026, 10, 10, 10, 20, 30}, MONTH_1},
      {"0 on the month's tens in November gives January", at(2026, 11, 10), {DOWN}, -1, '0',
       {2026, 1, 10, 10, 20, 30}, MONTH_1},
      {"month 09 keeps the cursor on its units", at(2026, 1, 10), {DOWN, RIGHT}, -1, '9',
       {2026, 9, 10, 10, 20, 30}, MONTH_1},
      {"month 15 falls back to 05", at(2026, 12, 10), {DOWN, RIGHT}, -1, '5',
       {2026, 5, 10, 10, 20, 30}, MONTH_1},
      {"month 10, then the tens", at(2026, 11, 10), {DOWN, RIGHT}, -1, '0',
       {2026, 10, 10, 10, 20, 30}, MONTH_10},
      {"day tens in a leap February", at(2024, 2, 9), {DOWN, DOWN}, '3', '2',
       {2024, 2, 29, 10, 20, 30}, DAY_1},
      {"day tens in a common February", at(2023, 2, 9), {DOWN, DOWN}, '3', '2',
       {2023, 2, 28, 10, 20, 30}, DAY_1},
      {"3 on the day's tens on 5 April gives 30 April", at(2026, 4, 5), {DOWN, DOWN, LEFT},
       '4', '3', {2026, 4, 30, 10, 20, 30}, DAY_10},
      {"3 on the day's tens on 9 January gives the 30th", at(2026, 1, 9), {DOWN, DOWN}, '4',
       '3', {2026, 1, 30, 10, 20, 30}, DAY_1},
      {"day units from the 30th", at(2026, 1, 30), {DOWN, DOWN, RIGHT}, '2', '1',
       {2026, 1, 31, 10, 20, 30}, DAY_10},
      {"day units in a common February", at(2023, 2, 21), {DOWN, DOWN, RIGHT}, '9', '8',
       {2023, 2, 28, 10, 20, 30}, DAY_10},
      {"day units in a leap February", at(2024, 2, 21), {DOWN, DOWN, RIGHT}, -1, '9',
       {2024, 2, 29, 10, 20, 30}, DAY_10},
      {"day 00 becomes 10", at(2026, 7, 5), {DOWN, DOWN}, -1, '0',
       {2026, 7, 10, 10, 20, 30}, DAY_10},
      {"2 on the hour's tens at 19 o'clock gives 20 o'clock", at(2026, 1, 15, 19, 20, 30),
       {UP, UP, UP}, '3', '2', {2026, 1, 15, 20, 20, 30}, HOUR_1},
      {"hour units from 20 o'clock", at(2026, 1, 15, 21, 20, 30), {UP, UP, UP, RIGHT}, '4',
       '3', {2026, 1, 15, 23, 20, 30}, HOUR_10},
      {"hour units below 20 o'clock", at(2026, 1, 15, 13, 20, 30), {UP, UP, UP, RIGHT}, -1,
       '9', {2026, 1, 15, 19, 20, 30}, HOUR_10},
      {"minute tens", jan15, {UP, UP}, '6', '5', {2026, 1, 15, 10, 50, 30}, MINUTE_1},
      {"minute units", jan15, {UP, UP, RIGHT}, -1, '9', {2026, 1, 15, 10, 29, 30}, MINUTE_10},
      {"second tens", jan15, {UP}, '6', '0', {2026, 1, 15, 10, 20, 0}, SECOND_1},
      {"second units", jan15, {UP, RIGHT}, -1, '7', {2026, 1, 15, 10, 20, 37}, SECOND_10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Headless h;
    h.setClock(c.start);
    std::vector<int> keys = c.path;
    // The refused digit must leave the clock exactly at the start. It is then taken off the keys,
    // and a new backend and clock are set up, so that the second run does not depend on the first.
    if (c.refused >= 0) {
      keys.push_back(c.refused);
      EXPECT_FALSE(edit(h, keys));
      EXPECT_EQ(clockOf(h.clock()), clockOf(c.start)) << "a digit beyond the bounds";
      keys.pop_back();
      h = Headless{};
      h.setClock(c.start);
    }
    keys.push_back(c.digit);
    EXPECT_FALSE(edit(h, keys));
    EXPECT_EQ(clockOf(h.clock()), c.clock);
    EXPECT_EQ(cursor(), c.cursor);
    // The block must look as if the editor had just been opened at the resulting time, limits,
    // weekday and leap-year note included. That catches a repair that reached the clock but not
    // the screen.
    const DateTime now = h.clock();
    EXPECT_EQ(rows(18, 25), freshBlock(now, true));  // the screen shows the clock
  }
}

TEST(DateEditor, TheClockKeepsTheGregorianRuleBefore1582) {
  // The system clock knows no calendar change: 1500 is no leap year there.
  Headless h;
  h.setClock(at(2026, 3, 10));
  // The digits take effect one by one: 2026 becomes 1026, 1526, 1506 and finally 1500. That year
  // is divisible by 100 but not by 400, so it is a common year under the Gregorian rule.
  EXPECT_FALSE(edit(h, {'1', '5', '0', '0'}));
  EXPECT_EQ(row(18), testsupport::padded("                Jahr (1980 - \?\?\?\?): 1500 (ist kein Schaltjahr.)"));
  EXPECT_EQ(clockOf(h.clock()), (Clock{1500, 3, 10, 10, 20, 30}));
}

TEST(DateEditor, ARefusedSettingShowsTheUnchangedClock) {
  for (bool deutsch : {true, false}) {
    CountingClock h;
    // From here on the backend turns down every attempt to set date or time.
    h.clockSettable = false;
    h.setClock(at(2026, 4, 5, 19, 20, 30));
    // Visits the year, month, day, hour, minute and second in turn, so both kinds of setting are
    // tried.
    const std::vector<int> keys = {'9', '5', '0', '1',                 // the year
                                   DOWN, '1', '1', DOWN, '2', '9',    // month and day
                                   DOWN, '2', '3', DOWN, '5', '9', DOWN, '0', '0'};
    EXPECT_FALSE(edit(h, keys, deutsch));
    // Without these two checks an editor that ignored the digits would pass as well.
    EXPECT_GT(h.setDates, 0);  // it was asked, and refused
    EXPECT_GT(h.setTimes, 0);
    EXPECT_EQ(clockOf(h.clock()), (Clock{2026, 4, 5, 19, 20, 30}));
    EXPECT_EQ(rows(18, 25), freshBlock(at(2026, 4, 5, 19, 20, 30), deutsch));
  }
}

// ---- The running clock ----------------------------------------------------------------

TEST(DateEditor, TheBlockRunsAsAClockAcrossMidnightAndTheNewYear) {
  for (bool deutsch : {true, false}) {
    SCOPED_TRACE(deutsch ? "German" : "English");
    Headless h;
    // Two seconds before the new year. The pauses add up to 3.1 seconds, which ends at 00:00:01 on
    // 1 January 2025 and changes each field of the block, weekday and leap-year note included.
    h.setClock(at(2024, 12, 31, 23, 59, 58));
    // Cursor moves between the pauses; the pause at the end runs until the
    // script is exhausted.
    EXPECT_FALSE(edit(h, {pause(1500), RIGHT, pause(1000), DOWN, pause(600)}, deutsch));
    EXPECT_EQ(clockOf(h.clock()), (Clock{2025, 1, 1, 0, 0, 1}));
    // Right leads to the year's hundreds and Down from there to the month's units. The running
    // display may not move the cursor from that place.
    EXPECT_EQ(cursor(), MONTH_1);
    const std::vector<std::string> shown = rows(18, 25);
    EXPECT_EQ(shown, freshBlock(h.clock(), deutsch));
    EXPECT_EQ(con::screen().scrolls, 0);
  }
}

// F1 brings back the date found on entry but not the time of entry: after a pause of two seconds
// the clock shows 32 seconds, not 30. Four extended codes count as F1.
TEST(DateEditor, F1RestoresTheEntryDateWhileTheTimeRunsOn) {
  for (int f1 : {59, 84, 94, 104}) {
    SCOPED_TRACE("code " + std::to_string(f1));
    Headless h;
    h.setClock(at(2026, 4, 5, 10, 20, 30));
    // 1026, then January, then F1 two seconds later.
    EXPECT_FALSE(edit(h, {'1', DOWN, '1', pause(2000), -f1}));
    EXPECT_EQ(clockOf(h.clock()), (Clock{2026, 4, 5, 10, 20, 32}));
    EXPECT_EQ(cursor(), MONTH_1);  // April has no month tens to edit: the guard moves it
    EXPECT_EQ(rows(18, 25), freshBlock(h.clock(), true));
  }
}

// F1 changes the date under a cursor that stays where it was, so the limits and guards have to be
// worked out again from the restored date.
TEST(DateEditor, AfterF1TheLimitsAndGuardsAreThoseOfTheDateShown) {
  struct Case {
    const char* what;
    DateTime start;
    std::vector<int> keys;
    Clock clock;
    Cell2 cursor;
  };
  // In the first case 3 turns February into March, where day tens of 3 would be allowed. After F1
  // it is February again: 3 is refused and 2 makes the day 20. In the second case 2 makes the day
  // 20 and moves to the units, which F1 closes again by restoring the 30th.
  const Case cases[] = {
      {"February again: day tens 3 refused, 2 taken", at(2026, 2, 10),
       {DOWN, RIGHT, '3', DOWN, LEFT, F1, '3', '2'}, {2026, 2, 20, 10, 20, 30}, DAY_1},
      {"the units of 30 April are guarded", at(2026, 4, 30),
       {DOWN, DOWN, '2', F1}, {2026, 4, 30, 10, 20, 30}, DAY_10},
      {"the units of 31 May stay reachable", at(2026, 5, 31),
       {DOWN, DOWN, LEFT, '2', F1}, {2026, 5, 31, 10, 20, 30}, DAY_1},
      {"March has no month tens", at(2026, 3, 15), {DOWN, '1', F1}, {2026, 3, 15, 10, 20, 30},
       MONTH_1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Headless h;
    h.setClock(c.start);
    EXPECT_FALSE(edit(h, c.keys));
    EXPECT_EQ(clockOf(h.clock()), c.clock);
    EXPECT_EQ(cursor(), c.cursor);
  }
}

// The digit 1 changes the year to 1026 at once, and none of the three keys takes that back, Esc
// and Ctrl-C included.
TEST(DateEditor, EnterEscAndCtrlCLeaveAndTheClockKeepsWhatWasSet) {
  for (int key : {13, 27, 3}) {
    for (const Cell2& where : {YEAR_1000, MONTH_1, SECOND_1}) {
      Headless h;
      h.setClock(at(2026, 4, 5, 10, 20, 30));
      std::vector<int> keys = {'1'};
      if (where == MONTH_1) keys.push_back(DOWN);
      if (where == SECOND_1) keys.insert(keys.end(), {UP, UP, RIGHT, UP});
      keys.push_back(key);
      EXPECT_TRUE(edit(h, keys)) << key;
      // The leaving key must have been the last one read.
      EXPECT_TRUE(h.scriptEmpty());
      EXPECT_EQ(clockOf(h.clock()), (Clock{1026, 4, 5, 10, 20, 30}));
    }
  }
}

// The counting clock shows that the ignored keys did not even set the clock to its own value. The
// last key is an extended one with the code 13; it may not be taken for Enter, so the editor is
// still waiting at the end.
TEST(DateEditor, OtherKeysAreIgnored) {
  CountingClock h;
  h.setClock(at(2026, 4, 5, 10, 20, 30));
  EXPECT_FALSE(edit(h, {'a', ' ', 8, 127, '-', -73, -81, -83, -62, -64, -71, -79, -13}));
  EXPECT_TRUE(h.scriptEmpty());
  EXPECT_EQ(cursor(), YEAR_1000);
  EXPECT_EQ(h.setDates + h.setTimes, 0);
  EXPECT_EQ(rows(18, 25), freshBlock(at(2026, 4, 5, 10, 20, 30), true));
}

TEST(DateEditor, EveryVisitStartsFromTheClock) {
  Headless h;
  h.setClock(at(2026, 4, 5, 10, 20, 30));
  // Both visits use the same backend, so the year 1926 set here is what the second visit finds.
  EXPECT_TRUE(edit(h, {'1', '9', 13}));  // 1926
  h.advance(3000);
  // The date found now is the one F1 returns to.
  EXPECT_FALSE(edit(h, {'2', '0', '2', '6', -59}));
  EXPECT_EQ(clockOf(h.clock()), (Clock{1926, 4, 5, 10, 20, 33}));
  EXPECT_EQ(rows(18, 25), freshBlock(h.clock(), true));
}

}  // namespace
}  // namespace qv
