// The conditions file through start-up and saving: missing, short, long,
// damaged and random files, the repair of what was read, and writes that
// fail without a word and without harm to the old file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/clock.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "shell/conditions_file.h"
#include "shell/game_state.h"
#include "shell/main_program.h"
#include "tests/support/fixture.h"

namespace qv {
namespace {

using testsupport::Bytes;
using testsupport::defaultRecord;
using testsupport::readFile;
using testsupport::writeFile;

// The whole struct is copied byte for byte, so one EXPECT_EQ on the result covers each field and
// both names at once, and the result can be held directly against the bytes of a file.
Bytes recordOf(const bedingung& b) {
  Bytes r(sizeof b);
  std::memcpy(r.data(), &b, sizeof b);
  return r;
}

// memcpy reads sizeof b bytes without looking at the length of r. The callers therefore assert
// that the saved file has 80 bytes before they come here.
bedingung bedingungOf(const Bytes& r) {
  bedingung b;
  std::memcpy(&b, r.data(), sizeof b);
  return b;
}

// A record that start-up takes as it is: every field valid and
// different from the defaults.
Bytes storedRecord() {
  // Starting from the defaults leaves the bytes from 11 on, the roles and the names, as the
  // defaults have them. A test that damages one byte thus knows that the rest is valid.
  Bytes r = defaultRecord();
  // Both colours need the same upper half: 0x2F and 0x2E share background 2, which expectValid
  // demands of a record in force.
  r[0] = 0x2F;  // white on green
  r[1] = 0x2E;  // yellow on green
  r[2] = 3;     // zeitlimit
  r[3] = 5;     // laenge
  r[4] = 3;     // speicherstufe
  r[5] = 12;    // reserve
  r[6] = 'a';
  r[7] = 'k';
  r[8] = 1;     // ton
  r[9] = 1;     // wiederholung
  r[10] = 1;    // leerzeichen
  return r;
}

// The first letter goes to offset + 1 because position 0 of a name field is a blank. Nothing is
// padded or checked: the rest of the field keeps its old bytes, and a name may have at most 31
// characters to stay off the closing blank.
void setName(Bytes& r, int offset, const std::string& name) {
  for (std::size_t i = 0; i < name.size(); ++i) r[offset + 1 + i] = static_cast<unsigned char>(name[i]);
}

// Digits are left out on purpose: expectValid uses this to see that the repair has replaced them.
bool nameCharacter(char c) {
  return c == ' ' || c == '-' || c == '.' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// rfind with position 0 can match at the start of the name and nowhere else, so it is a test for
// the prefix. Subfolders are not searched.
bool hasTempFiles(const std::string& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind(".BEDINGUN.", 0) == 0) return true;
  return false;
}

// The record in force after start-up keeps every rule of a valid record.
void expectValid(const bedingung& b, const char* where) {
  SCOPED_TRACE(where);
  EXPECT_TRUE(b.speicherstufe >= 1 && b.speicherstufe <= 8);
  EXPECT_TRUE(b.reserve >= 1 && b.reserve <= 15);
  EXPECT_TRUE(isSymbol(b.erstes));
  EXPECT_TRUE(isSymbol(b.letztes));
  EXPECT_NE(b.erstes, b.letztes);
  EXPECT_TRUE(b.laenge >= 2 && b.laenge <= 9);
  EXPECT_LE(b.zeitlimit, 9);
  // The symbols form a ring of 36, and the set runs from erstes forward to letztes, past the end
  // if need be. For a..d this is (3 + 36) % 36 + 1 = 4; for y..b the difference is -23, which
  // gives 13 + 1 = 14.
  const int maxfarbe = (ringIndex(b.letztes) - ringIndex(b.erstes) + 36) % 36 + 1;
  // A code longer than its set must use some symbol twice, so repetitions have to be allowed. Six
  // positions over a..d have four symbols to draw on.
  if (b.laenge > maxfarbe) {
    EXPECT_EQ(b.wiederholung, 1);
  }
  for (uint8_t flag : {b.ton, b.wiederholung, b.leerzeichen, b.pc_stellt, b.pc_raet, b.fest})
    EXPECT_LE(flag, 1);
  // colours, for a colour screen
  EXPECT_LT(b.normalfarbe, 128);
  // From 128 on the top bit, blinking, would be set. With it clear, the shifts below yield a
  // background of 0 to 7.
  EXPECT_LT(b.hervorfarbe, 128);
  // Equal halves would draw text in the colour of its background, where nobody could read it.
  EXPECT_NE(b.normalfarbe & 0x0F, b.normalfarbe >> 4);
  EXPECT_NE(b.hervorfarbe & 0x0F, b.hervorfarbe >> 4);
  EXPECT_EQ(b.hervorfarbe >> 4, b.normalfarbe >> 4);
  // A name field has 33 places: a blank at 0 and at 32, and the 31 characters of the name between
  // them.
  for (const namensfeld* n : {&b.name1, &b.name2}) {
    EXPECT_EQ((*n)[0], ' ');
    EXPECT_EQ((*n)[32], ' ');
    for (int i = 1; i <= 31; ++i) EXPECT_TRUE(nameCharacter((*n)[i])) << "position " << i;
  }
}

// Meant for a child process, since the file size limit and the exit would hit the other tests too.
// SIGXFSZ must be ignored first: by default it kills the process, whereas now the write past 40
// bytes returns an error that the save has to cope with. Exit code 0 then shows that the save came
// back.
void saveWithFilesOf40Bytes() {
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit;
  limit.rlim_cur = limit.rlim_max = 40;
  setrlimit(RLIMIT_FSIZE, &limit);
  BEDINGUNGENSPEICHERN();
  std::exit(0);
}

// Each test gets its own temporary folder, which holds both the program's supposed place and the
// configuration folder, so no real settings are read or written. The usual course is to put a file
// there, call startUp, look at X and the globals, save, and read the file back. The order of the
// members matters: environment is built from dir, so dir has to come first.
class ConditionsFile : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  testsupport::Environment environment{"XDG_CONFIG_HOME", dir / "config"};
  Headless h;
  std::string file() const { return dir / "BEDINGUN.DAT"; }
  void SetUp() override {
    ASSERT_FALSE(dir.path.empty());
    con::use(h);
  }
  // The path names a program inside dir, and the conditions file is looked for beside it. A test
  // may call this repeatedly; each call reads the file anew and replaces what was in force.
  void startUp() { ANFANGEN(dir / "quorvandelmist"); }
  // The reason comes in code page 850. It is converted so that umlauts compare equal to the UTF-8
  // literals in the tests.
  static std::string reason(bool deutsch) { return cp850ToUtf8(SPEICHERFEHLER_GRUND(deutsch)); }
};

TEST_F(ConditionsFile, NoFileGivesTheDefaultsAndTheFirstSaveWritesThem) {
  startUp();
  EXPECT_EQ(recordOf(X), defaultRecord());
  EXPECT_FALSE(std::filesystem::exists(file()));  // start-up only reads
  BEDINGUNGENSPEICHERN();
  EXPECT_EQ(readFile(file()), defaultRecord());
}

TEST_F(ConditionsFile, AValidStoredRecordIsTakenAsItIs) {
  writeFile(file(), storedRecord());
  startUp();
  EXPECT_EQ(recordOf(X), storedRecord());
  EXPECT_EQ(SPEICHERWAHL, 3);
  EXPECT_EQ(NORMALATTR, 0x2F);
  EXPECT_EQ(HERVORATTR, 0x2E);
  EXPECT_TRUE(LEER_WAHL);
  // The stored 3 is turned into three values: 3 * 1000 = 3000, the same plus 99, and a tenth of
  // it.
  EXPECT_EQ(ZEITLIMIT, 3000);
  EXPECT_EQ(ZEITLIMIT99, 3099);
  EXPECT_EQ(ZEITLIMIT_DIV_10, 300);
  // From a to k there are eleven symbols, both ends counted.
  EXPECT_EQ(MAXFARBE, 11);
}

TEST_F(ConditionsFile, AFileShorterThanOneRecordIsIgnored) {
  Bytes r = storedRecord();
  // One byte less than a record. The bytes that remain are valid, so the length alone must be what
  // turns the file down.
  r.resize(79);
  writeFile(file(), r);
  startUp();
  EXPECT_EQ(recordOf(X), defaultRecord());
}

TEST_F(ConditionsFile, ALongFileIsReadFromItsFirstRecordAndShrinksOnTheNextWrite) {
  Bytes r = storedRecord();
  Bytes second = defaultRecord();
  // Length 7 occurs in neither the first record nor the defaults, so it would show if the second
  // record were read by mistake.
  second[3] = 7;
  r.insert(r.end(), second.begin(), second.end());
  writeFile(file(), r);
  startUp();
  EXPECT_EQ(recordOf(X), storedRecord());
  BEDINGUNGENSPEICHERN();
  EXPECT_EQ(readFile(file()), storedRecord());
}

TEST_F(ConditionsFile, StoredValuesAreRepairedAtStartUp) {
  // damage changes a fresh copy of the stored record, and check looks at the globals after
  // start-up. What a case leaves alone has the values of storedRecord, among them memory choice 3
  // and length 5.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"erstes = letztes = 7 gives 0..5", [](Bytes& r) { r[6] = r[7] = '7'; },
       [] {
         // A set of one symbol is not allowed. The replacement has six symbols and stays with the
         // kind that was stored: digits give 0..5, letters a..f.
         EXPECT_EQ(X.erstes, '0');
         EXPECT_EQ(X.letztes, '5');
         EXPECT_EQ(MAXFARBE, 6);
       }},
      {"erstes = letztes = q gives a..f", [](Bytes& r) { r[6] = r[7] = 'q'; },
       [] {
         EXPECT_EQ(X.erstes, 'a');
         EXPECT_EQ(X.letztes, 'f');
       }},
      {"Q and q are the same symbol", [](Bytes& r) { r[6] = 'Q'; r[7] = 'q'; },
       [] {
         // The two bytes differ, but the comparison ignores case, so this counts as a set of one
         // symbol and is replaced as well.
         EXPECT_EQ(X.erstes, 'a');
         EXPECT_EQ(X.letztes, 'f');
       }},
      {"length 6 with a..d allows repetitions",
       [](Bytes& r) { r[3] = 6; r[6] = 'a'; r[7] = 'd'; r[9] = 0; },
       [] {
         // Four symbols cannot fill six positions without a repeat, so the stored 0 for
         // wiederholung is overruled.
         EXPECT_EQ(MAXFARBE, 4);
         EXPECT_EQ(X.wiederholung, 1);
       }},
      {"zeitlimit 12 becomes 6", [](Bytes& r) { r[2] = 12; },
       [] {
         // A value above 9 is not cut to 9 but replaced by 6, and the three derived limits follow
         // the repaired value, not the stored one.
         EXPECT_EQ(X.zeitlimit, 6);
         EXPECT_EQ(ZEITLIMIT, 6000);
         EXPECT_EQ(ZEITLIMIT99, 6099);
         EXPECT_EQ(ZEITLIMIT_DIV_10, 600);
       }},
      {"zeitlimit 0 stays", [](Bytes& r) { r[2] = 0; },
       [] {
         EXPECT_EQ(X.zeitlimit, 0);
         EXPECT_EQ(ZEITLIMIT, 0);
       }},
      {"speicherstufe 0 becomes 8", [](Bytes& r) { r[4] = 0; },
       [] {
         // Both sides of the range 1..8 lead to 8, so a 0 does not go to its nearest neighbour 1.
         EXPECT_EQ(X.speicherstufe, 8);
         EXPECT_EQ(SPEICHERWAHL, 8);
       }},
      {"speicherstufe 9 becomes 8", [](Bytes& r) { r[4] = 9; },
       [] { EXPECT_EQ(SPEICHERWAHL, 8); }},
      {"a boolean byte other than 0 is true", [](Bytes& r) { r[8] = 173; r[10] = 2; },
       [] {
         EXPECT_EQ(X.ton, 1);
         EXPECT_EQ(X.leerzeichen, 1);
         EXPECT_TRUE(LEER_WAHL);
       }},
      {"the computer guesses within the budget", [](Bytes& r) { r[12] = 1; },
       [] { EXPECT_EQ(X.pc_raet, 1); }},
      {"the computer cannot guess nine positions over 36 symbols",
       [](Bytes& r) { r[3] = 9; r[6] = '0'; r[7] = 'z'; r[12] = 1; },
       [] {
         // Nine positions over 36 symbols with repetitions make 36^9, about 1.0e14 codes. The
         // repair clears the role instead of shortening the code.
         EXPECT_EQ(X.pc_raet, 0);
         EXPECT_FALSE(KANN_RATEN);
       }},
      {"nor seven positions over 0..9 with the stored memory choice 3",
       [](Bytes& r) { r[3] = 7; r[6] = '0'; r[7] = '9'; r[9] = 0; r[12] = 1; },
       [] {
         // This case and the next differ in r[4] alone, so it is the memory budget that decides
         // whether the computer may guess.
         EXPECT_EQ(MEMAVAIL, 43089920);
         EXPECT_EQ(X.pc_raet, 0);
       }},
      {"which it can with memory choice 8",
       [](Bytes& r) { r[3] = 7; r[4] = 8; r[6] = '0'; r[7] = '9'; r[9] = 0; r[12] = 1; },
       [] {
         EXPECT_EQ(MEMAVAIL, 2007952544);
         EXPECT_EQ(X.pc_raet, 1);
       }},
      {"digits in a name become blanks", [](Bytes& r) { setName(r, 14, "Li3sa"); },
       [] {
         // Besides the 3 that becomes a blank, the s after it is made a capital, since it now
         // begins a word. The leading blank, five characters and 27 blanks make up the 33 places.
         EXPECT_EQ(std::string(&X.name1[0], 33), " Li Sa" + std::string(27, ' '));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes r = storedRecord();
    c.damage(r);
    writeFile(file(), r);
    startUp();
    c.check();
    // Checking the whole record after each case shows that repairing one field has not broken a
    // rule that ties it to another.
    expectValid(X, c.what);
  }
}

TEST_F(ConditionsFile, RandomFilesComeBackRepaired) {
  // The fixed seed makes a failing run come back the same each time, so the run number in the
  // trace is enough to find it.
  std::mt19937 gen(4711);
  for (int run = 0; run < 200; ++run) {
    // Gives 80, 120 or 160 bytes, so there is always a full record to read and the defaults do not
    // step in.
    Bytes r(80 + gen() % 3 * 40);
    for (auto& b : r) b = static_cast<unsigned char>(gen());
    if (run % 4 == 0) {  // mostly symbols, so that the arc rules are reached
      r[6] = static_cast<unsigned char>("0123456789abcdefghijklmnopqrstuvwxyzAZ"[gen() % 38]);
      r[7] = static_cast<unsigned char>("0123456789abcdefghijklmnopqrstuvwxyzAZ"[gen() % 38]);
    }
    writeFile(file(), r);
    startUp();
    const std::string where = "run " + std::to_string(run);
    expectValid(X, where.c_str());
    BEDINGUNGENSPEICHERN();
    const Bytes saved = readFile(file());
    ASSERT_EQ(saved.size(), 80u) << where;
    // The saved bytes are checked as they lie in the file, without start-up, whose repair would
    // hide a bad write.
    expectValid(bedingungOf(saved), (where + ", saved").c_str());
    EXPECT_FALSE(hasTempFiles(dir.path));
    // expectValid reports without stopping the test, so the loop ends itself after the first bad
    // run instead of repeating the report up to 200 times.
    if (::testing::Test::HasFailure()) break;
  }
}

TEST_F(ConditionsFile, SavingStoresTheUsersChoicesNotTheGamesOnes) {
  startUp();
  // A save takes the memory choice, the two colours and the vacant sign from these four globals
  // and not from X, because a game may change X for its own needs.
  SPEICHERWAHL = 2;
  NORMALATTR = 0x70;
  HERVORATTR = 0x74;
  LEER_WAHL = true;
  X.leerzeichen = 0;  // a game switched the vacant sign off for itself
  BEDINGUNGENSPEICHERN();
  const Bytes saved = readFile(file());
  ASSERT_EQ(saved.size(), 80u);
  EXPECT_EQ(saved[0], 0x70);
  EXPECT_EQ(saved[1], 0x74);
  EXPECT_EQ(saved[4], 2);
  EXPECT_EQ(saved[10], 1);
  EXPECT_EQ(X.leerzeichen, 0);  // the game keeps its own value
}

TEST_F(ConditionsFile, AWriteIntoAFolderThatIsGoneIsSilentAndTheNextWriteWorks) {
  const std::string sub = dir / "sub";
  std::filesystem::create_directory(sub);
  // Start-up has to run while the folder exists, as it settles where the file belongs. The second
  // save goes to that same place once the folder is back.
  ANFANGEN(sub + "/quorvandelmist");
  std::filesystem::remove(sub);
  BEDINGUNGENSPEICHERN();
  EXPECT_FALSE(std::filesystem::exists(sub));
  EXPECT_TRUE(h.plain.empty());
  std::filesystem::create_directory(sub);
  BEDINGUNGENSPEICHERN();
  EXPECT_EQ(readFile(sub + "/BEDINGUN.DAT"), defaultRecord());
}

TEST_F(ConditionsFile, AWriteOverAFolderOfTheSameNameLeavesItAsItWas) {
  std::filesystem::create_directory(file());
  writeFile(file() + "/inside", {1, 2, 3});
  startUp();
  BEDINGUNGENSPEICHERN();
  EXPECT_TRUE(std::filesystem::is_directory(file()));
  EXPECT_EQ(readFile(file() + "/inside"), (Bytes{1, 2, 3}));
  EXPECT_FALSE(hasTempFiles(dir.path));
  EXPECT_EQ(recordOf(X), defaultRecord());
}

TEST_F(ConditionsFile, AWriteThatFailsHalfwayLeavesTheOldFile) {
  writeFile(file(), storedRecord());
  startUp();
  // Differs from the stored 3, so that a file replaced despite the failure would show in the
  // comparison below.
  SPEICHERWAHL = 1;
  // In a child process: files may grow to 40 bytes only, so the record
  // cannot be written completely.
  EXPECT_EXIT(saveWithFilesOf40Bytes(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(readFile(file()), storedRecord());
  EXPECT_FALSE(hasTempFiles(dir.path));
  BEDINGUNGENSPEICHERN();  // without the limit the next write goes through
  EXPECT_EQ(readFile(file())[4], 1);
}

TEST_F(ConditionsFile, WhatIsNotAWritableRegularFileIsLeftAsItIsAndTheReasonKept) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    // make gets two paths in separate temporary folders: the place of the conditions file, and a
    // target for links.
    std::function<void(const std::string& file, const std::string& elsewhere)> make;
    bool savedThrough;  // the record reaches the target
    // The reason expected after the save in each language; an empty string stands for a save that
    // went through and left no reason.
    const char* deutsch;
    const char* englisch;
  };
  const Case cases[] = {
      {"a regular file", [](const std::string& f, const std::string&) { writeFile(f, storedRecord()); },
       true, "", ""},
      {"a link to a file elsewhere is written through",
       [](const std::string& f, const std::string& e) {
         writeFile(e, storedRecord());
         fs::create_symlink(e, f);
       },
       true, "", ""},
      {"a link to nowhere",
       [](const std::string& f, const std::string& e) { fs::create_symlink(e, f); }, false,
       "Verknüpfung ins Leere", "link to nowhere"},
      {"a read-only file",
       [](const std::string& f, const std::string&) {
         writeFile(f, storedRecord());
         // Renaming a new file over this one would work in spite of its mode, since that depends
         // on the folder's permissions. The old bytes survive only if the save heeds the mode of
         // the file itself.
         chmod(f.c_str(), 0444);
       },
       false, "die Datei ist schreibgeschützt", "the file is read-only"},
      {"an unreadable file",
       [](const std::string& f, const std::string&) {
         writeFile(f, storedRecord());
         chmod(f.c_str(), 0200);
       },
       false, "die Datei ist nicht lesbar und bleibt, wie sie ist",
       "the file is unreadable and is left as it is"},
      {"a FIFO", [](const std::string& f, const std::string&) { mkfifo(f.c_str(), 0644); }, false,
       "keine gewöhnliche Datei", "not a regular file"},
      {"a folder", [](const std::string& f, const std::string&) { fs::create_directory(f); },
       false, "dort ist ein Ordner dieses Namens", "a folder of that name is there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir place, other;
    const std::string f = place / "BEDINGUN.DAT", e = other / "target.dat";
    c.make(f, e);
    // symlink_status does not follow links. If a save put a regular file in place of the link, the
    // type compared below would change.
    const fs::file_status before = fs::symlink_status(f);
    // The test for a regular file follows links, so a good link yields the bytes of its target. It
    // also keeps readFile away from the FIFO, where opening for reading would wait for a writer.
    const Bytes old = fs::is_regular_file(f) ? readFile(f) : Bytes{};
    ANFANGEN(place / "quorvandelmist");  // does not block on the FIFO
    SPEICHERWAHL = 2;
    BEDINGUNGENSPEICHERN();
    EXPECT_EQ(fs::symlink_status(f).type(), before.type());
    EXPECT_EQ(fs::symlink_status(f).permissions(), before.permissions());
    if (c.savedThrough) {
      // For a link the target is read, at byte 4, where the new memory choice 2 must have replaced
      // the stored 3.
      EXPECT_EQ(readFile(fs::is_symlink(f) ? e : f)[4], 2);
    } else if (!old.empty()) {
      EXPECT_EQ(readFile(f), old);
    }
    EXPECT_FALSE(fs::exists(e) && !fs::is_symlink(f) && !c.savedThrough) << "nothing made elsewhere";
    EXPECT_EQ(reason(true), c.deutsch);
    EXPECT_EQ(reason(false), c.englisch);
    // A temporary file might be left beside the link or beside its target, so both folders are
    // searched.
    EXPECT_FALSE(hasTempFiles(place.path));
    EXPECT_FALSE(hasTempFiles(other.path));
  }
}

TEST_F(ConditionsFile, TheFarewellSaysInItsLanguageThatTheLastSaveFailed) {
  const std::string f = file();
  struct Case {
    // The first key picks the language, d or e, and 9 ends the program.
    const char* keys;
    bool readOnly;
    std::string line;  // expected in the farewell; empty: no such line
  };
  const Case cases[] = {
      {"d9", true, "Die Bedingungen wurden nicht gespeichert: " + f + ": die Datei ist schreibgeschützt."},
      {"e9", true, "The conditions were not saved: " + f + ": the file is read-only."},
      {"e9", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::filesystem::remove(f);
    writeFile(f, storedRecord());
    if (c.readOnly) chmod(f.c_str(), 0444);
    // A new console for each case, so that the farewell is searched in the output of this run
    // alone.
    Headless fresh;
    con::use(fresh);
    fresh.keys(c.keys);
    QUORVANDELMIST(dir / "quorvandelmist");
    const std::string farewell = cp850ToUtf8(fresh.plain);
    if (c.line.empty()) {
      EXPECT_EQ(farewell.find("gespeichert"), std::string::npos) << farewell;
      EXPECT_EQ(farewell.find("not saved"), std::string::npos) << farewell;
    } else {
      EXPECT_NE(farewell.find("\n" + c.line + "\n\nBye-bye!\n"), std::string::npos) << farewell;
    }
    chmod(f.c_str(), 0644);
  }
}

// A bin or games folder of a prefix (/usr/bin, ~/.local/bin, /opt/x/bin)
// takes no conditions file of its own even where it may be written (by
// its owner, or by root); a program folder of its own does, and so does
// any folder that already holds one.
TEST_F(ConditionsFile, APrefixsProgramFolderKeepsNoSettingsUnlessItAlreadyHoldsThem) {
  namespace fs = std::filesystem;
  struct Case {
    const char* folder;  // of the program, in the test's folder
    bool fileThere;      // a conditions file there before the start
    bool beside;         // where it then lives
  };
  const Case cases[] = {
      {"bin", false, false},            // ~/.local/bin, /usr/bin
      {"usr/local/bin", false, false},
      {"usr/games", false, false},
      {"opt/x/bin", false, false},
      {"opt/x/bin/", false, false},     // a slash at the end names the same folder
      {"usr/bin", true, true},          // a file there already is the user's choice
      {"build", false, true},           // the build folder
      {"games/quorvandelmist", false, true},  // a folder of its own, within a prefix
      {"mybin", false, true},
      {"binaries", false, true},
      {"bin.old", false, true},
      {"via-link", false, false},       // a link to a bin folder: the folder it names counts
  };
  fs::create_directories(dir / "target/bin");
  fs::create_directory_symlink(dir / "target/bin", dir / "via-link");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string folder = dir / c.folder;
    fs::create_directories(folder);
    const std::string sep = folder.back() == '/' ? "" : "/";
    const std::string besideFile = folder + sep + "BEDINGUN.DAT";
    if (c.fileThere) writeFile(besideFile, storedRecord());
    ANFANGEN(folder + sep + "quorvandelmist");
    const std::string expected = c.beside ? besideFile : dir / "config/quorvandelmist/BEDINGUN.DAT";
    EXPECT_EQ(DATEINAME, expected);
    BEDINGUNGENSPEICHERN();
    EXPECT_EQ(readFile(expected).size(), 80u);
    if (!c.beside) {
      EXPECT_FALSE(fs::exists(besideFile));
    }
    fs::remove_all(dir / "config");
  }
}

TEST_F(ConditionsFile, AConfigurationFolderThatCannotBeMadeIsTheReason) {
  // With a regular file as XDG_CONFIG_HOME no folder can be made below it, and the program's own
  // folder does not exist either, so the save has nowhere to go.
  writeFile(dir / "blocker", {1});  // a file where the folder would go
  environment.set("XDG_CONFIG_HOME", dir / "blocker");
  ANFANGEN(dir / "gone/quorvandelmist");
  BEDINGUNGENSPEICHERN();
  EXPECT_EQ(reason(true), "der Ordner kann nicht angelegt werden: ein Teil des Pfades ist kein Ordner");
  EXPECT_EQ(reason(false), "the folder cannot be made: a part of the path is not a folder");
  EXPECT_EQ(readFile(dir / "blocker"), Bytes{1});
}

// A folder name over the system's limit for one name: the reason is named
// in words, not by its number.
TEST_F(ConditionsFile, APathOverTheSystemsLimitIsTheReasonInWords) {
  environment.set("XDG_CONFIG_HOME", dir / std::string(300, 'n'));
  ANFANGEN(dir / "gone/quorvandelmist");
  BEDINGUNGENSPEICHERN();
  EXPECT_EQ(reason(true), "der Ordner kann nicht angelegt werden: der Pfad ist zu lang");
  EXPECT_EQ(reason(false), "the folder cannot be made: the path is too long");
}

TEST_F(ConditionsFile, StaleTemporaryFilesGoAtStartUpAndOnlyThose) {
  namespace fs = std::filesystem;
  const std::string stale = dir / ".BEDINGUN.DAT.a1B2c3";
  const std::string held = dir / ".BEDINGUN.DAT.xYz789";  // a running program writes it
  // Each of these misses the pattern in one point: a suffix of seven or three characters instead
  // of six, another base name, or no leading dot.
  const std::string others[] = {dir / ".BEDINGUN.DAT.toolong", dir / ".BEDINGUN.DAT.abc",
                                dir / ".OTHER.DAT.abcdef", dir / "BEDINGUN.DAT.abcdef"};
  writeFile(stale, {1, 2});
  writeFile(held, {3});
  for (const auto& o : others) writeFile(o, {4});
  fs::create_directory(dir / ".BEDINGUN.DAT.folder");
  // flock belongs to the open file description, so the lock also holds against a second open in
  // this same process. The descriptor must stay open until startUp has returned, because closing
  // it gives the lock up.
  const int fd = open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  writeFile(file(), storedRecord());
  startUp();
  close(fd);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(held));
  for (const auto& o : others) EXPECT_TRUE(fs::exists(o)) << o;
  EXPECT_TRUE(fs::is_directory(dir / ".BEDINGUN.DAT.folder"));
  EXPECT_EQ(recordOf(X), storedRecord());
}

TEST_F(ConditionsFile, TheStoredColoursStayTheUsersOnAScreenWithoutColours) {
  struct Case {
    const char* what;
    uint8_t normal, hervor;            // stored
    std::vector<int> keys;             // on the language page and after
    uint8_t fileNormal, fileHervor;    // in the file afterwards
  };
  const Case cases[] = {
      {"started and ended", 0x2F, 0x2E, {'d', '9'}, 0x2F, 0x2E},
      {"the colour editor left without a change", 0x2F, 0x2E, {'d', '4', 27, '9'}, 0x2F, 0x2E},
      {"blinking goes as it would on a colour screen", 0xAF, 0x2E, {'e', '9'}, 0x2F, 0x2E},
      {"the user picks black on grey", 0x2F, 0x2E, {'d', '4', '2', 13, '9'}, 112, 127},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes r = storedRecord();
    r[0] = c.normal;
    r[1] = c.hervor;
    writeFile(file(), r);
    Headless mono;
    // Has to be set before the program starts, as the run must find a screen without colours from
    // the beginning.
    mono.colour = false;
    con::use(mono);
    testsupport::script(mono, c.keys);
    QUORVANDELMIST(dir / "quorvandelmist");
    EXPECT_FALSE(FARBSCHIRM);
    const Bytes saved = readFile(file());
    ASSERT_EQ(saved.size(), 80u);
    EXPECT_EQ(int(saved[0]), int(c.fileNormal));
    EXPECT_EQ(int(saved[1]), int(c.fileHervor));
    // The monochrome rules on the screen.
    EXPECT_TRUE(NORMALATTR == 7 || NORMALATTR == 15 || NORMALATTR == 112 || NORMALATTR == 127);
  }
}

TEST_F(ConditionsFile, ASaveDuringTheComputersPreparationStoresTheUsersRepetitionSetting) {
  startUp();
  X.wiederholung = 1;  // the user's choice
  {
    // The order counts: the user's value is noted first, then the object marks the preparation as
    // running for as long as it lives, and only then is X changed. A save within this block writes
    // the noted value.
    MERKE_WDHG = X.wiederholung;
    const vorbereitung_wdhg vorbereitung;
    X.wiederholung = 0;  // the preparation switches it for itself
    BEDINGUNGENSPEICHERN();  // an end from outside meanwhile
    EXPECT_EQ(readFile(file())[9], 1);
    EXPECT_EQ(X.wiederholung, 0);  // the preparation goes on with its own
  }
  X.wiederholung = 0;  // after the preparation the value in X is the user's again
  // The noted value was 1, so the 0 in the file proves that saving goes by X again once the object
  // is gone.
  BEDINGUNGENSPEICHERN();
  EXPECT_EQ(readFile(file())[9], 0);
}

// Start-up's reading and repair against damaged files of every kind:
// random bytes of every length around one record, records cut short,
// valid records with one byte spoilt. Whatever it reads, the record in
// force afterwards is valid, a short file gives the defaults, and the next
// save writes one valid record.
TEST_F(ConditionsFile, RandomisedFilesThroughStartUpsReadAndRepair) {
  // make builds one file of the given length from the generator. Each kind has its own seed, so a
  // change to one kind does not alter the files of the others.
  struct Kind {
    const char* what;
    uint32_t seed;
    std::function<Bytes(std::mt19937&, std::size_t)> make;
  };
  const Kind kinds[] = {
      {"random bytes", 20261218,
       [](std::mt19937& g, std::size_t n) {
         Bytes r(n);
         for (auto& b : r) b = static_cast<unsigned char>(g());
         return r;
       }},
      {"a valid record cut or extended with random bytes", 31337,
       [](std::mt19937& g, std::size_t n) {
         Bytes r = storedRecord();
         r.resize(n);
         // Below 80 the resize has cut the record and this loop does nothing; above 80 it replaces
         // the zeros that resize appended.
         for (std::size_t i = 80; i < n; ++i) r[i] = static_cast<unsigned char>(g());
         return r;
       }},
      {"a valid record with one byte spoilt", 4242,
       [](std::mt19937& g, std::size_t n) {
         Bytes r = storedRecord();
         r.resize(n, ' ');
         // The check for n > 0 prevents a remainder by zero for the empty file. In files longer
         // than 80 the spoilt byte may lie behind the record, which must then be read as it is.
         if (n > 0) r[g() % n] = static_cast<unsigned char>(g());
         return r;
       }},
  };
  for (const Kind& k : kinds) {
    std::mt19937 gen(k.seed);
    std::vector<std::size_t> lengths = {0, 1, 2, 40, 120, 159, 160, 161, 240};
    for (std::size_t len = 60; len <= 100; ++len) lengths.push_back(len);  // every one near 80
    for (const std::size_t len : lengths) {
      // The nine lengths from 76 to 84 get six tries and the other 41 get two, so each kind runs
      // through 54 + 82 = 136 files.
      for (int rep = 0; rep < (len >= 76 && len <= 84 ? 6 : 2); ++rep) {
        const Bytes r = k.make(gen, len);
        writeFile(file(), r);
        startUp();
        const std::string where =
            std::string(k.what) + ", " + std::to_string(len) + " bytes, try " + std::to_string(rep);
        expectValid(X, where.c_str());
        if (len < 80) {
          EXPECT_EQ(recordOf(X), defaultRecord()) << where;
        }
        BEDINGUNGENSPEICHERN();
        const Bytes saved = readFile(file());
        ASSERT_EQ(saved.size(), 80u) << where;
        expectValid(bedingungOf(saved), (where + ", saved").c_str());
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace qv
