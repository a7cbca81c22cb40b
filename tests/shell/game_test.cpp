// Whole games on the headless backend: the computer's secret, a person's
// trials in the table and in its ring, the result row and the question
// for a new game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/answer_order.h"
#include "engine/clock.h"
#include "engine/store.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "shell/conditions_file.h"
#include "shell/driver.h"
#include "shell/game_state.h"

namespace qv {
namespace {

std::string text(const code& c, int n) { return std::string(&c[1], n); }

// P and Z counted afresh, for checking what the table shows.
std::pair<int, int> answer(const std::string& guess, const std::string& secret) {
  int p = 0, common = 0;
  for (std::size_t i = 0; i < guess.size(); ++i) p += guess[i] == secret[i];
  for (char s = '0'; s <= 'z'; ++s) {
    if (s == '*') continue;
    int g = 0, c = 0;
    for (char x : guess) g += x == s;
    for (char x : secret) c += x == s;
    common += g < c ? g : c;
  }
  return {p, common - p};
}

class Game : public ::testing::Test {
 protected:
  Headless h;
  std::string dir;

  void SetUp() override {
    con::use(h);
    char tmpl[] = "/tmp/qv-game-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    DATEINAME = dir + "/BEDINGUN.DAT";
    ALT.assign(DATEINAME);
    INITIALISIERE();
    REPARIERE();
    SPRACHE_D = SP_D = true;
    LEER_WAHL = false;
    NORMALATTR = 31;
    HERVORATTR = 30;
    SPEICHERWAHL = 8;
    MEMAVAIL = SPEICHER_BUDGET(8);
    MERKEMEMAVAIL = -5;
    LETZTEZAHL = 0;
    VIRTUALDATE = false;
    ZEITEIN = false;
    h.setClock({2026, 12, 18, 5, 10, 0, 0, 0});
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The secret SPIEL will draw after RANDSEED(seed).
  std::string secretFor(uint64_t seed) {
    MAXFARBE = NRFUNKTION(X.letztes);
    RANDSEED(seed);
    LOESUNG_ZIEHEN();
    std::string s = text(LOESUNG, X.laenge);
    RANDSEED(seed);
    return s;
  }

  // A wrong guess for trial t (four digits).
  static std::string wrong(int t, const std::string& secret) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", t % 10000);
    return buf == secret ? std::string("0000") : std::string(buf);
  }

  // Plays `trials` trials, the last one right, then answers `question`.
  bool play(uint64_t seed, int trials, const std::string& question, std::string& secret) {
    secret = secretFor(seed);
    for (int t = 1; t < trials; ++t) h.keys(wrong(t, secret));
    h.keys(secret).keys(question);
    bool again = SPIEL();
    EXPECT_TRUE(h.scriptEmpty());
    EXPECT_EQ(text(LOESUNG, X.laenge), secret);
    return again;
  }

  std::string row(int r, int from, int to) { return con::screen().rowText(r, from, to); }

  std::vector<unsigned char> savedRecord() {
    std::ifstream f(DATEINAME, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
};

TEST_F(Game, SolvedOnTheFirstTrial) {
  std::string secret;
  L = 7;          // left by an earlier game that went past 30 trials
  WEITER = true;  // as the choice menu leaves it
  EXPECT_TRUE(play(7, 1, "\r", secret));
  EXPECT_EQ(NUMMER, 1);
  EXPECT_EQ(L, 0);
  EXPECT_FALSE(WEITER);
  EXPECT_EQ(row(9, 42, 58), "  1" + std::string("│"_cp) + "  " + secret + std::string("   ") + std::string("│"_cp) +
                                "4" + std::string("│"_cp) + "0");
  EXPECT_EQ(row(25, 10, 13), secret);
  EXPECT_EQ(row(25, 45, 47), "1  ");
  EXPECT_EQ(row(25, 57, 72), "Neues Spiel? Ja.");
  EXPECT_EQ(row(19, 3, 12), "Spielende ");
  EXPECT_EQ(con::screen().x, 70);
  EXPECT_EQ(con::screen().y, 25);
  EXPECT_FALSE(ABBRUCH);
  EXPECT_FALSE(ZEITEIN);
  EXPECT_TRUE(NAMEN_UEBERSPRINGEN);
  EXPECT_NE(row(5, 32, 42), std::string(11, ' '));  // the opening hint stays
  EXPECT_EQ(con::screen().scrolls, 0);
}

TEST_F(Game, InEnglish) {
  SPRACHE_D = SP_D = false;
  std::string secret;
  EXPECT_FALSE(play(8, 2, "n", secret));
  EXPECT_EQ(row(19, 3, 11), "Game end ");
  EXPECT_EQ(row(25, 10, 13), secret);
  EXPECT_EQ(row(25, 45, 46), "2 ");
  EXPECT_EQ(con::screen().scrolls, 0);
}

// 31 trials: the 31st overwrites entry 1 of the ring; the table then
// starts with trial 2 and the newest trial is in row 23 of the right half.
TEST_F(Game, TheTableTurnsIntoARingAtTrial31) {
  std::string secret;
  EXPECT_TRUE(play(31, 31, "\r", secret));
  EXPECT_EQ(NUMMER, 31);
  EXPECT_EQ(L, 1);
  EXPECT_FALSE(WEITER);
  EXPECT_EQ(V30[1].number, 31);
  EXPECT_EQ(text(V30[1].code_, 4), secret);
  for (int h = 1; h <= 2; ++h) {
    const int x1 = h == 1 ? 42 : 62, x2 = h == 1 ? 48 : 68, x3 = h == 1 ? 56 : 76, x4 = x3 + 2;
    for (int i = 1; i <= 15; ++i) {
      const int t = (h - 1) * 15 + i + 1;
      const std::string guess = t == 31 ? secret : wrong(t, secret);
      SCOPED_TRACE("trial " + std::to_string(t));
      char num[16];
      std::snprintf(num, sizeof num, "%3d", t);
      EXPECT_EQ(row(8 + i, x1, x1 + 2), num);
      EXPECT_EQ(row(8 + i, x2, x2 + 3), guess);
      auto [p, z] = answer(guess, secret);
      EXPECT_EQ(row(8 + i, x3, x3), std::to_string(p));
      EXPECT_EQ(row(8 + i, x4, x4), std::to_string(z));
    }
  }
  EXPECT_EQ(row(5, 32, 42), std::string(11, ' '));  // the opening hint is gone
  EXPECT_EQ(row(25, 10, 13), secret);
  EXPECT_EQ(row(25, 45, 47), "31 ");
  EXPECT_EQ(con::screen().scrolls, 0);
}

// Past trial 999 the numbers are shown modulo 1000 with leading zeros.
TEST_F(Game, PastTrial1000TheNumbersKeepThreeDigits) {
  std::string secret;
  EXPECT_FALSE(play(1000, 1010, "n", secret));
  EXPECT_EQ(NUMMER, 1010);
  for (int i = 1; i <= 15; ++i) {
    EXPECT_EQ(row(8 + i, 42, 44), std::to_string(980 + i));
    EXPECT_EQ(row(8 + i, 48, 51), wrong(980 + i, secret));
  }
  const char* right[] = {"996", "997", "998", "999", "000", "001", "002", "003",
                         "004", "005", "006", "007", "008", "009", "010"};
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(row(8 + i, 62, 64), right[i - 1]) << "row " << 8 + i;
  EXPECT_EQ(row(23, 68, 71), secret);
  EXPECT_EQ(row(25, 45, 49), "1010 ");
  EXPECT_EQ(con::screen().scrolls, 0);
}

TEST_F(Game, EscWhileGuessingEndsWithoutATrialCount) {
  X.leerzeichen = 1;  // the user's vacant sign
  LEER_WAHL = false;
  const std::string secret = secretFor(99);
  h.keys(wrong(1, secret)).keys("1*\x1b").keys("n");
  EXPECT_FALSE(SPIEL());
  EXPECT_TRUE(ABBRUCH);
  EXPECT_EQ(NUMMER, 2);
  EXPECT_EQ(row(10, 48, 51), "1*..");  // the vacant sign was in force
  EXPECT_EQ(row(25, 10, 13), secret);
  EXPECT_EQ(row(25, 44, 56), std::string(13, ' '));
  EXPECT_EQ(row(19, 3, 12), "Spielende ");
  EXPECT_FALSE(ZEITEIN);
  EXPECT_FALSE(RATENDRAN);
  EXPECT_TRUE(X.leerzeichen);
  EXPECT_TRUE(LEER_WAHL);
  // The conditions were saved when the game started.
  std::vector<unsigned char> rec = savedRecord();
  ASSERT_EQ(rec.size(), 80u);
  EXPECT_EQ(rec[3], 4);   // laenge
  EXPECT_EQ(rec[10], 1);  // leerzeichen
  EXPECT_EQ(con::screen().scrolls, 0);
}

TEST_F(Game, TheQuestionForANewGame) {
  struct Case {
    std::string keys;
    bool again;
  };
  const std::string ignored = std::string("xq1 ") + '\0' + 'n' + '\0' + '\r';  // extended keys are pairs
  const Case cases[] = {
      {"\r", true}, {"j", true},     {"J", true},     {"y", true},  {"Y", true},
      {"z", true},  {"Z", true},     {"n", false},    {"N", false}, {"\x1b", false},
      {"\x03", false},
  };
  uint64_t seed = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string secret;
    EXPECT_EQ(play(++seed, 1, ignored + c.keys, secret), c.again);
  }
}

TEST_F(Game, ToneBeforeThePersonGuesses) {
  for (bool ton : {false, true}) {
    X.ton = ton;
    h.soundCalls = 0;
    std::string secret;
    play(42, 1, "n", secret);
    EXPECT_EQ(h.soundCalls, ton ? 1 : 0);
  }
}

TEST_F(Game, TrialNumbersWrapAtTheLargest) {
  struct Case {
    int32_t before, after;
  };
  const Case cases[] = {{30, 31}, {999, 1000}, {2147483646, 2147483647}, {2147483647, 2147482648}};
  for (const Case& c : cases) EXPECT_EQ(NAECHSTE_NUMMER(c.before), c.after) << c.before;
  EXPECT_EQ(NAECHSTE_NUMMER(2147483647) % 1000, 648);  // 647 is followed by 648
}

// ---- The computer's secret ------------------------------------------------

class Secret : public ::testing::Test {
 protected:
  Headless h;
  void SetUp() override {
    con::use(h);
    INITIALISIERE();
  }
  void conditions(char erstes, char letztes, int laenge, bool wiederholung) {
    X.erstes = erstes;
    X.letztes = letztes;
    X.laenge = static_cast<uint8_t>(laenge);
    X.wiederholung = wiederholung;
    REPARIERE();
  }
  // Draws many secrets; checks each stays on the arc and blanks the rest.
  std::vector<std::string> draw(int count, uint64_t seed) {
    RANDSEED(seed);
    std::vector<std::string> all;
    for (int k = 0; k < count; ++k) {
      LOESUNG_ZIEHEN();
      std::string s = text(LOESUNG, X.laenge);
      for (char c : s) EXPECT_TRUE(isSymbol(c) && NRARRAY[c] <= MAXFARBE) << s;
      for (int i = X.laenge + 1; i <= 9; ++i) EXPECT_EQ(LOESUNG[i], ' ');
      all.push_back(s);
    }
    return all;
  }
  static bool distinct(const std::string& s) { return std::set<char>(s.begin(), s.end()).size() == s.size(); }
};

TEST_F(Secret, WithoutRepetitionAllSymbolsDiffer) {
  struct Case {
    char erstes, letztes;
    int laenge;
  };
  const Case cases[] = {{'0', '9', 4}, {'y', 'b', 9}, {'a', '9', 9}, {'0', '1', 2}, {'a', 'f', 6}};
  for (const Case& c : cases) {
    conditions(c.erstes, c.letztes, c.laenge, false);
    std::vector<int> first(37, 0);
    const int count = 2000;
    for (const std::string& s : draw(count, 11)) {
      EXPECT_TRUE(distinct(s)) << s;
      ++first[NRARRAY[s[0]]];
    }
    // Every symbol of the arc comes first about equally often.
    for (int n = 1; n <= MAXFARBE; ++n) {
      EXPECT_GT(first[n], count / MAXFARBE / 2) << c.erstes << c.letztes << " symbol " << n;
      EXPECT_LT(first[n], count / MAXFARBE * 2) << c.erstes << c.letztes << " symbol " << n;
    }
  }
}

// With repetitions, length 4 from 0..9: half drawn without repetition, half
// freely (about half of those have four different symbols), so about three
// quarters differ in all positions.
TEST_F(Secret, WithRepetitionHalfAreDrawnWithout) {
  conditions('0', '9', 4, true);
  const int count = 4000;
  int allDifferent = 0;
  std::vector<int> symbol(10, 0);
  for (const std::string& s : draw(count, 12)) {
    allDifferent += distinct(s);
    for (char c : s) ++symbol[c - '0'];
  }
  EXPECT_GT(allDifferent, count * 70 / 100);
  EXPECT_LT(allDifferent, count * 80 / 100);
  for (int v : symbol) {
    EXPECT_GT(v, count * 4 / 10 * 8 / 10);
    EXPECT_LT(v, count * 4 / 10 * 12 / 10);
  }
}

TEST_F(Secret, LengthTwoAndShortArcsAlwaysAllowRepetitions) {
  // Length 2: every secret drawn freely, so one in ten has a symbol twice.
  conditions('0', '9', 2, true);
  int doubled = 0;
  for (const std::string& s : draw(4000, 13)) doubled += !distinct(s);
  EXPECT_GT(doubled, 4000 * 7 / 100);
  EXPECT_LT(doubled, 4000 * 13 / 100);
  // More positions than symbols.
  conditions('a', 'c', 5, false);
  ASSERT_TRUE(X.wiederholung);
  for (const std::string& s : draw(200, 14)) EXPECT_FALSE(distinct(s));
}

}  // namespace
}  // namespace qv
