// The conditions file through start-up and saving: missing, short, long,
// damaged and random files, the repair of what was read, and writes that
// fail without a word and without harm to the old file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <sys/resource.h>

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

Bytes recordOf(const bedingung& b) {
  Bytes r(sizeof b);
  std::memcpy(r.data(), &b, sizeof b);
  return r;
}

bedingung bedingungOf(const Bytes& r) {
  bedingung b;
  std::memcpy(&b, r.data(), sizeof b);
  return b;
}

// A record that start-up takes as it is: every field valid and
// different from the defaults.
Bytes storedRecord() {
  Bytes r = defaultRecord();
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

void setName(Bytes& r, int offset, const std::string& name) {
  for (std::size_t i = 0; i < name.size(); ++i) r[offset + 1 + i] = static_cast<unsigned char>(name[i]);
}

bool nameCharacter(char c) {
  return c == ' ' || c == '-' || c == '.' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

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
  const int maxfarbe = (ringIndex(b.letztes) - ringIndex(b.erstes) + 36) % 36 + 1;
  if (b.laenge > maxfarbe) {
    EXPECT_EQ(b.wiederholung, 1);
  }
  for (uint8_t flag : {b.ton, b.wiederholung, b.leerzeichen, b.pc_stellt, b.pc_raet, b.fest})
    EXPECT_LE(flag, 1);
  // colours, for a colour screen
  EXPECT_LT(b.normalfarbe, 128);
  EXPECT_LT(b.hervorfarbe, 128);
  EXPECT_NE(b.normalfarbe & 0x0F, b.normalfarbe >> 4);
  EXPECT_NE(b.hervorfarbe & 0x0F, b.hervorfarbe >> 4);
  EXPECT_EQ(b.hervorfarbe >> 4, b.normalfarbe >> 4);
  for (const namensfeld* n : {&b.name1, &b.name2}) {
    EXPECT_EQ((*n)[0], ' ');
    EXPECT_EQ((*n)[32], ' ');
    for (int i = 1; i <= 31; ++i) EXPECT_TRUE(nameCharacter((*n)[i])) << "position " << i;
  }
}

void saveWithFilesOf40Bytes() {
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit;
  limit.rlim_cur = limit.rlim_max = 40;
  setrlimit(RLIMIT_FSIZE, &limit);
  BEDINGUNGENSPEICHERN();
  std::exit(0);
}

class ConditionsFile : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  Headless h;
  std::string file() const { return dir / "BEDINGUN.DAT"; }
  void SetUp() override {
    ASSERT_FALSE(dir.path.empty());
    con::use(h);
  }
  void startUp() { ANFANGEN(dir / "quorvandelmist"); }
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
  EXPECT_EQ(ZEITLIMIT, 3000);
  EXPECT_EQ(ZEITLIMIT99, 3099);
  EXPECT_EQ(ZEITLIMIT_DIV_10, 300);
  EXPECT_EQ(MAXFARBE, 11);
}

TEST_F(ConditionsFile, AFileShorterThanOneRecordIsIgnored) {
  Bytes r = storedRecord();
  r.resize(79);
  writeFile(file(), r);
  startUp();
  EXPECT_EQ(recordOf(X), defaultRecord());
}

TEST_F(ConditionsFile, ALongFileIsReadFromItsFirstRecordAndShrinksOnTheNextWrite) {
  Bytes r = storedRecord();
  Bytes second = defaultRecord();
  second[3] = 7;
  r.insert(r.end(), second.begin(), second.end());
  writeFile(file(), r);
  startUp();
  EXPECT_EQ(recordOf(X), storedRecord());
  BEDINGUNGENSPEICHERN();
  EXPECT_EQ(readFile(file()), storedRecord());
}

TEST_F(ConditionsFile, StoredValuesAreRepairedAtStartUp) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"erstes = letztes = 7 gives 0..5", [](Bytes& r) { r[6] = r[7] = '7'; },
       [] {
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
         EXPECT_EQ(X.erstes, 'a');
         EXPECT_EQ(X.letztes, 'f');
       }},
      {"length 6 with a..d allows repetitions",
       [](Bytes& r) { r[3] = 6; r[6] = 'a'; r[7] = 'd'; r[9] = 0; },
       [] {
         EXPECT_EQ(MAXFARBE, 4);
         EXPECT_EQ(X.wiederholung, 1);
       }},
      {"zeitlimit 12 becomes 6", [](Bytes& r) { r[2] = 12; },
       [] {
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
         EXPECT_EQ(X.pc_raet, 0);
         EXPECT_FALSE(KANN_RATEN);
       }},
      {"nor seven positions over 0..9 with the stored memory choice 3",
       [](Bytes& r) { r[3] = 7; r[6] = '0'; r[7] = '9'; r[9] = 0; r[12] = 1; },
       [] {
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
    expectValid(X, c.what);
  }
}

TEST_F(ConditionsFile, RandomFilesComeBackRepaired) {
  std::mt19937 gen(4711);
  for (int run = 0; run < 200; ++run) {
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
    expectValid(bedingungOf(saved), (where + ", saved").c_str());
    EXPECT_FALSE(hasTempFiles(dir.path));
    if (::testing::Test::HasFailure()) break;
  }
}

TEST_F(ConditionsFile, SavingStoresTheUsersChoicesNotTheGamesOnes) {
  startUp();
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
  SPEICHERWAHL = 1;
  // In a child process: files may grow to 40 bytes only, so the record
  // cannot be written completely.
  EXPECT_EXIT(saveWithFilesOf40Bytes(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(readFile(file()), storedRecord());
  EXPECT_FALSE(hasTempFiles(dir.path));
  BEDINGUNGENSPEICHERN();  // without the limit the next write goes through
  EXPECT_EQ(readFile(file())[4], 1);
}

}  // namespace
}  // namespace qv
