// A screen row made of pieces, each in the standard or the highlight
// attribute: how the pages write their headings and key names.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qv {

struct Textstueck {
  std::string_view text;  // code page 850
  bool hervor;            // in the highlight attribute
};
using Textzeile = std::vector<Textstueck>;

// Short makers for the pieces of a row, taken in by the files that build
// rows: N(text) in the standard attribute, H(text) highlighted.
namespace stueck {
constexpr Textstueck N(std::string_view text) { return {text, false}; }
constexpr Textstueck H(std::string_view text) { return {text, true}; }
}  // namespace stueck

// Writes the pieces at the cursor, each in its attribute, then a line end
// when asked; the standard attribute is in force afterwards.
void SCHREIBE_ZEILE(const Textzeile& zeile, uint8_t normalattr, uint8_t hervorattr,
                    bool zeilenende = true);

}  // namespace qv
