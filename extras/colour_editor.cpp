// The colour scheme editor. The colour table on the left is fixed (light
// grey on black, with one bar per colour); the panel on the right explains
// the keys and is drawn in the colours chosen so far, so every accepted key
// shows at once what it did. Only what a key changed is drawn again.
#include "extras/colour_editor.h"

#include <string>
#include <string_view>

#include "platform/console.h"

namespace qv {

namespace {

constexpr uint8_t TABELLENATTR = 7;  // light grey on black

// The panel: a double frame in columns 41 to 80, rows 3 to 23; its text
// starts in column 42 and is padded to the inner width.
constexpr int PANEL_SPALTE = 41;
constexpr int PANEL_OBEN = 3;
constexpr int PANEL_UNTEN = 23;
constexpr int PANEL_BREITE = 38;
constexpr int TEXTSPALTE = PANEL_SPALTE + 1;
constexpr int CURSOR_SPALTE = 79;  // where the cursor waits after drawing
constexpr int CURSOR_ZEILE = 22;

// The kinds of change, which decide how much of the panel is drawn again.
// A new background redraws the whole panel.
enum Art { HINTERGRUND = 1, STANDARDFARBE = 2, HERVORFARBE = 3, ENDE = 4 };

// One text row of the panel: standard text, the highlighted words (which
// begin right after it) and standard text again.
struct PanelZeile {
  std::string_view vor, hervor, nach;
};
constexpr int PANEL_ZEILEN = PANEL_UNTEN - PANEL_OBEN - 1;  // rows 4 to 22

constexpr PanelZeile PANEL_D[PANEL_ZEILEN] = {
    {"Bitte stellen Sie eine Farbkombination"_cp, {}, {}},
    {"aus Hintergrundfarbe,Standardtextfarbe"_cp, {}, {}},
    {"und "_cp, "hervorgehobener Textfarbe"_cp, " ein, die"_cp},
    {"Sie gut lesen können."_cp, {}, {}},
    {},
    {"Zur Auswahl eines anderen Hintergrunds"_cp, {}, {}},
    {"geben Sie bitte die entsprechende Zif-"_cp, {}, {}},
    {"fer ein,für eine neue Textfarbe bitte"_cp, {}, {}},
    {"den entsprechenden Buchstaben: Klein-"_cp, {}, {}},
    {"buchstaben für Standardtext, "_cp, "Groß-"_cp, {}},
    {{}, "buchstaben für hervorgehobenen Text"_cp, "."_cp},
    {"Die Änderungen sind sofort gültig."_cp, {}, {}},
    {},
    {"Dieser Text ist in Standardtextfarbe,"_cp, {}, {}},
    {{}, "dieser in hervorgehobener Textfarbe"_cp, ","_cp},
    {"auf gültigem Hintergrund geschrieben."_cp, {}, {}},
    {},
    {"Sind Sie fertig, so drücken Sie bitte"_cp, {}, {}},
    {"\"CR\"/\"ENTER\"."_cp, {}, {}},
};

constexpr PanelZeile PANEL_E[PANEL_ZEILEN] = {
    {"Please set the combination of colours"_cp, {}, {}},
    {"for the background, for standardtext"_cp, {}, {}},
    {"and for "_cp, "emphasized text"_cp, ", so that you"_cp},
    {"can easily read."_cp, {}, {}},
    {},
    {"To choose another background, please"_cp, {}, {}},
    {"press the corresponding number."_cp, {}, {}},
    {"To choose another colour for the text,"_cp, {}, {}},
    {"please press the corresponding letter:"_cp, {}, {}},
    {"small letters for standardtext and"_cp, {}, {}},
    {{}, "capital letters for emphasized text"_cp, "."_cp},
    {"The screen will immediately change."_cp, {}, {}},
    {},
    {"The text is written on the valid back-"_cp, {}, {}},
    {"ground with standardtextcolour and"_cp, {}, {}},
    {{}, "this text with emphasized textcolour"_cp, "."_cp},
    {},
    {"When you are ready, please press the"_cp, {}, {}},
    {"'CR'/'ENTER' - key."_cp, {}, {}},
};

constexpr bool passtInsPanel(const PanelZeile (&zeilen)[PANEL_ZEILEN]) {
  for (const PanelZeile& z : zeilen)
    if (z.vor.size() + z.hervor.size() + z.nach.size() > PANEL_BREITE) return false;
  return true;
}
static_assert(passtInsPanel(PANEL_D) && passtInsPanel(PANEL_E));

// The colour table: three cells of 11, 14 and 11 characters in a double
// frame, 40 columns wide.
constexpr int LINKS_BREITE = 11;
constexpr int MITTE_BREITE = 14;
constexpr int RECHTS_BREITE = 11;

struct Kopfzeile {
  std::string_view links, mitte, rechts;
};
constexpr Kopfzeile KOPF_D[2] = {
    {"Ziffer für "_cp, "  gewünschte  "_cp, " Buchstabe "_cp},
    {"Hintergrund"_cp, "    Farbe     "_cp, " für Text  "_cp},
};
constexpr Kopfzeile KOPF_E[2] = {
    {"numeral for"_cp, "    choosen   "_cp, "  letter   "_cp},
    {"background "_cp, "    colour    "_cp, " for text  "_cp},
};

uint8_t hintergrund(uint8_t attr) { return (attr >> 4) & 0x07; }
uint8_t vordergrund(uint8_t attr) { return attr & 0x0F; }

// Colour of the letter with index 0..15 (a..p): each dark colour is
// followed by its light partner. On a monochrome screen only a, b and c
// count. -1: no colour.
int buchstabenFarbe(bool farbschirm, int index) {
  if (farbschirm) return index / 2 + 8 * (index % 2);
  constexpr int MONO[3] = {0, 7, 15};
  return index < 3 ? MONO[index] : -1;
}

// Background of a digit key, -1 for none.
int ziffernHintergrund(bool farbschirm, char ziffer) {
  if (farbschirm) return ziffer >= '1' && ziffer <= '8' ? ziffer - '1' : -1;
  if (ziffer == '1') return 0;
  if (ziffer == '2') return 7;
  return -1;
}

void wiederhole(std::string_view zeichen, int mal) {
  for (int i = 0; i < mal; ++i) WRITE(zeichen);
}

// A frame line of the table: its corners and crossings.
void tabellenRahmen(int zeile, std::string_view links, std::string_view mitte,
                    std::string_view rechts) {
  GOTOXY(1, zeile);
  WRITE(links);
  wiederhole("═"_cp, LINKS_BREITE);
  WRITE(mitte);
  wiederhole("═"_cp, MITTE_BREITE);
  WRITE(mitte);
  wiederhole("═"_cp, RECHTS_BREITE);
  WRITE(rechts);
}

// A row of the table; the middle cell either holds the given text or, when
// balkenattr >= 0, a bar of blocks in that attribute (blanks when leer).
void tabellenZeile(int zeile, std::string_view links, std::string_view mitte, int balkenattr,
                   bool leer, std::string_view rechts) {
  GOTOXY(1, zeile);
  TEXTATTR = TABELLENATTR;
  WRITE("║"_cp);
  WRITE(links);
  WRITE("║"_cp);
  if (balkenattr >= 0) {
    TEXTATTR = static_cast<uint8_t>(balkenattr);
    wiederhole(leer ? " " : "█"_cp, MITTE_BREITE);
    TEXTATTR = TABELLENATTR;
  } else {
    WRITE(mitte);
  }
  WRITE("║"_cp);
  WRITE(rechts);
  WRITE("║"_cp);
}

// The right cell for the letter with the given index: "  a/A      " ...
std::string buchstabenZelle(int index) {
  std::string z(RECHTS_BREITE, ' ');
  z[2] = static_cast<char>('a' + index);
  z[3] = '/';
  z[4] = static_cast<char>('A' + index);
  return z;
}

// The left cell: the digit of a background ("        1  "), or blanks.
std::string ziffernZelle(int ziffer) {
  std::string z(LINKS_BREITE, ' ');
  if (ziffer > 0) z[8] = static_cast<char>('0' + ziffer);
  return z;
}

void schreibeTabelle(bool deutsch, bool farbschirm) {
  const Kopfzeile* kopf = deutsch ? KOPF_D : KOPF_E;
  TEXTATTR = TABELLENATTR;
  int zeile = farbschirm ? 3 : 9;
  tabellenRahmen(zeile++, "╔"_cp, "╦"_cp, "╗"_cp);
  for (int k = 0; k < 2; ++k)
    tabellenZeile(zeile++, kopf[k].links, kopf[k].mitte, -1, false, kopf[k].rechts);
  tabellenRahmen(zeile++, "╠"_cp, "╬"_cp, "╣"_cp);
  if (farbschirm) {
    for (int i = 0; i < 16; ++i) {
      const int farbe = buchstabenFarbe(true, i);
      tabellenZeile(zeile++, ziffernZelle(i % 2 == 0 ? i / 2 + 1 : 0), {}, farbe, farbe == 0,
                    buchstabenZelle(i));
    }
  } else {
    tabellenZeile(zeile++, ziffernZelle(1), {}, 0, true, buchstabenZelle(0));
    tabellenZeile(zeile++, ziffernZelle(2), {}, 7, false, buchstabenZelle(1));
    tabellenZeile(zeile++, ziffernZelle(0), {}, 15, false, buchstabenZelle(2));
  }
  tabellenRahmen(zeile, "╚"_cp, "╩"_cp, "╝"_cp);
}

// Only the highlighted words of the panel, in the highlight.
void write_highlights(const PanelZeile* zeilen, uint8_t normalattr, uint8_t hervorattr) {
  TEXTATTR = hervorattr;
  for (int i = 0; i < PANEL_ZEILEN; ++i) {
    const PanelZeile& z = zeilen[i];
    if (z.hervor.empty()) continue;
    GOTOXY(TEXTSPALTE + static_cast<int>(z.vor.size()), PANEL_OBEN + 1 + i);
    WRITE(z.hervor);
  }
  TEXTATTR = normalattr;
}

// One row of text in the frame; its highlighted words written in the
// highlight for the background, else passed over.
void draw_panel_row(int art, const PanelZeile& z, int zeile, uint8_t normalattr, uint8_t hervorattr) {
  GOTOXY(PANEL_SPALTE, zeile);
  WRITE("║"_cp);
  WRITE(z.vor);
  if (!z.hervor.empty()) {
    if (art == HINTERGRUND) {
      TEXTATTR = hervorattr;
      WRITE(z.hervor);
      TEXTATTR = normalattr;
    } else {
      GOTOXY(WHEREX() + static_cast<int>(z.hervor.size()), zeile);
    }
  }
  WRITE(z.nach);
  wiederhole(" ", PANEL_BREITE - static_cast<int>(z.vor.size() + z.hervor.size() + z.nach.size()));
  WRITE("║"_cp);
}

// The whole panel with its frame.
void draw_panel(int art, const PanelZeile* zeilen, uint8_t normalattr, uint8_t hervorattr) {
  GOTOXY(PANEL_SPALTE, PANEL_OBEN);
  WRITE("╔"_cp);
  wiederhole("═"_cp, PANEL_BREITE);
  WRITE("╗"_cp);
  for (int i = 0; i < PANEL_ZEILEN; ++i)
    draw_panel_row(art, zeilen[i], PANEL_OBEN + 1 + i, normalattr, hervorattr);
  GOTOXY(PANEL_SPALTE, PANEL_UNTEN);
  WRITE("╚"_cp);
  wiederhole("═"_cp, PANEL_BREITE);
  WRITE("╝"_cp);
}

// Draws the panel for a kind of change: HINTERGRUND the whole panel,
// STANDARDFARBE the frame and the standard text (the cursor moves past the
// highlighted words), HERVORFARBE only the highlighted words. The standard
// attribute is in force afterwards, the cursor at (79, 22).
void SCHREIBE_FARBTEXT(int art, bool deutsch, uint8_t normalattr, uint8_t hervorattr) {
  const PanelZeile* zeilen = deutsch ? PANEL_D : PANEL_E;
  TEXTATTR = normalattr;
  if (art == HERVORFARBE) write_highlights(zeilen, normalattr, hervorattr);
  else draw_panel(art, zeilen, normalattr, hervorattr);
  GOTOXY(CURSOR_SPALTE, CURSOR_ZEILE);
}

struct Farbtaste {
  int art;    // HINTERGRUND, STANDARDFARBE, HERVORFARBE or ENDE
  int farbe;  // the background or text colour
};

// Reads keys until one ends the screen (Enter, Esc, Ctrl-C) or changes a
// colour while keeping the text readable. Extended keys are read whole and
// ignored, as is every key without a meaning here and every choice that
// changes nothing or would put a text colour on its own background.
Farbtaste LESE_FARBTASTE(bool farbschirm, uint8_t normalattr, uint8_t hervorattr) {
  for (;;) {
    const char taste = READKEY();
    if (taste == KEY_EXT) {
      READKEY();
      continue;
    }
    if (taste == KEY_ENTER || taste == KEY_ESC || taste == KEY_CTRL_C) return {ENDE, taste};
    if (taste >= '0' && taste <= '9') {
      const int b = ziffernHintergrund(farbschirm, taste);
      if (b < 0 || b == hintergrund(normalattr) || b == hintergrund(hervorattr)) continue;
      if (farbschirm && (b == vordergrund(normalattr) || b == vordergrund(hervorattr))) continue;
      return {HINTERGRUND, b};
    }
    const bool klein = taste >= 'a' && taste <= 'z';
    const bool gross = taste >= 'A' && taste <= 'Z';
    if (!klein && !gross) continue;
    const int index = taste - (klein ? 'a' : 'A');
    const int n = index < 16 ? buchstabenFarbe(farbschirm, index) : -1;
    const uint8_t attr = klein ? normalattr : hervorattr;
    if (n < 0 || n == hintergrund(attr) || n == vordergrund(attr)) continue;
    return {klein ? STANDARDFARBE : HERVORFARBE, n};
  }
}

// On a monochrome screen a new background can leave a text colour equal to
// it: such a text becomes light grey or white on black, black or white on
// light grey, whichever differs from the other attribute.
void monochromSichtbar(uint8_t& normalattr, uint8_t& hervorattr) {
  if (normalattr == 0 && hervorattr == 0) normalattr = hervorattr = 7;
  if (normalattr == 0) normalattr = hervorattr == 7 ? 15 : 7;
  if (hervorattr == 0) hervorattr = normalattr == 7 ? 15 : 7;
  if (normalattr == 119 && hervorattr == 119) normalattr = hervorattr = 112;
  if (normalattr == 119) normalattr = hervorattr == 112 ? 127 : 112;
  if (hervorattr == 119) hervorattr = normalattr == 112 ? 127 : 112;
}

uint8_t mitHintergrund(uint8_t attr, int b) { return static_cast<uint8_t>(b * 16 + attr % 16); }
uint8_t mitVordergrund(uint8_t attr, int n) { return static_cast<uint8_t>(attr / 16 * 16 + n); }

}  // namespace

void TEXTFARBE(bool deutsch, bool farbschirm, uint8_t& normalattr, uint8_t& hervorattr) {
  TEXTATTR = TABELLENATTR;
  CLRSCR();
  schreibeTabelle(deutsch, farbschirm);
  TEXTATTR = normalattr;
  SCHREIBE_FARBTEXT(HINTERGRUND, deutsch, normalattr, hervorattr);
  for (;;) {
    const Farbtaste t = LESE_FARBTASTE(farbschirm, normalattr, hervorattr);
    if (t.art == ENDE) break;
    switch (t.art) {
      case HINTERGRUND:
        normalattr = mitHintergrund(normalattr, t.farbe);
        hervorattr = mitHintergrund(hervorattr, t.farbe);
        if (!farbschirm) monochromSichtbar(normalattr, hervorattr);
        break;
      case STANDARDFARBE:
        normalattr = mitVordergrund(normalattr, t.farbe);
        break;
      case HERVORFARBE:
        hervorattr = mitVordergrund(hervorattr, t.farbe);
        break;
    }
    TEXTATTR = normalattr;
    SCHREIBE_FARBTEXT(t.art, deutsch, normalattr, hervorattr);
  }
  TEXTATTR = normalattr;
}

}  // namespace qv
