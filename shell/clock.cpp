#include "shell/clock.h"

#include <algorithm>
#include <string_view>

#include "engine/store.h"
#include "platform/console.h"
#include "shell/game_state.h"

namespace qv {

namespace {

// 100 hours of 360000 hundredths each, the first duration that no longer fits two hour digits.
constexpr int32_t HUNDERT_STUNDEN = 36000000;
constexpr int32_t GROESSTE_ZAHL = 2147483647;

// later - earlier, plus a day when midnight lies between them.
int32_t seit(int32_t later, int32_t earlier) {
  // From 8639900 to 100 the difference is -8639800, and the added day makes it 200, two seconds.
  // Only one midnight can be made good, so the two times must lie less than 24 hours apart.
  int32_t d = later - earlier;
  return d < 0 ? d + HSEK_PRO_TAG : d;
}

// A time of day in hundredths, without the hundredths digit.
constexpr int32_t timeOfDay(int hour, int minute, int second) {
  return hour * 360000 + minute * 6000 + second * 100;
}

// Expects n from 0 up and keeps the last two digits: 7 gives "07", 107 also gives "07".
std::string zwei(int n) {
  return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// Leaves the cursor behind the text; SCHREIBE_ZEIT puts it back once, at its end.
void schreibe(int col, int row, std::string_view text) {
  GOTOXY(col, row);
  WRITE(text);
}

// Where a duration is shown: the whole "hh<sep>mm<sep>ss" from colStd, the
// minutes part from colMin, the seconds from colSek.
struct Feld {
  int row, colStd, colMin, colSek;
  std::string_view nachStd, nachMin;
};

// Splits a value in hundredths; 99:59:59 from 100 hours on, and then the
// flag (when given) goes false.
GameClock::Shown zerlege(int64_t wert, bool* unter100) {
  if (wert >= 0 && wert < HUNDERT_STUNDEN)
    return {static_cast<int>(wert / 360000), static_cast<int>(wert % 360000 / 6000),
            static_cast<int>(wert % 6000 / 100)};
  if (unter100) *unter100 = false;
  return {99, 59, 59};
}

// Writes only the part of the field that changed since it was last written.
void zeige(const GameClock::Shown& v, GameClock::Shown& alt, const Feld& f) {
  if (v.hours != alt.hours) {
    schreibe(f.colStd, f.row,
             zwei(v.hours) + std::string(f.nachStd) + zwei(v.minutes) + std::string(f.nachMin) + zwei(v.seconds));
    alt = v;
  } else if (v.minutes != alt.minutes) {
    schreibe(f.colMin, f.row, zwei(v.minutes) + std::string(f.nachMin) + zwei(v.seconds));
    alt.minutes = v.minutes;
    alt.seconds = v.seconds;
  } else if (v.seconds != alt.seconds) {
    if (v.seconds / 10 != alt.seconds / 10)
      schreibe(f.colSek, f.row, zwei(v.seconds));
    else
      schreibe(f.colSek + 1, f.row, zwei(v.seconds).substr(1));
    alt.seconds = v.seconds;
  }
}

// A duration row (21 to 23) while its value is below 100 hours.
void dauerZeile(int64_t wert, GameClock::Shown& alt, bool& unter100, int row) {
  if (!unter100) return;
  const GameClock::Shown v = zerlege(wert, &unter100);
  const Feld f = SP_D ? Feld{row, 16, 24, 32, " Std. ", " Min. "} : Feld{row, 15, 24, 32, " hours ", " min. "};
  zeige(v, alt, f);
}

// The estimate (ratio of the candidates still to do to those done, times the
// search time so far, less the time already spent on the running one),
// capped to 32 bits.
int32_t schaetze(int64_t offen, int64_t fertig, int64_t d, int64_t x) {
  int64_t r = offen * d / fertig - x;
  return r >= GROESSTE_ZAHL ? GROESSTE_ZAHL : static_cast<int32_t>(r);
}

// The days and months as fixed-width texts (no table of pointers).
constexpr char WOCHENTAG_D[7][11] = {"Sonntag", "Montag", "Dienstag", "Mittwoch",
                                     "Donnerstag", "Freitag", "Samstag"};
constexpr char WOCHENTAG_E[7][10] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr char MONAT_E[12][7] = {"Jan. ", "Feb. ", "March ", "April ", "May ", "June ",
                                 "July ", "Aug. ", "Sept. ", "Oct. ", "Nov. ", "Dec. "};

std::string jahr4(int year) {
  std::string s = std::to_string(year);
  return s.size() < 4 ? std::string(4 - s.size(), '0') + s : s;
}

}  // namespace

std::string DATUM_TEXT(bool german, int year, int month, int day, int weekday) {
  // Brings any number into 0 to 6, negative ones too: -1 becomes 6.
  weekday = ((weekday % 7) + 7) % 7;
  if (german)
    return std::string(WOCHENTAG_D[weekday]) + ", " + std::to_string(day) + "." +
           std::to_string(month) + "." + jahr4(year) + ",";
  const std::string_view monat = MONAT_E[std::clamp(month, 1, 12) - 1];
  // The weekday is shortened where the full name would not leave room
  // (a year of five digits takes one more).
  const std::string jahr = jahr4(year);
  // The thresholds below keep the text within 24 characters, the width SCHREIBE_ZEIT pads to. For
  // Wednesday the 10th in "Sept. " platz is 6 - 6 + 0 - 0 = 0; the full name would take 27
  // characters, "Weds." takes 23.
  const int platz = 6 - static_cast<int>(monat.size()) + (day < 10 ? 1 : 0) -
                    (static_cast<int>(jahr.size()) - 4);
  std::string_view tag = WOCHENTAG_E[weekday];
  if (weekday == 2 && platz <= 0) tag = "Tues.";
  if (weekday == 3 && platz <= 2) tag = "Weds.";
  if (weekday == 4 && platz <= 1) tag = "Thurs.";
  if (weekday == 6 && platz <= 1) tag = "Sat.";
  const int einer = day % 10;
  std::string_view suffix = "th ";
  // 11, 12 and 13 keep "th", while 1, 21 and 31 get "st".
  if (day / 10 != 1) {
    if (einer == 1) suffix = "st ";
    else if (einer == 2) suffix = "nd ";
    else if (einer == 3) suffix = "rd ";
  }
  return std::string(tag) + ", " + std::to_string(day) + std::string(suffix) + std::string(monat) +
         jahr + ",";
}

std::string ZEIT_TEXT(bool german, int hour, int minute, int second) {
  hour %= 24;
  if (german) return zwei(hour) + "." + zwei(minute) + " Uhr, " + zwei(second);
  // Hour 0 becomes 12 a.m., 12 stays 12 p.m. and 13 becomes 01 p.m.
  const int h12 = hour % 12 == 0 ? 12 : hour % 12;
  return zwei(h12) + ":" + zwei(minute) + (hour < 12 ? " a.m., " : " p.m., ") + zwei(second);
}

GameClock& gameClock() {
  static GameClock theClock;
  return theClock;
}

void GameClock::SCHREIBE_ZEIT() {
  const int cursorX = WHEREX(), cursorY = WHEREY();
  GETTIME(hour, minute, second, hundredths);
  if (running) {
    keepTime(timeOfDay(hour, minute, second) + hundredths);
    // The rest runs at most once per clock second.
    if (second != kept_.timeRow.seconds) {
      if (!virtualDate) GETDATE(date.year, date.month, date.day, date.weekday);
      const int32_t wholeSeconds = timeOfDay(hour, minute, second);  // AKTUELLEZEIT
      const int32_t now = wholeSeconds + hundredths;
      followVirtualDate(wholeSeconds);
      const Durations d = durationsAt(wholeSeconds, now);
      drawDateRow();
      drawTimeRow();
      drawDurationRows(d);
      if (showProgress) drawProgress(now, cursorX, cursorY);
    }
  }
  GOTOXY(cursorX, cursorY);
}

void GameClock::keepTime(int32_t now) {
  // Change of the side on turn.
  if (guessingOnTurn != guessingOnTurnBefore) {
    guessingOnTurnBefore = guessingOnTurn;
    if (guessingOnTurn)
      kept_.guessingSince = now;
    else
      kept_.guessingDone += seit(now, kept_.guessingSince);
  }
  // Requests of the search and the list building.
  if (takeSearchStart) {
    kept_.searchStart = now;
    kept_.thinkingSince = kept_.answerPending ? kept_.answerTime : now;
    kept_.answerPending = false;
    takeSearchStart = false;
  }
  if (takeCandidateTime) {
    kept_.candidateTime = now;
    takeCandidateTime = false;
  }
  // The thinking time is kept at every call, so that the time limit of a
  // search is kept to the look, not to the next clock second; it is shown
  // once per second.
  if (showProgress) thinkingTime = seit(now, kept_.thinkingSince);
}

void GameClock::answerGiven() {
  int h = 0, m = 0, s = 0, hs = 0;
  GETTIME(h, m, s, hs);
  kept_.answerTime = timeOfDay(h, m, s) + hs;
  kept_.answerPending = true;
}

void GameClock::followVirtualDate(int32_t wholeSeconds) {
  if (!virtualDate) return;
  if (wholeSeconds >= kept_.gameStart && !virtualFirstShown) {
    date = virtualDay;
    virtualFirstShown = true;
  } else if (wholeSeconds < kept_.gameStart && virtualFirstShown) {
    date = virtualNextDay;
    virtualFirstShown = false;
  }
}

GameClock::Durations GameClock::durationsAt(int32_t wholeSeconds, int32_t now) const {
  const int32_t game = seit(wholeSeconds, kept_.gameStart);  // restarts after 24 hours
  // RATE_ZEIT: all guessing time including the current period.
  const int32_t guessing =
      guessingOnTurn ? kept_.guessingDone + seit(now, kept_.guessingSince) : kept_.guessingDone;
  const int64_t shown = int64_t{guessing} / 100 * 100;
  return {game, shown, std::max<int64_t>(game - shown, 0)};
}

int GameClock::estimateTimeLeft(int32_t now) {
  // The rate is the search's own (its time up to the last candidate); what
  // is measured against the time limit is the thinking time up to that
  // candidate, which takes in the narrowing before the search.
  const int32_t d = seit(kept_.candidateTime, kept_.searchStart);
  const int32_t thought = d + seit(kept_.searchStart, kept_.thinkingSince);
  if (d <= 0 || candidatesDone <= 0 || candidatesDone >= candidatesToDo) {
    timeLeft = 0;
    if (candidatesDone < candidatesToDo) return 0;
    starsShown = 10;
    return 10;
  }
  const int64_t pro = d / candidatesDone;
  const int64_t e = seit(now, kept_.candidateTime);
  const int64_t x = std::min(e, pro);
  timeLeft = schaetze(int64_t{candidatesToDo} - candidatesDone, candidatesDone, d, x);
  if (!timeLimitOn) return 0;
  if (ZEITLIMIT99 - thought < timeLeft) timeLeft = std::max<int32_t>(ZEITLIMIT99 - thought, 0);
  if (candidatesDone <= earlyDecisionAfter) {
    // RESTZEIT2: the estimate up to the point of an early decision.
    const int32_t untilEarly = schaetze(int64_t{earlyDecisionAfter} - candidatesDone, candidatesDone, d, x);
    if (untilEarly > timeLeft) timeLeft = untilEarly;
  }
  int64_t q = 10;
  if (ZEITLIMIT_DIV_10 > 0) q = std::min<int64_t>(q, thought / ZEITLIMIT_DIV_10);
  if (earlyDecisionAfter > 0) q = std::min<int64_t>(q, int64_t{candidatesDone} * 10 / earlyDecisionAfter);
  if (q <= starsShown) return 0;
  starsShown = static_cast<int>(q);
  return starsShown;
}

void GameClock::drawDateRow() {
  if (date.day == kept_.dayShown) return;
  kept_.dayShown = date.day;
  std::string datum = DATUM_TEXT(SP_D, date.year, date.month, date.day, date.weekday);
  datum.resize(std::max<std::size_t>(datum.size(), SP_D ? 23 : 24), ' ');
  schreibe(SP_D ? 16 : 15, 19, datum);
}

void GameClock::drawTimeRow() {
  Shown& alt = kept_.timeRow;
  const std::string_view mittag = hourOfDay() < 12 ? " a.m., " : " p.m., ";
  if (hour != alt.hours) {
    schreibe(SP_D ? 16 : 15, 20, ZEIT_TEXT(SP_D, hourOfDay(), minute, second));
    alt = {hour, minute, second};
  } else if (minute != alt.minutes) {
    if (SP_D)
      schreibe(19, 20, zwei(minute) + " Uhr, " + zwei(second));
    else
      schreibe(18, 20, zwei(minute) + std::string(mittag) + zwei(second));
    alt.minutes = minute;
    alt.seconds = second;
  } else {
    if (second / 10 != alt.seconds / 10)
      schreibe(27, 20, zwei(second));
    else
      schreibe(28, 20, zwei(second).substr(1));
    alt.seconds = second;
  }
}

void GameClock::drawDurationRows(const Durations& d) {
  dauerZeile(d.game, kept_.game, kept_.gameBelow100Hours, 21);
  dauerZeile(d.guessing, kept_.guessing, kept_.guessingBelow100Hours, 22);
  dauerZeile(d.answering, kept_.answering, kept_.answeringBelow100Hours, 23);
}

void GameClock::drawProgress(int32_t now, int cursorX, int cursorY) {
  // A new best guess goes into the code field, where the cursor was.
  if (NEUER_KANDIDAT) {
    NEUER_KANDIDAT = false;
    if (AKTUELL_CODE) {
      std::string code;
      for (int i = 0; i < X.laenge; ++i) code += FARBARRAY[AKTUELL_CODE[i]];
      schreibe(cursorX, cursorY, code);
    }
  }
  if (const int stars = estimateTimeLeft(now); stars > 0)
    schreibe(44, 25, std::string(static_cast<std::size_t>(stars), '*'));
  thinkingTime = seit(now, kept_.thinkingSince);
  if (thinkingBelow100Hours)
    zeige(zerlege(thinkingTime, &thinkingBelow100Hours), kept_.thinking, Feld{25, 35, 38, 41, ".", "."});
  if (timeLeft >= 0) zeige(zerlege(timeLeft, nullptr), kept_.left, Feld{25, 72, 75, 78, ".", "."});
}

void GameClock::UHR_VORBEREITEN() {
  kept_.gameBelow100Hours = kept_.guessingBelow100Hours = kept_.answeringBelow100Hours = true;
  thinkingBelow100Hours = true;
  takeSearchStart = false;
  kept_.answerPending = false;
  NEUER_KANDIDAT = false;
  showProgress = false;
  takeCandidateTime = false;
  starsShown = 0;
}

void GameClock::UHR_STARTEN() {
  thinkingTime = timeLeft = kept_.guessingDone = 0;
  kept_.game = kept_.guessing = kept_.answering = Shown{};
  GETTIME(hour, minute, second, hundredths);
  GETDATE(date.year, date.month, date.day, date.weekday);
  SCHREIBE_ZEIT();
  if (virtualDate) {
    date = virtualDay;
    virtualFirstShown = true;
  }
  kept_.dayShown = date.day;
  kept_.timeRow = {hour, minute, second};
  kept_.thinking = kept_.left = Shown{};
  kept_.gameStart = timeOfDay(hour, minute, second);
  kept_.guessingSince = kept_.gameStart;
  kept_.searchStart = kept_.gameStart + hundredths;
  kept_.candidateTime = kept_.thinkingSince = kept_.searchStart;
  kept_.answerPending = false;
  hundredths = 0;
}

void GameClock::ZWEITESDATUM() { virtualNextDay = dayAfter(virtualDay); }

}  // namespace qv
