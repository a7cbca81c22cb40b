// The pager shared by the German and the English help texts.
#include "help/pages.h"
#include "platform/console.h"

namespace qv::hilfe {

namespace {

// Extended codes that page back: PgUp, Ctrl-PgUp, Alt-PgUp, Shift-PgUp.
bool ZURUECK_CODE(char code) {
  // Where char is signed, 132, 153 and 176 arrive as -124, -103 and -80 and would match nothing
  // without the cast.
  const int c = static_cast<unsigned char>(code);
  return c == 73 || c == 132 || c == 153 || c == 176;
}

// Extended codes that page forward: PgDn, Ctrl-PgDn, Alt-PgDn, Shift-PgDn.
bool VOR_CODE(char code) {
  const int c = static_cast<unsigned char>(code);
  return c == 81 || c == 118 || c == 161 || c == 184;
}

// Writes the row in pieces cut at the marks: {"F4"} zu gives an empty piece, then "F4"
// highlighted, then " zu" in the standard attribute.
void SCHREIBE_ZEILE(std::string_view zeile, uint8_t normalattr, uint8_t hervorattr) {
  TEXTATTR = normalattr;
  std::size_t anfang = 0;
  // i runs one past the last character, so that the row end closes the final piece; the size test
  // comes first because there is no character to compare there.
  for (std::size_t i = 0; i <= zeile.size(); ++i) {
    if (i < zeile.size() && zeile[i] != HERVOR_AN && zeile[i] != HERVOR_AUS) continue;
    WRITE(zeile.substr(anfang, i - anfang));
    if (i < zeile.size()) TEXTATTR = zeile[i] == HERVOR_AN ? hervorattr : normalattr;
    anfang = i + 1;
  }
  TEXTATTR = normalattr;
}

}  // namespace

void SCHREIBE_SEITE(const Seite& seite, uint8_t normalattr, uint8_t hervorattr) {
  TEXTATTR = normalattr;
  CLRSCR();
  for (std::size_t zeile = 0; zeile < seite.size(); ++zeile) {
    SCHREIBE_ZEILE(seite[zeile], normalattr, hervorattr);
    if (zeile + 1 < seite.size()) WRITELN();
  }
}

void ZEIGE_EINE_SEITE(const Seite& seite, uint8_t normalattr, uint8_t hervorattr) {
  SCHREIBE_SEITE(seite, normalattr, hervorattr);
  for (;;) {
    const char taste = READKEY();
    if (taste == KEY_BS) continue;
    if (taste == KEY_EXT) {
      // An extended key delivers two codes. The second is read even if it is then ignored,
      // otherwise it would count as a key of its own and could leave the page.
      if (VOR_CODE(READKEY())) return;
      continue;
    }
    return;  // any other key, Enter and Esc included
  }
}

void BLAETTERE(const std::array<Seite, 4>& seiten, uint8_t normalattr, uint8_t hervorattr) {
  const int letzte = static_cast<int>(seiten.size());
  int seite = 1;
  SCHREIBE_SEITE(seiten[0], normalattr, hervorattr);
  for (;;) {
    const char taste = READKEY();
    bool zurueck = false;
    bool vor = false;
    if (taste == KEY_ESC || taste == KEY_CTRL_C) return;
    if (taste == KEY_BS) {
      zurueck = true;
    } else if (taste == KEY_EXT) {
      const char code = READKEY();
      zurueck = ZURUECK_CODE(code);
      vor = VOR_CODE(code);
    } else {
      vor = true;
    }
    // Paging back on page 1 ends up in neither branch, as vor is false too, and nothing is
    // redrawn.
    if (zurueck && seite > 1) {
      --seite;
      SCHREIBE_SEITE(seiten[seite - 1], normalattr, hervorattr);
    } else if (vor) {
      if (seite == letzte) return;
      ++seite;
      SCHREIBE_SEITE(seiten[seite - 1], normalattr, hervorattr);
    }
  }
}

}  // namespace qv::hilfe
