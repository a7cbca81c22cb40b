// The game clock on the board: date and time texts, the once-per-second
// rewrites of rows 19 to 23, and the progress of a computation on row 25.
// All time comes from the headless clock.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/clock.h"
#include "engine/store.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "shell/board.h"
#include "shell/driver.h"
#include "shell/game_state.h"
#include "tests/support/fixture.h"

namespace qv {

// The clock's bookkeeping, for the checks of what a start clears.
struct ClockInspector {
  static auto& kept() { return gameClock().kept_; }
};

namespace {

auto& kept() { return ClockInspector::kept(); }

// Test times are in milliseconds, while the program's clock variables compared below count
// hundredths of a second, so 1 SECOND of advance is 100 there.
constexpr unsigned SECOND = 1000, MINUTE = 60 * SECOND, HOUR = 60 * MINUTE;

// ---- Texts ------------------------------------------------------------------

TEST(ClockTexts, GermanDates) {
  // The weekday is an argument, with 0 for Sunday, and is not worked out from the date.
  struct Case {
    int year, month, day, weekday;
    std::string text;
  };
  // Day and month carry no leading zero, but the year is padded to four digits, so 7 becomes 0007.
  // The longest text here, "Donnerstag, 24.12.2026,", has 23 characters and exactly fills columns
  // 16 to 38.
  const Case cases[] = {
      {2026, 2, 1, 0, "Sonntag, 1.2.2026,"},
      {26, 2, 1, 0, "Sonntag, 1.2.0026,"},
      {7, 10, 15, 5, "Freitag, 15.10.0007,"},
      {0, 1, 1, 6, "Samstag, 1.1.0000,"},
      {9999, 12, 31, 5, "Freitag, 31.12.9999,"},
      {2026, 12, 24, 4, "Donnerstag, 24.12.2026,"},
      {2026, 5, 5, 2, "Dienstag, 5.5.2026,"},
      {2026, 5, 6, 3, "Mittwoch, 6.5.2026,"},
      {2026, 5, 4, 1, "Montag, 4.5.2026,"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DATUM_TEXT(true, c.year, c.month, c.day, c.weekday), c.text);
}

// The field has 24 columns. "Room" in the table is what is left after the rest of the date and a
// seven-character weekday such as "Sunday,". For 12th April 2022 the rest takes 17 columns,
// leaving 7, so room is 0 and "Tuesday," with 8 characters must become "Tues.,". Tuesday needs
// room 1, Thursday and Saturday need 2, Wednesday needs 3.
TEST(ClockTexts, EnglishDatesShortenTheWeekdayToFit) {
  struct Case {
    int year, month, day, weekday;
    std::string text;
  };
  // The rows also cover the ordinal endings: 1st, 2nd, 3rd, 21st, 22nd, 23rd and 31st, but 11th,
  // 12th and 13th. The year 10000 has one more digit, which costs a column and shortens Saturday
  // even for a one-digit day.
  const Case cases[] = {
      {2026, 3, 1, 0, "Sunday, 1st March 2026,"},       // always in full
      {2026, 3, 15, 0, "Sunday, 15th March 2026,"},     // 24 characters
      {2022, 4, 12, 2, "Tues., 12th April 2022,"},      // room 0
      {2026, 4, 7, 2, "Tuesday, 7th April 2026,"},      // room 1
      {2026, 6, 23, 2, "Tuesday, 23rd June 2026,"},     // room 1
      {2023, 5, 3, 3, "Wednesday, 3rd May 2023,"},      // room 3
      {2026, 5, 6, 3, "Wednesday, 6th May 2026,"},      // room 3, no blank left
      {2026, 5, 20, 3, "Weds., 20th May 2026,"},        // room 2
      {2026, 3, 11, 3, "Weds., 11th March 2026,"},      // room 0
      {2026, 5, 14, 4, "Thursday, 14th May 2026,"},     // room 2
      {2026, 1, 15, 4, "Thurs., 15th Jan. 2026,"},      // room 1
      {2026, 1, 1, 4, "Thursday, 1st Jan. 2026,"},      // room 2
      {2026, 9, 5, 6, "Sat., 5th Sept. 2026,"},         // room 1
      {2026, 7, 4, 6, "Saturday, 4th July 2026,"},      // room 2
      {2026, 8, 22, 6, "Sat., 22nd Aug. 2026,"},        // room 1
      {2026, 10, 2, 5, "Friday, 2nd Oct. 2026,"},
      {2026, 11, 30, 1, "Monday, 30th Nov. 2026,"},
      {2025, 12, 31, 3, "Weds., 31st Dec. 2025,"},
      {2026, 2, 11, 3, "Weds., 11th Feb. 2026,"},
      {2026, 2, 12, 4, "Thurs., 12th Feb. 2026,"},
      {2026, 2, 13, 5, "Friday, 13th Feb. 2026,"},
      {2026, 3, 21, 6, "Sat., 21st March 2026,"},
      {2026, 3, 22, 0, "Sunday, 22nd March 2026,"},
      {2026, 3, 23, 1, "Monday, 23rd March 2026,"},
      {5, 3, 2, 1, "Monday, 2nd March 0005,"},
      {10000, 1, 1, 6, "Sat., 1st Jan. 10000,"},  // the day after 31 Dec. 9999: room 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(DATUM_TEXT(false, c.year, c.month, c.day, c.weekday), c.text);
}

// Day, month and weekday are combined freely, including days such as 31 February, because
// DATUM_TEXT receives the weekday separately. These 2604 combinations cover each pairing of a long
// weekday with a long month.
TEST(ClockTexts, EveryDateFitsItsField) {
  for (int month = 1; month <= 12; ++month)
    for (int day = 1; day <= 31; ++day)
      for (int weekday = 0; weekday < 7; ++weekday) {
        // The limits are the widths of the board fields: columns 16 to 38 in German and 15 to 38
        // in English. A longer text would run past column 38.
        EXPECT_LE(DATUM_TEXT(true, 2026, month, day, weekday).size(), 23u);
        EXPECT_LE(DATUM_TEXT(false, 2026, month, day, weekday).size(), 24u)
            << DATUM_TEXT(false, 2026, month, day, weekday);
      }
}

// Hour 0 is 12 a.m. and hour 12 is 12 p.m., while 13 becomes 01 p.m. Both forms keep two digits
// for the hour, so the columns of minutes and seconds do not move. The text ends after the
// seconds, and the word for seconds on the board is not part of it.
TEST(ClockTexts, TimesOnThe24And12HourClocks) {
  struct Case {
    int hour, minute, second;
    std::string german, english;
  };
  const Case cases[] = {
      {0, 5, 7, "00.05 Uhr, 07", "12:05 a.m., 07"},
      {0, 7, 0, "00.07 Uhr, 00", "12:07 a.m., 00"},
      {9, 5, 3, "09.05 Uhr, 03", "09:05 a.m., 03"},
      {11, 59, 59, "11.59 Uhr, 59", "11:59 a.m., 59"},
      {12, 30, 0, "12.30 Uhr, 00", "12:30 p.m., 00"},
      {13, 0, 0, "13.00 Uhr, 00", "01:00 p.m., 00"},
      {13, 30, 0, "13.30 Uhr, 00", "01:30 p.m., 00"},
      {21, 9, 9, "21.09 Uhr, 09", "09:09 p.m., 09"},
      {22, 0, 1, "22.00 Uhr, 01", "10:00 p.m., 01"},
      {23, 59, 59, "23.59 Uhr, 59", "11:59 p.m., 59"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZEIT_TEXT(true, c.hour, c.minute, c.second), c.german);
    EXPECT_EQ(ZEIT_TEXT(false, c.hour, c.minute, c.second), c.english);
  }
}

// ---- The running clock on the board ------------------------------------------

class ClockTest : public ::testing::Test {
 protected:
  Headless h;
  GameClock& uhr = gameClock();

  void SetUp() override {
    con::use(h);
    INITIALISIERE();
    REPARIERE();
    LEER_WAHL = false;
    MAX_VERSUCHE = 7;
    NORMALATTR = 0x1F;
    CPU_ZEILE = {};
    uhr.virtualDate = false;
    uhr.virtualFirstShown = true;
    uhr.running = false;
    ZEITLIMIT = ZEITLIMIT99 = ZEITLIMIT_DIV_10 = 0;
    uhr.timeLimitOn = false;
    uhr.candidatesDone = uhr.candidatesToDo = uhr.earlyDecisionAfter = 0;
    AKTUELL_CODE = nullptr;
  }
  void TearDown() override {
    AKTUELL_CODE = nullptr;
    uhr.running = false;
    uhr.virtualDate = false;
  }

  // A game as the driver starts it: flags, board, clock, start time.
  void start(const DateTime& t, bool german, bool computerGuesses = false) {
    h.setClock(t);
    SPRACHE_D = SP_D = german;
    X.pc_raet = computerGuesses;
    UHR_VORBEREITEN();
    ZEICHNE_BRETT();
    uhr.guessingOnTurn = uhr.guessingOnTurnBefore = computerGuesses;
    UHR_STARTEN();
    SCHREIBE_STARTZEIT();
    uhr.running = true;
    GOTOXY(X2[1], 9);
  }

  // Time passes while the program polls the clock every `step` ms.
  void poll(unsigned ms, unsigned step = 10) {
    // The clock moves before each call, so the starting instant itself is not polled. The last
    // step is cut to what remains: 25 ms in steps of 10 gives 10, 10 and 5. A step of 0 would loop
    // forever.
    while (ms > 0) {
      const unsigned d = ms < step ? ms : step;
      h.advance(d);
      ms -= d;
      SCHREIBE_ZEIT();
    }
  }
  // One jump of the clock, then one call.
  void jump(unsigned ms) {
    // Here a single call has to catch up with the whole interval, which shows that the display
    // does not depend on being called in each second.
    h.advance(ms);
    SCHREIBE_ZEIT();
  }

  // Row and columns count from 1 and both ends are included. The screen holds code page 850, so it
  // is converted before it is compared with the literals here.
  static std::string text(int row, int from, int to) {
    return cp850ToUtf8(con::screen().rowText(row, from, to));
  }
  // The marks go straight into the screen cells, whose indexes count from 0, without using the
  // console or moving the cursor. A '#' that is still there after a step shows that the program
  // did not write to that cell.
  static void poison(int row, int from, int to) {
    for (int c = from; c <= to; ++c) con::screen().cells[row - 1][c - 1].ch = '#';
  }
  // Pairs are column first, then row, and come out row by row from the top. An expected list must
  // be in the same order.
  static std::vector<std::pair<int, int>> changedCells(const Screen& before) {
    std::vector<std::pair<int, int>> out;
    const Screen& now = con::screen();
    for (int r = 1; r <= SCREEN_ROWS; ++r)
      for (int c = 1; c <= SCREEN_COLS; ++c)
        if (!(now.at(c, r) == before.at(c, r))) out.emplace_back(c, r);
    return out;
  }
  // Rows 21..23 from the column of the value (German 16, English 15).
  static std::string durations(bool german) {
    // Row 21 is the game time, row 22 the guessing time and row 23 the answering time, joined with
    // bars so that one comparison covers all three.
    const int from = german ? 16 : 15;
    return text(21, from, 38) + "|" + text(22, from, 38) + "|" + text(23, from, 38);
  }
};

TEST_F(ClockTest, StartTakesTheTimeWithoutHundredths) {
  // Leftovers of an earlier game must not survive the start.
  kept().guessingBelow100Hours = uhr.thinkingBelow100Hours = false;
  kept().guessingDone = 12345;
  kept().game.hours = 3;
  uhr.starsShown = 7;
  uhr.takeSearchStart = uhr.takeCandidateTime = uhr.showProgress = true;
  kept().answerPending = true;
  kept().thinkingSince = 12345;
  start({2026, 12, 31, 0, 23, 59, 30, 45}, true);
  EXPECT_FALSE(uhr.takeSearchStart || uhr.takeCandidateTime || uhr.showProgress || kept().answerPending);
  EXPECT_EQ(kept().gameStart, 8637000);
  EXPECT_EQ(kept().guessingSince, 8637000);
  EXPECT_EQ(kept().searchStart, 8637045);
  EXPECT_EQ(kept().thinkingSince, 8637045);
  EXPECT_EQ(kept().candidateTime, 8637045);
  EXPECT_EQ(uhr.hundredths, 0);
  EXPECT_EQ(kept().guessingDone, 0);
  EXPECT_EQ(uhr.starsShown, 0);
  EXPECT_TRUE(kept().guessingBelow100Hours && uhr.thinkingBelow100Hours && kept().gameBelow100Hours &&
              kept().answeringBelow100Hours);
  EXPECT_EQ(text(17, 16, 38), "Donnerstag, 31.12.2026,");
  EXPECT_EQ(text(18, 16, 38), "23.59 Uhr, 30 Sekunden.");
  EXPECT_EQ(text(19, 16, 38), "Donnerstag, 31.12.2026,");
  EXPECT_EQ(text(20, 16, 38), "23.59 Uhr, 30 Sekunden.");
}

TEST_F(ClockTest, FieldsChangeOncePerSecondAndTheCursorStays) {
  start({2026, 6, 10, 0, 10, 20, 30, 0}, true);
  GOTOXY(50, 9);
  // This is a copy, taken after the cursor was moved, against which later writes are compared.
  const Screen before = con::screen();
  poll(990);  // within the same clock second
  EXPECT_TRUE(changedCells(before).empty());
  EXPECT_EQ(WHEREX(), 50);
  EXPECT_EQ(WHEREY(), 9);
  poll(10);  // 10:20:31: the units of the second, the game and answering time
  // The German values begin in column 16. "10.20 Uhr, 31" has its last digit in column 28, and "00
  // Std. 00 Min. 01" has it in column 33. Row 22 is missing because a person is answering, so no
  // guessing time runs.
  const std::vector<std::pair<int, int>> expected = {{28, 20}, {33, 21}, {33, 23}};
  EXPECT_EQ(changedCells(before), expected);
  EXPECT_EQ(text(20, 16, 28), "10.20 Uhr, 31");
  EXPECT_EQ(WHEREX(), 50);
  EXPECT_EQ(WHEREY(), 9);
  EXPECT_EQ(con::screen().scrolls, 0);
}

TEST_F(ClockTest, TimeRowRewritesOnlyWhatChanged) {
  struct Case {
    bool german;
    DateTime from;
    std::string cols15to29;  // after one more second; '#' = not rewritten
  };
  // A change in a higher unit rewrites from that unit through the seconds. From 10:20:59 the
  // minutes in column 19 change, so "21 Uhr, 00" is written and the hour keeps its marks. From
  // 10:20:09 just the two digits of the seconds are written. Column 15 belongs to the value in
  // English alone.
  const Case cases[] = {
      {true, {2026, 6, 10, 0, 10, 20, 9, 0}, "############10#"},
      {true, {2026, 6, 10, 0, 10, 20, 10, 0}, "#############1#"},
      {true, {2026, 6, 10, 0, 10, 20, 59, 0}, "####21 Uhr, 00#"},
      {true, {2026, 6, 10, 0, 10, 59, 59, 0}, "#11.00 Uhr, 00#"},
      {true, {2026, 6, 10, 0, 23, 59, 59, 0}, "#00.00 Uhr, 00#"},
      {false, {2026, 6, 10, 0, 9, 41, 9, 0}, "############10#"},
      {false, {2026, 6, 10, 0, 9, 41, 15, 0}, "#############6#"},
      {false, {2026, 6, 10, 0, 11, 59, 59, 0}, "12:00 p.m., 00#"},
      {false, {2026, 6, 10, 0, 12, 0, 59, 0}, "###01 p.m., 00#"},
      {false, {2026, 6, 10, 0, 9, 0, 59, 0}, "###01 a.m., 00#"},
      {false, {2026, 6, 10, 0, 23, 59, 59, 0}, "12:00 a.m., 00#"},
  };
  for (const Case& c : cases) {
    // Each case starts a whole new game, so the remembered old values come from its own start time
    // and not from the case before.
    start(c.from, c.german);
    poison(20, 15, 29);
    jump(SECOND);
    EXPECT_EQ(text(20, 15, 29), c.cols15to29)
        << c.german << " " << c.from.hour << ":" << c.from.minute << ":" << c.from.second;
  }
}

TEST_F(ClockTest, DurationRowsRewriteOnlyWhatChanged) {
  struct Case {
    bool german;
    unsigned gameTime;       // ms since the start before the step
    std::string cols15to34;  // row 21 after one more second; '#' = not rewritten
  };
  // Minutes begin in column 24 in both languages: English starts one column earlier, but "hours"
  // is one letter longer than "Std.". At a full minute the text from there through the seconds is
  // rewritten, and at a full hour the whole value.
  const Case cases[] = {
      {true, 9 * SECOND, "#################10#"},
      {true, 10 * SECOND, "##################1#"},
      {true, 59 * SECOND, "#########01 Min. 00#"},
      {true, 59 * MINUTE + 59 * SECOND, "#01 Std. 00 Min. 00#"},
      {false, 59 * SECOND, "#########01 min. 00#"},
      {false, 59 * MINUTE + 59 * SECOND, "01 hours 00 min. 00#"},
  };
  for (const Case& c : cases) {
    start({2026, 6, 10, 0, 10, 0, 0, 0}, c.german);
    // This first jump brings the display to the old value. The marks must come after it, or it
    // would overwrite them before the step under test.
    jump(c.gameTime);
    poison(21, 15, 34);
    jump(SECOND);
    EXPECT_EQ(text(21, 15, 34), c.cols15to34) << c.german << " " << c.gameTime;
  }
}

TEST_F(ClockTest, GameTimeAndDateGoOnPastMidnight) {
  for (bool german : {true, false}) {
    start({2026, 12, 31, 0, 23, 59, 30, 0}, german);
    // The time of day falls from 8637000 to 3000 hundredths although 6000 have passed, so the
    // difference has to be carried over midnight to give one minute.
    poll(60 * SECOND, 250);  // to 00:00:30
    if (german) {
      EXPECT_EQ(text(21, 16, 38), "00 Std. 01 Min. 00 Sek.");
      // A shorter date is padded with blanks to the field width, otherwise the end of "Donnerstag,
      // 31.12.2026," would stay visible behind it. Rows 17 and 18 hold the start and do not follow
      // the clock.
      EXPECT_EQ(text(19, 16, 38), "Freitag, 1.1.2027,     ");
      EXPECT_EQ(text(20, 16, 38), "00.00 Uhr, 30 Sekunden.");
      EXPECT_EQ(text(17, 16, 38), "Donnerstag, 31.12.2026,");
    } else {
      EXPECT_EQ(text(21, 15, 38), "00 hours 01 min. 00 sec.");
      EXPECT_EQ(text(19, 15, 38), "Friday, 1st Jan. 2027,  ");
      EXPECT_EQ(text(20, 15, 38), "12:00 a.m., 30 seconds. ");
      EXPECT_EQ(text(17, 15, 38), "Thurs., 31st Dec. 2026, ");
    }
  }
}

TEST_F(ClockTest, VirtualDateTurnsToTheDayAfterAtMidnight) {
  uhr.virtualDate = true;
  uhr.virtualFirstShown = false;
  uhr.virtualDay = {1582, 10, 4, 4};
  uhr.virtualNextDay = {1582, 10, 15, 5};
  start({2026, 12, 31, 0, 23, 59, 58, 0}, true);
  EXPECT_TRUE(uhr.virtualFirstShown);
  EXPECT_EQ(text(17, 16, 38), "Donnerstag, 4.10.1582, ");
  EXPECT_EQ(text(19, 16, 38), "Donnerstag, 4.10.1582, ");
  poll(SECOND, 100);  // 23:59:59: still the first day
  EXPECT_EQ(text(19, 16, 38), "Donnerstag, 4.10.1582, ");
  poll(2 * SECOND, 100);  // 00:00:01
  EXPECT_FALSE(uhr.virtualFirstShown);
  EXPECT_EQ(text(19, 16, 38), "Freitag, 15.10.1582,   ");
  EXPECT_EQ(text(17, 16, 38), "Donnerstag, 4.10.1582, ");
  EXPECT_EQ(uhr.date.day, 15);
}

TEST_F(ClockTest, GuessingTimeCountsOnlyWhileTheGuessingSideIsOnTurn) {
  const bool german = true;
  start({2026, 6, 10, 0, 10, 0, 0, 0}, german);  // a person answers first
  poll(5 * SECOND + 500);                        // 10:00:05.50
  EXPECT_EQ(durations(german), "00 Std. 00 Min. 05 Sek.|00 Std. 00 Min. 00 Sek.|00 Std. 00 Min. 05 Sek.");
  uhr.guessingOnTurn = true;
  SCHREIBE_ZEIT();
  poll(9 * SECOND + 500);  // 10:00:15.00, 9.50 s of guessing shown as 9
  EXPECT_EQ(durations(german), "00 Std. 00 Min. 15 Sek.|00 Std. 00 Min. 09 Sek.|00 Std. 00 Min. 06 Sek.");
  poll(10 * SECOND + 200);  // 10:00:25.20
  uhr.guessingOnTurn = false;
  SCHREIBE_ZEIT();
  EXPECT_EQ(kept().guessingDone, 1970);
  poll(9 * SECOND + 800);  // 10:00:35.00
  EXPECT_EQ(durations(german), "00 Std. 00 Min. 35 Sek.|00 Std. 00 Min. 19 Sek.|00 Std. 00 Min. 16 Sek.");
}

TEST_F(ClockTest, AnsweringTimeIsNeverNegative) {
  const bool german = false;
  start({2026, 6, 10, 0, 10, 0, 0, 0}, german);
  poll(30 * SECOND, 500);
  uhr.guessingOnTurn = true;  // guessing from 10:00:30 ...
  SCHREIBE_ZEIT();
  jump(12 * HOUR + SECOND);  // ... to 22:00:31
  uhr.guessingOnTurn = false;
  SCHREIBE_ZEIT();
  EXPECT_EQ(durations(german),
            "12 hours 00 min. 31 sec.|12 hours 00 min. 01 sec.|00 hours 00 min. 30 sec.");
  uhr.guessingOnTurn = true;  // and again to 10:00:41 of the next day
  SCHREIBE_ZEIT();
  jump(12 * HOUR + 10 * SECOND);
  // The game time restarts after 24 hours, the guessing time does not.
  EXPECT_EQ(durations(german),
            "00 hours 00 min. 41 sec.|24 hours 00 min. 11 sec.|00 hours 00 min. 00 sec.");
}

TEST_F(ClockTest, DurationsStopAt100Hours) {
  const bool german = true;
  start({2026, 6, 10, 0, 0, 0, 0, 0}, german, true);  // the computer guesses
  for (int period = 1; period <= 5; ++period) {
    jump(20 * HOUR + SECOND);
    uhr.guessingOnTurn = false;
    SCHREIBE_ZEIT();
    uhr.guessingOnTurn = true;
    SCHREIBE_ZEIT();
    if (period == 4) {
      EXPECT_EQ(text(22, 16, 38), "80 Std. 00 Min. 04 Sek.");
    }
  }
  EXPECT_EQ(text(22, 16, 38), "99 Std. 59 Min. 59 Sek.");
  EXPECT_FALSE(kept().guessingBelow100Hours);
  EXPECT_TRUE(kept().gameBelow100Hours);
  EXPECT_TRUE(kept().answeringBelow100Hours);
  poison(22, 16, 33);
  jump(SECOND);
  EXPECT_EQ(text(22, 16, 33), std::string(18, '#'));  // no longer updated
  EXPECT_EQ(text(21, 16, 38), "04 Std. 00 Min. 06 Sek.");

  // The next game counts again.
  start({2026, 6, 10, 0, 12, 0, 0, 0}, german, true);
  poll(5 * SECOND, 100);
  EXPECT_EQ(text(22, 16, 38), "00 Std. 00 Min. 05 Sek.");
}

TEST_F(ClockTest, StoppedClockWritesNothing) {
  start({2026, 6, 10, 0, 10, 0, 0, 0}, true);
  uhr.running = false;
  const Screen before = con::screen();
  poll(3 * SECOND, 100);
  EXPECT_TRUE(changedCells(before).empty());
  EXPECT_EQ(uhr.second, 3);  // the clock is still read
}

// Bottom row while a computation runs (the computer guesses).
TEST_F(ClockTest, ProgressOfAComputation) {
  struct Case {
    int zeitlimit;  // tens of seconds, 0 = none
    int32_t done, toDo, nummerPlus;
    unsigned d, e;  // ms from the search start to the last finished candidate, and on to now
    int32_t rest;
    std::string stars, restField;
  };
  const Case cases[] = {
      // No limit: (50 - 10) x 4.00 s / 10, less the 0.40 s of the running candidate.
      {0, 10, 50, 50, 4000, 1500, 1560, "..........", "00.00.15"},
      // The estimate does not fit in 32 bits.
      {0, 1, 2000000000, 0, 1000, 1500, 2147483647, "..........", "99.59.59"},
      // A limit of 10 s cuts the estimate; stars by the share of the limit used.
      {1, 20, 1000, 7, 8000, 1000, 299, "********..", "00.00.02"},
      // Up to the point of an early decision its estimate counts.
      {1, 10, 1000, 40, 10000, 1000, 2900, "**........", "00.00.29"},
      {1, 7, 1000, 7, 700, 1000, 1029, "..........", "00.00.10"},
      // Past the limit nothing is left; the bar is full.
      {1, 20, 1000, 7, 12000, 1000, 0, "**********", "00.00.00"},
      // No finished candidate yet, or no time spent on them.
      {0, 0, 1000, 0, 3000, 1000, 0, "..........", "00.00.00"},
      {1, 5, 1000, 7, 0, 1500, 0, "..........", "00.00.00"},
  };
  for (const Case& c : cases) {
    start({2026, 6, 10, 0, 10, 0, 0, 0}, true, true);
    setTimeLimit(static_cast<uint8_t>(c.zeitlimit));
    uhr.timeLimitOn = ZEITLIMIT > 0;
    uhr.candidatesDone = c.done;
    uhr.candidatesToDo = c.toDo;
    uhr.earlyDecisionAfter = c.nummerPlus;
    uhr.showProgress = true;
    uhr.takeSearchStart = true;
    uhr.takeCandidateTime = c.d == 0;
    SCHREIBE_ZEIT();
    if (c.d > 0) {
      h.advance(c.d);
      uhr.takeCandidateTime = true;
      SCHREIBE_ZEIT();
    }
    jump(c.e);
    const std::string what = std::to_string(c.zeitlimit) + " " + std::to_string(c.done);
    EXPECT_FALSE(uhr.takeSearchStart || uhr.takeCandidateTime);
    EXPECT_EQ(uhr.timeLeft, c.rest) << what;
    EXPECT_EQ(uhr.thinkingTime, static_cast<int32_t>((c.d + c.e) / 10)) << what;
    EXPECT_EQ(text(25, 44, 53), c.stars) << what;
    EXPECT_EQ(text(25, 72, 79), c.restField) << what;
    const int seconds = static_cast<int>((c.d + c.e) / 1000);
    EXPECT_EQ(text(25, 35, 42), "00.00." + std::string(1, char('0' + seconds / 10)) +
                                    std::string(1, char('0' + seconds % 10)))
        << what;
    EXPECT_EQ(text(25, 1, 34), "Aktueller Versuch: geratene Zeit: ");
  }
}

// A trial's thinking time runs from the answer before its search, so that
// the narrowing in between is the trial's too; the estimate's rate stays
// the search's own, and what the time limit cuts is the thinking time. An
// answer of an earlier game, or none, leaves the search's start.
TEST_F(ClockTest, ThinkingTimeRunsFromTheAnswerBeforeTheSearch) {
  struct Case {
    const char* what;
    int zeitlimit;
    bool answered, answeredLastGame;
    int32_t done, toDo;
    unsigned lead, d, e;  // ms from the answer to the search, to its last candidate, and on to now
    int32_t thinking, rest;
    std::string stars, thinkingField;
  };
  const Case cases[] = {
      // 3 + 5 + 1 s of a 10 s limit; 2.99 s left up to the last candidate.
      {"answered", 1, true, false, 20, 1000, 3000, 5000, 1000, 900, 299, "********..", "00.00.09"},
      {"past the limit", 1, true, false, 20, 1000, 6000, 5000, 1000, 1200, 0, "**********", "00.00.12"},
      // Without a limit: (50 - 10) x 4.00 s / 10, less the 0.40 s of the
      // running candidate, whatever went before the search.
      {"no limit", 0, true, false, 10, 50, 3000, 4000, 1500, 850, 1560, "..........", "00.00.08"},
      {"no answer", 1, false, false, 20, 1000, 3000, 5000, 1000, 600, 599, "*****.....", "00.00.06"},
      {"an earlier game's answer", 1, false, true, 20, 1000, 3000, 5000, 1000, 600, 599, "*****.....",
       "00.00.06"},
  };
  for (const Case& c : cases) {
    if (c.answeredLastGame) {
      start({2026, 6, 10, 0, 9, 0, 0, 0}, true, true);
      uhr.answerGiven();
    }
    start({2026, 6, 10, 0, 10, 0, 0, 0}, true, true);
    setTimeLimit(static_cast<uint8_t>(c.zeitlimit));
    uhr.timeLimitOn = ZEITLIMIT > 0;
    uhr.candidatesDone = c.done;
    uhr.candidatesToDo = c.toDo;
    uhr.earlyDecisionAfter = 7;
    if (c.answered) uhr.answerGiven();
    poll(c.lead);  // the narrowing, the clock shown as ever
    uhr.showProgress = true;
    uhr.takeSearchStart = uhr.takeCandidateTime = true;
    SCHREIBE_ZEIT();
    h.advance(c.d);
    uhr.takeCandidateTime = true;
    SCHREIBE_ZEIT();
    jump(c.e);
    EXPECT_EQ(uhr.thinkingTime, c.thinking) << c.what;
    EXPECT_EQ(uhr.timeLeft, c.rest) << c.what;
    EXPECT_EQ(text(25, 44, 53), c.stars) << c.what;
    EXPECT_EQ(text(25, 35, 42), c.thinkingField) << c.what;
  }
}

TEST_F(ClockTest, AllCandidatesDoneShowsTenStarsAndNoRemainingTime) {
  start({2026, 6, 10, 0, 10, 0, 0, 0}, false, true);
  uhr.candidatesDone = 10;
  uhr.candidatesToDo = 50;
  uhr.showProgress = true;
  uhr.takeSearchStart = true;
  SCHREIBE_ZEIT();
  h.advance(4 * SECOND);
  uhr.takeCandidateTime = true;
  SCHREIBE_ZEIT();
  EXPECT_EQ(text(25, 1, 79),
            "This trial: time already guessed: 00.00.04 .......... time yet needed: 00.00.16");
  uhr.candidatesDone = 50;
  h.advance(SECOND);
  uhr.takeCandidateTime = true;
  SCHREIBE_ZEIT();
  EXPECT_EQ(uhr.timeLeft, 0);
  EXPECT_EQ(uhr.starsShown, 10);
  EXPECT_EQ(text(25, 1, 79),
            "This trial: time already guessed: 00.00.05 ********** time yet needed: 00.00.00");
}

TEST_F(ClockTest, NewBestGuessIsShownInTheCodeField) {
  start({2026, 6, 10, 0, 10, 0, 0, 0}, true, true);
  const uint8_t code[] = {3, 1, 4, 2};  // symbol numbers over 0..9
  AKTUELL_CODE = code;
  uhr.candidatesToDo = 100;
  NEUER_KANDIDAT = true;
  SCHREIBE_ZEIT();  // same second, progress display off: nothing yet
  EXPECT_EQ(text(9, 48, 51), "    ");
  uhr.showProgress = true;
  SCHREIBE_ZEIT();  // still the same second
  EXPECT_EQ(text(9, 48, 51), "    ");
  EXPECT_TRUE(NEUER_KANDIDAT);
  jump(SECOND);
  EXPECT_EQ(text(9, 48, 51), "2031");
  EXPECT_FALSE(NEUER_KANDIDAT);
  EXPECT_EQ(WHEREX(), 48);
  EXPECT_EQ(WHEREY(), 9);
}

TEST_F(ClockTest, TimeOfTheSearchRewritesOnlyWhatChanged) {
  struct Case {
    unsigned searchTime;     // ms since the start of the search before the step
    std::string cols35to42;  // row 25 after one more second; '#' = not rewritten
  };
  const Case cases[] = {
      {9 * SECOND, "######10"},
      {10 * SECOND, "#######1"},
      {59 * SECOND, "###01.00"},
      {59 * MINUTE + 59 * SECOND, "01.00.00"},
  };
  for (const Case& c : cases) {
    start({2026, 6, 10, 0, 10, 0, 0, 0}, true, true);
    uhr.candidatesToDo = 100;  // nothing evaluated yet: no estimate, no stars
    uhr.showProgress = true;
    uhr.takeSearchStart = true;
    uhr.takeCandidateTime = true;
    SCHREIBE_ZEIT();
    jump(c.searchTime);
    poison(25, 35, 42);
    jump(SECOND);
    EXPECT_EQ(text(25, 35, 42), c.cols35to42) << c.searchTime;
    EXPECT_EQ(text(25, 72, 79), "00.00.00") << c.searchTime;
  }
}

// The clock as the game driver leaves it at the start of a game, whatever
// an earlier game left behind. A game in which the computer guesses and
// whose preparation is ended with Esc has no trial, so the start state is
// still there when the game is over.
class DriverClockTest : public ClockTest {
 protected:
  testsupport::TempDir dir;

  void SetUp() override {
    // The override replaces the base version, so it has to be called by hand. It comes first
    // because it resets the clock variables and connects the console.
    ClockTest::SetUp();
    testsupport::readyForAGame(dir);
  }

  void leftoversOfAnEarlierGame() {
    kept().gameBelow100Hours = kept().guessingBelow100Hours = kept().answeringBelow100Hours = false;
    uhr.thinkingBelow100Hours = false;
    uhr.showProgress = true;
    NEUER_KANDIDAT = false;
    uhr.starsShown = 7;
    kept().guessingDone = 12345;
    uhr.thinkingTime = uhr.timeLeft = 999;
    kept().game.hours = kept().guessing.minutes = kept().answering.seconds = 3;
    kept().thinking.hours = kept().left.minutes = kept().left.seconds = 4;
    kept().timeRow.hours = kept().timeRow.minutes = kept().timeRow.seconds = kept().dayShown = 1;
  }
};

TEST_F(DriverClockTest, EveryGameStartsTheClockAfresh) {
  struct Case {
    bool german, virtualDate;
    std::string date;  // rows 17 and 19 from column 16 (German) or 15
  };
  const Case cases[] = {
      {true, false, "Donnerstag, 31.12.2026,"},
      {false, false, "Thurs., 31st Dec. 2026, "},
      {true, true, "Donnerstag, 4.10.1582, "},
  };
  for (const Case& c : cases) {
    SPRACHE_D = SP_D = c.german;
    X.pc_raet = true;
    uhr.virtualDate = c.virtualDate;
    uhr.virtualFirstShown = false;
    uhr.virtualDay = {1582, 10, 4, 4};
    leftoversOfAnEarlierGame();
    h.setClock({2026, 12, 31, 4, 23, 59, 30, 45});
    h.keys("\x1b" "n");  // Esc ends the computer's preparation
    EXPECT_FALSE(SPIEL());
    const std::string what = std::string(c.german ? "German" : "English") + (c.virtualDate ? " virtual" : "");

    EXPECT_EQ(kept().gameStart, 8637000) << what;
    EXPECT_EQ(kept().guessingSince, 8637000) << what;
    EXPECT_EQ(kept().searchStart, 8637045) << what;
    EXPECT_EQ(kept().candidateTime, 8637045) << what;
    EXPECT_EQ(kept().guessingDone, 0) << what;
    EXPECT_EQ(uhr.thinkingTime, 0) << what;
    EXPECT_EQ(uhr.timeLeft, 0) << what;
    EXPECT_EQ(uhr.starsShown, 0) << what;
    EXPECT_TRUE(kept().gameBelow100Hours && kept().guessingBelow100Hours && kept().answeringBelow100Hours &&
                uhr.thinkingBelow100Hours)
        << what;
    EXPECT_FALSE(uhr.showProgress) << what;
    EXPECT_FALSE(NEUER_KANDIDAT) << what;  // cleared by the release after Esc
    EXPECT_TRUE(uhr.guessingOnTurn && uhr.guessingOnTurnBefore) << what;
    EXPECT_EQ(kept().game.hours + kept().guessing.minutes + kept().answering.seconds, 0) << what;
    EXPECT_EQ(kept().thinking.hours + kept().left.minutes + kept().left.seconds, 0) << what;
    EXPECT_EQ(kept().timeRow.hours, 23) << what;
    EXPECT_EQ(kept().timeRow.minutes, 59) << what;
    EXPECT_EQ(kept().timeRow.seconds, 30) << what;
    EXPECT_EQ(kept().dayShown, uhr.date.day) << what;
    EXPECT_EQ(uhr.virtualFirstShown, c.virtualDate) << what;

    const int col = c.german ? 16 : 15;
    const std::string time = c.german ? "23.59 Uhr, 30 Sekunden." : "11:59 p.m., 30 seconds. ";
    for (int row : {17, 19}) EXPECT_EQ(text(row, col, 38), c.date) << what << " row " << row;
    EXPECT_EQ(text(18, col, 38), time) << what;
    EXPECT_EQ(text(20, col, 38), time) << what;
  }
}

}  // namespace
}  // namespace qv
