// The language page and the title pages.
#pragma once

#include <string_view>
#include <vector>

namespace qv {

// A piece of a screen row: its text (code page 850) and whether it is
// written in the highlight attribute (HERVORATTR) rather than the standard
// one (NORMALATTR).
struct Textstueck {
  std::string_view text;
  bool hervor;
};
using Textzeile = std::vector<Textstueck>;

// Writes the pieces of a row at the cursor, each in its attribute, then a
// line end when asked; the standard attribute is in force afterwards.
void SCHREIBE_ZEILE(const Textzeile& zeile, bool zeilenende = true);

// The language page: sets SPRACHTASTE ('d', 'e' or Esc) and SPRACHE_D.
void WAEHLE_SPRACHE();
// The title page with the operating instructions and the main menu, in
// German or in English; 25 rows from row 1 down, the last without line end.
void TITELD();
void TITELE();

}  // namespace qv
