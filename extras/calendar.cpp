// The weekday calendar: any date from 1 January 0000 to 31 December 9999,
// with its weekday and whether its year is a leap year, changed digit by
// digit. It never touches the system clock; the date it shows becomes the
// virtual game date, in force while it differs from the real date found on
// opening.
#include "extras/calendar.h"

#include "extras/calendar_math.h"
#include "platform/console.h"
#include "platform/text_row.h"

namespace qv {

using namespace stueck;
using namespace zuf;

namespace {

void anleitung(bool deutsch, uint8_t n, uint8_t h) {
  if (deutsch)
    SCHREIBE_ANLEITUNG(true,
                       {"Bitte stellen Sie Ihr virtuelles Spieldatum ein:"_cp,
                        "Haben Sie das Datum korrigiert, so drücken Sie \"CR\"/\"ENTER\"."_cp,
                        "sofortige Änderung des virtuellen Spieldatums"_cp,
                        {{N("Sie können diesen Programmteil auch als "_cp),
                          H("Wochentagskalender von 0000 bis 9999"_cp)},
                         {N("verwenden. Ein Tastendruck auf "_cp), H("\"F1\""_cp),
                          N(" setzt dann das angezeigte virtuelle"_cp)},
                         {N("Spieldatum auf das ursprüngliche reale Datum zurück."_cp)}}},
                       n, h);
  else
    SCHREIBE_ANLEITUNG(false,
                       {"Please set the right virtual date of the game:"_cp,
                        "If the virtual date is o.k., please press 'CR'/'ENTER'."_cp,
                        "immediate change of the virtual date of the game"_cp,
                        {{N("You can use this part of the program as well as "_cp),
                          H("calendar from 0000 to 9999"_cp), N("."_cp)},
                         {N("It is possible to reset the virtual date that you can see on the screen with"_cp)},
                         {N("the initial real date rememberd by the computer by pressing the "_cp),
                          H("'F1'"_cp), N("-key."_cp)}}},
                       n, h);
}

// Rows 22 to 25: an empty row and the note on the change of calendars; the
// last row without a line end.
void hinweis(bool deutsch) {
  WRITELN();
  if (deutsch) {
    WRITELN("   Auf Donnerstag, den 4. Oktober 1582 folgt Freitag, der 15. Oktober 1582."_cp);
    WRITELN("   Zu dieser Zeit wurde der damals gültige Julianische Kalender auf den"_cp);
    WRITE("   heute gültigen Gregorianischen Kalender umgestellt."_cp);
  } else {
    WRITELN("    Thursday, 4th October 1582 is followed by Friday, 15th October 1582."_cp);
    WRITE("    At this time the Gregorian Calendar replaced the Julian Calendar."_cp);
  }
}

// Moves among the year, month and day rows; Up and Down wrap between the
// year row and the day row.
Zuege zuege(Stelle s) {
  using S = Stelle;
  switch (s) {
    case S::JAHR_1000: return {S::TAG_10, S::MONAT_10, S::JAHR_1, S::JAHR_100};
    case S::JAHR_100: return {S::TAG_1, S::MONAT_1, S::JAHR_1000, S::JAHR_10};
    case S::JAHR_10: return {S::TAG_1, S::MONAT_1, S::JAHR_100, S::JAHR_1};
    case S::JAHR_1: return {S::TAG_1, S::MONAT_1, S::JAHR_10, S::JAHR_1000};
    case S::MONAT_10: return {S::JAHR_1000, S::TAG_10, S::MONAT_1, S::MONAT_1};
    case S::MONAT_1: return {S::JAHR_100, S::TAG_1, S::MONAT_10, S::MONAT_10};
    case S::TAG_10: return {S::MONAT_10, S::JAHR_1000, S::TAG_1, S::TAG_1};
    case S::TAG_1: return {S::MONAT_1, S::JAHR_100, S::TAG_10, S::TAG_10};
    default: return {S::JAHR_1000, S::JAHR_1000, S::JAHR_1000, S::JAHR_1000};
  }
}


// The real date of this visit, also the date shown and worked on. Its leap
// year follows the calendar's own rule, so that the label is right for any
// year the clock may hold.
datum real_date() {
  datum real;
  GETDATE(real.jahr, real.monat, real.tag, real.wochentag);
  real.schaltjahr = SCHALTJAHR(real.jahr);
  ANGEZEIGT = real;
  GEMERKT = real;
  AKTUELL = real;
  return real;
}

// The date worked on given back as the virtual game date, or the real date
// when it is today.
void keep_date(const datum& real, bool& virtualdate, int& jahr, int& monat, int& tag, int& wochentag) {
  const datum& a = AKTUELL;
  const bool heute = a.jahr == real.jahr && a.monat == real.monat && a.tag == real.tag;
  const datum& d = heute ? real : a;
  jahr = d.jahr;
  monat = d.monat;
  tag = d.tag;
  wochentag = d.wochentag;
  virtualdate = !heute;
}

// The block of the date with its range, the note below it, and the date.
void draw_date_block(bool deutsch) {
  GOTOXY(1, ZEILE_JAHR);
  SCHREIBE_DATUMSBLOCK("0000 - 9999"_cp);
  hinweis(deutsch);
  SCHREIBE_DATUM(false);
}

// The date changed digit by digit until Enter; every change is given back
// at once through keep.
template <class Keep>
void edit_date(Keep keep) {
  Stelle s = Stelle::JAHR_1000;
  for (;;) {
    GOTOXY(SPALTE(s), ZEILE(s));
    int kleinste, groesste, ziffer;
    char taste;
    GRENZEN(s, kleinste, groesste);
    LESE_TASTE(false, kleinste, groesste, taste, ziffer);
    if (taste == 'e') {
      keep();  // also after an F1 just before leaving
      return;
    }
    if (taste >= '0' && taste <= '9') {
      SETZE_ZIFFER(s, ziffer);
      SETZE_DATUM(false);
      taste = 'r';
    }
    SCHREIBE_DATUM(false);
    keep();
    s = ZIEHE(s, zuege(s), taste);
  }
}

}  // namespace

void KALENDER(bool deutsch, uint8_t normalattr, uint8_t hervorattr, bool& virtualdate, int& jahr,
              int& monat, int& tag, int& wochentag) {
  TEXTATTR = normalattr;
  CLRSCR();
  DEUTSCH = deutsch;
  anleitung(deutsch, normalattr, hervorattr);

  const datum real = real_date();
  // The date shown becomes the virtual game date unless it is the real one.
  auto merkeDatum = [&] { keep_date(real, virtualdate, jahr, monat, tag, wochentag); };
  merkeDatum();  // a virtual date of an earlier visit is given up

  draw_date_block(deutsch);
  edit_date(merkeDatum);
  TEXTATTR = normalattr;
}

CalendarDay dayAfter(const CalendarDay& d) {
  CalendarDay next{d.year, d.month, d.day + 1, (d.weekday + 1) % 7};
  if (d.year == 1582 && d.month == 10 && d.day == 4) {
    next.day = 15;
  } else if (d.day >= MONATSLAENGE(d.month, SCHALTJAHR(d.year))) {
    next.day = 1;
    if (++next.month > 12) {
      next.month = 1;
      ++next.year;
    }
  }
  return next;
}

}  // namespace qv
