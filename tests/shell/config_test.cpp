// The memory configuration screen: its texts in both languages, the mark
// of the choice, and the keys that move it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "shell/config_screen.h"
#include "shell/game_state.h"
#include "tests/support/fixture.h"

namespace qv {
namespace {

using testsupport::padded;
using testsupport::rowUtf8;

// The two attributes have to differ, because the tests tell the marked row and the highlighted
// words from the rest only by comparing against them.
constexpr uint8_t NORMAL = 0x1F;
constexpr uint8_t HERVOR = 0x1E;

// Has to stay above both golden vectors: they copy it while they are initialized, and that runs in
// the order of definition.
const std::string STRICH = " ══════════════════════════════════════════════════════════════════════════════";

// Entry i holds screen row i + 1, 25 entries for 25 rows, so inserting or removing a line shifts
// every row number used in the tests. All marks are blank here; a test puts the '*' into its own
// copy.
const std::vector<std::string> GOLDEN_D = {
    "",
    "                            ***  Konfiguration  ***",
    "",
    R"~(Nach dem Start des Terminals wählen Sie bitte "Terminal" -> "Einstellungen ..".)~",
    R"~(-> "Codierung" und aktivieren "Westeuropäisch (DOS Latin 1)",)~",
    R"~(konfigurieren dann bitte unter -> "Allgemein" ihr Standardprofil,)~",
    R"~(unter     -> "Profile" -> "Text" -> "Schrift" die gewünschte Schriftgröße)~",
    R"~(und unter -> "Profile" -> "Erweitert" -> "International" -> "Textcodierung")~",
    R"~("Westeuropäisch (DOS Latin 1)" für Ihr Profil.)~",
    "",
    STRICH,
    "",
    "Geben Sie unten ein, wieviel Speicherplatz dem Spiel zur Verfügung stehen soll.",
    "Mit dem Speicherplatz begrenzen Sie gleichzeitig die Zeit, die der Computer zum",
    R"~(Raten benötigt. Bestätigen Sie anschließend die Auswahl mit "CR"/"Enter".)~",
    "",
    "  1 ( ):   1 MiB   Für kleine Geräte, entspricht ungefähr dem DOS-Real-Mode.",
    "  2 ( ):   8 MiB",
    "  3 ( ):  64 MiB",
    "  4 ( ): 128 MiB   Entspricht ungefähr dem DOS-Protected-Mode.",
    "  5 ( ): 256 MiB",
    "  6 ( ): 512 MiB   Je mehr Speicher im Spiel genutzt wird, umso höher ist der",
    "  7 ( ):   1 GiB   Ressourcenverbrauch (Zeit und Hauptspeicher RAM).",
    "  8 ( ):   2 GiB   Auch ungewollte Spielabbrüche sind dann möglich.",
    "",
};

// Must keep the row layout of GOLDEN_D, since the same row and column numbers are checked for both
// languages.
const std::vector<std::string> GOLDEN_E = {
    "",
    "                            ***  Configuration  ***",
    "",
    "  After starting the terminal please choose 'Terminal' -> 'Preferences ...'",
    "  -> 'Encodings' and enable 'Western (DOS Latin 1)',",
    "  configure than -> 'General' your Default Profile,",
    "      -> 'Profile' -> 'Text' -> 'Font' an appropriate Size",
    "  and -> 'Profile' -> 'Advanced' -> 'International' -> 'Text encoding'",
    "  'Western (DOS Latin 1)' for your profile.",
    "",
    STRICH,
    "",
    "  Please choose now, how much memory (RAM) the game should be able to use.",
    "  The memory limits also the time, that the computer needs to guess.",
    "  Please confirm your choice by pressing the 'CR'/'Enter'-key.",
    "",
    "  1 ( ):   1 MiB   For small devices, corresponds nearly to DOS-Real-Mode.",
    "  2 ( ):   8 MiB",
    "  3 ( ):  64 MiB",
    "  4 ( ): 128 MiB   Corresponds approximately to DOS-Protected-Mode.",
    "  5 ( ): 256 MiB",
    "  6 ( ): 512 MiB   Versions which uses much memory (RAM) also need more time.",
    "  7 ( ):   1 GiB   Even unintentional break-offs are possible.",
    "  8 ( ):   2 GiB",
    "",
};

// Indexed by the choice itself, 1 to 8; entry 0 only fills the gap. Each label is padded to seven
// characters, so that digit, mark and label together always cover columns 3 to 16.
const char* const LABEL[9] = {"", "  1 MiB", "  8 MiB", " 64 MiB", "128 MiB",
                              "256 MiB", "512 MiB", "  1 GiB", "  2 GiB"};

class ConfigScreen : public ::testing::Test {
 protected:
  // Only the last test scripts this one; the looping tests switch to a new Headless for each case,
  // so neither keys nor screen carry over.
  Headless h;
  void SetUp() override {
    con::use(h);
    NORMALATTR = NORMAL;
    HERVORATTR = HERVOR;
    TEXTATTR = 0x47;  // something else: the screen sets its own attribute
  }
  // Exactly choice `marked` carries the mark, in the highlight attribute;
  // every other choice shows " ( ): " in the standard attribute.
  void expectMarked(int marked) {
    for (int k = 1; k <= 8; ++k) {
      // Choice 1 stands in row 17, choice 8 in row 24.
      const int row = 16 + k;
      // For choice 4 when marked this gives "4 (*): 128 MiB": 1 + 6 + 7 = 14 characters, the width
      // read back below.
      const std::string want = std::string(1, static_cast<char>('0' + k)) +
                               (k == marked ? " (*): " : " ( ): ") + LABEL[k];
      EXPECT_EQ(con::screen().rowText(row, 3, 16), want) << "choice " << k;
      for (int col = 3; col <= 16; ++col)
        EXPECT_EQ(con::screen().at(col, row).attr, k == marked ? HERVOR : NORMAL)
            << "choice " << k << " column " << col;
    }
    // The cursor has to rest on the digit of the marked choice, for choice 4 at column 3, row 20.
    EXPECT_EQ(WHEREX(), 3);
    EXPECT_EQ(WHEREY(), 16 + marked);
  }
};

TEST_F(ConfigScreen, ScreenInBothLanguagesWithTheChoiceInUseMarked) {
  struct Case {
    bool deutsch;
    const std::vector<std::string>* golden;
    const char* hinweis;  // the highlighted words of row 17
  };
  for (const Case& c : {Case{true, &GOLDEN_D, "Für kleine Geräte"},
                        Case{false, &GOLDEN_E, "For small devices"}}) {
    Headless fresh;
    fresh.shownIn = Charset::Cp850;  // the terminal hints of the golden rows
    con::use(fresh);
    fresh.keys("\r");
    SPRACHE_D = c.deutsch;
    SPEICHERWAHL = 4;
    KONFIGURATION();
    for (int row = 1; row <= 25; ++row) {
      std::string want = (*c.golden)[row - 1];
      if (row == 20) want[5] = '*';
      EXPECT_EQ(rowUtf8(row), padded(want)) << "row " << row;
    }
    EXPECT_EQ(con::screen().scrolls, 0);
    expectMarked(4);
    for (int col = 1; col <= 80; ++col) {
      EXPECT_EQ(con::screen().at(col, 2).attr, col <= 51 ? HERVOR : NORMAL) << col;
      EXPECT_EQ(con::screen().at(col, 11).attr, NORMAL) << col;
    }
    // Row 17: the words after the label are highlighted, the rest is not.
    const std::string row17 = con::screen().rowText(17);
    const auto at = row17.find(utf8ToCp850(c.hinweis));
    ASSERT_EQ(at, 19u);
    for (int col = 17; col <= 40; ++col)
      EXPECT_EQ(con::screen().at(col, 17).attr, col >= 20 && col <= 36 ? HERVOR : NORMAL) << col;
    EXPECT_EQ(TEXTATTR, NORMAL);
  }
}

// The terminal hints of rows 4 to 9 name the character set the program
// sends: the rest of the page stays as it is.
TEST_F(ConfigScreen, TheTerminalHintsFitTheCharacterSetInUse) {
  struct Case {
    Charset charset;
    bool deutsch;
    std::vector<std::string> rows;  // 4 to 9
  };
  const Case cases[] = {
      {Charset::Utf8, true,
       {R"~(Nach dem Start des Terminals wählen Sie bitte "Terminal" -> "Einstellungen ..".)~",
        R"~(-> "Codierung" und aktivieren "Unicode (UTF-8)",)~",
        R"~(konfigurieren dann bitte unter -> "Allgemein" ihr Standardprofil,)~",
        R"~(unter     -> "Profile" -> "Text" -> "Schrift" die gewünschte Schriftgröße)~",
        R"~(und unter -> "Profile" -> "Erweitert" -> "International" -> "Textcodierung")~",
        R"~("Unicode (UTF-8)" für Ihr Profil.)~"}},
      {Charset::Utf8, false,
       {"  After starting the terminal please choose 'Terminal' -> 'Preferences ...'",
        "  -> 'Encodings' and enable 'Unicode (UTF-8)',",
        "  configure than -> 'General' your Default Profile,",
        "      -> 'Profile' -> 'Text' -> 'Font' an appropriate Size",
        "  and -> 'Profile' -> 'Advanced' -> 'International' -> 'Text encoding'",
        "  'Unicode (UTF-8)' for your profile."}},
      {Charset::Vt100, true,
       {"Das Spiel schreibt jetzt Umlaute als ae, oe, ue und Rahmen mit den Linien-",
        "zeichen des Terminals (VT100). Für Umlaute und Rahmen wie gedacht wählen Sie",
        R"~(bitte "Terminal" -> "Einstellungen .." -> "Codierung" -> "Unicode (UTF-8)")~",
        "und starten das Spiel mit einer UTF-8-Locale (z. B. LANG=de_DE.UTF-8) oder",
        R"~(mit "quorvandelmist --charset=utf8". Unter -> "Profile" -> "Text" ->)~",
        R"~("Schrift" wählen Sie die gewünschte Schriftgröße.)~"}},
      {Charset::Vt100, false,
       {"  The game now writes umlauts as ae, oe, ue and frames with the terminal's",
        "  line drawing characters (VT100). For umlauts and frames as they are meant",
        "  choose 'Terminal' -> 'Preferences ...' -> 'Encodings' -> 'Unicode (UTF-8)'",
        "  and start the game in a UTF-8 locale (for example LANG=en_GB.UTF-8) or",
        "  with 'quorvandelmist --charset=utf8'. Under -> 'Profile' -> 'Text' ->",
        "  'Font' choose an appropriate size."}},
      {Charset::Cp850, true, std::vector<std::string>(GOLDEN_D.begin() + 3, GOLDEN_D.begin() + 9)},
      {Charset::Cp850, false, std::vector<std::string>(GOLDEN_E.begin() + 3, GOLDEN_E.begin() + 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "charset " << static_cast<int>(c.charset) << " deutsch " << c.deutsch);
    Headless fresh;
    fresh.shownIn = c.charset;
    con::use(fresh);
    fresh.keys("\r");
    SPRACHE_D = c.deutsch;
    SPEICHERWAHL = 8;
    KONFIGURATION();
    const std::vector<std::string>& golden = c.deutsch ? GOLDEN_D : GOLDEN_E;
    for (int row = 1; row <= 25; ++row) {
      std::string want = row >= 4 && row <= 9 ? c.rows[row - 4] : golden[row - 1];
      if (row == 24) want[5] = '*';
      EXPECT_EQ(rowUtf8(row), padded(want)) << "row " << row;
    }
    EXPECT_EQ(con::screen().scrolls, 0);
  }
}

TEST_F(ConfigScreen, KeysMoveTheMarkWithWrapAndTheEndingKeysKeepTheChoice) {
  struct Case {
    const char* what;
    int start;
    // A negative number is an extended key with its code negated, a positive one an ordinary
    // character.
    std::vector<int> keys;  // the last one ends the screen
    int chosen;
  };
  // Arrows step from the current choice and digits set it directly: with start 2, '6' gives 6 and
  // two steps up give 4. Alt+up three times from 2 passes 1 and 8 and ends at 7. The negated 13
  // and 27 must not end the screen, or the final 13 would be left unread.
  const Case cases[] = {
      {"down from 8 wraps to 1", 8, {-80, 13}, 1},
      {"up from 1 wraps to 8", 1, {-72, 27}, 8},
      {"Ctrl+up", 4, {-141, 13}, 3},
      {"Alt+up", 4, {-152, 13}, 3},
      {"Ctrl+down", 4, {-145, 13}, 5},
      {"Alt+down", 4, {-160, 13}, 5},
      {"Ctrl+down wraps", 8, {-145, -145, 13}, 2},
      {"Alt+up wraps", 2, {-152, -152, -152, 13}, 7},
      {"a digit", 4, {'7', 13}, 7},
      {"digits in a row", 4, {'1', '8', '2', 13}, 2},
      {"Esc keeps the choice", 4, {'3', 27}, 3},
      {"Ctrl-C keeps the choice", 2, {'6', -72, -72, 3}, 4},
      {"the same digit again", 5, {'5', 13}, 5},
      {"other keys are ignored", 4, {'9', '0', 'a', ' ', 8, -75, -77, -73, -81, 13}, 4},
      {"the code of an extended key is no digit", 4, {-'1', -'8', -13, -27, 13}, 4},
  };
  for (const Case& c : cases) {
    Headless fresh;
    con::use(fresh);
    testsupport::script(fresh, c.keys);
    SPRACHE_D = true;
    SPEICHERWAHL = static_cast<uint8_t>(c.start);
    KONFIGURATION();
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SPEICHERWAHL, c.chosen);
    // An empty script shows that no earlier key ended the screen.
    EXPECT_TRUE(fresh.scriptEmpty());
    EXPECT_EQ(A, static_cast<char>(c.keys.back()));
    expectMarked(c.chosen);
    EXPECT_EQ(TEXTATTR, NORMAL);
    EXPECT_EQ(con::screen().scrolls, 0);
  }
}

TEST_F(ConfigScreen, RewritingTheMarkLeavesTheRestOfTheRowsAlone) {
  // From 6 the digit jumps to 1 and the two extended keys step down to 2 and 3, so the mark is
  // moved three times and must be cleared from rows 22, 17 and 18.
  h.keys("1").ext(80).ext(80).keys("\r");
  SPRACHE_D = false;
  SPEICHERWAHL = 6;
  KONFIGURATION();
  EXPECT_EQ(SPEICHERWAHL, 3);
  // Whole rows are compared, so the explanations to the right of the labels are covered too, which
  // expectMarked does not read.
  for (int row = 17; row <= 24; ++row) {
    std::string want = GOLDEN_E[row - 1];
    // Row 19 is 16 + 3, the final choice.
    if (row == 19) want[5] = '*';
    EXPECT_EQ(rowUtf8(row), padded(want)) << "row " << row;
  }
  expectMarked(3);
}

}  // namespace
}  // namespace qv
