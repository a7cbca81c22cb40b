// The game clock: date and time rows of the board, the game, guessing and
// answering durations, and the progress of a long computation on row 25.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

extern int STD, MIN, SEK, HSEK, STD_MOD24;
extern int JAHR, MONAT, TAG, WOTAG;
extern bool ZEITEIN;                  // the clock display is on
extern bool RATENDRAN, RATENDRAN_ALT;  // the guessing side is on turn
extern bool RATEN_ZEITANZEIGE;        // show the progress of a computation
extern bool SETZE_RATE_ZEIT_AKT, SETZEZEITLETZTERVERSUCH;
extern int32_t GERATENE_VERSUCHE, ZAHL_DER_VERSUCHE, NUMMER_PLUS;
extern int ZAHL_DER_STERNE;
extern bool ZEITLIMIT_GR_0;
extern int32_t SPIELZEIT, RESTZEIT, RESTZEIT2;
extern int32_t ANFANGSZEIT, AKTUELLEZEIT;
// The virtual game date and the day after it.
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
// from column 15), unpadded.
std::string DATUM_TEXT(bool german, int year, int month, int day, int weekday);
std::string ZEIT_TEXT(bool german, int hour, int minute, int second);

}  // namespace qv
