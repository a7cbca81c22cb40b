// The terminal renderer's output read back by a terminal emulator: every
// frame, full or changed cells only, must leave the emulator showing the
// screen model cell by cell, colour by colour, with the cursor in place.
#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

#include "platform/cp850.h"
#include "platform/screen.h"
#include "platform/terminal.h"

namespace qv {
namespace {

class Emulator {
 public:
  explicit Emulator(bool utf8 = true) : vt_(vterm_new(SCREEN_ROWS, SCREEN_COLS)) {
    vterm_set_utf8(vt_, utf8 ? 1 : 0);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  VTermScreenCell cell(int col, int row) const {  // 1-based
    VTermScreenCell c;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
    return c;
  }
  VTermPos cursor() const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

// What the emulator should show for a cell byte.
char32_t glyphOf(unsigned char b) {
  static const char32_t controls[32] = {
      0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
      0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
      0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  if (b < 0x20) return controls[b];
  if (b == 0x7F) return 0x2302;
  if (b < 0x80) return b;
  return CP850_HIGH[b - 0x80];
}

// Palette index the emulator should hold for a PC colour number.
int ansiIndex(int pc) {
  static const int map[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return (pc & 8) + map[pc & 7];
}

void expectShows(const Emulator& em, const Screen& s, const char* when) {
  int wrong = 0;
  for (int r = 1; r <= SCREEN_ROWS && wrong < 5; ++r) {
    for (int c = 1; c <= SCREEN_COLS && wrong < 5; ++c) {
      VTermScreenCell got = em.cell(c, r);
      const Cell& want = s.at(c, r);
      char32_t ch = got.chars[0] ? got.chars[0] : U' ';
      bool ok = ch == glyphOf(want.ch) && VTERM_COLOR_IS_INDEXED(&got.fg) &&
                VTERM_COLOR_IS_INDEXED(&got.bg) && got.fg.indexed.idx == ansiIndex(want.attr & 15) &&
                got.bg.indexed.idx == ansiIndex((want.attr >> 4) & 7) &&
                (got.attrs.blink != 0) == ((want.attr & 128) != 0);
      if (!ok) {
        ++wrong;
        ADD_FAILURE() << when << ": cell (" << c << ", " << r << ") shows U+" << std::hex
                      << static_cast<unsigned>(ch) << " fg " << std::dec
                      << int(got.fg.indexed.idx) << " bg " << int(got.bg.indexed.idx)
                      << ", wanted byte " << int(want.ch) << " attribute " << int(want.attr);
      }
    }
  }
  VTermPos p = em.cursor();
  EXPECT_EQ(p.row + 1, s.y) << when;
  EXPECT_EQ(p.col + 1, s.x) << when;
}

TEST(Renderer, FramesOfChangedCellsKeepTheTerminalEqualToTheScreen) {
  std::mt19937 rng(11);
  Emulator em;
  Renderer r;
  r.setup(Charset::Utf8, true);
  Screen s;
  std::string out;
  for (int frame = 0; frame < 60; ++frame) {
    // A few random writes: runs of text, single cells, whole clears.
    int writes = 1 + static_cast<int>(rng() % 6);
    for (int w = 0; w < writes; ++w) {
      s.attr = static_cast<uint8_t>(rng() % 256);
      switch (rng() % 8) {
        case 0:
          s.clear();
          break;
        default: {
          s.gotoXY(1 + static_cast<int>(rng() % SCREEN_COLS), 1 + static_cast<int>(rng() % SCREEN_ROWS));
          int len = static_cast<int>(rng() % 30);
          for (int i = 0; i < len && s.y <= SCREEN_ROWS; ++i) {
            unsigned char b = static_cast<unsigned char>(rng() % 256);
            if (b == '\r' || b == '\n' || b == '\b' || b == 7) b = '#';
            // keep the model from scrolling: stop at the last cell
            if (s.y == SCREEN_ROWS && s.x == SCREEN_COLS) break;
            s.put(b);
          }
        }
      }
    }
    s.gotoXY(1 + static_cast<int>(rng() % SCREEN_COLS), 1 + static_cast<int>(rng() % SCREEN_ROWS));
    if (frame == 30) r.invalidate();  // as after a resize: everything again
    out.clear();
    r.frame(s, out);
    em.feed(out);
    expectShows(em, s, frame == 0 ? "first frame" : "later frame");
    if (HasFailure()) break;
  }
}

TEST(Renderer, SendsOnlyWhatChanged) {
  Renderer r;
  r.setup(Charset::Utf8, true);
  Screen s;
  s.attr = 0x1F;
  s.clear();
  std::string out;
  r.frame(s, out);
  EXPECT_GT(out.size(), 2000u);  // the first frame paints every cell

  out.clear();
  r.frame(s, out);
  EXPECT_EQ(out, "");  // nothing changed

  s.gotoXY(10, 5);
  out.clear();
  r.frame(s, out);
  EXPECT_EQ(out, "\033[5;10H");  // the cursor alone

  s.write("ab");  // same attribute: no colour change, one move
  out.clear();
  r.frame(s, out);
  EXPECT_EQ(out, "\033[?25l\033[5;10Hab\033[?25h");

  s.attr = 0x1E;
  s.gotoXY(40, 12);
  s.write("═"_cp);
  out.clear();
  r.frame(s, out);
  // yellow (bright brown) on blue is bright ANSI 3 on ANSI 4
  EXPECT_EQ(out, "\033[?25l\033[12;40H\033[0;93;44m\xe2\x95\x90\033[?25h");
}

TEST(Renderer, CodePage850BytesAsTheyAreWithoutUtf8AndNoColoursOnAMonochromeTerminal) {
  Renderer r;
  r.setup(Charset::Cp850, false);
  Screen s;
  s.attr = 0x70;  // black on grey
  s.write("Gr\x94\xe1" "e");
  s.attr = 0x0F;
  s.write("!");
  s.attr = 0x07;
  std::string out;
  r.frame(s, out);
  EXPECT_NE(out.find("\033[0;7mGr\x94\xe1" "e"), std::string::npos);
  EXPECT_NE(out.find("\033[0;1m!"), std::string::npos);
  EXPECT_EQ(out.find("\xc3"), std::string::npos);
  std::string plain;
  r.text("\x84\n", 2, plain);
  EXPECT_EQ(plain, "\x84\n");
  Renderer u;
  u.setup(Charset::Utf8, true);
  plain.clear();
  u.text("\x84\n", 2, plain);
  EXPECT_EQ(plain, "\xc3\xa4\n");
}

// In code page 850, ø is 0x9B, which a terminal reading 8-bit controls
// takes for CSI: a path with it in the farewell, or a cell, shows '?';
// its neighbours stay as they are.
TEST(Renderer, CodePage850NeverSendsTheByteOfCsi) {
  Renderer r;
  r.setup(Charset::Cp850, true);
  std::string plain;
  const std::string path = utf8ToCp850("/home/søren/spiele/Ø£×\n");
  r.text(path.data(), path.size(), plain);
  EXPECT_EQ(plain, "/home/s?ren/spiele/\x9d\x9c\x9e\n");
  Screen s;
  s.write(utf8ToCp850("ø Ø £"));
  std::string out;
  r.frame(s, out);
  EXPECT_EQ(out.find('\x9b'), std::string::npos);
  EXPECT_NE(out.find("? \x9d \x9c"), std::string::npos);
}

// What a VT100-like terminal shows for the characters of its line-drawing
// set that the VT100 form uses.
char32_t lineDrawingGlyph(char dec) {
  switch (dec) {
    case 'q': return 0x2500;
    case 'x': return 0x2502;
    case 'l': return 0x250C;
    case 'k': return 0x2510;
    case 'm': return 0x2514;
    case 'j': return 0x2518;
    case 't': return 0x251C;
    case 'u': return 0x2524;
    case 'w': return 0x252C;
    case 'v': return 0x2534;
    case 'n': return 0x253C;
    case 'a': return 0x2592;
    case 'f': return 0x00B0;
    case 'g': return 0x00B1;
    case '~': return 0x00B7;
    case '`': return 0x25C6;
    case '}': return 0x00A3;
    default: return 0;
  }
}

// Random rows of words (with umlauts and other letters outside ASCII),
// runs of blanks and frame characters, in random colours.
void scribbleRows(Screen& s, std::mt19937& rng) {
  static const char* const pieces[] = {"Größe", "Länge", "für", "Spieler", "über", "ÄÖÜ", "ß",
                                       "abc", "é", "12", "  ", "    ", " ", "║", "═══", "╔",
                                       "│", "─┼─", "█", "░"};
  const int rows = 1 + static_cast<int>(rng() % 4);
  for (int k = 0; k < rows; ++k) {
    s.gotoXY(1, 1 + static_cast<int>(rng() % SCREEN_ROWS));
    std::string row;
    while (true) {
      std::string piece = utf8ToCp850(pieces[rng() % std::size(pieces)]);
      if (row.size() + piece.size() > SCREEN_COLS) break;
      row += piece;
    }
    row.resize(SCREEN_COLS, ' ');
    s.attr = static_cast<uint8_t>(rng() % 128);
    for (unsigned char ch : row) {
      if (s.x == SCREEN_COLS && s.y == SCREEN_ROWS) break;  // the model would scroll
      s.put(ch);
    }
  }
  s.gotoXY(1 + static_cast<int>(rng() % SCREEN_COLS), 1 + static_cast<int>(rng() % SCREEN_ROWS));
}

TEST(Renderer, TheVt100FormKeepsFramesInTheirColumnsAndChangedFramesEqualAFullOne) {
  std::mt19937 rng(7);
  Emulator em(false);
  Renderer r;
  r.setup(Charset::Vt100, true);
  Screen s;
  std::string out;
  for (int frame = 0; frame < 40 && !HasFailure(); ++frame) {
    scribbleRows(s, rng);
    out.clear();
    r.frame(s, out);
    em.feed(out);
    ASSERT_TRUE(std::all_of(out.begin(), out.end(),
                            [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }));
    // A fresh renderer paints the same screen at once.
    Emulator fresh(false);
    Renderer whole;
    whole.setup(Charset::Vt100, true);
    std::string all;
    whole.frame(s, all);
    fresh.feed(all);
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
      bool spelt = false;  // a letter spelt with two before this column
      for (int col = 1; col <= SCREEN_COLS; ++col) {
        const VTermScreenCell got = em.cell(col, row), want = fresh.cell(col, row);
        ASSERT_EQ(got.chars[0], want.chars[0]) << "frame " << frame << " cell " << col << ", " << row;
        ASSERT_EQ(got.fg.indexed.idx, want.fg.indexed.idx);
        const AsciiForm f = asciiForm(s.at(col, row).ch);
        if (f.lineDrawing) {
          ASSERT_EQ(got.chars[0], lineDrawingGlyph(f.lineDrawing)) << "frame " << frame << " cell "
                                                                   << col << ", " << row;
        } else if (!spelt && f.spelling[0] != ' ') {
          ASSERT_EQ(got.chars[0], static_cast<uint32_t>(f.spelling[0])) << col << ", " << row;
        }
        spelt = spelt || f.spelling[1] != 0;
      }
    }
    EXPECT_EQ(em.cursor().row, fresh.cursor().row);
    EXPECT_EQ(em.cursor().col, fresh.cursor().col);
  }
}

TEST(Renderer, TheVt100FormSpellsOutWhereABlankGivesRoomAndPlainTextInFull) {
  struct Case {
    const char* row;
    const char* shown;
  };
  const Case cases[] = {
      {"║ Größe des Zeichensatzes:        36 ║", "x Groesse des Zeichensatzes:      36 x"},
      {"║ Größe des Zeichensatzes   :     36 ║", "x Groesse des Zeichensatzes :     36 x"},
      // The blank before the frame gives its cell last: the text touches
      // the frame rather than lose a letter.
      {"║ für den PC: 10 Sek. ║", "x fuer den PC: 10 Sek.x"},
      {"║ für  ║", "x fuer x"},
      {"Länge", "Laenge"},  // the blanks at the end of the row give room
      {"ÄÖÜ  x", "AeOeUe x"},  // the x moves up to the blanks that give room
      {"ÄÖÜ  │", "AeOeUx"},    // two blanks to give before the frame: the rest stands alone
      {"a ä b│", "a a bx"},
  };
  for (const Case& c : cases) {
    Emulator em(false);
    Renderer r;
    r.setup(Charset::Vt100, false);
    Screen s;
    s.write(utf8ToCp850(c.row));
    std::string out;
    r.frame(s, out);
    em.feed(out);
    std::string shown;
    for (int col = 1; col <= SCREEN_COLS; ++col) {
      const uint32_t ch = em.cell(col, 1).chars[0];
      shown += ch == 0x2502 ? 'x' : ch ? static_cast<char>(ch) : ' ';
    }
    EXPECT_EQ(shown.substr(0, shown.find_last_not_of(' ') + 1), c.shown) << c.row;
  }
  Renderer r;
  r.setup(Charset::Vt100, true);
  std::string plain;
  r.text("Gr\x94\xe1" "e \xc9\xcd\n", 9, plain);
  EXPECT_EQ(plain, "Groesse +=\n");
}

}  // namespace
}  // namespace qv
