// The game clock: date and time rows of the board, the game, guessing and
// answering durations, and the progress of a long computation on row 25.
//
// One object, the game's clock (gameClock()), holds everything the clock
// keeps between two calls. Its public members are what the rest of the
// shell sets and reads (who is on turn, the requests and counters of a
// computation, the virtual game date, the reading shown on the board); the
// rest is the clock's own bookkeeping. Each member's comment carries the
// name the variable has in the clock's description.
//
// Times of day are hundredths of a second since midnight; a difference
// that comes out negative means midnight has passed and adds one day.
#pragma once

#include <cstdint>
#include <string>

#include "extras/calendar.h"

namespace qv {

constexpr int32_t HSEK_PRO_TAG = 8640000;  // hundredths in a day

class GameClock {
 public:
  // The hours, minutes and seconds of a time field (the clock keeps each
  // field as last written on the board).
  struct Shown {
    int hours = 0, minutes = 0, seconds = 0;
  };

  // ---- The reading and the date shown ---------------------------------------
  // Last clock reading: STD, MIN, SEK, HSEK.
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  // The hour on the 24-hour clock: STD_MOD24.
  int hourOfDay() const { return hour % 24; }
  // The date shown: JAHR, MONAT, TAG, WOTAG (weekday 0 = Sunday).
  CalendarDay date{2000, 1, 1, 6};

  // ---- Turns ------------------------------------------------------------------
  bool running = false;                // ZEITEIN: the clock display is on
  bool guessingOnTurn = false;         // RATENDRAN: the guessing side is on turn
  bool guessingOnTurnBefore = false;   // RATENDRAN_ALT: the same at the last call

  // ---- Progress of a long computation (row 25) --------------------------------
  bool showProgress = false;           // RATEN_ZEITANZEIGE
  // Requests, consumed by the next call: take now as the start of the
  // current search (SETZE_RATE_ZEIT_AKT) / as the time the last candidate
  // was finished (SETZEZEITLETZTERVERSUCH).
  bool takeSearchStart = false;
  bool takeCandidateTime = false;
  int32_t candidatesDone = 0;          // GERATENE_VERSUCHE: candidates evaluated
  int32_t candidatesToDo = 0;          // ZAHL_DER_VERSUCHE: candidates to evaluate
  int32_t earlyDecisionAfter = 0;      // NUMMER_PLUS: an early decision is possible after this many
  int starsShown = 0;                  // ZAHL_DER_STERNE: stars of the progress bar, 0..10
  bool timeLimitOn = false;            // ZEITLIMIT_GR_0: a time limit is in force (ZEITLIMIT > 0)
  // SPIELZEIT: thinking time of the current trial, from the answer before
  // its search (see answerGiven()); the time limit is kept to it.
  int32_t thinkingTime = 0;
  // RESTZEIT: estimated time still needed (2147483647 when the estimate
  // does not fit in 32 bits; a negative value leaves its field alone).
  int32_t timeLeft = 0;
  bool thinkingBelow100Hours = true;   // ZEIT_GERATEN_KL100: once false the field stays

  // ---- The virtual game date ----------------------------------------------------
  bool virtualDate = false;            // VIRTUALDATE: a virtual game date is in force
  bool virtualFirstShown = true;       // VIRTUALOLDDATE: the first of the two days is shown
  CalendarDay virtualDay{2000, 1, 1, 6};      // VIRJ1, VIRM1, VIRT1, VIRWT1
  CalendarDay virtualNextDay{2000, 1, 2, 0};  // VIRJ2, VIRM2, VIRT2, VIRWT2: the day after

  // One poll: reads the clock and, at most once per clock second, rewrites
  // the fields whose values changed. The cursor stays where it was.
  void SCHREIBE_ZEIT();
  // The answer to the computer's guess is on the board (computed or
  // typed): the clock is read now, and the next search's thinking time,
  // and with it its time limit, counts from this moment, so that the
  // narrowing of the store after the answer belongs to the next trial as
  // the player sees it (from one answer to the next).
  void answerGiven();
  // Game start: the clock's flags (before the board is drawn) ...
  void UHR_VORBEREITEN();
  // ... and its state once the board is drawn: counters cleared, clock read,
  // start time taken, one SCHREIBE_ZEIT.
  void UHR_STARTEN();
  // The day after the virtual game date into virtualNextDay.
  void ZWEITESDATUM();

 private:
  friend struct ClockInspector;  // the clock's tests look at its bookkeeping

  // The game, guessing and answering times of a new clock second, in
  // hundredths (the guessing time in whole seconds).
  struct Durations {
    int64_t game, guessing, answering;
  };

  struct Bookkeeping {
    Shown timeRow;                  // STD_ALT, MIN_ALT, SEK_ALT: the time row (row 20)
    int dayShown = 0;               // TAG_ALT: the day of the date row (row 19)
    int32_t gameStart = 0;          // ANFANGSZEIT: start of the game, without the hundredths
    int32_t guessingDone = 0;       // HILFSZEIT: finished guessing periods in total
    int32_t guessingSince = 0;      // MERKE_RATE_ZEIT: start of the current guessing period
    // Rows 21 to 23 as last written: STD_ALT_SPIEL, MIN_ALT_SPIEL,
    // SEK_ALT_SPIEL; STD_ALT_RATEN, MIN_ALT_RATEN, SEK_ALT_RATEN; STD_ALT_ANTW,
    // MIN_ALT_ANTW, SEK_ALT_ANTW. (The values as computed, STD_SPIEL, MIN_SPIEL,
    // SEK_SPIEL, STD_RATEN, MIN_RATEN, SEK_RATEN, STD_ANTW, MIN_ANTW, SEK_ANTW,
    // are those of the call: see drawDurationRows.)
    Shown game, guessing, answering;
    // STD_SPIEL_KL100, STD_RATEN_KL100, STD_ANTW_KL100: each still below 100
    // hours; once false the field stays as it is.
    bool gameBelow100Hours = true, guessingBelow100Hours = true, answeringBelow100Hours = true;
    int32_t searchStart = 0;        // MERKE_RATE_ZEIT_AKT: start of the current search
    // Where the thinking time (SPIELZEIT) counts from: the answer before the
    // current search, or the search's start when none was given since the
    // last one (the first search of a game).
    int32_t thinkingSince = 0;
    int32_t answerTime = 0;         // when answerGiven() was last called
    bool answerPending = false;     // ... and no search has started since
    int32_t candidateTime = 0;      // MERKEZEITLETZTERVERSUCH: the last candidate finished
    // Row 25 as last written: the thinking time, STD_GERATEN_ALT,
    // MIN_GERATEN_ALT, SEK_GERATEN_ALT, and the time still needed,
    // STD_REST_ALT, MIN_REST_ALT, SEK_REST_ALT. (The values as computed,
    // STD_GERATEN, MIN_GERATEN, SEK_GERATEN, STD_REST, MIN_REST, SEK_REST, are
    // those of the call: see drawProgress.)
    Shown thinking, left;
  };
  Bookkeeping kept_;

  // Timing: what every call keeps (the side on turn, the requests, the
  // thinking time), and the date and durations of a new clock second.
  void keepTime(int32_t now);
  void followVirtualDate(int32_t wholeSeconds);
  Durations durationsAt(int32_t wholeSeconds, int32_t now) const;
  // The estimate of the time still needed (timeLeft); the stars the bar
  // should get now, 0 when it stays as it is.
  int estimateTimeLeft(int32_t now);

  // Drawing: the rows of a new clock second.
  void drawDateRow();
  void drawTimeRow();
  void drawDurationRows(const Durations& d);
  void drawProgress(int32_t now, int cursorX, int cursorY);
};

// The game's clock.
GameClock& gameClock();

// The clock's procedures on the game's clock, as the rest of the program
// calls them.
inline void SCHREIBE_ZEIT() { gameClock().SCHREIBE_ZEIT(); }
inline void UHR_VORBEREITEN() { gameClock().UHR_VORBEREITEN(); }
inline void UHR_STARTEN() { gameClock().UHR_STARTEN(); }
inline void ZWEITESDATUM() { gameClock().ZWEITESDATUM(); }

// Date and time as the board writes them (German from column 16, English
// from column 15), unpadded: "Sonntag, 1.2.2026," / "Sunday, 1st Feb. 2026,"
// and "09.05 Uhr, 07" / "09:05 a.m., 07".
std::string DATUM_TEXT(bool german, int year, int month, int day, int weekday);
std::string ZEIT_TEXT(bool german, int hour, int minute, int second);

}  // namespace qv
