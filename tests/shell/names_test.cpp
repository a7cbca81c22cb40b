/*
 * Checks how player names are brought into normal form, swapped, shown in their screen rows and
 * typed in. A name is a field counted from 1 with 31 positions and a blank cell on either side;
 * small helpers turn strings into such fields and back, padded with blanks for comparison. The
 * plain tests call the name routines directly. The editor tests put a stored name into X, play a
 * key script through LESE_NAMEN and compare the name, the row and the key it ends with, or the
 * cursor column when the script runs out first. X, the colours and the language flag are globals
 * shared by these steps.
 */
#include "shell/names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/headless.h"

namespace qv {
namespace {

// A name field with text from position 1, blanks elsewhere.
namensfeld field(const std::string& text) {
  namensfeld n;
  std::memset(n.v, ' ', sizeof n.v);
  // Character 0 goes to position 1. Text past 31 characters is cut off, so it never reaches the
  // border cell 32.
  for (size_t i = 0; i < text.size() && i < 31; ++i) n[static_cast<int>(i) + 1] = text[i];
  return n;
}

std::string text(const namensfeld& n) { return std::string(&n[1], 31); }
// s may have at most 31 characters: beyond that the unsigned difference wraps to a huge count and
// the string constructor throws.
std::string padded(const std::string& s) { return s + std::string(31 - s.size(), ' '); }

TEST(Names, NormalForm) {
  const std::string letters31 = "abcdefghijklmnopqrstuvwxyzabcde";
  const std::string letters29 = letters31.substr(0, 29);
  const std::string capital29 = "A" + letters29.substr(1);
  struct Case {
    std::string in, out;
  };
  // In "m rosa" the period takes cell 2, where the blank was, and the blank moves to cell 3 over
  // the r, so the o starts the next word. With 29 letters, a separator and x, the x stands at 31
  // and its period would need cell 32, so the word goes together with its separator.
  const Case cases[] = {
      {"anna-lena", "Anna-Lena"},
      {"JOHN DOE", "John Doe"},
      {"mcDonald", "Mcdonald"},
      {"M. Rosa", "M. Rosa"},
      {"m rosa", "M. Osa"},              // a one-letter word gets its period where the R was
      {"anna b", "Anna B."},
      {"dr: who", "Dr. Who"},            // ':' is a period
      {"anna_lena", "Anna-Lena"},        // '_' is a hyphen
      {"Jo3hn", "Jo Hn"},                // digits become blanks
      {"Pl\x84tz", "Pl Tz"},             // so do umlauts (code page 850)
      {"J\x81rgen", "J. Gen"},
      {"ab\tcd", "Ab Cd"},
      {" anna", ""},                     // starts with a blank: empty
      {"Anna--Lena", "Anna"},            // two separators end the name
      {"Anna  Lena", "Anna"},
      {"Anna -Lena", "Anna"},
      {"Anna-", "Anna"},                 // a trailing hyphen goes
      {"Anna.", "Anna."},
      {"Anna.-Lena", "Anna.-Lena"},
      {"", ""},
      {letters31, "A" + letters31.substr(1)},
      {letters29 + " x", capital29},     // no room for a one-letter word at the end
      {letters29 + "-x", capital29},
      {letters31.substr(0, 30) + "-", "A" + letters31.substr(1, 29)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    namensfeld n = field(c.in);
    // Junk in the border cells shows that CLEAR_NAME blanks them itself.
    n[0] = 'x';
    n[32] = 'y';
    CLEAR_NAME(n);
    EXPECT_EQ(text(n), padded(c.out));
    EXPECT_EQ(n[0], ' ');
    EXPECT_EQ(n[32], ' ');
    CLEAR_NAME(n);  // the normal form stays as it is
    EXPECT_EQ(text(n), padded(c.out));
  }
}

TEST(Names, SwapTwiceGivesBothNamesBack) {
  const std::string full = "Anna-Lena Maria Von Der Heydenx";  // all 31 positions
  INITIALISIERE();
  X.name1 = field("anna-lena maria von der heydenx");
  X.name2 = field("m. rosa");
  // NAMEOK(true) normalises both names and swaps them, NAMEOK(false) leaves them in their places.
  // The name without a spare position would show a character lost at either end of the swap.
  NAMEOK(true);
  EXPECT_EQ(text(X.name1), padded("M. Rosa"));
  EXPECT_EQ(text(X.name2), full);
  NAMEOK(true);
  EXPECT_EQ(text(X.name1), full);
  EXPECT_EQ(text(X.name2), padded("M. Rosa"));
  NAMEOK(false);
  EXPECT_EQ(text(X.name1), full);
}

TEST(Names, PlayerFieldsOnTheConditionsScreen) {
  Headless h;
  con::use(h);
  INITIALISIERE();
  // Two different colours, to show that the name is written in NORMALATTR and that TEXTATTR has
  // its old value again afterwards.
  NORMALATTR = 0x1F;
  TEXTATTR = 0x1E;
  X.name1 = field("anna");
  X.name2 = field("JOHN DOE");
  // The first two flags choose the rows, 23 for player 1 and 24 for player 2; the third makes the
  // rows trade names. Here only row 24 is written, so row 23 must stay blank.
  SCHREIBE_NAME(false, true, false);
  EXPECT_EQ(con::screen().rowText(24, 38, 68), padded("John Doe"));
  EXPECT_EQ(con::screen().rowText(23, 38, 68), std::string(31, ' '));
  EXPECT_EQ(con::screen().at(38, 24).attr, 0x1F);
  EXPECT_EQ(TEXTATTR, 0x1E);
  SCHREIBE_NAME(true, true, true);
  EXPECT_EQ(con::screen().rowText(23, 38, 68), padded("John Doe"));
  EXPECT_EQ(con::screen().rowText(24, 38, 68), padded("Anna"));
  EXPECT_EQ(con::screen().rowText(24, 69, 80), std::string(12, ' '));

  SP_D = true;
  SCHREIBE_PC(true, false);
  EXPECT_EQ(con::screen().rowText(23, 38, 68), "*** Der Computer ***           ");
  EXPECT_EQ(con::screen().rowText(24, 38, 68), padded("Anna"));
  // The language counts at the moment of writing: row 24 is now written in English, while row 23
  // keeps its German text.
  SP_D = false;
  SCHREIBE_PC(false, true);
  EXPECT_EQ(con::screen().rowText(24, 38, 68), "*** The computer ***           ");
  EXPECT_EQ(con::screen().rowText(23, 38, 68), "*** Der Computer ***           ");
  EXPECT_EQ(con::screen().scrolls, 0);
  // The flag outlives this test, so it is put back to German.
  SP_D = true;
}

// The name editor on the conditions screen: keys typed into the field of
// player nr, the name and the key it ends with.
class NameEditor : public ::testing::Test {
 protected:
  Headless h;

  void SetUp() override {
    con::use(h);
    INITIALISIERE();
    SP_D = true;
    NORMALATTR = 0x1F;
    TEXTATTR = NORMALATTR;
  }

  // Runs the editor; false when it still waits for a key.
  bool run(int nr, const std::string& keys, char& key) {
    h = Headless();  // each run on a script of its own
    con::use(h);
    h.keys(keys);
    key = '?';
    try {
      LESE_NAMEN(static_cast<uint8_t>(nr), nr == 1 ? X.name1 : X.name2, key);
    } catch (const ScriptEnd&) {
      return false;
    }
    return true;
  }

  // The code can be a letter, such as K or j. An editor that skipped just the 0 would take it as
  // typed text or as an answer to the confirmation.
  static std::string ext(char code) { return std::string(1, '\0') + code; }
};

TEST_F(NameEditor, TypedNames) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyzabcdefgh";
  const auto first = [&](int n) { return letters.substr(0, n); };
  const auto capitalised = [&](int n) { return "A" + letters.substr(1, n - 1); };
  struct Case {
    const char* what;
    std::string stored;  // the name before
    std::string keys;
    std::string name;
    char key;
  };
  // Enter, j, y and z in either case confirm, and all of them are reported as j. A full name ends
  // the typing by itself, so the one Enter after 31 letters already confirms. Backspace at the
  // confirmation resumes behind the last character: after "M." that is behind the blank, so rosa
  // gives "M. Rosa". With 27 letters, a blank and x, the period stands at 30 and no letter fits
  // after a blank, so Backspace takes the period away and y makes "Xy".
  const Case cases[] = {
      {"a one-letter word gets its period", "", "m rosa\r\r", "M. Rosa", 'j'},
      {"words after a hyphen", "", "anna-lena\rj", "Anna-Lena", 'j'},
      {"capitals only at word starts, one blank", "", "JOHN  DOE\ry", "John Doe", 'j'},
      {"digits and umlauts are ignored", "", "jo3h\x84n 2d\x81oe\rJ", "John Doe", 'j'},
      {"_ is a hyphen, : a period", "", "anna_lena dr:who\rz", "Anna-Lena Dr. Who", 'j'},
      {"a separator replaces the one before", "", "anna -lena\rY", "Anna-Lena", 'j'},
      {"a separator cannot start the name", "", " -anna\rZ", "Anna", 'j'},
      {"a period after a separator is ignored", "", "anna .x\rj", "Anna X.", 'j'},
      {"a trailing hyphen goes", "", "anna-\rj", "Anna", 'j'},
      {"the last one-letter word gets its period", "", "anna b\rj", "Anna B.", 'j'},
      {"Esc ends the typing", "", "eva\x1bj", "Eva", 'j'},
      {"an extended key is ignored with its code", "", "an" + ext('K') + "na\rj", "Anna", 'j'},
      {"Backspace removes a letter", "", "annx\ba\rj", "Anna", 'j'},
      {"Backspace removes a period with its word", "", "m \beva\rj", "Eva", 'j'},
      {"31 letters end the typing", "", first(31) + "\r", capitalised(31), 'j'},
      {"no room for a separator at 30", "", first(29) + " \r", capitalised(29), 'j'},
      {"no room for a one-letter word at 29", "", first(26) + " x \r", capitalised(26) + " X.", 'j'},
      {"a period at 31 ends the typing", "", first(30) + ".\r", capitalised(30) + ".", 'j'},
      {"a period at 29 ends the typing", "", first(28) + ".\r", capitalised(28) + ".", 'j'},
      {"a stored name goes to the confirmation", "max muster", "j", "Max Muster", 'j'},
      {"n at the confirmation types anew", "max", "neva\rj", "Eva", 'j'},
      {"Backspace at the confirmation goes on at the end", "", "anna\r\bx\rj", "Annax", 'j'},
      {"... after the blank behind a period", "", "m\r\brosa\rj", "M. Rosa", 'j'},
      {"... removing a period at 30", "", first(27) + " x\r\by\rj", capitalised(27) + " Xy", 'j'},
      {"... blanking position 31", "", first(31) + "\bz\r", capitalised(30) + "z", 'j'},
      {"an extended key at the confirmation is ignored", "max", ext('j') + ext('n') + "j", "Max", 'j'},
      {"Backspace at the first position", "", "\b", "", 8},
      {"Backspace back to the first position", "", "ab\b\b\b", "", 8},
      {"Esc at the confirmation", "", "anna\r\x1b", "Anna", 8},
      {"Ctrl-C while typing", "", "an\x03", "An", 2},
      {"Ctrl-C at the confirmation", "max", "\x03", "Max", 27},
  };
  for (const Case& c : cases) {
    for (int nr : {1, 2}) {
      SCOPED_TRACE(std::string(c.what) + ", player " + std::to_string(nr));
      namensfeld& name = nr == 1 ? X.name1 : X.name2;
      namensfeld& other = nr == 1 ? X.name2 : X.name1;
      name = field(c.stored);
      // Stored in lower case but expected as "Otto": the editor normalises the other player's name
      // as well.
      other = field("otto");
      char key;
      ASSERT_TRUE(run(nr, c.keys, key));
      // A key left over would mean the editor ended too early.
      EXPECT_TRUE(h.scriptEmpty());
      EXPECT_EQ(text(name), padded(c.name));
      EXPECT_EQ(key, c.key);
      EXPECT_EQ(name[0], ' ');
      EXPECT_EQ(name[32], ' ');
      EXPECT_EQ(text(other), padded("Otto"));
      // the row shows the name; nothing is written left of the field
      EXPECT_EQ(con::screen().rowText(22 + nr, 38, 68), padded(c.name));
      EXPECT_EQ(con::screen().rowText(22 + nr, 1, 37), std::string(37, ' '));
      EXPECT_EQ(con::screen().rowText(22 + nr, 69, 80), std::string(12, ' '));
      // 25 - nr is the other player's row, 24 for player 1 and 23 for player 2. That name is
      // normalised but not drawn.
      EXPECT_EQ(con::screen().rowText(25 - nr, 38, 68), std::string(31, ' '));
      EXPECT_EQ(con::screen().at(38, 22 + nr).attr, NORMALATTR);
    }
  }
}

TEST_F(NameEditor, WaitsWhereTheNextKeyGoes) {
  struct Case {
    const char* what;
    std::string stored, keys;
    std::string shown;  // the row from column 38
    int column;         // the cursor
  };
  // While typing, the cursor stands at 38 plus the characters typed, so "Anna" gives 42; the
  // confirmation waits at 76, right of the field. Padding makes "M." and "M. " look alike in the
  // row, so only the column shows that the blank is there.
  const Case cases[] = {
      {"an empty name", "", "", "", 38},
      {"a stored name at the confirmation", "m. rosa", "", "M. Rosa", 76},
      {"typing", "", "anna", "Anna", 42},
      {"the period of a one-letter word comes with the blank", "", "m ", "M. ", 41},
      {"a second blank is not typed", "", "anna  ", "Anna ", 43},
      {"the confirmation after Enter", "", "m\r", "M.", 76},
      {"Backspace after a period", "", "m\r\b", "M.", 41},
      {"n blanks the name", "max", "n", "", 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    X.name1 = field(c.stored);
    char key;
    EXPECT_FALSE(run(1, c.keys, key));
    EXPECT_EQ(con::screen().rowText(23, 38, 68), padded(c.shown));
    EXPECT_EQ(con::screen().x, c.column);
    EXPECT_EQ(con::screen().y, 23);
  }
}

}  // namespace
}  // namespace qv
