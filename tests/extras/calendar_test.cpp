// The weekday calendar on the headless clock: its texts in both languages,
// the cursor's moves and guards, the dates of the calendar change and of
// the leap-year rules, and the virtual game date it leaves behind, also
// through the main menu and onto the game board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "date_screen_support.h"
#include "shell/clock.h"
#include "extras/calendar.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "shell/main_program.h"
#include "tests/support/fixture.h"

namespace qv {
namespace {

using namespace datetest;

constexpr uint8_t NORMAL = 0x17, HERVOR = 0x1F;

struct Virtual {
  bool on;
  int y, m, d, wd;
  // The flag, the date and the weekday are compared together, so a right date with a stale weekday
  // still fails.
  bool operator==(const Virtual&) const = default;
};
// With this operator a failed comparison prints the date in readable form instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Virtual& v) {
  return o << (v.on ? "virtual " : "real ") << v.y << "-" << v.m << "-" << v.d << " weekday "
           << v.wd;
}

// The calendar's results, set to something else before each visit.
struct Results {
  // The flag starts as true and the date as one that no case expects, so a result of "real" or the
  // real date must have been written by KALENDER.
  bool virtualdate = true;
  int y = 1234, m = 5, d = 6, wd = 0;
  Virtual get() const { return {virtualdate, y, m, d, wd}; }
};

// The calendar on h with the keys; true when it was left.
bool calendar(Headless& h, const std::vector<int>& keys, Results& r, bool deutsch = true) {
  // The backend stays in use after the call, which is why the tests can read the cursor and the
  // rows of h afterwards.
  con::use(h);
  script(h, keys);
  // When the keys run out before the calendar is left, the result is false. Many tests stop it
  // this way on purpose, to look at the screen as it stands.
  return run([&] { KALENDER(deutsch, NORMAL, HERVOR, r.virtualdate, r.y, r.m, r.d, r.wd); });
}

bool calendar(Headless& h, const std::vector<int>& keys, bool deutsch = true) {
  Results r;
  return calendar(h, keys, r, deutsch);
}

// Rows 18..21 as a fresh calendar shows them for the real date t.
std::vector<std::string> freshBlock(const DateTime& t, bool deutsch) {
  // A local object would be destroyed on return while the console still referred to it.
  static Headless fresh;  // stays the backend after the call
  // Assigning a new value clears the screen, script and clock of the previous use but keeps the
  // object at the same address.
  fresh = Headless{};
  fresh.setClock(t);
  // Without keys the calendar draws its first screen and stops, so the block holds no
  // digit-by-digit rewrites.
  calendar(fresh, {}, deutsch);
  return rows(18, 21);
}

TEST(Calendar, GermanScreen) {
  Headless h;
  // A leap day shows both effects on the block: the leap label, and 29 as the highest day of
  // February.
  h.setClock(at(2024, 2, 29));
  EXPECT_FALSE(calendar(h, {}));
  // The 25 expected rows fill the whole screen. Text in braces is expected in the highlight
  // attribute, the rest in the normal one.
  expectRows(1,
             {
                 "{Bitte stellen Sie Ihr virtuelles Spieldatum ein:}",
                 "",
                 R"(Gehen Sie dazu mit den Cursor-tasten ("Pfeile" nach rechts, links, oben und)",
                 "unten) auf die Position, die Sie ändern wollen.",
                 "Überschreiben Sie dann einfach die falschen Ziffern mit den richtigen.",
                 R"(Haben Sie das Datum korrigiert, so drücken Sie "CR"/"ENTER".)",
                 "",
                 "{Beachten Sie dabei bitte folgendes:}",
                 "Den {Wochentag} können Sie nicht ändern, er ergibt sich aus dem Datum.",
                 "Zusätzliche wird angezeigt, ob das aktuelle Jahr ein {Schaltjahr} ist.",
                 "Jede Eingabe bewirkt eine {sofortige Änderung des virtuellen Spieldatums}.",
                 "Es werden nur Änderungen zugelassen, die auch zu gültigen Ergebnissen führen.",
                 "",
                 "Sie können diesen Programmteil auch als {Wochentagskalender von 0000 bis 9999}",
                 R"(verwenden. Ein Tastendruck auf {"F1"} setzt dann das angezeigte virtuelle)",
                 "Spieldatum auf das ursprüngliche reale Datum zurück.",
                 "",
                 "                Jahr (0000 - 9999): 2024 (ist ein Schaltjahr.) ",
                 "                Monat    (01 - 12): 02.  (Februar)  ",
                 "                Tag      (01 - 29): 29.",
                 "                Wochentag         : Donnerstag.",
                 "",
                 "   Auf Donnerstag, den 4. Oktober 1582 folgt Freitag, der 15. Oktober 1582.",
                 "   Zu dieser Zeit wurde der damals gültige Julianische Kalender auf den",
                 "   heute gültigen Gregorianischen Kalender umgestellt.",
             },
             NORMAL, HERVOR);
  EXPECT_EQ(cursor(), YEAR_1000);
  // The last text stands in the bottom row; a line break after it would scroll the first row off
  // the screen.
  EXPECT_EQ(con::screen().scrolls, 0);
}

TEST(Calendar, EnglishScreen) {
  Headless h;
  // November has 30 days, so the label of the day reads 30. The padding after "leap-year." and
  // "Sunday." differs from the German texts because the widths are set per language.
  h.setClock(at(2026, 11, 8));
  EXPECT_FALSE(calendar(h, {}, false));
  expectRows(1,
             {
                 "{Please set the right virtual date of the game:}",
                 "",
                 "Please move the cursor with the cursor-keys ('arrows' to the left, to the",
                 "right, upwards and downwards) to the position, you want to change.",
                 "Now you can correct the wrong digits by pressing the right digits.",
                 "If the virtual date is o.k., please press 'CR'/'ENTER'.",
                 "",
                 "{Please note the following:}",
                 "You cannot change the {day of the week}, because it results from the date.",
                 "Besides you get the information, whether the displayed year is a {leap-year}.",
                 "To press a key effects an {immediate change of the virtual date of the game}.",
                 "There are only changes allowed, which have a correct result.",
                 "",
                 "You can use this part of the program as well as {calendar from 0000 to 9999}.",
                 "It is possible to reset the virtual date that you can see on the screen with",
                 "the initial real date rememberd by the computer by pressing the {'F1'}-key.",
                 "",
                 "                Year (0000 - 9999): 2026 (is no leap-year.)",
                 "                Month    (01 - 12): 11   (November) ",
                 "                Day      (01 - 30): 08",
                 "                Day of the week   : Sunday.   ",
                 "",
                 "    Thursday, 4th October 1582 is followed by Friday, 15th October 1582.",
                 "    At this time the Gregorian Calendar replaced the Julian Calendar.",
                 "",
             },
             NORMAL, HERVOR);
  EXPECT_EQ(cursor(), YEAR_1000);
  EXPECT_EQ(con::screen().scrolls, 0);
}

// ---- Cursor moves -------------------------------------------------------------------

TEST(Calendar, CursorMovesAmongYearMonthAndDay) {
  struct From {
    const char* name;
    // Each path starts at the year's first digit, where the cursor stands on entry. 15 January is
    // chosen so that no digit is guarded: the month's tens can become 1 (month 11), and the day's
    // units are free.
    std::vector<int> path;  // from the year's first digit, on 15 January
    Cell2 up, down, left, right;
  };
  // Left and Right wrap within a field. Up and Down wrap through year, month and day and keep the
  // column for the first two digits; the year's tens and units both lead to the units of the other
  // fields. Coming back from there the cursor lands on the year's hundreds, so Down and Up do not
  // always undo one another.
  const From table[] = {
      {"year thousands", {}, DAY_10, MONTH_10, YEAR_1, YEAR_100},
      {"year hundreds", {RIGHT}, DAY_1, MONTH_1, YEAR_1000, YEAR_10},
      {"year tens", {RIGHT, RIGHT}, DAY_1, MONTH_1, YEAR_100, YEAR_1},
      {"year units", {RIGHT, RIGHT, RIGHT}, DAY_1, MONTH_1, YEAR_10, YEAR_1000},
      {"month tens", {DOWN}, YEAR_1000, DAY_10, MONTH_1, MONTH_1},
      {"month units", {DOWN, RIGHT}, YEAR_100, DAY_1, MONTH_10, MONTH_10},
      {"day tens", {DOWN, DOWN}, MONTH_10, YEAR_1000, DAY_1, DAY_1},
      {"day units", {DOWN, DOWN, RIGHT}, MONTH_1, YEAR_100, DAY_10, DAY_10},
  };
  for (const From& f : table) {
    // The plain, Ctrl and Alt codes of an arrow must all lead to the same cell, which gives twelve
    // moves for each starting place.
    const std::pair<int, Cell2> moves[] = {
        {UP, f.up}, {DOWN, f.down}, {LEFT, f.left}, {RIGHT, f.right},
        {-141, f.up}, {-145, f.down}, {-115, f.left}, {-116, f.right},
        {-152, f.up}, {-160, f.down}, {-155, f.left}, {-157, f.right},
    };
    for (const auto& [key, to] : moves) {
      SCOPED_TRACE(std::string(f.name) + ", key " + std::to_string(-key));
      Headless h;
      h.setClock(at(2026, 1, 15));
      std::vector<int> keys = f.path;
      keys.push_back(key);
      EXPECT_FALSE(calendar(h, keys));
      EXPECT_EQ(cursor(), to);
    }
  }
}

TEST(Calendar, GuardedPositions) {
  struct Case {
    const char* what;
    DateTime start;
    std::vector<int> keys;
    Cell2 cursor;
  };
  // A digit that can take no other value is skipped. In months 03 to 09 the tens must stay 0,
  // since 13 to 19 do not exist. On the 30th of a 30-day month the units must stay 0, while in
  // July 31 is possible. For month 04 the path goes to the month's units, the day's units, the
  // day's tens, and Up then returns to the month's units instead of its tens.
  const Case cases[] = {
      {"Down from the year to month 05 lands on its units", at(2026, 5, 15), {DOWN}, MONTH_1},
      {"Down from the year to month 11 lands on its tens", at(2026, 11, 15), {DOWN}, MONTH_10},
      {"month 04: Up from the day's tens", at(2026, 4, 15), {DOWN, DOWN, LEFT, UP}, MONTH_1},
      {"month 06: Right stays on the units", at(2026, 6, 15), {DOWN, RIGHT}, MONTH_1},
      {"30 June: Up from the year lands on the day's tens", at(2026, 6, 30), {RIGHT, UP},
       DAY_10},
      {"30 June: Down from the month lands on the day's tens", at(2026, 6, 30), {DOWN, DOWN},
       DAY_10},
      {"30 September: Right stays on the day's tens", at(2026, 9, 30), {UP, RIGHT}, DAY_10},
      {"30 July: the day's units can be reached", at(2026, 7, 30), {RIGHT, UP}, DAY_1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Headless h;
    h.setClock(c.start);
    EXPECT_FALSE(calendar(h, c.keys));
    EXPECT_EQ(cursor(), c.cursor);
  }
}

// ---- Dates --------------------------------------------------------------------------

TEST(Calendar, DigitsShowAnyDateWithItsWeekdayAndLeapYear) {
  struct Case {
    const char* what;
    DateTime real;
    // The cursor moves on after each accepted digit and wraps at the end of its field, so '1', '0'
    // fills the month and leaves the cursor on its tens, ready for Down.
    std::vector<int> keys;
    bool deutsch;
    std::vector<std::string> block;  // rows 18 to 21
    Cell2 cursor;
  };
  // The day is typed before the year on purpose: with 1582 already set, the 0 typed over the tens
  // of the 15th would give the 5th, which turns back into the 15th. For 31 December the 3 typed
  // over the 15th gives 35, repaired to 30, and the 1 then makes 31. In April the cursor ends on
  // the month's units because its tens are guarded.
  const Case cases[] = {
      {"4 October 1582", at(2026, 1, 15),
       {DOWN, '1', '0', DOWN, '0', '4', DOWN, '1', '5', '8', '2'}, true,
       {"                Jahr (0000 - 9999): 1582 (ist kein Schaltjahr.)",
        "                Monat    (01 - 12): 10.  (Oktober)  ",
        "                Tag      (01 - 31): 04.",
        "                Wochentag         : Donnerstag."},
       YEAR_1000},
      {"then the 5th is the 15th", at(2026, 1, 15),
       {DOWN, '1', '0', DOWN, '0', '4', DOWN, '1', '5', '8', '2', UP, RIGHT, '5'}, false,
       {"                Year (0000 - 9999): 1582 (is no leap-year.)",
        "                Month    (01 - 12): 10   (October)  ",
        "                Day      (01 - 31): 15",
        "                Day of the week   : Friday.   "},
       DAY_10},
      {"and the 14th is the 24th", at(2026, 1, 15),
       {DOWN, '1', '0', DOWN, '0', '4', DOWN, '1', '5', '8', '2', UP, RIGHT, '5', RIGHT, '4'},
       false,
       {"                Year (0000 - 9999): 1582 (is no leap-year.)",
        "                Month    (01 - 12): 10   (October)  ",
        "                Day      (01 - 31): 24",
        "                Day of the week   : Sunday.   "},
       DAY_10},
      {"1 January 0000", at(2026, 1, 15), {'0', '0', '0', '0', UP, '0', '1'}, true,
       {"                Jahr (0000 - 9999): 0000 (ist ein Schaltjahr.) ",
        "                Monat    (01 - 12): 01.  (Januar)   ",
        "                Tag      (01 - 31): 01.",
        "                Wochentag         : Donnerstag."},
       DAY_10},
      {"29 February 1500 exists", at(2024, 2, 29), {'1', '5', '0', '0'}, true,
       {"                Jahr (0000 - 9999): 1500 (ist ein Schaltjahr.) ",
        "                Monat    (01 - 12): 02.  (Februar)  ",
        "                Tag      (01 - 29): 29.",
        "                Wochentag         : Samstag.   "},
       YEAR_1000},
      {"29 February 1700 does not", at(2024, 2, 29), {'1', '7', '0', '0'}, false,
       {"                Year (0000 - 9999): 1700 (is no leap-year.)",
        "                Month    (01 - 12): 02   (February) ",
        "                Day      (01 - 28): 28",
        "                Day of the week   : Sunday.   "},
       YEAR_1000},
      {"31 December 9999", at(2026, 1, 15),
       {'9', '9', '9', '9', DOWN, '1', '2', DOWN, '3', '1'}, true,
       {"                Jahr (0000 - 9999): 9999 (ist kein Schaltjahr.)",
        "                Monat    (01 - 12): 12.  (Dezember) ",
        "                Tag      (01 - 31): 31.",
        "                Wochentag         : Freitag.   "},
       DAY_10},
      {"a digit beyond the bounds is ignored", at(2026, 2, 15), {DOWN, '2', DOWN, '3'}, true,
       {"                Jahr (0000 - 9999): 2026 (ist kein Schaltjahr.)",
        "                Monat    (01 - 12): 02.  (Februar)  ",
        "                Tag      (01 - 28): 15.",
        "                Wochentag         : Sonntag.   "},
       DAY_10},
      {"30 and 31 in a 30-day month", at(2026, 1, 31), {DOWN, '0', '4'}, true,
       {"                Jahr (0000 - 9999): 2026 (ist kein Schaltjahr.)",
        "                Monat    (01 - 12): 04.  (April)    ",
        "                Tag      (01 - 30): 30.",
        "                Wochentag         : Donnerstag."},
       MONTH_1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new clock for each case keeps the counters, the screen and the script apart.
    CountingClock h;
    h.setClock(c.real);
    EXPECT_FALSE(calendar(h, c.keys, c.deutsch));
    const std::vector<std::string> block = rows(18, 21);
    // Screen rows come back at full width, so the expected text is padded before the comparison.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(block[i], testsupport::padded(c.block[i]));
    EXPECT_EQ(cursor(), c.cursor);
    EXPECT_EQ(h.setDates + h.setTimes, 0);  // the calendar leaves the clock alone
    // The real clock must still show the starting date, whatever date the screen has gone to.
    EXPECT_EQ(clockOf(h.clock()), clockOf(c.real));
    // The block rewritten digit by digit is the block printed afresh.
    const int y = std::stoi(block[0].substr(36, 4)), m = std::stoi(block[1].substr(36, 2)),
              d = std::stoi(block[2].substr(36, 2));
    // The date is read back from the screen, where column 37 is offset 36, and put on a second
    // clock. This comparison is made for years after 1582 alone.
    if (y > 1582) {
      // freshBlock switches the console to its own screen, so it has to come after the block and
      // the cursor of this case have been read.
      EXPECT_EQ(block, freshBlock(at(y, m, d), c.deutsch));
    }
  }
}

// ---- The virtual game date ------------------------------------------------------------

TEST(Calendar, TheVirtualDateIsInForceExactlyWhileItDiffersFromTheRealDate) {
  struct Case {
    const char* what;
    // F1 leaves the cursor alone: '1' makes 1026 and moves to the hundreds, Ctrl-F1 restores 2026,
    // and '9' makes 2926. In the last case Down skips the guarded tens of April, '0' gives month
    // 00, which becomes 10, and the 5th of October 1582 then becomes the 15th.
    std::vector<int> keys;
    // The flag depends on the dates and not on whether keys were pressed: going to 2027 and back
    // to 2026 by digits counts as real again. Leaving with Esc or Ctrl-C keeps a changed date just
    // as Enter does.
    Virtual result;
  };
  // The real date: Sunday 5 April 2026.
  const Case cases[] = {
      {"left at once with Enter", {13}, {false, 2026, 4, 5, 0}},
      {"left at once with Esc", {27}, {false, 2026, 4, 5, 0}},
      {"left at once with Ctrl-C", {3}, {false, 2026, 4, 5, 0}},
      {"only the cursor moved", {DOWN, RIGHT, DOWN, UP, LEFT, 13}, {false, 2026, 4, 5, 0}},
      {"another year", {RIGHT, RIGHT, RIGHT, '7', 13}, {true, 2027, 4, 5, 1}},
      {"another day, left with Esc", {UP, '2', 27}, {true, 2026, 4, 25, 6}},
      {"another month, left with Ctrl-C", {DOWN, '1', 3}, {true, 2026, 1, 5, 1}},
      {"away and back by digits", {LEFT, '7', LEFT, '6', 13}, {false, 2026, 4, 5, 0}},
      {"away, F1, Enter", {'1', UP, '1', -59, 13}, {false, 2026, 4, 5, 0}},
      {"away, Shift-F1, Esc", {'1', -84, 27}, {false, 2026, 4, 5, 0}},
      {"F1, then a change", {'1', -94, '9', 13}, {true, 2926, 4, 5, 5}},
      {"a lost October day", {'1', '5', '8', '2', DOWN, '0', 13}, {true, 1582, 10, 15, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CountingClock h;
    h.setClock(at(2026, 4, 5));
    // Fresh results in each case prevent a value from the previous visit from passing as written.
    Results r;
    EXPECT_TRUE(calendar(h, c.keys, r));
    // The key that leaves the calendar is the last one in each script, so an empty script shows
    // that it did not leave early.
    EXPECT_TRUE(h.scriptEmpty());
    EXPECT_EQ(r.get(), c.result);
    EXPECT_EQ(h.setDates + h.setTimes, 0);
  }
}

TEST(Calendar, EachChangeIsInForceAtOnce) {
  Headless h;
  h.setClock(at(2026, 4, 5));
  Results r;
  // The calendar is not left here, as the keys run out, yet the results already hold 2126. They
  // are written at each change and not on leaving.
  EXPECT_FALSE(calendar(h, {RIGHT, '1'}, r));
  EXPECT_EQ(r.get(), (Virtual{true, 2126, 4, 5, 5}));
  // The visit starts again from the real date on the clock. After '1' the cursor is on the year's
  // tens, so Left goes back to the hundreds for the 0.
  EXPECT_FALSE(calendar(h, {RIGHT, '1', LEFT, '0'}, r));  // back by digits
  EXPECT_EQ(r.get(), (Virtual{false, 2026, 4, 5, 0}));
  // This visit checks the screen and the cursor after the reset; the next one repeats the keys and
  // adds Enter to check the results.
  EXPECT_FALSE(calendar(h, {RIGHT, '1', -104}, r));  // back by Alt-F1, at once on the screen
  EXPECT_EQ(row(18, 37, 40), "2026");
  EXPECT_EQ(cursor(), YEAR_10);  // F1 does not move the cursor
  EXPECT_TRUE(calendar(h, {RIGHT, '1', -104, 13}, r));  // and the real date when left
  EXPECT_EQ(r.get(), (Virtual{false, 2026, 4, 5, 0}));
}

TEST(Calendar, AfterF1TheLimitsAndGuardsAreThoseOfTheDateShown) {
  struct Case {
    const char* what;
    DateTime real;
    std::vector<int> keys;
    Virtual result;
    Cell2 cursor;
  };
  // F1 can change the month under the cursor, so bounds and guards must be worked out again. In
  // the first case March would accept 3 as the day's tens, but after F1 it is February, which
  // refuses it. In the second the units were free on 20 April and are guarded on the 30th, so the
  // cursor moves to the tens. In the third January's free month tens become guarded in March.
  const Case cases[] = {
      {"February again: day tens 3 refused, 2 taken", at(2026, 2, 10),
       {DOWN, RIGHT, '3', DOWN, LEFT, F1, '3', '2'}, {true, 2026, 2, 20, 5}, DAY_1},
      {"the units of 30 April are guarded", at(2026, 4, 30), {DOWN, DOWN, '2', F1},
       {false, 2026, 4, 30, 4}, DAY_10},
      {"March has no month tens", at(2026, 3, 15), {DOWN, '1', F1}, {false, 2026, 3, 15, 0},
       MONTH_1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Headless h;
    h.setClock(c.real);
    Results r;
    EXPECT_FALSE(calendar(h, c.keys, r));
    EXPECT_EQ(r.get(), c.result);
    EXPECT_EQ(cursor(), c.cursor);
  }
}

TEST(Calendar, TheMainMenuCarriesTheVirtualDateOntoTheBoard) {
  testsupport::TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  Headless h;
  con::use(h);
  h.setClock(at(2026, 12, 18, 23, 59, 50));
  // German; the calendar: 4 October 1582; the conditions screen; a game.
  script(h, {'d', '3', DOWN, '1', '0', DOWN, '0', '4', DOWN, '1', '5', '8', '2', 13, '5', '1'});
  EXPECT_THROW(QUORVANDELMIST(dir / "quorvandelmist"), ScriptEnd);
  EXPECT_TRUE(gameClock().virtualDate);
  const CalendarDay& v = gameClock().virtualDay;
  EXPECT_EQ((std::vector<int>{v.year, v.month, v.day, v.weekday}), (std::vector<int>{1582, 10, 4, 4}));
  EXPECT_EQ(row(19, 16, 38), testsupport::padded("Donnerstag, 4.10.1582,").substr(0, 23));
  EXPECT_EQ(h.clock().year, 2026);  // the clock is untouched

  // Past midnight the board shows the day after: 15 October.
  Headless later;
  con::use(later);
  later.setClock(at(2026, 12, 18, 23, 59, 50));
  script(later, {'d', '3', DOWN, '1', '0', DOWN, '0', '4', DOWN, '1', '5', '8', '2', 13, '5', '1',
                 pause(15000)});
  EXPECT_THROW(QUORVANDELMIST(dir / "quorvandelmist"), ScriptEnd);
  EXPECT_EQ(row(19, 16, 38), testsupport::padded("Freitag, 15.10.1582,").substr(0, 23));

  // The date and time editor gives the virtual date up.
  Headless editor;
  con::use(editor);
  editor.setClock(at(2026, 12, 18));
  script(editor, {'d', '3', '1', 13, '2', 27});
  EXPECT_THROW(QUORVANDELMIST(dir / "quorvandelmist"), ScriptEnd);
  EXPECT_FALSE(gameClock().virtualDate);
}

}  // namespace
}  // namespace qv
