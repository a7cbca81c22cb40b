#include "extras/calendar_math.h"

#include "platform/console.h"

namespace qv::zuf {

constinit DateScreens dateScreens;

// ---- Calendar rules ---------------------------------------------------------

bool SCHALTJAHR_GREGORIANISCH(int jahr) {
  // 2000 is a leap year by the last term, 1900 is none, 2024 is one by the first.
  return (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
}

// Up to 1582 every fourth year counts, year 0 included: 1500 is a leap year here, 1700 is not.
bool SCHALTJAHR(int jahr) { return jahr <= 1582 ? jahr % 4 == 0 : SCHALTJAHR_GREGORIANISCH(jahr); }

namespace {

bool dreissigTage(int monat) { return monat == 4 || monat == 6 || monat == 9 || monat == 11; }

// Days of the months before January .. December.
constexpr int TAGE_DAVOR[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The days 5 to 14 October 1582 do not exist; they would count as Gregorian here, but SETZE_DATUM
// moves them before a weekday is computed.
bool julianisch(int jahr, int monat, int tag) {
  if (jahr != 1582) return jahr < 1582;
  return monat < 10 || (monat == 10 && tag <= 4);
}

}  // namespace

// The number of the last day, not the count of days: October 1582 still gives 31.
int MONATSLAENGE(int monat, bool schaltjahr) {
  if (monat == 2) return schaltjahr ? 29 : 28;
  return dreissigTage(monat) ? 30 : 31;
}

// 0 is Sunday. s is first the year's offset, then gains the days before the month. 4 October 1582:
// (1582 + 4 + 395) % 7 = 0, and (0 + 273 + 4) % 7 = 4, Thursday. 15 October: (1582 + 6 + 395 - 15
// + 3) % 7 = 4, and (4 + 273 + 15) % 7 = 5, Friday.
int WOCHENTAG(int jahr, int monat, int tag) {
  int s;
  // Year 0 needs its own value: (0 - 1) / 4 is cut to 0 instead of going down to -1, so the
  // formula would give 4, one day too many.
  if (jahr == 0) s = 3;
  else if (julianisch(jahr, monat, tag)) s = (jahr + 4 + (jahr - 1) / 4) % 7;
  else s = (jahr + 6 + (jahr - 1) / 4 - (jahr - 1) / 100 + (jahr - 1) / 400) % 7;
  s += TAGE_DAVOR[((monat - 1) % 12 + 12) % 12];
  // The table holds common years; the leap day shifts the dates from March on.
  if (SCHALTJAHR(jahr) && monat > 2) ++s;
  return (s + tag) % 7;
}

// ---- Texts --------------------------------------------------------------------

std::string_view SCHALTJAHR_TEXT(bool deutsch, bool schaltjahr) {
  // Both texts of a language have the same length, so that one overwrites the other without
  // leaving a remnant.
  if (deutsch) return schaltjahr ? "ein Schaltjahr.) "_cp : "kein Schaltjahr.)"_cp;
  return schaltjahr ? "a leap-year.) "_cp : "no leap-year.)"_cp;
}

std::string_view MONATSNAME(bool deutsch, int monat) {
  // Padded to ten characters, closing bracket included, so that a short name wipes out a long one.
  static constexpr std::string_view D[12] = {
      "Januar)   "_cp, "Februar)  "_cp, "März)     "_cp, "April)    "_cp,
      "Mai)      "_cp, "Juni)     "_cp, "Juli)     "_cp, "August)   "_cp,
      "September)"_cp, "Oktober)  "_cp, "November) "_cp, "Dezember) "_cp};
  static constexpr std::string_view E[12] = {
      "January)  "_cp, "February) "_cp, "March)    "_cp, "April)    "_cp, "May)      "_cp, "June)     "_cp,
      "July)     "_cp, "August)   "_cp, "September)"_cp, "October)  "_cp, "November) "_cp, "December) "_cp};
  // 1 gives 0 and 12 gives 11; month 0 is taken as December.
  const int i = (monat + 11) % 12;
  return deutsch ? D[i] : E[i];
}

std::string_view WOCHENTAGSNAME(bool deutsch, int wochentag) {
  static constexpr std::string_view D[7] = {"Sonntag.   "_cp, "Montag.    "_cp, "Dienstag.  "_cp,
                                            "Mittwoch.  "_cp, "Donnerstag."_cp, "Freitag.   "_cp,
                                            "Samstag.   "_cp};
  static constexpr std::string_view E[7] = {"Sunday.   "_cp, "Monday.   "_cp, "Tuesday.  "_cp,
                                            "Wednesday."_cp, "Thursday. "_cp, "Friday.   "_cp,
                                            "Saturday. "_cp};
  // The second % 7 brings negative numbers into range too: -1 gives 6, Saturday.
  const int i = ((wochentag % 7) + 7) % 7;
  return deutsch ? D[i] : E[i];
}

std::string ZWEI_ZIFFERN(int wert) {
  // Only the last two digits are kept: 7 gives "07", 123 gives "23". The value must not be
  // negative.
  return {static_cast<char>('0' + wert / 10 % 10), static_cast<char>('0' + wert % 10)};
}

namespace {

std::string vierZiffern(int wert) {
  std::string s = std::to_string(wert);
  if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
  return s;
}

}  // namespace

std::string ZWOELF_STUNDEN(int stunde) {
  // Hour 0 becomes "12 a", 12 becomes "12 p" and 13 becomes "01 p".
  const int h = stunde == 0 ? 12 : stunde > 12 ? stunde - 12 : stunde;
  std::string s = ZWEI_ZIFFERN(h);
  s += stunde < 12 ? " a" : " p";
  return s;
}

// Draws from ANGEZEIGT at the cursor, which the caller has put at the start of the year row. The
// column numbers in SCHREIBE_DATUM follow from these label lengths, so the two change together.
// bereich has to be eleven characters long, like "0000 - 9999", or the year and its leap-year text
// miss their columns.
void SCHREIBE_DATUMSBLOCK(std::string_view bereich) {
  const datum& z = ANGEZEIGT;
  const bool d = DEUTSCH;
  WRITE(d ? "                Jahr ("_cp : "                Year ("_cp);
  WRITE(bereich);
  WRITE("): "_cp);
  WRITE(vierZiffern(z.jahr));
  WRITE(d ? " (ist "_cp : " (is "_cp);
  WRITELN(SCHALTJAHR_TEXT(d, z.schaltjahr));
  WRITE(d ? "                Monat    (01 - 12): "_cp : "                Month    (01 - 12): "_cp);
  WRITE(ZWEI_ZIFFERN(z.monat));
  WRITE(d ? ".  ("_cp : "   ("_cp);
  WRITELN(MONATSNAME(d, z.monat));
  WRITE(d ? "                Tag      (01 - "_cp : "                Day      (01 - "_cp);
  WRITE(ZWEI_ZIFFERN(MONATSLAENGE(z.monat, z.schaltjahr)));
  WRITE("): "_cp);
  WRITE(ZWEI_ZIFFERN(z.tag));
  WRITELN(d ? "."_cp : ""_cp);
  WRITE(d ? "                Wochentag         : "_cp : "                Day of the week   : "_cp);
  WRITELN(WOCHENTAGSNAME(d, z.wochentag));
}

// ---- Running rewrites of the block ----------------------------------------------

namespace {

// A two-digit value at the value columns of a row: both digits when the
// tens digit changed, else only the units digit.
void zweistellig(int zeile, int neu, int& alt) {
  // 12 to 13 writes just the "3" one column further right; 19 to 20 writes both digits.
  if (neu / 10 != alt / 10) {
    GOTOXY(SPALTE_WERT, zeile);
    WRITE(ZWEI_ZIFFERN(neu));
  } else {
    GOTOXY(SPALTE_WERT + 1, zeile);
    WRITE(static_cast<char>('0' + neu % 10));
  }
  alt = neu;
}


// The date to show: from the clock, or the one being set with the leap
// year and weekday that follow from it.
void take_current_date(bool uhr) {
  datum& a = AKTUELL;
  if (uhr) {
    GETDATE(a.jahr, a.monat, a.tag, a.wochentag);
    GETTIME(a.stunde, a.minute, a.sekunde, a.hsek);
    a.schaltjahr = SCHALTJAHR_GREGORIANISCH(a.jahr);
  } else {
    a.schaltjahr = SCHALTJAHR(a.jahr);
    a.wochentag = WOCHENTAG(a.jahr, a.monat, a.tag);
  }
}

// The rows of the date rewritten where they differ from the date shown.
void show_changed_date() {
  const datum& a = AKTUELL;
  datum& z = ANGEZEIGT;
  if (a.jahr != z.jahr) {
    GOTOXY(SPALTE_WERT, ZEILE_JAHR);
    WRITE(vierZiffern(a.jahr));
    if (a.schaltjahr != z.schaltjahr) {
      GOTOXY(DEUTSCH ? 47 : 46, ZEILE_JAHR);
      WRITE(SCHALTJAHR_TEXT(DEUTSCH, a.schaltjahr));
      if (a.monat == 2) {  // the last digit of the day label: 29 or 28
        GOTOXY(33, ZEILE_TAG);
        WRITE(a.schaltjahr ? '9' : '8');
      }
      z.schaltjahr = a.schaltjahr;
    }
    z.jahr = a.jahr;
  }
  if (a.monat != z.monat) {
    zweistellig(ZEILE_MONAT, a.monat, z.monat);
    GOTOXY(43, ZEILE_MONAT);
    WRITE(MONATSNAME(DEUTSCH, a.monat));
    GOTOXY(32, ZEILE_TAG);
    WRITE(ZWEI_ZIFFERN(MONATSLAENGE(a.monat, a.schaltjahr)));
  }
  if (a.tag != z.tag) zweistellig(ZEILE_TAG, a.tag, z.tag);
  if (a.wochentag != z.wochentag) {
    GOTOXY(SPALTE_WERT, ZEILE_WOCHENTAG);
    WRITE(WOCHENTAGSNAME(DEUTSCH, a.wochentag));
    z.wochentag = a.wochentag;
  }
}

// ... and the rows of the time.
void show_changed_time() {
  const datum& a = AKTUELL;
  datum& z = ANGEZEIGT;
  if (a.stunde != z.stunde) {
    GOTOXY(SPALTE_WERT, ZEILE_STUNDE);
    WRITE(ZWEI_ZIFFERN(a.stunde));
    if (!DEUTSCH) {
      GOTOXY(43, ZEILE_STUNDE);
      WRITE(ZWOELF_STUNDEN(a.stunde));
    }
    z.stunde = a.stunde;
  }
  if (a.minute != z.minute) zweistellig(ZEILE_MINUTE, a.minute, z.minute);
  if (a.sekunde != z.sekunde) zweistellig(ZEILE_SEKUNDE, a.sekunde, z.sekunde);
}

}  // namespace

void SCHREIBE_DATUM(bool uhr) {
  const int x = WHEREX(), y = WHEREY();
  take_current_date(uhr);
  show_changed_date();
  if (uhr) show_changed_time();
  GOTOXY(x, y);
}

// ---- Repairs --------------------------------------------------------------------

void SETZE_DATUM(bool stellen) {
  // Turns whatever SETZE_ZIFFER left into a date that exists; the steps build on each other, the
  // month first, since the length of the month decides about the day.
  datum& a = AKTUELL;
  // A 5 typed over the units of 12 gives 15, which becomes May.
  if (a.monat > 12) a.monat -= 10;
  // Month 00, as from a 0 over the tens of 10, becomes 10.
  if (a.monat == 0) a.monat = 10;
  if (a.tag == 0) a.tag = 10;
  // A 3 typed over the tens of 15 gives 35, which becomes 30; the next lines shorten it further
  // where the month needs it.
  if (a.tag > 31) a.tag = 30;
  if (a.tag == 31 && dreissigTage(a.monat)) a.tag = 30;
  // The digit may have changed the year, so the flag is renewed before February is checked: 29
  // February 2024 becomes the 28th when the year turns to 2023.
  a.schaltjahr = SCHALTJAHR(a.jahr);
  if (a.monat == 2 && a.tag > 28) a.tag = a.schaltjahr ? 29 : 28;
  // The ten days dropped in 1582: the 7th becomes the 17th. It comes last, so that it sees the
  // repaired day and month.
  if (a.jahr == 1582 && a.monat == 10 && a.tag >= 5 && a.tag <= 14) a.tag += 10;
  // ANGEZEIGT still holds the date before the digit, so an input without effect leaves the clock
  // alone. This works only while SCHREIBE_DATUM has not run since the digit.
  if (stellen && (a.tag != ANGEZEIGT.tag || a.monat != ANGEZEIGT.monat ||
                  a.jahr != ANGEZEIGT.jahr))
    SETDATE(a.jahr, a.monat, a.tag);
}

void SETZE_ZEIT() {
  datum& a = AKTUELL;
  // A 2 over the tens of 17 gives 27, which becomes 20. Minutes and seconds need no repair,
  // because GRENZEN ends their tens digit at 5.
  if (a.stunde > 23) a.stunde = 20;
  if (a.stunde != ANGEZEIGT.stunde || a.minute != ANGEZEIGT.minute ||
      a.sekunde != ANGEZEIGT.sekunde)
    SETTIME(a.stunde, a.minute, a.sekunde, a.hsek);
}

// ---- Key reader -------------------------------------------------------------------

namespace {

// F1: back to the date found on entry; the time of day runs on.
void zuruecksetzen(bool uhr) {
  // Only the date fields are copied. SETDATE has to come before SCHREIBE_DATUM, which with uhr
  // reads the clock back into AKTUELL and would otherwise restore the date just given up.
  datum& a = AKTUELL;
  const datum& g = GEMERKT;
  if (a.tag != g.tag || a.monat != g.monat || a.jahr != g.jahr) {
    a.jahr = g.jahr;
    a.schaltjahr = g.schaltjahr;
    a.monat = g.monat;
    a.tag = g.tag;
    a.wochentag = g.wochentag;
    if (uhr) SETDATE(g.jahr, g.monat, g.tag);
  }
  SCHREIBE_DATUM(uhr);
}

// The date on the screen kept up to date, with the clock's time also
// while no key is there.
void show_until_key(bool uhr) {
  if (uhr) {
    for (;;) {
      SCHREIBE_DATUM(true);
      if (KEYPRESSED()) break;
      IDLE();
    }
  } else {
    SCHREIBE_DATUM(false);
  }
}

// The move of an extended key: 'o', 'u', 'l', 'r' for Up, Down, Left and
// Right, 'f' for F1 after the date is set back; 0 for any other key.
char extended_move(unsigned char code, bool uhr) {
  switch (code) {
    case 72: case 141: case 152: return 'o';
    case 80: case 145: case 160: return 'u';
    case 75: case 115: case 155: return 'l';
    case 77: case 116: case 157: return 'r';
    case 59: case 84: case 94: case 104:
      zuruecksetzen(uhr);
      return 'f';
    default: return 0;
  }
}

}  // namespace

void LESE_TASTE(bool uhr, int kleinste, int groesste, char& taste, int& ziffer) {
  ziffer = 0;
  for (;;) {
    show_until_key(uhr);
    const char c = READKEY();
    if (c == KEY_ENTER || c == KEY_ESC || c == KEY_CTRL_C) {
      taste = 'e';
      return;
    }
    if (c >= '0' && c <= '9') {
      if (c - '0' >= kleinste && c - '0' <= groesste) {
        taste = c;
        ziffer = c - '0';
        return;
      }
      continue;
    }
    if (c != KEY_EXT) continue;
    if (const char zug = extended_move(static_cast<unsigned char>(READKEY()), uhr)) {
      taste = zug;
      return;
    }
  }
}

// ---- Digit positions ----------------------------------------------------------------

int ZEILE(Stelle s) {
  switch (s) {
    case Stelle::JAHR_1000: case Stelle::JAHR_100: case Stelle::JAHR_10: case Stelle::JAHR_1:
      return ZEILE_JAHR;
    case Stelle::MONAT_10: case Stelle::MONAT_1: return ZEILE_MONAT;
    case Stelle::TAG_10: case Stelle::TAG_1: return ZEILE_TAG;
    case Stelle::STUNDE_10: case Stelle::STUNDE_1: return ZEILE_STUNDE;
    case Stelle::MINUTE_10: case Stelle::MINUTE_1: return ZEILE_MINUTE;
    case Stelle::SEKUNDE_10: case Stelle::SEKUNDE_1: return ZEILE_SEKUNDE;
  }
  return ZEILE_JAHR;
}

int SPALTE(Stelle s) {
  switch (s) {
    case Stelle::JAHR_100: return SPALTE_WERT + 1;
    case Stelle::JAHR_10: return SPALTE_WERT + 2;
    case Stelle::JAHR_1: return SPALTE_WERT + 3;
    case Stelle::MONAT_1: case Stelle::TAG_1: case Stelle::STUNDE_1: case Stelle::MINUTE_1:
    case Stelle::SEKUNDE_1:
      return SPALTE_WERT + 1;
    // The thousands of the year and the tens of the other values.
    default: return SPALTE_WERT;
  }
}

// Relies on Stelle listing the date positions before those of the time, with TAG_1 as the last of
// them.
bool IST_DATUMSSTELLE(Stelle s) { return static_cast<int>(s) <= static_cast<int>(Stelle::TAG_1); }

// Limits for one digit, given the others as they stand in AKTUELL. They do not exclude every wrong
// value: 31 April or month 00 can still be typed and is left to SETZE_DATUM.
void GRENZEN(Stelle s, int& kleinste, int& groesste) {
  const datum& a = AKTUELL;
  kleinste = 0;
  groesste = 9;
  switch (s) {
    case Stelle::MONAT_10: groesste = 1; break;
    case Stelle::TAG_10: groesste = a.monat == 2 ? 2 : 3; break;
    case Stelle::TAG_1:
      // From the 30th on only 30 and 31 remain; in February of a common year the twenties end at
      // 28.
      if (a.tag >= 30) groesste = 1;
      else if (a.monat == 2 && a.tag >= 20 && !a.schaltjahr) groesste = 8;
      break;
    case Stelle::STUNDE_10: groesste = 2; break;
    // After a 2 in the tens the hours end at 23.
    case Stelle::STUNDE_1: groesste = a.stunde >= 20 ? 3 : 9; break;
    case Stelle::MINUTE_10: case Stelle::SEKUNDE_10: groesste = 5; break;
    default: break;
  }
}

namespace {
// d as the tens digit / the units digit of a two-digit value.
int zehner(int wert, int d) { return d * 10 + wert % 10; }
int einer(int wert, int d) { return wert / 10 * 10 + d; }
}  // namespace

// Replaces one digit and keeps the others: a 9 for the hundreds of 1582 gives 1000 + 900 + 82 =
// 1982. Nothing is checked, and the leap year and weekday stay old, so a repair has to follow
// before GRENZEN or BEWACHT look at the date.
void SETZE_ZIFFER(Stelle s, int d) {
  datum& a = AKTUELL;
  switch (s) {
    case Stelle::JAHR_1000: a.jahr = d * 1000 + a.jahr % 1000; break;
    case Stelle::JAHR_100: a.jahr = a.jahr / 1000 * 1000 + d * 100 + a.jahr % 100; break;
    case Stelle::JAHR_10: a.jahr = a.jahr / 100 * 100 + d * 10 + a.jahr % 10; break;
    case Stelle::JAHR_1: a.jahr = a.jahr / 10 * 10 + d; break;
    case Stelle::MONAT_10: a.monat = zehner(a.monat, d); break;
    case Stelle::MONAT_1: a.monat = einer(a.monat, d); break;
    case Stelle::TAG_10: a.tag = zehner(a.tag, d); break;
    case Stelle::TAG_1: a.tag = einer(a.tag, d); break;
    case Stelle::STUNDE_10: a.stunde = zehner(a.stunde, d); break;
    case Stelle::STUNDE_1: a.stunde = einer(a.stunde, d); break;
    case Stelle::MINUTE_10: a.minute = zehner(a.minute, d); break;
    case Stelle::MINUTE_1: a.minute = einer(a.minute, d); break;
    case Stelle::SEKUNDE_10: a.sekunde = zehner(a.sekunde, d); break;
    case Stelle::SEKUNDE_1: a.sekunde = einer(a.sekunde, d); break;
  }
}

Stelle BEWACHT(Stelle s) {
  const datum& a = AKTUELL;
  // With units of 3 or more a tens digit of 1 would give 13 to 19, so the cursor goes to the
  // units: in month 07 only the 7 can be changed.
  if (s == Stelle::MONAT_10 && a.monat % 10 >= 3) return Stelle::MONAT_1;
  // On the 30th of a 30-day month the units allow nothing but the 0 already there, so the cursor
  // goes to the tens.
  if (s == Stelle::TAG_1 && a.tag == 30 && dreissigTage(a.monat)) return Stelle::TAG_10;
  return s;
}

// Takes the neighbour from z and lets BEWACHT redirect it by the date in AKTUELL, which therefore
// has to be repaired first. Callers pass 'r' after a digit to step on.
Stelle ZIEHE(Stelle s, const Zuege& z, char taste) {
  switch (taste) {
    case 'o': return BEWACHT(z.oben);
    case 'u': return BEWACHT(z.unten);
    case 'l': return BEWACHT(z.links);
    case 'r': return BEWACHT(z.rechts);
    // The position stays, but the date brought back may make it one that BEWACHT redirects.
    case 'f': return BEWACHT(s);
    default: return s;
  }
}

void SCHREIBE_ANLEITUNG(bool deutsch, const Anleitung& eigene, uint8_t n, uint8_t h) {
  using stueck::H;
  using stueck::N;
  // The text common to all callers, with their own title, closing instruction, effect and final
  // lines set in.
  SCHREIBE_ZEILE({H(eigene.titel)}, n, h);
  WRITELN();
  // Both languages write ten rows here, so the lines after them stand at the same height in
  // either.
  if (deutsch) {
    SCHREIBE_ZEILE({N("Gehen Sie dazu mit den Cursor-tasten (\"Pfeile\" nach rechts, links, oben und"_cp)}, n, h);
    SCHREIBE_ZEILE({N("unten) auf die Position, die Sie ändern wollen."_cp)}, n, h);
    SCHREIBE_ZEILE({N("Überschreiben Sie dann einfach die falschen Ziffern mit den richtigen."_cp)}, n, h);
    SCHREIBE_ZEILE({N(eigene.fertig)}, n, h);
    WRITELN();
    SCHREIBE_ZEILE({H("Beachten Sie dabei bitte folgendes:"_cp)}, n, h);
    SCHREIBE_ZEILE({N("Den "_cp), H("Wochentag"_cp),
                    N(" können Sie nicht ändern, er ergibt sich aus dem Datum."_cp)}, n, h);
    SCHREIBE_ZEILE({N("Zusätzliche wird angezeigt, ob das aktuelle Jahr ein "_cp), H("Schaltjahr"_cp),
                    N(" ist."_cp)}, n, h);
    SCHREIBE_ZEILE({N("Jede Eingabe bewirkt eine "_cp), H(eigene.aenderung), N("."_cp)}, n, h);
    SCHREIBE_ZEILE({N("Es werden nur Änderungen zugelassen, die auch zu gültigen Ergebnissen führen."_cp)}, n, h);
  } else {
    SCHREIBE_ZEILE({N("Please move the cursor with the cursor-keys ('arrows' to the left, to the"_cp)}, n, h);
    SCHREIBE_ZEILE({N("right, upwards and downwards) to the position, you want to change."_cp)}, n, h);
    SCHREIBE_ZEILE({N("Now you can correct the wrong digits by pressing the right digits."_cp)}, n, h);
    SCHREIBE_ZEILE({N(eigene.fertig)}, n, h);
    WRITELN();
    SCHREIBE_ZEILE({H("Please note the following:"_cp)}, n, h);
    SCHREIBE_ZEILE({N("You cannot change the "_cp), H("day of the week"_cp),
                    N(", because it results from the date."_cp)}, n, h);
    SCHREIBE_ZEILE({N("Besides you get the information, whether the displayed year is a "_cp),
                    H("leap-year"_cp), N("."_cp)}, n, h);
    SCHREIBE_ZEILE({N("To press a key effects an "_cp), H(eigene.aenderung), N("."_cp)}, n, h);
    SCHREIBE_ZEILE({N("There are only changes allowed, which have a correct result."_cp)}, n, h);
  }
  WRITELN();
  for (const Textzeile& zeile : eigene.schluss) SCHREIBE_ZEILE(zeile, n, h);
  WRITELN();
}

}  // namespace qv::zuf
