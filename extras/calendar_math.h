// What the two date screens share: the calendar rules (leap years, month
// lengths, the change from the Julian to the Gregorian calendar in
// October 1582, weekdays from 1 January 0000 to 31 December 9999), the
// date being worked on, the date block with its running rewrites, the
// repair of digit-edited dates and times, and the key reader.
//
// Thursday 4 October 1582 is followed by Friday 15 October 1582; dates up
// to the 4th are Julian (every fourth year a leap year, 0000 included),
// dates from the 15th on Gregorian.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text_row.h"

namespace qv::zuf {

// ---- Calendar rules ---------------------------------------------------------

// Julian rule up to 1582, Gregorian after it.
bool SCHALTJAHR(int jahr);
// The Gregorian rule for every year (the system clock's calendar).
bool SCHALTJAHR_GREGORIANISCH(int jahr);
// 31; 30 in April, June, September, November; February 29 or 28.
int MONATSLAENGE(int monat, bool schaltjahr);
// 0 = Sunday .. 6 = Saturday; Julian up to 4 October 1582, Gregorian after.
int WOCHENTAG(int jahr, int monat, int tag);

// ---- State of the date screens ------------------------------------------------

struct datum {
  int jahr = 2000, monat = 1, tag = 1;
  int wochentag = 6;  // 0 = Sunday
  int stunde = 0, minute = 0, sekunde = 0, hsek = 0;
  bool schaltjahr = true;
};

// What the date and time editor and the calendar work on, one screen at a
// time; its fields by their names below.
struct DateScreens {
  datum AKTUELL;    // the date (and time) being worked on
  datum ANGEZEIGT;  // what stands on the screen now (the hundredths unused)
  datum GEMERKT;    // the date found on entry; F1 returns to it (no time)
  bool DEUTSCH = true;  // language of the texts SCHREIBE_DATUM writes
};
extern DateScreens dateScreens;
inline constinit datum& AKTUELL = dateScreens.AKTUELL;
inline constinit datum& ANGEZEIGT = dateScreens.ANGEZEIGT;
inline constinit datum& GEMERKT = dateScreens.GEMERKT;
inline constinit bool& DEUTSCH = dateScreens.DEUTSCH;

// ---- The date block: rows 18 to 21, and rows 23 to 25 for the time ----------

constexpr int ZEILE_JAHR = 18, ZEILE_MONAT = 19, ZEILE_TAG = 20, ZEILE_WOCHENTAG = 21;
constexpr int ZEILE_STUNDE = 23, ZEILE_MINUTE = 24, ZEILE_SEKUNDE = 25;
constexpr int SPALTE_WERT = 37;  // first value column of every field

// Texts attached to the fields, padded so that a short one covers a long one.
std::string_view SCHALTJAHR_TEXT(bool deutsch, bool schaltjahr);  // "ein Schaltjahr.) " ...
std::string_view MONATSNAME(bool deutsch, int monat);             // "Januar)   " ...
std::string_view WOCHENTAGSNAME(bool deutsch, int wochentag);     // "Sonntag.   " ...
// The four characters of the English 12-hour form between "(= " and ".m.)":
// "12 a" for hour 0, "01 p" for hour 13.
std::string ZWOELF_STUNDEN(int stunde);
// Two digits, a leading zero below 10.
std::string ZWEI_ZIFFERN(int wert);

// Rows 18 to 21 from ANGEZEIGT, each with a line end, from the cursor row on;
// bereich is the range in the year label ("1980 - ????", "0000 - 9999").
void SCHREIBE_DATUMSBLOCK(std::string_view bereich);

// The instructions of a date screen, rows 1 to 17: what the two screens
// share is written here, the rest comes from the screen.
struct Anleitung {
  std::string_view titel;           // row 1, highlighted
  std::string_view fertig;          // row 6: when to press Enter
  std::string_view aenderung;       // the highlighted part of row 11
  std::vector<Textzeile> schluss;   // rows 14 to 16
};
void SCHREIBE_ANLEITUNG(bool deutsch, const Anleitung& eigene, uint8_t n, uint8_t h);

// Keeps the block up to date: in clock mode (uhr) it reads the system date
// and time into AKTUELL, in calendar mode it computes the leap year and the
// weekday of AKTUELL's date; then it writes what differs from ANGEZEIGT
// (of a two-digit field only the units digit when the tens digit stays) and
// puts the cursor back.
void SCHREIBE_DATUM(bool uhr);

// Repairs AKTUELL's date after a digit (month 13..19 -> 03..09, month and
// day 00 -> 10, day beyond the month's end, the missing days of October
// 1582) and, when stellen is set and the date differs from the screen,
// hands it to the system clock.
void SETZE_DATUM(bool stellen);
// Repairs AKTUELL's hour (24..29 -> 20) and hands a time that differs from
// the screen to the system clock.
void SETZE_ZEIT();

// Waits for a key the date screens act on: taste is 'o', 'u', 'l', 'r'
// (up, down, left, right), 'e' (Enter, Esc, Ctrl-C: end of the screen), 'f'
// (F1, also with Shift, Ctrl, Alt: GEMERKT's date is back, on the clock too
// in clock mode, so the caller takes the limits and guards of that date) or
// a digit within kleinste..groesste, whose value goes to ziffer (0
// otherwise). In clock mode the block runs as a clock while it waits;
// other keys are ignored.
void LESE_TASTE(bool uhr, int kleinste, int groesste, char& taste, int& ziffer);

// ---- Digit positions of the date screens --------------------------------------

enum class Stelle {
  JAHR_1000, JAHR_100, JAHR_10, JAHR_1,
  MONAT_10, MONAT_1,
  TAG_10, TAG_1,
  STUNDE_10, STUNDE_1,
  MINUTE_10, MINUTE_1,
  SEKUNDE_10, SEKUNDE_1,
};

int ZEILE(Stelle s);
int SPALTE(Stelle s);
bool IST_DATUMSSTELLE(Stelle s);  // year, month or day
// The digits the position accepts, for AKTUELL as it is now.
void GRENZEN(Stelle s, int& kleinste, int& groesste);
// The digit d into the position's place of AKTUELL (no repair).
void SETZE_ZIFFER(Stelle s, int d);
// Where the cursor goes when it is to enter s: months 03 to 09 have no
// tens place to edit, nor has day 30 of a 30-day month a units place.
Stelle BEWACHT(Stelle s);

// Where the cursor goes from a position: up, down, left, right (Right is
// also the move after a digit).
struct Zuege {
  Stelle oben, unten, links, rechts;
};
// The position after the move taste ('o', 'u', 'l', 'r') by the moves z of
// s, passed through BEWACHT; after F1 ('f') s itself through BEWACHT, for
// the date now shown; s itself for any other key.
Stelle ZIEHE(Stelle s, const Zuege& z, char taste);

}  // namespace qv::zuf
