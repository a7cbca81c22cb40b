// The colour scheme editor: its screen in both languages and for both
// kinds of screen, every key with the choices it refuses, the monochrome
// repairs, what each kind of change draws again, and the colours reaching
// the conditions file through the main menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "extras/colour_editor.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "shell/game_state.h"
#include "shell/main_program.h"
#include "tests/support/fixture.h"

namespace qv {
namespace {

using testsupport::Bytes;
using testsupport::defaultRecord;
using testsupport::readFile;

const std::vector<std::string> GOLDEN_D = {
    "",
    "",
    R"~(╔═══════════╦══════════════╦═══════════╗╔══════════════════════════════════════╗)~",
    R"~(║Ziffer für ║  gewünschte  ║ Buchstabe ║║Bitte stellen Sie eine Farbkombination║)~",
    R"~(║Hintergrund║    Farbe     ║ für Text  ║║aus Hintergrundfarbe,Standardtextfarbe║)~",
    R"~(╠═══════════╬══════════════╬═══════════╣║und hervorgehobener Textfarbe ein, die║)~",
    R"~(║        1  ║              ║  a/A      ║║Sie gut lesen können.                 ║)~",
    R"~(║           ║██████████████║  b/B      ║║                                      ║)~",
    R"~(║        2  ║██████████████║  c/C      ║║Zur Auswahl eines anderen Hintergrunds║)~",
    R"~(║           ║██████████████║  d/D      ║║geben Sie bitte die entsprechende Zif-║)~",
    R"~(║        3  ║██████████████║  e/E      ║║fer ein,für eine neue Textfarbe bitte ║)~",
    R"~(║           ║██████████████║  f/F      ║║den entsprechenden Buchstaben: Klein- ║)~",
    R"~(║        4  ║██████████████║  g/G      ║║buchstaben für Standardtext, Groß-    ║)~",
    R"~(║           ║██████████████║  h/H      ║║buchstaben für hervorgehobenen Text.  ║)~",
    R"~(║        5  ║██████████████║  i/I      ║║Die Änderungen sind sofort gültig.    ║)~",
    R"~(║           ║██████████████║  j/J      ║║                                      ║)~",
    R"~(║        6  ║██████████████║  k/K      ║║Dieser Text ist in Standardtextfarbe, ║)~",
    R"~(║           ║██████████████║  l/L      ║║dieser in hervorgehobener Textfarbe,  ║)~",
    R"~(║        7  ║██████████████║  m/M      ║║auf gültigem Hintergrund geschrieben. ║)~",
    R"~(║           ║██████████████║  n/N      ║║                                      ║)~",
    R"~(║        8  ║██████████████║  o/O      ║║Sind Sie fertig, so drücken Sie bitte ║)~",
    R"~(║           ║██████████████║  p/P      ║║"CR"/"ENTER".                         ║)~",
    R"~(╚═══════════╩══════════════╩═══════════╝╚══════════════════════════════════════╝)~",
    "",
    "",
};

// The geometry is that of the German rows, which lets both languages share LETTER_COLOUR and the
// row and column limits in expectTable. A text changed here has to keep the row at 80 characters,
// and if a highlighted word moves, SPANS_E has to move with it.
const std::vector<std::string> GOLDEN_E = {
    "",
    "",
    R"~(╔═══════════╦══════════════╦═══════════╗╔══════════════════════════════════════╗)~",
    R"~(║numeral for║    choosen   ║  letter   ║║Please set the combination of colours ║)~",
    R"~(║background ║    colour    ║ for text  ║║for the background, for standardtext  ║)~",
    R"~(╠═══════════╬══════════════╬═══════════╣║and for emphasized text, so that you  ║)~",
    R"~(║        1  ║              ║  a/A      ║║can easily read.                      ║)~",
    R"~(║           ║██████████████║  b/B      ║║                                      ║)~",
    R"~(║        2  ║██████████████║  c/C      ║║To choose another background, please  ║)~",
    R"~(║           ║██████████████║  d/D      ║║press the corresponding number.       ║)~",
    R"~(║        3  ║██████████████║  e/E      ║║To choose another colour for the text,║)~",
    R"~(║           ║██████████████║  f/F      ║║please press the corresponding letter:║)~",
    R"~(║        4  ║██████████████║  g/G      ║║small letters for standardtext and    ║)~",
    R"~(║           ║██████████████║  h/H      ║║capital letters for emphasized text.  ║)~",
    R"~(║        5  ║██████████████║  i/I      ║║The screen will immediately change.   ║)~",
    R"~(║           ║██████████████║  j/J      ║║                                      ║)~",
    R"~(║        6  ║██████████████║  k/K      ║║The text is written on the valid back-║)~",
    R"~(║           ║██████████████║  l/L      ║║ground with standardtextcolour and    ║)~",
    R"~(║        7  ║██████████████║  m/M      ║║this text with emphasized textcolour. ║)~",
    R"~(║           ║██████████████║  n/N      ║║                                      ║)~",
    R"~(║        8  ║██████████████║  o/O      ║║When you are ready, please press the  ║)~",
    R"~(║           ║██████████████║  p/P      ║║'CR'/'ENTER' - key.                   ║)~",
    R"~(╚═══════════╩══════════════╩═══════════╝╚══════════════════════════════════════╝)~",
    "",
    "",
};

// The colour table of a monochrome screen, rows 9 to 16, columns 1 to 40.
const std::vector<std::string> MONO_D = {
    "╔═══════════╦══════════════╦═══════════╗",
    "║Ziffer für ║  gewünschte  ║ Buchstabe ║",
    "║Hintergrund║    Farbe     ║ für Text  ║",
    "╠═══════════╬══════════════╬═══════════╣",
    "║        1  ║              ║  a/A      ║",
    "║        2  ║██████████████║  b/B      ║",
    "║           ║██████████████║  c/C      ║",
    "╚═══════════╩══════════════╩═══════════╝",
};
// Read as entry row - 9. Three bars remain, in rows 13 to 15, in the order of MONO_BAR.
const std::vector<std::string> MONO_E = {
    "╔═══════════╦══════════════╦═══════════╗",
    "║numeral for║    choosen   ║  letter   ║",
    "║background ║    colour    ║ for text  ║",
    "╠═══════════╬══════════════╬═══════════╣",
    "║        1  ║              ║  a/A      ║",
    "║        2  ║██████████████║  b/B      ║",
    "║           ║██████████████║  c/C      ║",
    "╚═══════════╩══════════════╩═══════════╝",
};

// The colour of each letter pair a/A .. p/P: a dark colour, then its
// light partner.
constexpr int LETTER_COLOUR[16] = {0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15};
// The bars of a monochrome screen: blank (black), light grey, white.
constexpr int MONO_BAR[3] = {0, 7, 15};

// The highlighted words of the panel and where they begin.
struct Span {
  // Both count from 1, as screen positions do. The length of text in cells is known only after the
  // conversion to code page 850: "Großbuch-" takes 10 bytes in UTF-8 but 9 cells on the screen.
  int row, col;
  const char* text;
};
const std::vector<Span> SPANS_D = {
    {6, 46, "hervorgehobener Textfarbe"},
    {13, 71, "Groß-"},
    {14, 42, "buchstaben für hervorgehobenen Text"},
    {18, 42, "dieser in hervorgehobener Textfarbe"},
};
// These positions depend on the English line breaks, so there are three spans here against four in
// German.
const std::vector<Span> SPANS_E = {
    {6, 50, "emphasized text"},
    {14, 42, "capital letters for emphasized text"},
    {19, 42, "this text with emphasized textcolour"},
};

// Tells whether a cell lies in one of the language's spans. The end is exclusive: "Großbuch-"
// starts at column 71 and has 9 cells, so columns 71 to 79 match and the frame at column 80 does
// not.
bool highlighted(bool deutsch, int col, int row) {
  for (const Span& s : deutsch ? SPANS_D : SPANS_E) {
    const int len = static_cast<int>(utf8ToCp850(s.text).size());
    if (row == s.row && col >= s.col && col < s.col + len) return true;
  }
  return false;
}

// Returns one expected row as 80 single-byte characters, for a row number from 1 to 25. The
// padding comes after the conversion, because before it the umlauts and frame characters would
// count as several bytes. It also turns the empty entries into full blank rows, so that substr(40)
// in the callers stays within the string.
std::string goldenRow(bool deutsch, int row) {
  std::string cp = utf8ToCp850((deutsch ? GOLDEN_D : GOLDEN_E)[row - 1]);
  cp.resize(80, ' ');
  return cp;
}

// The panel (columns 41 to 80) shows its text, the highlighted words in
// the highlight attribute and everything else in the standard attribute.
void expectPanel(bool deutsch, uint8_t normal, uint8_t hervor) {
  const Screen& s = con::screen();
  // Rows 3 to 23 are those the panel's frame spans.
  for (int row = 3; row <= 23; ++row) {
    // Both sides go back to UTF-8 so that a failure prints readable umlauts and frame lines.
    // Offset 40 of the expected row is column 41.
    EXPECT_EQ(cp850ToUtf8(s.rowText(row, 41, 80)), cp850ToUtf8(goldenRow(deutsch, row).substr(40)))
        << "row " << row;
    // The attributes are compared cell by cell, frame included. A wrong cell ends this function at
    // once, which keeps a wrongly coloured panel from reporting hundreds of cells; the calling
    // test goes on.
    for (int col = 41; col <= 80; ++col)
      ASSERT_EQ(s.at(col, row).attr, highlighted(deutsch, col, row) ? hervor : normal)
          << "column " << col << ", row " << row;
  }
  // Ties the span tables to the screen: the phrase itself must stand where its span says, not
  // merely some text in the right colour. rowText takes an inclusive last column, hence the - 1.
  for (const Span& sp : deutsch ? SPANS_D : SPANS_E) {
    const std::string text = utf8ToCp850(sp.text);
    EXPECT_EQ(s.rowText(sp.row, sp.col, sp.col + static_cast<int>(text.size()) - 1), text);
  }
}

// The colour table (columns 1 to 40) in light grey on black, its bars in
// the colours they stand for; nothing else in those columns.
void expectTable(bool deutsch, bool colour) {
  const Screen& s = con::screen();
  // The colour table fills 21 rows, 3 to 23. The monochrome table has 8 rows and sits lower, in
  // rows 9 to 16.
  const int first = colour ? 3 : 9;
  const int last = colour ? 23 : 16;
  // Covers the full height of the screen, so that anything left over above or below the shorter
  // monochrome table is found as well.
  for (int row = 1; row <= 25; ++row) {
    std::string want;
    if (row < first || row > last) want = std::string(40, ' ');
    else if (colour) want = goldenRow(deutsch, row).substr(0, 40);
    else want = utf8ToCp850((deutsch ? MONO_D : MONO_E)[row - first]);
    EXPECT_EQ(cp850ToUtf8(s.rowText(row, 1, 40)), cp850ToUtf8(want)) << "row " << row;
    for (int col = 1; col <= 40; ++col) {
      // 7 is light grey on black. It holds for frame and lettering and also for the blank cells
      // around the table, whatever attributes the user has chosen for the panel.
      int attr = 7;
      // The middle column of the table: the left frame, 11 cells and a divider take columns 1 to
      // 13, and the bar fills the next 14.
      const bool bar = col >= 14 && col <= 27;
      // Row 7 belongs to a/A and row 22 to p/P. Row 8, for example, reads entry 1 and must have
      // attribute 8. The background part stays 0, so the attribute equals the colour number.
      if (bar && colour && row >= 7 && row <= 22) attr = LETTER_COLOUR[row - 7];
      if (bar && !colour && row >= 13 && row <= 15) attr = MONO_BAR[row - 13];
      ASSERT_EQ(s.at(col, row).attr, attr) << "column " << col << ", row " << row;
    }
  }
}

// Notes the attribute in force and the cursor whenever a key is read, and
// can overwrite chosen cells just before a given key is handed out, to show
// which cells the program draws again after that key.
struct Watching : Headless {
  // The state found at one call of readKey, before the key has had any effect.
  struct AtKey {
    uint8_t attr;
    int x, y;
  };
  std::vector<AtKey> atKey;
  std::vector<std::pair<int, int>> poison;  // (column, row)
  // Counts calls of readKey from 0. The value -1 matches no call, so nothing is overwritten unless
  // a test asks for it.
  int poisonAt = -1;
  int reads = 0;
  // The state is noted first, then the cells are overwritten, and only then does the base class
  // hand out the key. By that time the drawing before this key is finished, so a chosen cell that
  // no longer shows the X afterwards was drawn in answer to this key or a later one.
  int readKey(Screen& s) override {
    atKey.push_back({TEXTATTR, s.x, s.y});
    if (reads++ == poisonAt)
      for (auto [col, row] : poison) s.cells[row - 1][col - 1] = Cell{'X', 0x4C};
    return Headless::readKey(s);
  }
};

// TEXTFARBE changes the two attributes it is given. run passes its own parameters and returns them
// here, so the caller's values stay untouched and can serve for the next language.
struct Result {
  uint8_t normal, hervor;
};

// Runs the screen with the keys (values 0..255 are key bytes, -c is the
// extended key c) on a fresh headless backend.
Result run(Watching& h, bool deutsch, bool colour, uint8_t normal, uint8_t hervor,
           const std::vector<int>& keys) {
  // The keys have to end with one that leaves the screen: 13, 27 or 3. With a script that runs out
  // earlier the call would not return a result. The attributes are read back only after TEXTFARBE
  // has returned.
  con::use(h);
  h.colour = colour;
  testsupport::script(h, keys);
  TEXTATTR = 0x4C;  // the screen sets its own attributes
  TEXTFARBE(deutsch, colour, normal, hervor);
  return {normal, hervor};
}

// Enter as the sole key shows the screen as first drawn: white on blue (0x1F) and yellow on blue
// (0x1E) must come back unchanged.
TEST(ColourEditorScreen, FixedTextsAndAttributesInBothLanguages) {
  for (bool deutsch : {true, false}) {
    SCOPED_TRACE(deutsch ? "German" : "English");
    Watching h;
    const Result r = run(h, deutsch, true, 0x1F, 0x1E, {13});
    EXPECT_EQ(r.normal, 0x1F);
    EXPECT_EQ(r.hervor, 0x1E);
    expectTable(deutsch, true);
    expectPanel(deutsch, 0x1F, 0x1E);
    // Exactly one key may be read. A screen that waited for a further key before or after Enter
    // would fail here.
    ASSERT_EQ(h.atKey.size(), 1u);
    // Column 79 of row 22 is the last cell inside the panel's frame.
    EXPECT_EQ(h.atKey[0].x, 79);
    EXPECT_EQ(h.atKey[0].y, 22);
    EXPECT_EQ(h.atKey[0].attr, 0x1F);
    EXPECT_EQ(TEXTATTR, 0x1F);
    // A scroll would shift the rows drawn so far, and the bottom of the screen is where one could
    // start.
    EXPECT_EQ(con::screen().scrolls, 0);
  }
}

TEST(ColourEditorScreen, MonochromeTableInBothLanguages) {
  for (bool deutsch : {true, false}) {
    SCOPED_TRACE(deutsch ? "German" : "English");
    Watching h;
    const Result r = run(h, deutsch, false, 7, 15, {27});
    EXPECT_EQ(r.normal, 7);
    EXPECT_EQ(r.hervor, 15);
    expectTable(deutsch, false);
    expectPanel(deutsch, 7, 15);
    EXPECT_EQ(con::screen().scrolls, 0);
  }
}

// One run of the editor: the attributes at the start, the keys, and the attributes expected at the
// end.
struct Flow {
  std::string what;
  uint8_t normal, hervor;
  std::vector<int> keys;  // the last one ends the screen
  uint8_t normalAfter, hervorAfter;
};

// Runs each flow in both languages and checks the attributes returned, the
// panel as the last change left it, and the unchanged table.
void runFlows(bool colour, const std::vector<Flow>& flows) {
  for (const Flow& f : flows) {
    for (bool deutsch : {true, false}) {
      SCOPED_TRACE(f.what + (deutsch ? " (German)" : " (English)"));
      Watching h;
      const Result r = run(h, deutsch, colour, f.normal, f.hervor, f.keys);
      // Together with the normal return this shows that the last key, and no earlier one, ended
      // the screen: an earlier end would leave keys in the script.
      EXPECT_TRUE(h.scriptEmpty());
      // The casts make a failure print numbers; a uint8_t would be printed as a character.
      EXPECT_EQ(int(r.normal), int(f.normalAfter));
      EXPECT_EQ(int(r.hervor), int(f.hervorAfter));
      EXPECT_EQ(int(TEXTATTR), int(f.normalAfter));
      // After several changes the panel must look as if drawn once in the final attributes, so
      // partial drawing may leave no cell in an older colour.
      expectPanel(deutsch, f.normalAfter, f.hervorAfter);
      expectTable(deutsch, colour);
      EXPECT_EQ(con::screen().scrolls, 0);
    }
  }
}

// In an attribute the low four bits are the text colour, the next three the background and the top
// bit blinking. Digit d asks for background d - 1 and a letter for its entry in LETTER_COLOUR. A
// change is refused when it would set what is already in use, or make a text colour equal to its
// background; standard and highlight colour may be equal to each other.
TEST(ColourEditorKeys, ColourScreenAcceptsOnlyReadableChanges) {
  // Digit 8 on 0x1F and 0x1E replaces background 1 by 7, giving 0x7F and 0x7E. Digit 3 on 0x12
  // asks for background 2, which is the standard text colour, so neither attribute changes. Digit
  // 3 on 0x9F gives 0x2F, without the blinking bit, while n on 0x9F gives 0x9E and keeps it.
  // Negative values are extended keys: their codes may match 3, a, P or even Enter, Esc and
  // Ctrl-C, and still nothing may happen.
  runFlows(true, {
      {"2 is ignored: already blue", 0x1F, 0x1E, {'2', 13}, 0x1F, 0x1E},
      {"p is ignored: already white", 0x1F, 0x1E, {'p', 13}, 0x1F, 0x1E},
      {"c is ignored: the background's colour", 0x1F, 0x1E, {'c', 13}, 0x1F, 0x1E},
      {"C is ignored: the background's colour", 0x1F, 0x1E, {'C', 13}, 0x1F, 0x1E},
      {"N is ignored: already yellow", 0x1F, 0x1E, {'N', 13}, 0x1F, 0x1E},
      {"8 gives both a light grey background", 0x1F, 0x1E, {'8', 13}, 0x7F, 0x7E},
      {"P then changes only the highlight", 0x1F, 0x1E, {'8', 'P', 13}, 0x7F, 0x7F},
      {"Esc after changes keeps them", 0x1F, 0x1E, {'2', 'p', 'c', '8', 'P', 27}, 0x7F, 0x7F},
      {"Ctrl-C after changes keeps them", 0x1F, 0x1E, {'3', 'a', 3}, 0x20, 0x2E},
      {"a background equal to the standard colour", 0x12, 0x1E, {'3', 13}, 0x12, 0x1E},
      {"a background equal to the highlight colour", 0x1F, 0x14, {'5', 13}, 0x1F, 0x14},
      {"a background that clashes with neither", 0x12, 0x1E, {'3', '5', 13}, 0x42, 0x4E},
      {"a light text colour never clashes", 0x0F, 0x0E, {'2', '3', '4', '5', '6', '7', '8', 13},
       0x7F, 0x7E},
      {"the background of either attribute counts", 0x1F, 0x2E, {'2', '3', 13}, 0x1F, 0x2E},
      {"a third background for attributes that differ", 0x1F, 0x2E, {'4', 13}, 0x3F, 0x3E},
      {"standard and highlight may be equal", 0x1F, 0x1E, {'P', 13}, 0x1F, 0x1F},
      {"the standard colour may take the highlight's", 0x1F, 0x1E, {'n', 13}, 0x1E, 0x1E},
      {"a new background drops blinking", 0x9F, 0x9E, {'3', 13}, 0x2F, 0x2E},
      {"a new text colour keeps it", 0x9F, 0x9E, {'n', 'P', 13}, 0x9E, 0x9F},
      {"keys without a meaning", 0x1F, 0x1E,
       {'9', '0', 'q', 'Q', 'z', 'Z', ' ', '*', 8, 127, 9, 10, 255, 13}, 0x1F, 0x1E},
      {"extended keys, their codes included", 0x1F, 0x1E,
       {-72, -80, -75, -77, -59, -83, -'3', -'a', -'P', -13, -27, -3, 13}, 0x1F, 0x1E},
  });
}

TEST(ColourEditorKeys, EveryLetterAndDigitOfTheColourKeyTable) {
  std::vector<Flow> flows;
  for (int i = 0; i < 16; ++i) {
    // The third pair, c and C, stands for colour 1, the blue background, and is refused for both
    // texts. The pair n and N stands for 14: n gives the standard text 0x1E, but N is refused
    // because the highlight has that colour.
    const int n = LETTER_COLOUR[i];
    const char small = static_cast<char>('a' + i);
    const char capital = static_cast<char>('A' + i);
    // Standard white on blue, highlight yellow on blue: blue and the
    // colour already in use are refused.
    flows.push_back({std::string("letter ") + small, 0x1F, 0x1E, {small, 13},
                     static_cast<uint8_t>(n == 1 || n == 15 ? 0x1F : 0x10 + n), 0x1E});
    flows.push_back({std::string("letter ") + capital, 0x1F, 0x1E, {capital, 13}, 0x1F,
                     static_cast<uint8_t>(n == 1 || n == 14 ? 0x1E : 0x10 + n)});
  }
  // Digit 3 gives b = 32 and therefore 0x2F and 0x2E. Digit 1 asks for the black already in use,
  // so its expected result equals the start.
  for (int d = 1; d <= 8; ++d) {
    // White and yellow on black: every other background is allowed.
    const uint8_t b = static_cast<uint8_t>(d == 1 ? 0 : (d - 1) * 16);
    flows.push_back({std::string("digit ") + char('0' + d), 0x0F, 0x0E, {'0' + d, 13},
                     static_cast<uint8_t>(b + 15), static_cast<uint8_t>(b + 14)});
  }
  runFlows(true, flows);
}

// Here only backgrounds black (1) and light grey (2) exist, with the text colours black, light
// grey and white. Changing the background would hide text of the same colour, so black and light
// grey text trade places while white stays.
TEST(ColourEditorKeys, MonochromeScreenKeepsTheTextVisible) {
  // With 7 and 15, key 2 gives 112, black on grey, and 127, white on grey; key 1 turns these back
  // into 7 and 15. If one text is invisible on entry, the other becomes white: 119 and 112 with
  // key 1 give 7 and 15, while 112 and 119 give 15 and 7. The two therefore remain
  // distinguishable.
  runFlows(false, {
      {"grey on black, 2: both black on light grey", 7, 7, {'2', 13}, 112, 112},
      {"and 1 again: both light grey on black", 7, 7, {'2', '1', 13}, 7, 7},
      {"black and white on grey, 1", 112, 127, {'1', 13}, 7, 15},
      {"grey and white on black, 2", 7, 15, {'2', 13}, 112, 127},
      {"white and grey on black, 2", 15, 7, {'2', 13}, 127, 112},
      {"white and black on grey, 1", 127, 112, {'1', 13}, 15, 7},
      {"the background in use is refused", 7, 15, {'1', 13}, 7, 15},
      {"the background in use is refused, grey", 112, 127, {'2', 13}, 112, 127},
      {"a standard text colour", 7, 15, {'c', 13}, 15, 15},
      {"a highlight colour", 7, 15, {'B', 13}, 7, 7},
      {"black on black is refused", 7, 15, {'a', 'A', 13}, 7, 15},
      {"the colour in use is refused", 7, 15, {'b', 'C', 13}, 7, 15},
      {"grey on grey is refused", 112, 127, {'b', 'B', 13}, 112, 127},
      {"black, then white again, on grey", 127, 127, {'a', 'A', 'C', 'c', 13}, 127, 127},
      {"only 1, 2, a, b and c mean something", 7, 15,
       {'3', '4', '5', '6', '7', '8', '9', '0', 'd', 'h', 'p', 'D', 'P', 'z', 13}, 7, 15},
      // Attributes whose text is invisible on entry are made visible with
      // the other attribute in mind.
      {"invisible standard text on grey, 1", 119, 112, {'1', 13}, 7, 15},
      {"invisible highlighted text on grey, 1", 112, 119, {'1', 13}, 15, 7},
      {"invisible highlighted text on black, 2", 7, 0, {'2', 13}, 127, 112},
      {"invisible standard text on black, 2", 0, 7, {'2', 13}, 112, 127},
  });
}

TEST(ColourEditorKeys, EachKindOfChangeDrawsOnlyWhatItChanged) {
  // Cells overwritten just before the first key, grouped by what they are.
  enum Group { FRAME, STANDARD, HIGHLIGHT, TABLE };
  const std::vector<std::pair<Group, std::pair<int, int>>> cells = {
      {FRAME, {41, 3}}, {FRAME, {80, 12}}, {FRAME, {60, 23}},
      {STANDARD, {42, 4}}, {STANDARD, {79, 10}}, {STANDARD, {71, 6}}, {STANDARD, {42, 22}},
      {HIGHLIGHT, {46, 6}}, {HIGHLIGHT, {75, 13}}, {HIGHLIGHT, {42, 14}}, {HIGHLIGHT, {60, 18}},
      {TABLE, {1, 3}}, {TABLE, {20, 8}}, {TABLE, {40, 23}},
  };
  struct Case {
    const char* what;
    std::vector<int> keys;
    uint8_t normalAfter, hervorAfter;
    std::vector<Group> redrawn;
  };
  const Case cases[] = {
      {"a new background", {'3', 13}, 0x2F, 0x2E, {FRAME, STANDARD, HIGHLIGHT}},
      {"a new standard colour", {'n', 13}, 0x1E, 0x1E, {FRAME, STANDARD}},
      {"a new highlight colour", {'P', 13}, 0x1F, 0x1F, {HIGHLIGHT}},
      {"a refused key", {'2', 13}, 0x1F, 0x1E, {}},
      {"an ignored key", {'z', 13}, 0x1F, 0x1E, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Watching h;
    for (const auto& [group, cell] : cells) h.poison.push_back(cell);
    h.poisonAt = 0;
    const Result r = run(h, true, true, 0x1F, 0x1E, c.keys);
    EXPECT_EQ(r.normal, c.normalAfter);
    EXPECT_EQ(r.hervor, c.hervorAfter);
    for (const auto& [group, cell] : cells) {
      const auto [col, row] = cell;
      bool redrawn = false;
      for (Group g : c.redrawn) redrawn = redrawn || g == group;
      const Cell& got = con::screen().at(col, row);
      if (redrawn) {
        EXPECT_EQ(got.ch, static_cast<unsigned char>(goldenRow(true, row)[col - 1]))
            << "column " << col << ", row " << row;
        EXPECT_EQ(got.attr, highlighted(true, col, row) ? c.hervorAfter : c.normalAfter)
            << "column " << col << ", row " << row;
      } else {
        EXPECT_EQ(got, (Cell{'X', 0x4C})) << "column " << col << ", row " << row;
      }
    }
    // Before every key: the standard attribute in force, the cursor where
    // the drawing left it.
    for (const Watching::AtKey& k : h.atKey) {
      EXPECT_EQ(k.x, 79);
      EXPECT_EQ(k.y, 22);
    }
    EXPECT_EQ(h.atKey.front().attr, 0x1F);
    EXPECT_EQ(h.atKey.back().attr, c.normalAfter);
  }
}

// The colours chosen on the screen reach the conditions file and the
// screens after it, on the way through the main menu.
class ColourEditorFromTheMenu : public ::testing::Test {
 protected:
  // A new directory for each test, so no conditions file is carried from one test to another.
  testsupport::TempDir dir;
  std::string program() const { return dir / "quorvandelmist"; }
  // The program is started with a path inside dir, and its conditions file is expected beside that
  // path.
  std::string file() const { return dir / "BEDINGUN.DAT"; }
  // A fatal failure here keeps the test body from running without a directory.
  void SetUp() override { ASSERT_FALSE(dir.path.empty()); }
  // true: the program ended; false: it still waits for a key.
  bool run(Headless& h, const std::vector<int>& keys) {
    con::use(h);
    testsupport::script(h, keys);
    // The program has no other way to stop at a prompt: when the script is used up, ScriptEnd
    // unwinds it. Screen, attributes and file can then be examined as they were while it waited.
    try {
      QUORVANDELMIST(program());
    } catch (const ScriptEnd&) {
      return false;
    }
    return true;
  }
};

TEST_F(ColourEditorFromTheMenu, TheColoursAreStoredAndInForceAfterARestart) {
  Headless first;
  // Key 4 of the main menu opens the colour screen and 9 ends the program. Digit 8 sets background
  // 7, a makes the standard text black (0x70) and P the highlight white (0x7F).
  EXPECT_TRUE(run(first, {'d', '4', '8', 'a', 'P', 27, '9'}));
  // Bytes 0 and 1 hold the standard and the highlight attribute. Comparing the complete record
  // also shows that choosing colours alters no other setting.
  Bytes want = defaultRecord();
  want[0] = 0x70;
  want[1] = 0x7F;
  EXPECT_EQ(readFile(file()), want);

  // Started with the same path, this run finds the file written by the first one.
  Headless second;
  EXPECT_FALSE(run(second, {'e'}));  // waits in the main menu
  EXPECT_EQ(NORMALATTR, 0x70);
  EXPECT_EQ(HERVORATTR, 0x7F);
  EXPECT_EQ(con::screen().at(1, 2).attr, 0x70);   // the title page's blank row
  EXPECT_EQ(con::screen().at(40, 1).attr, 0x7F);  // its heading
}

TEST_F(ColourEditorFromTheMenu, TheColoursAreInTheFileBeforeTheProgramEnds) {
  struct Case {
    const char* what;
    bool colour;
    std::vector<int> keys;
    uint8_t normal, hervor;
  };
  // Between them the cases leave the editor by Esc, Enter and Ctrl-C, and each way must store the
  // colours. In the last one, 2 gives 112 and 127, A makes the highlight 112 as well, and 1 then
  // turns both into 7.
  const Case cases[] = {
      {"colour, Esc", true, {'d', '4', '3', 'p', 'N', 27}, 0x2F, 0x2E},
      {"colour, Enter", true, {'e', '4', '6', 'O', 13}, 0x5F, 0x57},
      {"colour, Ctrl-C", true, {'d', '4', '1', 3}, 0x0F, 0x0E},
      {"monochrome", false, {'d', '4', '2', 13}, 112, 127},
      {"monochrome, both black on grey, then 1", false, {'d', '4', '2', 'A', '1', 27}, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has to start from the default colours, not from those the case before it stored.
    // In the first case there is no file yet, and the result of the call does not matter.
    std::remove(file().c_str());
    Headless h;
    h.colour = c.colour;
    EXPECT_FALSE(run(h, c.keys));  // the program waits in the main menu again
    // The program has not ended at this point, so the file must have been written on the way back
    // from the colour screen.
    const Bytes got = readFile(file());
    // Stops before the indexing below if the file is missing or short.
    ASSERT_EQ(got.size(), 80u);
    EXPECT_EQ(int(got[0]), int(c.normal));
    EXPECT_EQ(int(got[1]), int(c.hervor));
    EXPECT_EQ(NORMALATTR, c.normal);
    EXPECT_EQ(HERVORATTR, c.hervor);
    // The title page is drawn again in the new colours.
    EXPECT_EQ(con::screen().at(1, 2).attr, c.normal);
    EXPECT_EQ(con::screen().scrolls, 0);
  }
}

}  // namespace
}  // namespace qv
