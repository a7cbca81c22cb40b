// The 80 x 25 text screen shared by every backend: cells of (code page 850
// byte, attribute), a cursor and the rules of the old PC text console.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_ROWS = 25;

struct Cell {
  unsigned char ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  Cell cells[SCREEN_ROWS][SCREEN_COLS];
  int x = 1, y = 1;       // cursor, 1-based
  uint8_t attr = 7;       // attribute of later output
  long scrolls = 0;       // how often the screen scrolled (the game never should)
  unsigned long changes = 0;  // bumped on every change of cells or cursor
  int bells = 0;          // BEL characters written

  void clear();
  void gotoXY(int col, int row);
  // One byte of output: printable bytes are stored and advance the cursor
  // (wrapping at column 80, scrolling past row 25); CR, LF, BS and BEL act.
  void put(unsigned char ch);
  void write(std::string_view text);
  void lineEnd();  // CR LF

  const Cell& at(int col, int row) const { return cells[row - 1][col - 1]; }
  // Row text (code page 850), columns from..to inclusive.
  std::string rowText(int row, int from = 1, int to = SCREEN_COLS) const;

 private:
  void scrollUp();
};

}  // namespace qv
