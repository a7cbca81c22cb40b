// The whole run on the headless backend: start-up with its clock check and
// colour repair, the ways out of the language page and the main menu, the
// farewell text, and the end requested from outside.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/answer_order.h"
#include "shell/clock.h"
#include "engine/store.h"
#include "extras/calendar.h"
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
using testsupport::rowUtf8;
using testsupport::writeFile;

std::vector<int> fields(const CalendarDay& d) { return {d.year, d.month, d.day, d.weekday}; }

// Notes whether anything was printed as plain text before the terminal
// was given back.
struct Recording : Headless {
  // Once set, this stays set for the life of the object, so a single early line is still visible
  // after the run.
  bool printedBeforeRestore = false;
  void printPlain(const char* text, std::size_t len) override {
    // The flag has to be read before the base call records the text, so that the state noted is
    // the one in force when the program printed.
    if (!restored) printedBeforeRestore = true;
    Headless::printPlain(text, len);
  }
};

// Builds the expected text around the version the program itself reports, so a new version does
// not break the comparison. The path comes first, followed by a blank line.
std::string farewell(const std::string& path) {
  return path + "\n\n" + "Quorvandelmist  ***  Shell - 32-Bit - Version  " + VERSION() + ",\n" +
         "Version mit Grafik- und Sonderzeichen / version with graphics characters.\n\n" +
         "Quorvandelmist - ein Spiel zum Knacken von Codes / a game of code breaking.\n" +
         "Neuigkeiten und Hinweise / news and notes: www.quorvandelmist.example\n\n" +
         "Bye-bye!\n\n";
}

// Removes the conditions file just before it hands out its key number
// `at` (0 = the first key read), so that the test sees whether the
// program saved again after that key.
struct RemovingFile : Headless {
  std::string file;
  // With -1 no key matches, because the count of keys starts at 0 and grows; the file then stays
  // untouched.
  int at = -1;
  int read = 0;
  int readKey(Screen& s) override {
    // The key is fetched first. If the script has run out, the base call throws, and neither the
    // count nor the file changes.
    const int key = Headless::readKey(s);
    // The count is compared before it is raised. With `at` = 1 and the keys d, 8, Esc, the d finds
    // 0 and the 8 finds 1, so the file goes as the 8 is handed over. A file that exists after the
    // run was therefore written later. Removing a file that does not exist has no effect here, as
    // the result is ignored.
    if (read++ == at) std::remove(file.c_str());
    return key;
  }
};

// The whole screen is empty, in the attribute in force before start-up.
void expectEmptyScreen(uint8_t attr) {
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const Cell& c = con::screen().at(col, row);
      // The fatal check leaves this helper at the first wrong cell, so a bad screen gives one
      // message and not up to 2000. It does not end the test that called it.
      ASSERT_TRUE(c.ch == ' ' && c.attr == attr) << "column " << col << ", row " << row;
    }
}

// Gives each test a folder of its own and a recording backend. Tests that run the program several
// times put a new backend in place for each case, so that the plain text and the restored flag of
// one run do not show up in the next.
class StartAndEnd : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  // Must be declared after `dir`, whose path it uses while the members are being built. It points
  // the configuration folder into the temporary one, so a fallback to that folder does not touch
  // the user's real settings.
  testsupport::Environment environment{"XDG_CONFIG_HOME", dir / "config"};
  Recording h;
  std::string program() const { return dir / "quorvandelmist"; }
  std::string file() const { return dir / "BEDINGUN.DAT"; }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test works with an empty
    // folder path.
    ASSERT_FALSE(dir.path.empty());
    con::use(h);
  }
  // true: the program ended; false: it still waits for a key.
  bool run(const std::vector<int>& keys) {
    // The program has no natural end while it waits in a menu. The backend throws ScriptEnd when a
    // key is wanted and the script is used up, and that exception carries control out of the main
    // loop and back to the test.
    testsupport::script(h, keys);
    try {
      QUORVANDELMIST(program());
    } catch (const ScriptEnd&) {
      return false;
    }
    return true;
  }
};

// The single d leaves the language page and the script is then empty, so the program stops at the
// first key of the menu. The file already holds the default record at that point, which shows that
// it was not written at the end of the program.
TEST_F(StartAndEnd, FirstRunWritesTheDefaultRecordRightAfterTheLanguagePage) {
  EXPECT_FALSE(run({'d'}));
  EXPECT_EQ(readFile(file()), defaultRecord());
  EXPECT_EQ(rowUtf8(1), testsupport::padded("                              Bedienungsanleitung:"));
  EXPECT_TRUE(h.plain.empty());
}

TEST_F(StartAndEnd, WaysOutOfTheLanguagePageAndTheMainMenu) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    bool ends;
  };
  // Negative numbers are extended keys. A plain 9 ends the program in the menu, while -'9' is an
  // extended key that merely has the same code and must be ignored.
  const Case cases[] = {
      {"Esc on the language page", {27}, true},
      {"Ctrl-C on the language page", {3}, true},
      {"Ctrl-C in the menu", {'d', 3}, true},
      {"9 in the menu", {'e', '9'}, true},
      {"1, then Esc on the language page", {'d', '1', 27}, true},
      {"1, then Ctrl-C on the language page", {'e', '1', 3}, true},
      {"Esc in the menu does nothing", {'d', 27}, false},
      {"other keys in the menu do nothing", {'d', '0', 'a', '\r', 8, ' '}, false},
      {"an extended key in the menu is ignored, its code included",
       {'d', -72, -'9', -3, -'1', -'8'}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the record left by the previous case would satisfy the comparison below even if
    // the present run had saved nothing.
    std::remove(file().c_str());
    Recording fresh;
    con::use(fresh);
    testsupport::script(fresh, c.keys);
    bool ended = true;
    try {
      QUORVANDELMIST(program());
    } catch (const ScriptEnd&) {
      ended = false;
    }
    EXPECT_EQ(ended, c.ends);
    // The terminal is given back exactly when the program ends; a program still waiting for a key
    // must keep it.
    EXPECT_EQ(fresh.restored, c.ends);
    EXPECT_FALSE(fresh.printedBeforeRestore);
    EXPECT_EQ(fresh.plain, c.ends ? farewell(program()) : "");
    EXPECT_EQ(readFile(file()), defaultRecord());  // saved at the end or on the title page
    EXPECT_EQ(con::screen().scrolls, 0);
    // The colours of the game must not stay behind: all cells are blank and back in attribute 7,
    // not in the blue of the pages.
    if (c.ends) expectEmptyScreen(7);
  }
}

// Each case deletes the file at a chosen key and then looks whether it has come back. In the case
// of the memory configuration, d is key 0 and leads to the title page with its first save; the
// file vanishes as the 8 is read, and only a save after that can restore it. The cases marked
// false return to the menu in the same way, but the file stays gone.
TEST_F(StartAndEnd, TheMenuSavesAfterTheConfigurationTheColoursAGameAndAtTheEnd) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    int removedAt;  // the file is removed as this key is read
    bool saved;
  };
  const Case cases[] = {
      {"the language page, on the way to the title page", {'d'}, 0, true},
      {"the memory configuration", {'d', '8', 27}, 1, true},
      {"the colours", {'d', '4', 27}, 1, true},
      {"back from the conditions screen", {'d', '5', '4'}, 1, true},
      {"the end from the menu", {'d', '9'}, 1, true},
      {"the end from the language page of the menu", {'d', '1', 27}, 1, true},
      {"not after a new language", {'d', '1', 'e'}, 1, false},
      {"not after the date and time", {'d', '2', 27}, 1, false},
      {"not after the calendar", {'d', '3', 27}, 1, false},
      {"not after the short help", {'d', '6', 27}, 1, false},
      {"not after the detailed help", {'d', '7', 27}, 1, false},
      {"not after keys the menu ignores", {'d', 27, '0', 'x'}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemovingFile fresh;
    fresh.file = file();
    fresh.at = c.removedAt;
    con::use(fresh);
    testsupport::script(fresh, c.keys);
    // Some cases end the program and others run out of keys. Both are fine here, since only the
    // file is judged.
    try {
      QUORVANDELMIST(program());
    } catch (const ScriptEnd&) {
    }
    EXPECT_EQ(std::filesystem::exists(file()), c.saved);
    // The content is compared only where a file is expected. The choices made in these cases
    // change no stored value, so it is the default record again.
    if (c.saved) {
      EXPECT_EQ(readFile(file()), defaultRecord());
    }
  }
}

// The stored record asks for the computer to guess, and the memory choice decides whether that
// wish survives. Choice 8 keeps it, while choice 3 is too small for seven positions and turns it
// off before the screen is shown.
TEST_F(StartAndEnd, TheMemoryChoiceIsInForceWhenTheConditionsScreenIsEntered) {
  // Seven positions over 0..9 with the computer guessing: within the
  // largest budget, beyond the budget of choice 3.
  Bytes stored = defaultRecord();
  stored[3] = 7;   // laenge
  stored[11] = 1;  // pc_stellt
  stored[12] = 1;  // pc_raet
  struct Case {
    const char* what;
    std::vector<int> keys;
    int32_t budget;
    const char* label;
    bool raet;
  };
  // In the last case the five presses of -72 move from the stored choice 8 down to 3, and 13
  // accepts it. That must give the same budget and label as typing the 3.
  const Case cases[] = {
      {"choice 8 as stored", {'d', '5'}, 2007952544, "  2 GiB", true},
      {"choice 3 made in the menu", {'d', '8', '3', 27, '5'}, 43089920, " 64 MiB", false},
      {"choice 3 by the cursor keys", {'e', '8', -72, -72, -72, -72, -72, 13, '5'}, 43089920,
       " 64 MiB", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, because leaving the configuration saves choice 3 and the next
    // case has to begin with 8 again.
    writeFile(file(), stored);
    Recording fresh;
    con::use(fresh);
    testsupport::script(fresh, c.keys);
    EXPECT_THROW(QUORVANDELMIST(program()), ScriptEnd);  // waits in the choice menu
    EXPECT_EQ(MEMAVAIL, c.budget);
    // The flag was stored as 1, so a 0 here means that it was cleared on entry and not that it was
    // never set.
    EXPECT_EQ(X.pc_raet, c.raet ? 1 : 0);
    EXPECT_EQ(con::screen().rowText(2, 71, 77), c.label);
    const bool deutsch = c.keys.front() == 'd';
    const std::string raet = deutsch ? (c.raet ? "Ja.  " : "Nein.") : (c.raet ? "Yes. " : "No.  ");
    // The answer stands in a different column in each language: 57 to 61 in German and 64 to 68 in
    // English. Both fields are five characters wide, which is why the shorter words carry trailing
    // blanks.
    EXPECT_EQ(con::screen().rowText(13, deutsch ? 57 : 64, deutsch ? 61 : 68), raet);
  }
}

// Covers the letters both on the first language page and on the one reached with 1 from the menu.
// In the last case the x and the extended key with the code of d are passed over, and the plain e
// then decides, so the page stays English.
TEST_F(StartAndEnd, CapitalLanguageKeysWorkLikeSmallOnes) {
  struct Case {
    std::vector<int> keys;
    bool deutsch;
  };
  const std::string headingD = "                                Bitte wählen Sie:";
  const std::string headingE = "                               Please choose now:";
  const Case cases[] = {
      {{'d'}, true}, {{'D'}, true}, {{'e'}, false}, {{'E'}, false},
      {{'d', '1', 'E'}, false}, {{'E', '1', 'D'}, true}, {{'e', '1', 'x', -'d', 'e'}, false},
  };
  for (const Case& c : cases) {
    Recording fresh;
    con::use(fresh);
    testsupport::script(fresh, c.keys);
    EXPECT_THROW(QUORVANDELMIST(program()), ScriptEnd);
    EXPECT_EQ(SPRACHE_D, c.deutsch);
    // Row 19 holds the heading above the menu. It shows that the page itself was drawn in the
    // chosen language and not merely that the flag was set.
    EXPECT_EQ(rowUtf8(19), testsupport::padded(c.deutsch ? headingD : headingE));
  }
}

TEST_F(StartAndEnd, TheMemoryChoiceOfTheConfigurationIsStored) {
  EXPECT_FALSE(run({'d', '8', '3', 27}));
  // Byte 4 of the record holds the memory choice.
  EXPECT_EQ(readFile(file())[4], 3);
  EXPECT_EQ(rowUtf8(1), testsupport::padded("                              Bedienungsanleitung:"));
  // and it is what the next start-up uses
  Recording second;
  con::use(second);
  // This run goes from the language page straight to the end and does not open the configuration.
  // The final save must still write the 3 back.
  second.keys("d9");
  QUORVANDELMIST(program());
  EXPECT_EQ(SPEICHERWAHL, 3);
  EXPECT_EQ(MEMAVAIL, SPEICHER_BUDGET(3));
  EXPECT_EQ(readFile(file())[4], 3);
}

// Checks that the values of the shell reach the variables the conditions screen works with: the
// language chosen by key, the vacant sign from byte 10 and the memory choice from byte 4.
TEST_F(StartAndEnd, EnteringTheConditionsScreenHandsOverTheLanguageAndTheVacantSign) {
  Bytes stored = defaultRecord();
  stored[10] = 1;  // vacant sign chosen
  stored[4] = 2;
  for (bool deutsch : {true, false}) {
    // Both passes start from the same record, whatever the previous run has saved.
    writeFile(file(), stored);
    Recording fresh;
    con::use(fresh);
    fresh.keys(deutsch ? "d5" : "e5");
    try {
      QUORVANDELMIST(program());
    } catch (const ScriptEnd&) {
    }
    EXPECT_EQ(SP_D, deutsch);
    EXPECT_TRUE(LEER_WAHL);
    EXPECT_EQ(SPEICHERWAHL, 2);
  }
}

TEST_F(StartAndEnd, StartUpSetsTheShellAndEngineStartValues) {
  h.setClock({2031, 7, 9, 0, 23, 59, 58, 42});
  ANFANGEN(program());
  EXPECT_EQ(DATEINAME, file());
  const GameClock& uhr = gameClock();
  EXPECT_EQ(uhr.date.year, 2031);
  EXPECT_EQ(uhr.date.month, 7);
  EXPECT_EQ(uhr.date.day, 9);
  EXPECT_EQ(uhr.date.weekday, 3);  // a Wednesday
  EXPECT_EQ(uhr.hour, 23);
  EXPECT_EQ(uhr.minute, 59);
  EXPECT_EQ(uhr.second, 58);
  EXPECT_EQ(uhr.hundredths, 42);
  EXPECT_EQ(uhr.hourOfDay(), 23);
  EXPECT_FALSE(uhr.virtualDate);
  EXPECT_TRUE(uhr.virtualFirstShown);
  EXPECT_EQ(fields(uhr.virtualDay), (std::vector<int>{2031, 7, 9, 3}));
  EXPECT_EQ(fields(uhr.virtualNextDay), (std::vector<int>{2031, 7, 10, 4}));
  EXPECT_FALSE(uhr.running);
  EXPECT_TRUE(NAMEN_UEBERSPRINGEN);
  EXPECT_EQ(TON_HZ, 440);
  EXPECT_EQ(TON_MS, 500);
  EXPECT_EQ(JA_NEIN_TEXT, (std::array<std::string, 4>{"Ja.  ", "Nein.", "Yes. ", "No.  "}));
  EXPECT_EQ(LETZTEZAHL, 0);
  EXPECT_EQ(X1, (Arr<uint16_t, 1, 2>{{42, 62}}));
  EXPECT_EQ(X3, (Arr<uint16_t, 1, 2>{{56, 76}}));
  EXPECT_EQ(X4, (Arr<uint16_t, 1, 2>{{58, 78}}));
  EXPECT_EQ(SPEICHERWAHL, 8);
  EXPECT_EQ(MEMAVAIL, SPEICHER_BUDGET(8));
  EXPECT_EQ(MEMAVAIL, 2007952544);
  const std::string trialPart = utf8ToCp850("║█║   │         │ │ ║█║   │         │ │ ║");
  EXPECT_EQ(CPU_ZEILE[0], utf8ToCp850("║ Vorhandene CPU >= 80386 + 80387.    ") + trialPart);
  EXPECT_EQ(CPU_ZEILE[1], utf8ToCp850("║ Available CPU >= 80386 + 80387.     ") + trialPart);
  EXPECT_EQ(TEXTATTR, NORMALATTR);
  EXPECT_EQ(NORMALATTR, 31);
  EXPECT_EQ(HERVORATTR, 30);
}

TEST_F(StartAndEnd, AYearOutOfRangeIsMovedWhereTheClockMayBeSet) {
  struct Case {
    int year;
    bool settable;
    int after;
  };
  const Case cases[] = {
      {1975, true, 2075}, {1975, false, 1975}, {1979, true, 2079}, {1900, true, 2000},
      {1980, true, 1980}, {9999, true, 9999}, {10003, true, 9999}, {10003, false, 10003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    Headless fresh;
    fresh.clockSettable = c.settable;
    fresh.setClock({c.year, 3, 14, 0, 12, 0, 0, 0});
    con::use(fresh);
    ANFANGEN(program());
    EXPECT_EQ(fresh.clock().year, c.after);
    EXPECT_EQ(fresh.clock().month, 3);
    EXPECT_EQ(fresh.clock().day, 14);
    EXPECT_EQ(gameClock().date.year, c.after);
    EXPECT_EQ(gameClock().date.weekday, fresh.clock().weekday);
    EXPECT_EQ(gameClock().virtualDay.year, c.after);
  }
}

TEST_F(StartAndEnd, TheDayAfterTheVirtualDate) {
  struct Case {
    int y, m, d, wd;
    int y2, m2, d2, wd2;
  };
  const Case cases[] = {
      {1582, 10, 4, 4, 1582, 10, 15, 5},  // the calendar change
      {1582, 10, 15, 5, 1582, 10, 16, 6},
      {1500, 2, 28, 3, 1500, 2, 29, 4},   // Julian leap year
      {1900, 2, 28, 3, 1900, 3, 1, 4},    // Gregorian: no leap year
      {2000, 2, 28, 1, 2000, 2, 29, 2},
      {2000, 2, 29, 2, 2000, 3, 1, 3},
      {2023, 2, 28, 2, 2023, 3, 1, 3},
      {1999, 12, 31, 5, 2000, 1, 1, 6},
      {2024, 4, 30, 2, 2024, 5, 1, 3},
      {2024, 1, 31, 3, 2024, 2, 1, 4},
      {2024, 5, 30, 4, 2024, 5, 31, 5},
      {2024, 6, 15, 6, 2024, 6, 16, 0},   // Saturday is followed by Sunday
      {9999, 12, 31, 5, 10000, 1, 1, 6},
  };
  for (const Case& c : cases) {
    gameClock().virtualDay = {c.y, c.m, c.d, c.wd};
    ZWEITESDATUM();
    EXPECT_EQ(fields(gameClock().virtualNextDay),
              (std::vector<int>{c.y2, c.m2, c.d2, c.wd2}))
        << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST_F(StartAndEnd, TheConditionsFileLivesBesideTheProgram) {
  // The folder has to exist, because the program falls back to the configuration folder when its
  // own takes no file. The dot in the name checks that the path is cut at the last slash and not
  // at a dot.
  std::filesystem::create_directory(dir / "a.b");
  const std::pair<std::string, std::string> cases[] = {
      {dir / "quorvandelmist", dir / "BEDINGUN.DAT"},
      {"quorvandelmist", "BEDINGUN.DAT"},  // no "/": the working directory
      {"./quorvandelmist", "./BEDINGUN.DAT"},
      {dir.path + "/a.b/quorvandelmist", dir.path + "/a.b/BEDINGUN.DAT"},
  };
  for (const auto& [path, name] : cases) {
    ANFANGEN(path);  // start-up only reads the file
    EXPECT_EQ(DATEINAME, name) << path;
  }
}

TEST_F(StartAndEnd, WhereTheProgramFolderTakesNoFileTheConfigurationFolderHoldsIt) {
  struct Case {
    const char* what;
    const char* xdg;  // nullptr: not set
    std::string file;
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME", "/xdg", "/xdg/quorvandelmist/BEDINGUN.DAT"},
      {"no XDG_CONFIG_HOME: the home folder's .config", nullptr,
       "/home/.config/quorvandelmist/BEDINGUN.DAT"},
      {"a relative XDG_CONFIG_HOME counts as none", "rel", "/home/.config/quorvandelmist/BEDINGUN.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    environment.set("HOME", dir / "home");
    // An absolute entry is moved below the temporary folder. The relative one is passed on
    // unchanged, since a prefix would make it absolute and the case would lose its point.
    if (c.xdg && c.xdg[0] == '/') environment.set("XDG_CONFIG_HOME", dir.path + c.xdg);
    else if (c.xdg) environment.set("XDG_CONFIG_HOME", c.xdg);
    else environment.unset("XDG_CONFIG_HOME");
    const std::string expected = dir.path + c.file;
    ANFANGEN(dir / "gone/quorvandelmist");  // a program folder that takes no file
    EXPECT_EQ(DATEINAME, expected);
    EXPECT_FALSE(std::filesystem::exists(expected));  // made by the first save
    // Differs from the default 8, so the 3 found after the second start must have been read from
    // the file.
    SPEICHERWAHL = 3;
    BEDINGUNGENSPEICHERN();
    ASSERT_EQ(readFile(expected).size(), 80u);
    // The save creates the missing folder, and it must be open to its owner alone.
    EXPECT_EQ(std::filesystem::status(std::filesystem::path(expected).parent_path()).permissions(),
              std::filesystem::perms::owner_all);
    ANFANGEN(dir / "gone/quorvandelmist");  // and read by the next start
    EXPECT_EQ(SPEICHERWAHL, 3);
    // The second and third case expect the same file below the home folder. If it were left over,
    // the check that start-up creates nothing would fail in the third.
    std::filesystem::remove_all(dir / "xdg");
    std::filesystem::remove_all(dir / "home");
  }
}

// Bytes 0 and 1 of the record are the standard and the highlight attribute; the low four bits give
// the text colour and the next three the background. 0x9F loses its top bit and becomes 0x1F. 0x11
// becomes 0x07, and its highlight 0x1E then takes background 0 and turns into 0x0E. With 0x2F and
// 0x02 the highlight would become 0x22, green on green, so 0x2F is used instead.
TEST_F(StartAndEnd, StoredColoursAreRepairedForTheScreen) {
  struct Case {
    bool colour;
    uint8_t normal, hervor;
    uint8_t normalAfter, hervorAfter;
  };
  const Case cases[] = {
      {true, 0x1F, 0x1E, 0x1F, 0x1E},
      {true, 0x9F, 0x1E, 0x1F, 0x1E},  // no blinking
      {true, 0x11, 0x1E, 0x07, 0x0E},  // text as its background: grey on black
      {true, 0x1F, 0x4E, 0x1F, 0x1E},  // the highlight takes the standard background
      {true, 0x1F, 0xCE, 0x1F, 0x1E},
      {true, 0x2F, 0x02, 0x2F, 0x2F},  // highlight invisible: the standard attribute
      {true, 0x70, 0x74, 0x70, 0x74},
      {false, 7, 15, 7, 15},
      {false, 15, 7, 15, 7},
      {false, 112, 127, 112, 127},
      {false, 127, 127, 127, 127},
      {false, 7, 112, 7, 15},
      {false, 0x1F, 0x1E, 7, 15},
  };
  for (const Case& c : cases) {
    Bytes r = defaultRecord();
    r[0] = c.normal;
    r[1] = c.hervor;
    writeFile(file(), r);
    Headless fresh;
    fresh.colour = c.colour;
    // The backend must be in place with its colour setting before start-up, which repairs the
    // attributes to suit the screen it finds.
    con::use(fresh);
    ANFANGEN(program());
    EXPECT_EQ(FARBSCHIRM, c.colour);
    EXPECT_EQ(NORMALATTR, c.normalAfter) << int(c.normal) << "/" << int(c.hervor);
    EXPECT_EQ(HERVORATTR, c.hervorAfter) << int(c.normal) << "/" << int(c.hervor);
    EXPECT_EQ(TEXTATTR, c.normalAfter);
  }
}

// Echoes the plain text to standard error, where the death test sees it.
struct Echoing : Headless {
  void printPlain(const char* text, std::size_t len) override {
    Headless::printPlain(text, len);
    // The death test matches its pattern against the standard error of the child process, so text
    // that was merely recorded in memory would not reach it.
    std::fwrite(text, 1, len, stderr);
  }
};

// Runs in the child process of the death test. The memory choice 5 is set in memory after
// start-up, so it can reach the file only through a save made while the program is being ended.
void startThenEndFromOutside(const std::string& program) {
  static Echoing h;
  con::use(h);
  ANFANGEN(program);
  SPEICHERWAHL = 5;
  con::requestEnd();
  // The code 1 makes the test fail should the request return, because 0 is expected.
  std::exit(1);  // not reached: the end handler exits
}

// The child's variables are lost with it, so the parent judges the save by the file. The middle of
// the pattern lets the farewell run over several lines.
TEST_F(StartAndEnd, AnEndFromOutsideSavesTheConditionsAndSaysGoodbye) {
  EXPECT_EXIT(startThenEndFromOutside(program()), ::testing::ExitedWithCode(0),
              "Version mit Grafik(.|\n)*Bye-bye!");
  ASSERT_EQ(readFile(file()).size(), 80u);
  EXPECT_EQ(readFile(file())[4], 5);
}

TEST(Farewell, APathShowsEveryByteOutsideWellFormedUtf8AndEveryControlCharacterAsOneQuestionMark) {
  struct Case {
    std::string path, shown;
  };
  // Some literals are split because a hexadecimal escape takes in all hex digits that follow; in
  // "\xFF" "b" the letter would otherwise join the number. Bad bytes count singly: E2 82 before an
  // x gives two question marks and keeps the x. C2 9B is well formed, so this control character
  // gives just one.
  const Case cases[] = {
      {"/usr/games/quorvandelmist", "/usr/games/quorvandelmist"},
      {"/home/jörg/spiele/qv", "/home/jörg/spiele/qv"},          // two-byte letters stay
      {"/tmp/€/日本/😀/qv", "/tmp/€/日本/😀/qv"},                   // three and four bytes stay
      {"/tmp/a\xFF" "b", "/tmp/a?b"},                               // a stray byte swallows nothing
      {"/tmp/\xC3", "/tmp/?"},                                   // cut at the end
      {"/tmp/\xE2\x82x", "/tmp/??x"},                           // cut before a letter
      {"/tmp/\xC0\xAF", "/tmp/??"},                             // an overlong form of "/"
      {"/tmp/\xE0\x80\xAF", "/tmp/???"},                       // another
      {"/tmp/\xED\xA0\x80", "/tmp/???"},                       // a surrogate
      {"/tmp/\xF4\x90\x80\x80", "/tmp/????"},                 // above U+10FFFF
      {"/tmp/\x80\xBFok", "/tmp/??ok"},                         // continuation bytes alone
      {"/tmp/\x1b]0;title\x07/qv", "/tmp/?]0;title?/qv"},       // escape sequences do nothing
      {"/tmp/\x1b[31mred", "/tmp/?[31mred"},
      {"/tmp/tab\there\nnew\rline\x7f", "/tmp/tab?here?new?line?"},
      {"/tmp/\xC2\x9B" "31m", "/tmp/?31m"},                        // C1 control CSI, one character
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ANZEIGBARER_PFAD(c.path), c.shown) << c.path;
}

// Neither argument names the running test program, yet both calls return its real path. The answer
// therefore comes from the system's link to the running program and not from the name it was
// started with.
TEST(Farewell, TheProgramsOwnPathComesFromTheSystem) {
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  EXPECT_EQ(EIGENER_PFAD("./elsewhere/qv"), self);
  EXPECT_EQ(EIGENER_PFAD("qv"), self);
}

}  // namespace
}  // namespace qv
