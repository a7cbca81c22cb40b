// The language page and the two title pages: their texts, the pieces in
// the highlight attribute, and the keys of the language page.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "shell/game_state.h"
#include "shell/title.h"
#include "tests/support/fixture.h"

namespace qv {
namespace {

using testsupport::padded;
using testsupport::rowUtf8;

constexpr uint8_t NORMAL = 0x1F;  // white on blue
constexpr uint8_t HERVOR = 0x1E;  // yellow on blue

// One entry per screen row, with row 1 at index 0. The texts are UTF-8 and are compared after
// padding, so trailing blanks need not be written. The raw strings use a tilde in their delimiter
// because the texts contain quotation marks and brackets of their own.
const std::vector<std::string> GOLDEN_D = {
    R"~(                              Bedienungsanleitung:)~",
    R"~()~",
    R"~(  Die Bedienung erfolgt ausschließlich über die Tastatur. Jeder widerspruchs-)~",
    R"~( freie Befehl wird sofort ohne Bestätigung durch "CR"/"Enter" ausgeführt:)~",
    R"~()~",
    R"~( - Mit "Esc"/"Escape" können Sie immer aus dem Programm flüchten, wenn Sie)~",
    R"~(   einmal nicht mehr weiter wissen.)~",
    R"~( - "Backspace"/"<--"/"Ctrl H"/"Strg H" und "PgUp" blättern Texte zurück.)~",
    R"~( - Jeder andere Tastendruck blättert hingegen vorwärts.)~",
    R"~( - Die Ziffern- und Buchstabentasten dienen der Auswahl, Eingabe und Änderung.)~",
    R"~(   (Falls der Ziffernblock nicht aktiv ist, bitte die Taste "Num" drücken oder)~",
    R"~(   die Tasten oberhalb des Buchstaben-Blockes verwenden.))~",
    R"~( - "CR"/"Enter" übernimmt einen vorgegebenen Wert und setzt das Programm fort.)~",
    R"~( - "Backspace"/"<--"/"Ctrl H"/"Strg H" und beim Raten "del" sind zur Korrektur.)~",
    R"~( - Die Funktionstaste "F4" erzwingt eine baldige Beendigung des Ratevorganges.)~",
    R"~( - Mit den Cursortasten <- und -> können Sie sich beim Raten im Code bewegen.)~",
    R"~( - " " bzw. "*" stehen für das Leerzeichen, falls es beim Raten erlaubt ist.)~",
    R"~()~",
    R"~(                                Bitte wählen Sie:)~",
    R"~()~",
    R"~( 1 - Sprache ändern.                      5 - Das Spiel beginnt.)~",
    R"~( 2 - Datum/Uhrzeit anzeigen/einstellen.   6 - Kurze Spielanleitung.  (1 Seite))~",
    R"~( 3 - Wochentagskalender von 0000 - 9999/  7 - Genaue Spielanleitung. (4 Seiten))~",
    R"~(     Virtuelles Spieldatum.               8 - Konfiguration.         (1 Seite))~",
    R"~( 4 - Bringen Sie Farbe ins Spiel.         9 - Programm beenden.               )~",
};

// Same row layout as the German page, with the headings in rows 1 and 19, but key names stand in
// single quotation marks. The quotation marks belong to the highlighted pieces, so the lists of
// pieces further down differ as well.
const std::vector<std::string> GOLDEN_E = {
    R"~(                             Operating instructions:)~",
    R"~()~",
    R"~( Quorvandelmist expects an input exclusively with the keyboard. Each consistent)~",
    R"~( command will be realized immediately without pressing the 'CR'/'Enter'-key:)~",
    R"~()~",
    R"~( - With 'Esc'/'Escape' you always can escape from the program, if you do not)~",
    R"~(   know, what to do.)~",
    R"~( - 'Backspace'/'<--'/'Ctrl H'/'Strg H' and 'PgUp' show the previous page.)~",
    R"~( - Pressing any other key shows the next page of a text.)~",
    R"~( - Use the number- and characterkeys for inputs, to select or to change)~",
    R"~(   something. (If the numbers are not activ, please press the 'Num'-key or use)~",
    R"~(   the keys above the characters.))~",
    R"~( - 'CR'/'Enter' accepts the proposition from the pc or continues the program.)~",
    R"~( - Use 'Backspace'/'<--'/'Ctrl H'/'Strg H' and while guessing 'del' to correct.)~",
    R"~( - The functionkey 'F4' terminates soon the guessing of the computer.)~",
    R"~( - Use the cursorkeys '<-' and '->', to move the cursor while guessing.)~",
    R"~( - While guessing use ' ' respectively '*' for the vacant sign when allowed.)~",
    R"~()~",
    R"~(                               Please choose now:)~",
    R"~()~",
    R"~( 1 - Change the language.        5 - The game starts.)~",
    R"~( 2 - Show/change date/time.      6 - Short instruction of the game.   (1 page))~",
    R"~( 3 - Calendar from 0000 to 9999/ 7 - Detailed instruction of the game.(4 pages))~",
    R"~(     Virtual date of the game.   8 - Configuration.                   (1 page))~",
    R"~( 4 - Lend colour to the game.    9 - End of the game.                         )~",
};

// Calls the page functions directly, without start-up or a conditions file. The tests must
// therefore set the attributes that start-up would otherwise provide.
class TitlePages : public ::testing::Test {
 protected:
  Headless h;
  void SetUp() override {
    con::use(h);
    NORMALATTR = NORMAL;
    HERVORATTR = HERVOR;
    TEXTATTR = NORMAL;
    // Clears the screen after the attributes are set, so that blank cells carry the standard
    // attribute. The attribute check looks at all cells, including those no text is written to.
    CLRSCR();
  }
  void expectGolden(const std::vector<std::string>& golden) {
    // The size has to be right before the loop, which reads 25 entries without a further check;
    // the fatal form leaves the helper in time.
    ASSERT_EQ(golden.size(), 25u);
    for (int row = 1; row <= 25; ++row)
      EXPECT_EQ(rowUtf8(row), padded(golden[row - 1])) << "row " << row;
    // A line end after row 25 would move the page up by one row, so no scrolling is allowed.
    EXPECT_EQ(con::screen().scrolls, 0);
  }
};

// The cursor in column 79 of row 25 means that 78 characters were written there and no line end
// followed. The attribute must be back to the standard one, or later text would appear
// highlighted.
TEST_F(TitlePages, GermanTitlePageHasItsRowsAndEndsWithoutLineEnd) {
  TITELD();
  expectGolden(GOLDEN_D);
  EXPECT_EQ(WHEREY(), 25);
  EXPECT_EQ(WHEREX(), 79);
  EXPECT_EQ(TEXTATTR, NORMAL);
}

TEST_F(TitlePages, EnglishTitlePageHasItsRowsAndEndsWithoutLineEnd) {
  TITELE();
  expectGolden(GOLDEN_E);
  EXPECT_EQ(WHEREY(), 25);
  EXPECT_EQ(WHEREX(), 79);
  EXPECT_EQ(TEXTATTR, NORMAL);
}

// The highlighted pieces of a row, in their order from the left.
struct Highlights {
  // Counted from 1. A row that is not listed must not contain a single highlighted cell.
  int row;
  std::vector<std::string> pieces;
};

// Every cell of the screen is in the highlight attribute exactly when it
// belongs to one of the listed pieces; all other cells, the rest of each
// row included, are in the standard attribute.
void expectAttributes(const std::vector<Highlights>& rows) {
  for (int row = 1; row <= 25; ++row) {
    // Has 81 entries so that the column numbers 1 to 80 can serve as indexes; entry 0 is unused.
    std::vector<bool> hervor(81, false);
    const std::string text = con::screen().rowText(row);
    std::size_t from = 0;
    for (const Highlights& h : rows) {
      if (h.row != row) continue;
      for (const std::string& pieceUtf8 : h.pieces) {
        // The row text has one byte per cell, while an umlaut takes two bytes in UTF-8. Without
        // the conversion the piece would not be found and its length would not match the cells.
        const std::string piece = utf8ToCp850(pieceUtf8);
        const auto at = text.find(piece, from);
        // The fatal form is needed, because a position that was not found would be used as an
        // index two lines further down.
        ASSERT_NE(at, std::string::npos) << "row " << row << ": " << pieceUtf8;
        // Turns a text position, counted from 0, into a column, counted from 1. In row 6 of the
        // German page "Esc" with its quotation marks starts at position 7 and is 5 long, so
        // columns 8 to 12 are marked.
        for (std::size_t i = 0; i < piece.size(); ++i) hervor[at + i + 1] = true;
        // The search goes on behind the piece just found, so pieces listed in the wrong order fail
        // and a repeated one is not matched twice in the same place. In row 6 it resumes at
        // position 12, the slash, and finds "Escape" at 13.
        from = at + piece.size();
      }
    }
    for (int col = 1; col <= 80; ++col)
      EXPECT_EQ(con::screen().at(col, row).attr, hervor[col] ? HERVOR : NORMAL)
          << "row " << row << ", column " << col << " ('" << text[col - 1] << "')";
  }
}

TEST_F(TitlePages, TitlePagesHighlightTheHeadingsAndTheKeyNamesOnly) {
  // The blanks in front of a heading belong to its piece, since they are written in the highlight
  // attribute too. In row 16 the word and the first arrow are one piece because the blank between
  // them is highlighted, while the word before the second arrow is not.
  const std::vector<Highlights> deutsch = {
      {1, {"                              Bedienungsanleitung:"}},
      {6, {"\"Esc\"", "\"Escape\""}},
      {8, {"\"Backspace\"", "\"<--\"", "\"Ctrl H\"", "\"Strg H\"", "\"PgUp\""}},
      {9, {"Jeder andere Tastendruck"}},
      {10, {"Ziffern- und Buchstabentasten"}},
      {11, {"\"Num\""}},
      {13, {"\"CR\"", "\"Enter\""}},
      {14, {"\"Backspace\"", "\"<--\"", "\"Ctrl H\"", "\"Strg H\"", "\"del\""}},
      {15, {"\"F4\""}},
      {16, {"Cursortasten <-", "->"}},
      {17, {"\" \"", "\"*\""}},
      {19, {"                                Bitte wählen Sie:"}},
  };
  const std::vector<Highlights> english = {
      {1, {"                             Operating instructions:"}},
      {6, {"'Esc'", "'Escape'"}},
      {8, {"'Backspace'", "'<--'", "'Ctrl H'", "'Strg H'", "'PgUp'"}},
      {9, {"any other key"}},
      {10, {"number- and characterkeys"}},
      {11, {"'Num'"}},
      {13, {"'CR'", "'Enter'"}},
      {14, {"'Backspace'", "'<--'", "'Ctrl H'", "'Strg H'", "'del'"}},
      {15, {"'F4'"}},
      {16, {"cursorkeys '<-'", "'->'"}},
      {17, {"' '", "'*'"}},
      {19, {"                               Please choose now:"}},
  };
  {
    SCOPED_TRACE("German");
    TITELD();
    expectAttributes(deutsch);
  }
  {
    SCOPED_TRACE("English");
    // The English page starts on an empty screen in the standard attribute, so no highlighted cell
    // of the German page can be left where the English text is shorter.
    CLRSCR();
    TITELE();
    expectAttributes(english);
  }
}

// The single d makes the page return, and what it has drawn is then still on the screen. The
// version is checked for its form, four, two and two digits, and then inserted into the expected
// first row.
TEST_F(TitlePages, LanguagePageShowsBothLanguagesAndTheVersion) {
  h.keys("d");
  WAEHLE_SPRACHE();
  const std::string version = VERSION();
  EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d{4}-\d{2}-\d{2})"))) << version;
  const std::vector<std::string> golden = {
      " ********  Quorvandelmist  ***  Shell - 32-Bit - Version  " + version + ".  ********",
      "",
      " Quorvandelmist: ein Spiel zum Knacken von Codes für eine oder zwei Personen.",
      " Quorvandelmist: a game of code breaking for one or two people.",
      " Neuigkeiten und Hinweise / news and notes:  www.quorvandelmist.example",
      "",
      " Deutsch:",
      R"( Wollen Sie "Deutsch" als Sprache wählen, So drücken Sie bitte "d" oder "D".)",
      R"( Wollen Sie das Programm beenden, So drücken Sie bitte "Esc"/"Escape".)",
      "",
      " English:",
      " To choose 'English' as language, please press 'e' or 'E'.",
      " To leave the program, please press 'Esc'/'Escape'.",
  };
  // Goes on to row 25 although the page fills just 13 rows; the rows below must be blank.
  for (int row = 1; row <= 25; ++row) {
    const std::string want = row <= static_cast<int>(golden.size()) ? golden[row - 1] : "";
    EXPECT_EQ(rowUtf8(row), padded(want)) << "row " << row;
  }
  // The last row is padded to 78 characters and has no line end.
  EXPECT_EQ(WHEREX(), 79);
  EXPECT_EQ(WHEREY(), 13);
  EXPECT_EQ(con::screen().scrolls, 0);

  // The first row is highlighted from end to end, so the whole expected text serves as its piece,
  // version included.
  expectAttributes({{1, {golden[0]}},
                    {5, {"www.quorvandelmist.example"}},
                    {7, {" Deutsch:"}},
                    {11, {" English:"}}});
}

TEST_F(TitlePages, LanguagePageTakesOnlyItsThreeKeys) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    char taste;
    bool deutsch;
  };
  // Capital letters are reported as small ones and Ctrl-C as 27. In the last case the extended
  // keys with the codes of e, d, 27 and 3 are all passed over, and the D at the end is the first
  // key that counts.
  const Case cases[] = {
      {"d", {'d'}, 'd', true},
      {"D counts as d", {'D'}, 'd', true},
      {"e", {'e'}, 'e', false},
      {"E counts as e", {'E'}, 'e', false},
      {"Esc leaves German selected", {27}, 27, true},
      {"Ctrl-C counts as Esc", {3}, 27, true},
      {"other keys are ignored", {'x', '1', '\r', 8, ' ', 'j', 'e'}, 'e', false},
      {"the code of an extended key is no letter", {-'e', -'d', -27, -3, 'D'}, 'd', true},
  };
  for (const Case& c : cases) {
    Headless fresh;
    con::use(fresh);
    testsupport::script(fresh, c.keys);
    // Starts with the opposite of what is expected, so the page must set the flag itself. This
    // matters most for Esc, which has to leave German selected even if English was in force
    // before.
    SPRACHE_D = !c.deutsch;
    WAEHLE_SPRACHE();
    EXPECT_EQ(SPRACHTASTE, c.taste) << c.what;
    EXPECT_EQ(SPRACHE_D, c.deutsch) << c.what;
    // Keys left over would mean that the page had accepted one too early. If it had ignored the
    // last one, the script would have run out and thrown.
    EXPECT_TRUE(fresh.scriptEmpty()) << c.what;  // the page ended on the last key
  }
}

}  // namespace
}  // namespace qv
