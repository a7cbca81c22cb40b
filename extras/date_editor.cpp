// The date and time editor: the system date and time run as a clock in the
// block of rows 18 to 25, and every accepted digit sets the clock at once.
// Where the clock refuses the change, the next redraw shows it unchanged.
#include "extras/date_editor.h"

#include "extras/calendar_math.h"
#include "platform/console.h"
#include "platform/text_row.h"

namespace qv {

using namespace stueck;
using namespace zuf;

namespace {

void anleitung(bool deutsch, uint8_t n, uint8_t h) {
  if (deutsch) {
    SCHREIBE_ZEILE({H("Bitte stellen Sie Datum und Uhrzeit ein (benötigt Administrationsrechte):"_cp)}, n, h);
    WRITELN();
    SCHREIBE_ZEILE({N("Gehen Sie dazu mit den Cursor-tasten (\"Pfeile\" nach rechts, links, oben und"_cp)}, n, h);
    SCHREIBE_ZEILE({N("unten) auf die Position, die Sie ändern wollen."_cp)}, n, h);
    SCHREIBE_ZEILE({N("Überschreiben Sie dann einfach die falschen Ziffern mit den richtigen."_cp)}, n, h);
    SCHREIBE_ZEILE({N("Haben Sie das Datum und die Uhrzeit korrigiert, so drücken Sie \"CR\"/\"ENTER\"."_cp)}, n, h);
    WRITELN();
    SCHREIBE_ZEILE({H("Beachten Sie dabei bitte folgendes:"_cp)}, n, h);
    SCHREIBE_ZEILE({N("Den "_cp), H("Wochentag"_cp),
                        N(" können Sie nicht ändern, er ergibt sich aus dem Datum."_cp)}, n, h);
    SCHREIBE_ZEILE({N("Zusätzliche wird angezeigt, ob das aktuelle Jahr ein "_cp), H("Schaltjahr"_cp),
                        N(" ist."_cp)}, n, h);
    SCHREIBE_ZEILE({N("Jede Eingabe bewirkt eine "_cp),
                        H("sofortige Änderung von Datum, bzw. Uhrzeit"_cp), N("."_cp)}, n, h);
    SCHREIBE_ZEILE({N("Es werden nur Änderungen zugelassen, die auch zu gültigen Ergebnissen führen."_cp)}, n, h);
    WRITELN();
    SCHREIBE_ZEILE({N("Sie können diesen Programmteil auch als "_cp),
                        H("Wochentagskalender (ab 1980)"_cp), N(" verwenden."_cp)}, n, h);
    SCHREIBE_ZEILE({N("Ein Tastendruck auf "_cp), H("\"F1\""_cp),
                        N(" setzt dann das angezeigte gültige Datum auf das"_cp)}, n, h);
    SCHREIBE_ZEILE({N("ursprüngliche Datum zurück, das sich der Computer gemerkt hat."_cp)}, n, h);
  } else {
    SCHREIBE_ZEILE({H("Please set the right date and time (administration rights are required):"_cp)}, n, h);
    WRITELN();
    SCHREIBE_ZEILE({N("Please move the cursor with the cursor-keys ('arrows' to the left, to the"_cp)}, n, h);
    SCHREIBE_ZEILE({N("right, upwards and downwards) to the position, you want to change."_cp)}, n, h);
    SCHREIBE_ZEILE({N("Now you can correct the wrong digits by pressing the right digits."_cp)}, n, h);
    SCHREIBE_ZEILE({N("If date and time are o.k., please press 'CR'/'ENTER'."_cp)}, n, h);
    WRITELN();
    SCHREIBE_ZEILE({H("Please note the following:"_cp)}, n, h);
    SCHREIBE_ZEILE({N("You cannot change the "_cp), H("day of the week"_cp),
                        N(", because it results from the date."_cp)}, n, h);
    SCHREIBE_ZEILE({N("Besides you get the information, whether the displayed year is a "_cp),
                        H("leap-year"_cp), N("."_cp)}, n, h);
    SCHREIBE_ZEILE({N("To press a key effects an "_cp),
                        H("immediate change of the date respectively the time"_cp), N("."_cp)}, n, h);
    SCHREIBE_ZEILE({N("There are only changes allowed, which have a correct result."_cp)}, n, h);
    WRITELN();
    SCHREIBE_ZEILE({N("You can use this part of the program as well as "_cp),
                        H("calendar (from 1980)"_cp), N("."_cp)}, n, h);
    SCHREIBE_ZEILE({N("It is possible to reset the valid date that you can see on the screen with"_cp)}, n, h);
    SCHREIBE_ZEILE({N("the initial date rememberd by the computer by pressing the "_cp), H("'F1'"_cp),
                        N("-key."_cp)}, n, h);
  }
  WRITELN();
}

// Rows 22 to 25: an empty row and the time, from ANGEZEIGT; the last row
// without a line end.
void zeitblock(bool deutsch) {
  const datum& z = ANGEZEIGT;
  WRITELN();
  if (deutsch) {
    WRITE("                Stunde   (00 - 23): "_cp);
    WRITE(ZWEI_ZIFFERN(z.stunde));
    WRITELN(" Uhr,"_cp);
    WRITE("                Minute   (00 - 59): "_cp);
    WRITE(ZWEI_ZIFFERN(z.minute));
    WRITELN(" Minuten und"_cp);
    WRITE("                Sekunde  (00 - 59): "_cp);
    WRITE(ZWEI_ZIFFERN(z.sekunde));
    WRITE(" Sekunden."_cp);
  } else {
    WRITE("                Hour     (00 - 23): "_cp);
    WRITE(ZWEI_ZIFFERN(z.stunde));
    WRITE(" (= "_cp);
    WRITE(ZWOELF_STUNDEN(z.stunde));
    WRITELN(".m.)"_cp);
    WRITE("                Minute   (00 - 59): "_cp);
    WRITE(ZWEI_ZIFFERN(z.minute));
    WRITELN(" minutes and"_cp);
    WRITE("                Second   (00 - 59): "_cp);
    WRITE(ZWEI_ZIFFERN(z.sekunde));
    WRITE(" seconds."_cp);
  }
}

// Moves among all the rows; Up and Down wrap between the year row and the
// seconds row.
Zuege zuege(Stelle s) {
  using S = Stelle;
  switch (s) {
    case S::JAHR_1000: return {S::SEKUNDE_10, S::MONAT_10, S::JAHR_1, S::JAHR_100};
    case S::JAHR_100: return {S::SEKUNDE_1, S::MONAT_1, S::JAHR_1000, S::JAHR_10};
    case S::JAHR_10: return {S::SEKUNDE_1, S::MONAT_1, S::JAHR_100, S::JAHR_1};
    case S::JAHR_1: return {S::SEKUNDE_1, S::MONAT_1, S::JAHR_10, S::JAHR_1000};
    case S::MONAT_10: return {S::JAHR_1000, S::TAG_10, S::MONAT_1, S::MONAT_1};
    case S::MONAT_1: return {S::JAHR_100, S::TAG_1, S::MONAT_10, S::MONAT_10};
    case S::TAG_10: return {S::MONAT_10, S::STUNDE_10, S::TAG_1, S::TAG_1};
    case S::TAG_1: return {S::MONAT_1, S::STUNDE_1, S::TAG_10, S::TAG_10};
    case S::STUNDE_10: return {S::TAG_10, S::MINUTE_10, S::STUNDE_1, S::STUNDE_1};
    case S::STUNDE_1: return {S::TAG_1, S::MINUTE_1, S::STUNDE_10, S::STUNDE_10};
    case S::MINUTE_10: return {S::STUNDE_10, S::SEKUNDE_10, S::MINUTE_1, S::MINUTE_1};
    case S::MINUTE_1: return {S::STUNDE_1, S::SEKUNDE_1, S::MINUTE_10, S::MINUTE_10};
    case S::SEKUNDE_10: return {S::MINUTE_10, S::JAHR_1000, S::SEKUNDE_1, S::SEKUNDE_1};
    case S::SEKUNDE_1: return {S::MINUTE_1, S::JAHR_100, S::SEKUNDE_10, S::SEKUNDE_10};
  }
  return {s, s, s, s};
}

}  // namespace

void KORRIGIERE_ZEIT(bool deutsch, uint8_t normalattr, uint8_t hervorattr) {
  TEXTATTR = normalattr;
  CLRSCR();
  DEUTSCH = deutsch;
  anleitung(deutsch, normalattr, hervorattr);

  datum& z = ANGEZEIGT;
  GETDATE(z.jahr, z.monat, z.tag, z.wochentag);
  GETTIME(z.stunde, z.minute, z.sekunde, AKTUELL.hsek);
  z.schaltjahr = SCHALTJAHR_GREGORIANISCH(z.jahr);
  GEMERKT = datum{};
  GEMERKT.jahr = z.jahr;
  GEMERKT.monat = z.monat;
  GEMERKT.tag = z.tag;
  GEMERKT.wochentag = z.wochentag;
  GEMERKT.schaltjahr = z.schaltjahr;

  GOTOXY(1, ZEILE_JAHR);
  SCHREIBE_DATUMSBLOCK("1980 - ????"_cp);
  zeitblock(deutsch);
  SCHREIBE_DATUM(true);

  Stelle s = Stelle::JAHR_1000;
  for (;;) {
    GOTOXY(SPALTE(s), ZEILE(s));
    int kleinste, groesste, ziffer;
    char taste;
    GRENZEN(s, kleinste, groesste);
    LESE_TASTE(true, kleinste, groesste, taste, ziffer);
    if (taste == 'e') break;
    if (taste >= '0' && taste <= '9') {
      SETZE_ZIFFER(s, ziffer);
      if (IST_DATUMSSTELLE(s)) SETZE_DATUM(true);
      else SETZE_ZEIT();
      taste = 'r';
    }
    SCHREIBE_DATUM(true);
    s = ZIEHE(s, zuege(s), taste);
  }
  TEXTATTR = normalattr;
}

}  // namespace qv
