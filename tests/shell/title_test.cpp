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
#include "spine_fixture.h"

namespace qv {
namespace {

using spine_test::padded;
using spine_test::rowUtf8;

constexpr uint8_t NORMAL = 0x1F;  // white on blue
constexpr uint8_t HERVOR = 0x1E;  // yellow on blue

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

class TitlePages : public ::testing::Test {
 protected:
  Headless h;
  void SetUp() override {
    con::use(h);
    NORMALATTR = NORMAL;
    HERVORATTR = HERVOR;
    TEXTATTR = NORMAL;
    CLRSCR();
  }
  void expectGolden(const std::vector<std::string>& golden) {
    ASSERT_EQ(golden.size(), 25u);
    for (int row = 1; row <= 25; ++row)
      EXPECT_EQ(rowUtf8(row), padded(golden[row - 1])) << "row " << row;
    EXPECT_EQ(con::screen().scrolls, 0);
  }
  // Attribute of every cell of the first occurrence of piece in the row.
  void expectAttr(int row, const std::string& pieceUtf8, bool hervor) {
    const std::string text = con::screen().rowText(row);
    const std::string piece = utf8ToCp850(pieceUtf8);
    const auto at = text.find(piece);
    ASSERT_NE(at, std::string::npos) << "row " << row << ": " << pieceUtf8;
    for (std::size_t i = 0; i < piece.size(); ++i)
      EXPECT_EQ(con::screen().at(static_cast<int>(at + i + 1), row).attr, hervor ? HERVOR : NORMAL)
          << "row " << row << " \"" << pieceUtf8 << "\" character " << i;
  }
};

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

struct Piece {
  int row;
  const char* text;
  bool hervor;
};

TEST_F(TitlePages, GermanTitlePageHighlightsHeadingsAndKeyNames) {
  TITELD();
  const Piece pieces[] = {
      {1, "                              Bedienungsanleitung:", true},
      {4, "\"CR\"/\"Enter\"", false},
      {6, " - Mit ", false},
      {6, "\"Esc\"", true},
      {6, "/", false},
      {6, "\"Escape\"", true},
      {6, " können Sie", false},
      {8, "\"Backspace\"", true},
      {8, "\"<--\"", true},
      {8, "\"Ctrl H\"", true},
      {8, "\"Strg H\"", true},
      {8, " und ", false},
      {8, "\"PgUp\"", true},
      {8, " blättern", false},
      {9, "Jeder andere Tastendruck", true},
      {9, " blättert", false},
      {10, "Ziffern- und Buchstabentasten", true},
      {10, " - Die ", false},
      {11, "\"Num\"", true},
      {11, "Taste ", false},
      {13, "\"CR\"", true},
      {13, "/", false},
      {13, "\"Enter\"", true},
      {14, "\"del\"", true},
      {14, " und beim Raten ", false},
      {15, "\"F4\"", true},
      {15, "Funktionstaste ", false},
      {16, "Cursortasten <-", true},
      {16, " und ", false},
      {16, "->", true},
      {17, "\" \"", true},
      {17, " bzw. ", false},
      {17, "\"*\"", true},
      {19, "                                Bitte wählen Sie:", true},
      {21, " 1 - Sprache ändern.", false},
      {25, "9 - Programm beenden.", false},
  };
  for (const Piece& p : pieces) expectAttr(p.row, p.text, p.hervor);
}

TEST_F(TitlePages, EnglishTitlePageHighlightsHeadingsAndKeyNames) {
  TITELE();
  const Piece pieces[] = {
      {1, "                             Operating instructions:", true},
      {4, "'CR'/'Enter'", false},
      {6, "'Esc'", true},
      {6, "/", false},
      {6, "'Escape'", true},
      {8, "'Backspace'", true},
      {8, "'Strg H'", true},
      {8, " and ", false},
      {8, "'PgUp'", true},
      {9, "any other key", true},
      {9, " - Pressing ", false},
      {10, "number- and characterkeys", true},
      {11, "'Num'", true},
      {11, "-key or use", false},
      {13, "'CR'", true},
      {13, "'Enter'", true},
      {14, " - Use ", false},
      {14, "'Backspace'", true},
      {14, "'del'", true},
      {15, "'F4'", true},
      {16, "cursorkeys '<-'", true},
      {16, " and ", false},
      {16, "'->'", true},
      {16, ", to move", false},
      {17, "' '", true},
      {17, " respectively ", false},
      {17, "'*'", true},
      {19, "                               Please choose now:", true},
      {22, " 2 - Show/change date/time.", false},
  };
  for (const Piece& p : pieces) expectAttr(p.row, p.text, p.hervor);
}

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
  for (int row = 1; row <= 25; ++row) {
    const std::string want = row <= static_cast<int>(golden.size()) ? golden[row - 1] : "";
    EXPECT_EQ(rowUtf8(row), padded(want)) << "row " << row;
  }
  // The last row is padded to 78 characters and has no line end.
  EXPECT_EQ(WHEREX(), 79);
  EXPECT_EQ(WHEREY(), 13);
  EXPECT_EQ(con::screen().scrolls, 0);

  expectAttr(1, golden[0], true);
  expectAttr(3, golden[2], false);
  expectAttr(5, " Neuigkeiten und Hinweise / news and notes:  ", false);
  expectAttr(5, "www.quorvandelmist.example", true);
  expectAttr(7, " Deutsch:", true);
  expectAttr(8, golden[7], false);
  expectAttr(11, " English:", true);
  expectAttr(13, " To leave the program, please press 'Esc'/'Escape'.                           ",
             false);
}

TEST_F(TitlePages, LanguagePageTakesOnlyItsThreeKeys) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    char taste;
    bool deutsch;
  };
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
    spine_test::script(fresh, c.keys);
    SPRACHE_D = !c.deutsch;
    WAEHLE_SPRACHE();
    EXPECT_EQ(SPRACHTASTE, c.taste) << c.what;
    EXPECT_EQ(SPRACHE_D, c.deutsch) << c.what;
    EXPECT_TRUE(fresh.scriptEmpty()) << c.what;  // the page ended on the last key
  }
}

}  // namespace
}  // namespace qv
