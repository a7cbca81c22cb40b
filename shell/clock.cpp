/*
 * Turns clock readings into the date, time and duration rows of the board and the progress line on
 * row 25. A game runs UHR_VORBEREITEN, then UHR_STARTEN, then SCHREIBE_ZEIT as often as the
 * program polls. Other code steers the display through shared variables: it switches RATENDRAN or
 * raises a request flag, and the next poll with ZEITEIN on acts on it. Shown values have a copy of
 * what was last written, so a poll sends just the changed digits to the screen.
 */
#include "shell/clock.h"

#include <algorithm>
#include <string_view>

#include "engine/store.h"
#include "platform/console.h"
#include "shell/game_state.h"

namespace qv {

int STD = 0, MIN = 0, SEK = 0, HSEK = 0, STD_MOD24 = 0;
int JAHR = 2000, MONAT = 1, TAG = 1, WOTAG = 6;
int STD_ALT = 0, MIN_ALT = 0, SEK_ALT = 0, TAG_ALT = 0;

bool ZEITEIN = false;
bool RATENDRAN = false, RATENDRAN_ALT = false;

int32_t ANFANGSZEIT = 0, AKTUELLEZEIT = 0;
int32_t HILFSZEIT = 0, MERKE_RATE_ZEIT = 0, RATE_ZEIT = 0;

int STD_SPIEL = 0, MIN_SPIEL = 0, SEK_SPIEL = 0, STD_ALT_SPIEL = 0, MIN_ALT_SPIEL = 0, SEK_ALT_SPIEL = 0;
int STD_RATEN = 0, MIN_RATEN = 0, SEK_RATEN = 0, STD_ALT_RATEN = 0, MIN_ALT_RATEN = 0, SEK_ALT_RATEN = 0;
int STD_ANTW = 0, MIN_ANTW = 0, SEK_ANTW = 0, STD_ALT_ANTW = 0, MIN_ALT_ANTW = 0, SEK_ALT_ANTW = 0;
bool STD_SPIEL_KL100 = true, STD_RATEN_KL100 = true, STD_ANTW_KL100 = true;

bool RATEN_ZEITANZEIGE = false;
bool SETZE_RATE_ZEIT_AKT = false, SETZEZEITLETZTERVERSUCH = false;
int32_t MERKE_RATE_ZEIT_AKT = 0, MERKEZEITLETZTERVERSUCH = 0;
int32_t GERATENE_VERSUCHE = 0, ZAHL_DER_VERSUCHE = 0, NUMMER_PLUS = 0;
int ZAHL_DER_STERNE = 0;
bool ZEITLIMIT_GR_0 = false;  // as ZEITLIMIT > 0 with ZEITLIMIT still 0
int32_t SPIELZEIT = 0, RESTZEIT = 0, RESTZEIT2 = 0;
int STD_GERATEN = 0, MIN_GERATEN = 0, SEK_GERATEN = 0;
int STD_GERATEN_ALT = 0, MIN_GERATEN_ALT = 0, SEK_GERATEN_ALT = 0;
bool ZEIT_GERATEN_KL100 = true;
int STD_REST = 0, MIN_REST = 0, SEK_REST = 0, STD_REST_ALT = 0, MIN_REST_ALT = 0, SEK_REST_ALT = 0;

bool VIRTUALDATE = false, VIRTUALOLDDATE = true;
int VIRJ1 = 2000, VIRM1 = 1, VIRT1 = 1, VIRWT1 = 6, VIRJ2 = 2000, VIRM2 = 1, VIRT2 = 2, VIRWT2 = 0;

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

struct Dauer {
  // References, so a Dauer passed by value still changes the clock variables it was built from.
  int &h, &m, &s, &altH, &altM, &altS;
};

// Splits a value in hundredths; 99:59:59 from 100 hours on, and then the
// flag (when given) goes false.
void zerlege(int64_t wert, Dauer v, bool* unter100) {
  // 366100 gives 1, 1 and 1: one hour, 6100 left over, of that one minute, and 100 left over for
  // one second. A negative value takes the other branch, like one that is too large.
  if (wert >= 0 && wert < HUNDERT_STUNDEN) {
    v.h = static_cast<int>(wert / 360000);
    v.m = static_cast<int>(wert % 360000 / 6000);
    v.s = static_cast<int>(wert % 6000 / 100);
  } else {
    v.h = 99;
    v.m = 59;
    v.s = 59;
    if (unter100) *unter100 = false;
  }
}

// Writes only the part of the field that changed since it was last written.
void zeige(Dauer v, const Feld& f) {
  // A change in a higher part rewrites the lower ones too, since they may have changed with it, as
  // from 00.59.59 to 01.00.00. Equal values write nothing, so after a reset to 0 the zeros must
  // already be on the screen.
  if (v.h != v.altH) {
    schreibe(f.colStd, f.row, zwei(v.h) + std::string(f.nachStd) + zwei(v.m) + std::string(f.nachMin) + zwei(v.s));
    v.altH = v.h;
    v.altM = v.m;
    v.altS = v.s;
  } else if (v.m != v.altM) {
    schreibe(f.colMin, f.row, zwei(v.m) + std::string(f.nachMin) + zwei(v.s));
    v.altM = v.m;
    v.altS = v.s;
  } else if (v.s != v.altS) {
    // From 41 to 42 only the "2" is written, one column further right; from 49 to 50 both digits
    // are.
    if (v.s / 10 != v.altS / 10)
      schreibe(f.colSek, f.row, zwei(v.s));
    else
      schreibe(f.colSek + 1, f.row, zwei(v.s).substr(1));
    v.altS = v.s;
  }
}

void dauerZeile(int64_t wert, Dauer v, bool& unter100, int row) {
  // The call that reaches 100 hours still writes 99:59:59 and clears the flag; from then on the
  // row stays as it is.
  if (!unter100) return;
  zerlege(wert, v, &unter100);
  // The hours start one column apart because " hours " is one character longer than " Std. ";
  // minutes and seconds then share columns 24 and 32.
  const Feld f = SP_D ? Feld{row, 16, 24, 32, " Std. ", " Min. "} : Feld{row, 15, 24, 32, " hours ", " min. "};
  zeige(v, f);
}

// The estimate (ratio of the candidates still to do to those done, times the
// search time so far, less the time already spent on the running one),
// capped to 32 bits.
int32_t schaetze(int64_t offen, int64_t d, int64_t x) {
  // With 300 candidates done in 600 hundredths, 700 open and x = 1, this is 700 * 600 / 300 - 1 =
  // 1399. The product needs 64 bits, and GERATENE_VERSUCHE must not be 0, which fortschritt checks
  // first.
  int64_t r = offen * d / GERATENE_VERSUCHE - x;
  return r >= GROESSTE_ZAHL ? GROESSTE_ZAHL : static_cast<int32_t>(r);
}

void fortschritt(int32_t jetzt, int cursorX, int cursorY) {
  // The code goes to the caller's cursor position, so the cursor must rest on the code field
  // during a search. The flag is used up even when there is no code to show.
  if (NEUER_KANDIDAT) {
    NEUER_KANDIDAT = false;
    if (AKTUELL_CODE) {
      std::string code;
      for (int i = 0; i < X.laenge; ++i) code += FARBARRAY[AKTUELL_CODE[i]];
      schreibe(cursorX, cursorY, code);
    }
  }
  // Measured up to the last finished candidate, not up to now, so that the running one does not
  // distort the average.
  const int32_t d = seit(MERKEZEITLETZTERVERSUCH, MERKE_RATE_ZEIT_AKT);
  // Without a finished candidate or a measurable time there is no rate to project, and the
  // divisions below would have a zero divisor.
  if (d <= 0 || GERATENE_VERSUCHE <= 0 || GERATENE_VERSUCHE >= ZAHL_DER_VERSUCHE) {
    RESTZEIT = 0;
    if (GERATENE_VERSUCHE >= ZAHL_DER_VERSUCHE) {
      ZAHL_DER_STERNE = 10;
      schreibe(44, 25, "**********");
    }
  } else {
    // The time spent on the running candidate counts for at most one average candidate. With one
    // or more still open, the estimate therefore cannot fall below zero.
    const int64_t pro = d / GERATENE_VERSUCHE;
    const int64_t e = seit(jetzt, MERKEZEITLETZTERVERSUCH);
    const int64_t x = std::min(e, pro);
    RESTZEIT = schaetze(int64_t{ZAHL_DER_VERSUCHE} - GERATENE_VERSUCHE, d, x);
    if (ZEITLIMIT_GR_0) {
      // The limit cuts the estimate, but the first NUMMER_PLUS candidates are counted in full.
      // With 200 left to the limit, an estimate of 900 becomes 200; if those first candidates
      // still need 500, it becomes 500.
      if (ZEITLIMIT99 - d < RESTZEIT) RESTZEIT = std::max<int32_t>(ZEITLIMIT99 - d, 0);
      if (GERATENE_VERSUCHE <= NUMMER_PLUS) {
        RESTZEIT2 = schaetze(int64_t{NUMMER_PLUS} - GERATENE_VERSUCHE, d, x);
        if (RESTZEIT2 > RESTZEIT) RESTZEIT = RESTZEIT2;
      }
      // The slower of time and count decides: seven tenths of the time but three tenths of
      // NUMMER_PLUS give three stars. A divisor of 0 leaves its share out.
      int64_t q = 10;
      if (ZEITLIMIT_DIV_10 > 0) q = std::min<int64_t>(q, d / ZEITLIMIT_DIV_10);
      if (NUMMER_PLUS > 0) q = std::min<int64_t>(q, int64_t{GERATENE_VERSUCHE} * 10 / NUMMER_PLUS);
      // The bar only grows within a search, so stars already drawn never need erasing.
      if (q > ZAHL_DER_STERNE) {
        schreibe(44, 25, std::string(static_cast<std::size_t>(q), '*'));
        ZAHL_DER_STERNE = static_cast<int>(q);
      }
    }
  }
  SPIELZEIT = seit(jetzt, MERKE_RATE_ZEIT_AKT);
  if (ZEIT_GERATEN_KL100) {
    Dauer v{STD_GERATEN, MIN_GERATEN, SEK_GERATEN, STD_GERATEN_ALT, MIN_GERATEN_ALT, SEK_GERATEN_ALT};
    zerlege(SPIELZEIT, v, &ZEIT_GERATEN_KL100);
    zeige(v, Feld{25, 35, 38, 41, ".", "."});
  }
  if (RESTZEIT >= 0) {
    Dauer v{STD_REST, MIN_REST, SEK_REST, STD_REST_ALT, MIN_REST_ALT, SEK_REST_ALT};
    // No flag here: an estimate above 100 hours can fall again, and the field must then go on
    // changing.
    zerlege(RESTZEIT, v, nullptr);
    zeige(v, Feld{25, 72, 75, 78, ".", "."});
  }
}

constexpr std::string_view WOCHENTAG_D[7] = {"Sonntag", "Montag", "Dienstag", "Mittwoch",
                                             "Donnerstag", "Freitag", "Samstag"};
constexpr std::string_view WOCHENTAG_E[7] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
// The trailing space belongs to the name, and DATUM_TEXT counts it when it works out the room.
constexpr std::string_view MONAT_E[12] = {"Jan. ", "Feb. ", "March ", "April ", "May ", "June ",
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

void SCHREIBE_ZEIT() {
  const int cursorX = WHEREX(), cursorY = WHEREY();
  GETTIME(STD, MIN, SEK, HSEK);
  STD_MOD24 = STD % 24;

  if (ZEITEIN) {
    int32_t jetzt = STD * 360000 + MIN * 6000 + SEK * 100 + HSEK;

    // Change of the side on turn.
    if (RATENDRAN != RATENDRAN_ALT) {
      // A turn that begins only notes its start; one that ends adds its length to HILFSZEIT.
      RATENDRAN_ALT = RATENDRAN;
      if (RATENDRAN)
        MERKE_RATE_ZEIT = jetzt;
      else
        HILFSZEIT += seit(jetzt, MERKE_RATE_ZEIT);
    }
    // Requests of the search and the list building.
    if (SETZE_RATE_ZEIT_AKT) {
      // Both requests are met before any duration is worked out, so a search that has just begun
      // starts from zero and not from the previous search's time.
      MERKE_RATE_ZEIT_AKT = jetzt;
      SETZE_RATE_ZEIT_AKT = false;
    }
    if (SETZEZEITLETZTERVERSUCH) {
      MERKEZEITLETZTERVERSUCH = jetzt;
      SETZEZEITLETZTERVERSUCH = false;
    }
    // The thinking time is kept at every call, so that the time limit of a
    // search is kept to the look, not to the next clock second; it is
    // shown once per second below.
    if (RATEN_ZEITANZEIGE) SPIELZEIT = seit(jetzt, MERKE_RATE_ZEIT_AKT);

    // The rest runs at most once per clock second.
    if (SEK != SEK_ALT) {
      if (!VIRTUALDATE) GETDATE(JAHR, MONAT, TAG, WOTAG);
      // Hundredths are dropped here as in ANFANGSZEIT, so the game time is in whole seconds and
      // moves in step with the clock.
      AKTUELLEZEIT = STD * 360000 + MIN * 6000 + SEK * 100;
      jetzt = AKTUELLEZEIT + HSEK;
      const int32_t spiel = seit(AKTUELLEZEIT, ANFANGSZEIT);  // restarts after 24 hours

      if (VIRTUALDATE) {
        // A time of day before the start time means midnight has passed. A game begun at 23:00
        // (8280000) shows the second date at 00:10 (60000), and the first again from 23:00 on,
        // when the game time restarts as well.
        if (AKTUELLEZEIT >= ANFANGSZEIT && !VIRTUALOLDDATE) {
          JAHR = VIRJ1, MONAT = VIRM1, TAG = VIRT1, WOTAG = VIRWT1;
          VIRTUALOLDDATE = true;
        } else if (AKTUELLEZEIT < ANFANGSZEIT && VIRTUALOLDDATE) {
          JAHR = VIRJ2, MONAT = VIRM2, TAG = VIRT2, WOTAG = VIRWT2;
          VIRTUALOLDDATE = false;
        }
      }

      RATE_ZEIT = RATENDRAN ? HILFSZEIT + seit(jetzt, MERKE_RATE_ZEIT) : HILFSZEIT;
      // Cut to whole seconds so that guessing and answering add up to the game row: 1250 counts as
      // 1200, and with a game time of 3000 the answers get 1800. The floor of 0 matters once the
      // game time has restarted while the guessing time kept growing.
      const int64_t raten = int64_t{RATE_ZEIT} / 100 * 100;
      const int64_t antwort = std::max<int64_t>(spiel - raten, 0);

      // Date row.
      if (TAG != TAG_ALT) {
        TAG_ALT = TAG;
        std::string datum = DATUM_TEXT(SP_D, JAHR, MONAT, TAG, WOTAG);
        // The padding wipes the rest of a longer earlier date; a longer text is never cut.
        datum.resize(std::max<std::size_t>(datum.size(), SP_D ? 23 : 24), ' ');
        schreibe(SP_D ? 16 : 15, 19, datum);
      }

      // Time row.
      const std::string_view mittag = STD_MOD24 < 12 ? " a.m., " : " p.m., ";
      if (STD != STD_ALT) {
        schreibe(SP_D ? 16 : 15, 20, ZEIT_TEXT(SP_D, STD_MOD24, MIN, SEK));
        STD_ALT = STD;
        MIN_ALT = MIN;
        SEK_ALT = SEK;
      } else if (MIN != MIN_ALT) {
        if (SP_D)
          schreibe(19, 20, zwei(MIN) + " Uhr, " + zwei(SEK));
        else
          schreibe(18, 20, zwei(MIN) + std::string(mittag) + zwei(SEK));
        MIN_ALT = MIN;
        SEK_ALT = SEK;
      } else {
        // The seconds stand at column 27 in both languages: 16 + 11 characters in German, 15 + 12
        // in English.
        if (SEK / 10 != SEK_ALT / 10)
          schreibe(27, 20, zwei(SEK));
        else
          schreibe(28, 20, zwei(SEK).substr(1));
        SEK_ALT = SEK;
      }

      // Durations.
      dauerZeile(spiel, {STD_SPIEL, MIN_SPIEL, SEK_SPIEL, STD_ALT_SPIEL, MIN_ALT_SPIEL, SEK_ALT_SPIEL},
                 STD_SPIEL_KL100, 21);
      dauerZeile(raten, {STD_RATEN, MIN_RATEN, SEK_RATEN, STD_ALT_RATEN, MIN_ALT_RATEN, SEK_ALT_RATEN},
                 STD_RATEN_KL100, 22);
      dauerZeile(antwort, {STD_ANTW, MIN_ANTW, SEK_ANTW, STD_ALT_ANTW, MIN_ALT_ANTW, SEK_ALT_ANTW},
                 STD_ANTW_KL100, 23);

      if (RATEN_ZEITANZEIGE) fortschritt(jetzt, cursorX, cursorY);
    }
  }
  // Runs on every poll, as callers write at the cursor without setting it anew.
  GOTOXY(cursorX, cursorY);
}

void UHR_VORBEREITEN() {
  STD_SPIEL_KL100 = STD_RATEN_KL100 = STD_ANTW_KL100 = ZEIT_GERATEN_KL100 = true;
  // Requests left over from an earlier game must not reach the first poll of the new one.
  SETZE_RATE_ZEIT_AKT = false;
  NEUER_KANDIDAT = false;
  RATEN_ZEITANZEIGE = false;
  SETZEZEITLETZTERVERSUCH = false;
  ZAHL_DER_STERNE = 0;
}

void UHR_STARTEN() {
  SPIELZEIT = RESTZEIT = HILFSZEIT = 0;
  STD_SPIEL = MIN_SPIEL = SEK_SPIEL = STD_ALT_SPIEL = MIN_ALT_SPIEL = SEK_ALT_SPIEL = 0;
  STD_RATEN = MIN_RATEN = SEK_RATEN = STD_ALT_RATEN = MIN_ALT_RATEN = SEK_ALT_RATEN = 0;
  STD_ANTW = MIN_ANTW = SEK_ANTW = STD_ALT_ANTW = MIN_ALT_ANTW = SEK_ALT_ANTW = 0;
  GETTIME(STD, MIN, SEK, HSEK);
  STD_MOD24 = STD % 24;
  GETDATE(JAHR, MONAT, TAG, WOTAG);
  SCHREIBE_ZEIT();
  if (VIRTUALDATE) {
    JAHR = VIRJ1, MONAT = VIRM1, TAG = VIRT1, WOTAG = VIRWT1;
    VIRTUALOLDDATE = true;
  }
  // Taken after the virtual date is set, so that its day counts as written. The next polls write
  // only what differs, so the start values must already stand on the board.
  TAG_ALT = TAG;
  STD_ALT = STD;
  MIN_ALT = MIN;
  SEK_ALT = SEK;
  STD_GERATEN = MIN_GERATEN = SEK_GERATEN = STD_GERATEN_ALT = MIN_GERATEN_ALT = SEK_GERATEN_ALT = 0;
  STD_REST = MIN_REST = SEK_REST = STD_REST_ALT = MIN_REST_ALT = SEK_REST_ALT = 0;
  ANFANGSZEIT = STD * 360000 + MIN * 6000 + SEK * 100;
  AKTUELLEZEIT = ANFANGSZEIT;
  MERKE_RATE_ZEIT = ANFANGSZEIT;
  // The search times keep the hundredths that ANFANGSZEIT drops, so HSEK may be cleared only after
  // this line.
  MERKE_RATE_ZEIT_AKT = ANFANGSZEIT + HSEK;
  MERKEZEITLETZTERVERSUCH = MERKE_RATE_ZEIT_AKT;
  HSEK = 0;
}

}  // namespace qv
