// The game clock: date and time rows of the board, the game, guessing and
// answering durations, and the progress of a long computation on row 25.
//
// Times of day are hundredths of a second since midnight; a difference
// that comes out negative means midnight has passed and adds one day.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

constexpr int32_t HSEK_PRO_TAG = 8640000;  // hundredths in a day

// Last clock reading; STD_MOD24 = STD mod 24.
extern int STD, MIN, SEK, HSEK, STD_MOD24;
// The date shown (weekday 0 = Sunday).
extern int JAHR, MONAT, TAG, WOTAG;
// The values last written on the time and date rows.
extern int STD_ALT, MIN_ALT, SEK_ALT, TAG_ALT;

extern bool ZEITEIN;                   // the clock display is on
extern bool RATENDRAN, RATENDRAN_ALT;  // the guessing side is on turn; at the last call

// Start of the game and now, without the hundredths digit.
extern int32_t ANFANGSZEIT, AKTUELLEZEIT;
// Finished guessing periods in total; start of the current one; all
// guessing time including the current period.
extern int32_t HILFSZEIT, MERKE_RATE_ZEIT, RATE_ZEIT;

// Game, guessing and answering time as computed and as last written, and
// whether each is still below 100 hours (once false it stays unchanged).
extern int STD_SPIEL, MIN_SPIEL, SEK_SPIEL, STD_ALT_SPIEL, MIN_ALT_SPIEL, SEK_ALT_SPIEL;
extern int STD_RATEN, MIN_RATEN, SEK_RATEN, STD_ALT_RATEN, MIN_ALT_RATEN, SEK_ALT_RATEN;
extern int STD_ANTW, MIN_ANTW, SEK_ANTW, STD_ALT_ANTW, MIN_ALT_ANTW, SEK_ALT_ANTW;
extern bool STD_SPIEL_KL100, STD_RATEN_KL100, STD_ANTW_KL100;

// ---- Progress of a long computation (row 25) ----------------------------
extern bool RATEN_ZEITANZEIGE;  // show the progress of a computation
// Requests, consumed by the next call: take now as the start of the current
// search / as the time the last candidate was finished. The times taken.
extern bool SETZE_RATE_ZEIT_AKT, SETZEZEITLETZTERVERSUCH;
extern int32_t MERKE_RATE_ZEIT_AKT, MERKEZEITLETZTERVERSUCH;
// Candidates evaluated, candidates to evaluate, and the number after which
// an early decision is possible.
extern int32_t GERATENE_VERSUCHE, ZAHL_DER_VERSUCHE, NUMMER_PLUS;
extern int ZAHL_DER_STERNE;  // stars of the progress bar shown, 0..10
extern bool ZEITLIMIT_GR_0;  // a time limit is in force (ZEITLIMIT > 0)
// Thinking time of the current search; estimated time still needed
// (2147483647 when the estimate does not fit in 32 bits).
extern int32_t SPIELZEIT, RESTZEIT, RESTZEIT2;
extern int STD_GERATEN, MIN_GERATEN, SEK_GERATEN;
extern int STD_GERATEN_ALT, MIN_GERATEN_ALT, SEK_GERATEN_ALT;
extern bool ZEIT_GERATEN_KL100;
extern int STD_REST, MIN_REST, SEK_REST, STD_REST_ALT, MIN_REST_ALT, SEK_REST_ALT;

// The virtual game date and the day after it; VIRTUALOLDDATE is true while
// the first of the two is shown.
extern bool VIRTUALDATE, VIRTUALOLDDATE;
extern int VIRJ1, VIRM1, VIRT1, VIRWT1, VIRJ2, VIRM2, VIRT2, VIRWT2;

// One poll: reads the clock and, at most once per clock second, rewrites
// the fields whose values changed. The cursor stays where it was.
void SCHREIBE_ZEIT();

// Game start: the clock's flags (before the board is drawn) ...
void UHR_VORBEREITEN();
// ... and its state once the board is drawn: counters cleared, clock read,
// start time taken, one SCHREIBE_ZEIT.
void UHR_STARTEN();

// Date and time as the board writes them (German from column 16, English
// from column 15), unpadded: "Sonntag, 1.2.2026," / "Sunday, 1st Feb. 2026,"
// and "09.05 Uhr, 07" / "09:05 a.m., 07".
std::string DATUM_TEXT(bool german, int year, int month, int day, int weekday);
std::string ZEIT_TEXT(bool german, int hour, int minute, int second);

}  // namespace qv
