// The pages of the help texts and the pager that shows them.
//
// A page is 25 screen rows in code page 850, all of them listed (empty
// rows as empty texts). Inside a row, "{" switches to the highlight
// attribute and "}" back to the standard one; the braces themselves are
// not shown (no help text needs them as characters).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/screen.h"

namespace qv::hilfe {

using Seite = std::array<std::string_view, SCREEN_ROWS>;

constexpr char HERVOR_AN = '{';
constexpr char HERVOR_AUS = '}';

// Shown width of a row: its characters without the highlight marks.
constexpr std::size_t BREITE(std::string_view zeile) {
  std::size_t n = 0;
  for (char c : zeile)
    if (c != HERVOR_AN && c != HERVOR_AUS) ++n;
  return n;
}

// True when the marks of a row alternate on, off, on, off ... and end off.
constexpr bool MARKEN_PAARIG(std::string_view zeile) {
  bool an = false;
  for (char c : zeile) {
    if (c == HERVOR_AN) {
      if (an) return false;
      an = true;
    } else if (c == HERVOR_AUS) {
      if (!an) return false;
      an = false;
    }
  }
  return !an;
}

// A page the screen can hold without scrolling: every row narrower than
// the screen (a row of 80 would wrap before its line end), marks in pairs.
constexpr bool SEITE_PASST(const Seite& seite) {
  for (const std::string_view& zeile : seite)
    if (BREITE(zeile) >= static_cast<std::size_t>(SCREEN_COLS) || !MARKEN_PAARIG(zeile))
      return false;
  return true;
}

// Clears the screen in the standard attribute and writes the page from
// row 1; row 25 gets no line end, the cursor stays behind its text.
void SCHREIBE_SEITE(const Seite& seite, uint8_t normalattr, uint8_t hervorattr);

// One page: shown until a key that leaves (Backspace and extended keys
// other than the forward ones are ignored).
void ZEIGE_EINE_SEITE(const Seite& seite, uint8_t normalattr, uint8_t hervorattr);

// Four pages, starting with the first: back and forth by the paging keys,
// left by Esc, Ctrl-C or paging forward past the last page.
void BLAETTERE(const std::array<Seite, 4>& seiten, uint8_t normalattr, uint8_t hervorattr);

}  // namespace qv::hilfe
