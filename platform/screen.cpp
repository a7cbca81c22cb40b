// The 80 x 25 text screen model and the rules of its cursor and writes.
#include "platform/screen.h"

namespace qv {

void Screen::clear() {
  for (auto& row : cells)
    for (auto& c : row) c = Cell{' ', attr};
  x = y = 1;
  ++changes;
}

void Screen::gotoXY(int col, int row) {
  // An invalid target is ignored whole, not clamped, keeping put()'s cell index in bounds.
  if (col < 1 || col > SCREEN_COLS || row < 1 || row > SCREEN_ROWS) return;
  x = col;
  y = row;
  ++changes;
}

// Leaves changes alone; the callers bump it.
void Screen::scrollUp() {
  for (int r = 0; r + 1 < SCREEN_ROWS; ++r)
    for (int c = 0; c < SCREEN_COLS; ++c) cells[r][c] = cells[r + 1][c];
  for (auto& c : cells[SCREEN_ROWS - 1]) c = Cell{' ', attr};
  ++scrolls;
}

void Screen::lineEnd() {
  x = 1;
  if (y == SCREEN_ROWS) scrollUp();
  else ++y;
  ++changes;
}

void Screen::put(unsigned char ch) {
  switch (ch) {
    case '\r': x = 1; break;
    case '\n':
      if (y == SCREEN_ROWS) scrollUp();
      else ++y;
      break;
    case '\b':
      if (x > 1) --x;
      break;
    case 7: ++bells; break;
    default:
      cells[y - 1][x - 1] = Cell{ch, attr};
      // Wraps at once: a byte stored at column 80, row 25 scrolls immediately.
      if (++x > SCREEN_COLS) {
        x = 1;
        if (y == SCREEN_ROWS) scrollUp();
        else ++y;
      }
  }
  ++changes;
}

void Screen::write(std::string_view text) {
  for (char ch : text) put(static_cast<unsigned char>(ch));
}

// Bounds are unchecked; from > to yields an empty string.
std::string Screen::rowText(int row, int from, int to) const {
  std::string s;
  for (int c = from; c <= to; ++c) s += static_cast<char>(cells[row - 1][c - 1].ch);
  return s;
}

}  // namespace qv
