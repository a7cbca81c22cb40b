// The screens in the VT100 form, read back by a terminal emulator: every
// word keeps its full ASCII spelling (ä as "ae", ß as "ss"), and the
// colons of the conditions screen stay in line.
#include <gtest/gtest.h>
#include <vterm.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "extras/colour_editor.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/headless.h"
#include "platform/terminal.h"
#include "shell/conditions_screen.h"
#include "shell/config_screen.h"
#include "shell/game_state.h"
#include "shell/main_program.h"
#include "tests/support/fixture.h"

namespace qv {
namespace {

// The rows a VT100-like terminal shows for the screen: frame characters
// as '|', the rest as written.
std::vector<std::string> shownRows(const Screen& s) {
  VTerm* vt = vterm_new(SCREEN_ROWS, SCREEN_COLS);
  vterm_set_utf8(vt, 0);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  Renderer r;
  r.setup(Charset::Vt100, true);
  std::string out;
  r.frame(s, out);
  vterm_input_write(vt, out.data(), out.size());
  std::vector<std::string> rows;
  for (int row = 0; row < SCREEN_ROWS; ++row) {
    std::string text;
    for (int col = 0; col < SCREEN_COLS; ++col) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
      const uint32_t ch = cell.chars[0] ? cell.chars[0] : ' ';
      text += ch < 0x80 ? static_cast<char>(ch) : '|';
    }
    rows.push_back(text);
  }
  vterm_free(vt);
  return rows;
}

// The row of the screen model with every character spelt in full.
std::string speltRow(const Screen& s, int row) {
  std::string text;
  for (int col = 1; col <= SCREEN_COLS; ++col) {
    const AsciiForm f = asciiForm(s.at(col, row).ch);
    text += f.lineDrawing ? std::string("|") : std::string(f.spelling);
  }
  return text;
}

// The words of a row and the frames between them: runs of blanks count
// as one, blanks beside a frame not at all.
std::string words(const std::string& row) {
  std::string collapsed;
  for (char ch : row)
    if (ch != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += ch;
  std::string out;
  for (std::size_t i = 0; i < collapsed.size(); ++i) {
    const bool besideFrame = (i > 0 && collapsed[i - 1] == '|') ||
                             (i + 1 < collapsed.size() && collapsed[i + 1] == '|');
    if (collapsed[i] == ' ' && (besideFrame || i + 1 == collapsed.size())) continue;
    out += collapsed[i];
  }
  return out;
}

// Every word of every row keeps its spelling in the VT100 form.
void expectEveryWordSpelt(const Screen& s, const std::string& what) {
  const std::vector<std::string> shown = shownRows(s);
  for (int row = 1; row <= SCREEN_ROWS; ++row)
    EXPECT_EQ(words(shown[row - 1]), words(speltRow(s, row)))
        << what << ", row " << row << ": " << cp850ToUtf8(s.rowText(row));
}

// Shows each screen the program waits on a key at to a check.
struct Checking : Headless {
  std::function<void(const Screen&)> check;
  int readKey(Screen& s) override {
    if (check) check(s);
    return Headless::readKey(s);
  }
};

class Vt100Screens : public ::testing::Test {
 protected:
  Checking h;
  void SetUp() override {
    con::use(h);
    INITIALISIERE();
    REPARIERE();
    NORMALATTR = 31;
    HERVORATTR = 30;
    SPEICHERWAHL = 8;
    MEMAVAIL = SPEICHER_BUDGET(8);
    MERKEMEMAVAIL = -5;
  }
};

// The screens whose German words lost a letter where no blank followed:
// the time limit row of the conditions screen ("für"), the colour
// editor's table head and panel ("für", "Großbuchstaben", "gültigem",
// "drücken"); and the configuration page in the VT100 form.
TEST_F(Vt100Screens, TheScreensThatLostLettersSpellEveryWord) {
  struct Case {
    const char* what;
    bool deutsch;
    std::function<void()> draw;  // stops at the first key
  };
  const Case cases[] = {
      {"the conditions screen", true, [] { BILDSCHIRM(); }},
      {"the conditions screen", false, [] { BILDSCHIRM(); }},
      {"the colour editor", true,
       [] {
         uint8_t normal = 31, hervor = 30;
         TEXTFARBE(true, true, normal, hervor);
       }},
      {"the colour editor", false,
       [] {
         uint8_t normal = 31, hervor = 30;
         TEXTFARBE(false, true, normal, hervor);
       }},
      {"the colour editor without colours", true,
       [] {
         uint8_t normal = 7, hervor = 15;
         TEXTFARBE(true, false, normal, hervor);
       }},
      {"the configuration page", true, [] { KONFIGURATION(); }},
      {"the configuration page", false, [] { KONFIGURATION(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << (c.deutsch ? " (German)" : " (English)"));
    Checking fresh;
    fresh.shownIn = Charset::Vt100;
    con::use(fresh);
    SPRACHE_D = SP_D = c.deutsch;
    bool checked = false;
    fresh.check = [&](const Screen& s) {
      expectEveryWordSpelt(s, c.what);
      checked = true;
    };
    fresh.keys("\r");
    try {
      c.draw();
    } catch (const ScriptEnd&) {
    }
    if (!checked) expectEveryWordSpelt(con::screen(), c.what);  // drawn without waiting
  }
}

// The colons of the conditions screen's two tables stay in line in the
// VT100 form, where the labels before them grow by their spelt letters.
TEST_F(Vt100Screens, TheColonsOfTheConditionsScreenStayInLine) {
  for (bool deutsch : {true, false}) {
    SCOPED_TRACE(deutsch ? "German" : "English");
    SP_D = deutsch;
    BILDSCHIRM();
    const std::vector<std::string> shown = shownRows(con::screen());
    auto colon = [&](int row) { return shown[row - 1].find(':'); };
    EXPECT_EQ(colon(7), colon(8));
    for (int row = 13; row <= 16; ++row) EXPECT_EQ(colon(row), colon(12)) << "row " << row;
    EXPECT_NE(colon(12), std::string::npos);
  }
}

// The whole program in both languages, through every page of the menu, a
// game and its end: every screen it waits on a key at spells every word.
TEST_F(Vt100Screens, EveryScreenOfTheProgramSpellsEveryWord) {
  const testsupport::TempDir dir;
  h.shownIn = Charset::Vt100;
  std::set<std::string> seen;
  h.check = [&](const Screen& s) {
    std::string all;
    for (int row = 1; row <= SCREEN_ROWS; ++row) all += s.rowText(row);
    if (seen.insert(all).second) expectEveryWordSpelt(s, cp850ToUtf8(s.rowText(1) + s.rowText(2)));
  };
  for (const char* language : {"d", "e"}) {
    h.keys(language);
    h.keys("6 ").keys("7    ").keys("8\r").keys("2\x1b").keys("3\x1b").keys("4\r");
    h.keys("5").keys("1").keys("\x1b").keys("n");
    h.keys("1");
  }
  h.keys("\x1b");
  try {
    QUORVANDELMIST(dir / "quorvandelmist");
  } catch (const ScriptEnd&) {
  }
  EXPECT_GE(seen.size(), 20u);  // the tour reached the pages above
}

}  // namespace
}  // namespace qv
