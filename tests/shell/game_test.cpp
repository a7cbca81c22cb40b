// Whole games on the headless backend: the computer's secret, a person's
// trials in the table and in its ring, the result row and the question
// for a new game; the computer as codebreaker against its fixed secret,
// its variable code and a person's typed answers; a person against the
// variable code.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <deque>
#include <map>
#include <algorithm>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "shell/current_game.h"
#include "engine/answer_order.h"
#include "shell/clock.h"
#include "engine/memory.h"
#include "engine/store.h"
#include "engine/trial_table.h"
#include "engine/threads.h"
#include "platform/console.h"
#include "tests/support/fixture.h"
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
  testsupport::TempDir dir;

  void SetUp() override {
    con::use(h);
    INITIALISIERE();
    REPARIERE();
    SPRACHE_D = SP_D = true;
    LEER_WAHL = false;
    NORMALATTR = 31;
    HERVORATTR = 30;
    testsupport::readyForAGame(dir);
    gameClock().virtualDate = false;
    gameClock().running = false;
    h.setClock({2026, 12, 18, 5, 10, 0, 0, 0});
  }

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
  EXPECT_FALSE(gameClock().running);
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
  EXPECT_FALSE(gameClock().running);
  EXPECT_FALSE(gameClock().guessingOnTurn);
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
  for (const Case& c : cases) EXPECT_EQ(nextTrialNumber(c.before), c.after) << c.before;
  EXPECT_EQ(nextTrialNumber(2147483647) % 1000, 648);  // 647 is followed by 648
}

// ---- The computer as codebreaker -----------------------------------------

// The computer against itself with a fixed secret solves every secret of
// a small space within the worst case of the trial table; the answers in
// the table are the scores of the guesses against the secret.
TEST_F(Game, TheComputerSolvesEverySecretWithinTheWorstCase) {
  struct Case {
    char first, last;
    int n;
    bool rep, vacant;  // the vacant sign: used by the computer over two symbols
  };
  const Case cases[] = {{'a', 'd', 3, true, false}, {'1', '6', 4, true, false},
                        {'0', '5', 3, false, false}, {'0', '1', 5, true, true},
                        {'0', '1', 4, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << c.last << " n " << c.n << " rep " << c.rep);
    X.erstes = c.first;
    X.letztes = c.last;
    X.laenge = static_cast<uint8_t>(c.n);
    X.wiederholung = c.rep;
    X.leerzeichen = c.vacant;
    REPARIERE();
    X.pc_stellt = X.pc_raet = X.fest = 1;
    X.zeitlimit = 0;
    ZEITLIMIT = 0;
    // Seeds for every secret of the space (the secret is the first draw).
    std::map<std::string, uint64_t> seeds;
    int64_t all = 1;
    for (int i = 0; i < c.n; ++i) all *= c.rep ? MAXFARBE : MAXFARBE - i;
    for (uint64_t seed = 1; static_cast<int64_t>(seeds.size()) < all && seed < 200000; ++seed)
      seeds.emplace(secretFor(seed), seed);
    ASSERT_EQ(static_cast<int64_t>(seeds.size()), all);
    int worst = 0, withVacant = 0;
    for (const auto& [secret, seed] : seeds) {
      RANDSEED(seed);
      h.wait(1).keys("j");
      ASSERT_TRUE(SPIEL());
      ASSERT_FALSE(ABBRUCH) << secret;
      ASSERT_EQ(text(LOESUNG, c.n), secret);
      ASSERT_LE(NUMMER, MAX_VERSUCHE) << secret;
      worst = std::max(worst, NUMMER);
      for (int t = 1; t <= NUMMER; ++t) {
        withVacant += text(V30[t].code_, c.n).find('*') != std::string::npos;
        auto [p, z] = answer(text(V30[t].code_, c.n), secret);
        ASSERT_EQ(V30[t].P, p) << secret << " trial " << t;
        ASSERT_EQ(V30[t].Z, z) << secret << " trial " << t;
      }
      EXPECT_TRUE(storeIsEmpty());
    }
    EXPECT_GE(worst, MAX_VERSUCHE - 1);  // the bound is close, not loose
    EXPECT_EQ(withVacant > 0, c.vacant);
    EXPECT_EQ(X.leerzeichen, c.vacant);  // the user's choice again after the game
  }
}

// Against its own variable code the computer needs exactly the number of
// trials the table gives, and where the table states it as a bound, at
// most that many.
TEST_F(Game, AgainstItsVariableCodeTheComputerNeedsExactlyTheWorstCase) {
  struct Case {
    char first, last;
    int n;
    bool rep;
  };
  const Case cases[] = {{'0', '9', 4, false}, {'1', '6', 4, true}, {'a', 'd', 3, true},
                        {'a', 'b', 2, true},  {'0', '9', 3, false}, {'0', '7', 5, true},
                        {'a', 'b', 5, true},  {'0', '9', 2, true},  {'0', '5', 6, true},
                        {'a', 'c', 6, true}};
  for (const Case& c : cases) {
    X.erstes = c.first;
    X.letztes = c.last;
    X.laenge = static_cast<uint8_t>(c.n);
    X.wiederholung = c.rep;
    REPARIERE();
    X.pc_stellt = X.pc_raet = 1;
    X.fest = 0;
    for (uint64_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << c.first << c.last << " n " << c.n << " rep " << c.rep
                                      << " seed " << seed);
      RANDSEED(seed);
      h.wait(1).keys("j");
      ASSERT_TRUE(SPIEL());
      EXPECT_FALSE(ABBRUCH);
      EXPECT_NE(MAX_VERSUCHE, 0);
      if (WIEVIELE_GENAU(X.laenge, MAXFARBE, X.wiederholung, X.leerzeichen))
        EXPECT_EQ(NUMMER, MAX_VERSUCHE);
      else
        EXPECT_LE(NUMMER, MAX_VERSUCHE);
      EXPECT_EQ(text(LOESUNG, c.n), text(V30[NUMMER].code_, c.n));
      EXPECT_EQ(V30[NUMMER].P, c.n);
    }
  }
}

TEST_F(Game, EscDuringThePreparationEndsTheGameAtOnce) {
  X.erstes = '0';
  X.letztes = '9';
  X.laenge = 5;
  X.wiederholung = 1;
  REPARIERE();
  X.pc_stellt = X.pc_raet = X.fest = 1;
  RANDSEED(3);
  h.keys("x\x1b").wait(1).keys("n");
  EXPECT_FALSE(SPIEL());
  EXPECT_TRUE(ABBRUCH);
  EXPECT_FALSE(INIT_OK);
  EXPECT_EQ(NUMMER, 0);
  EXPECT_TRUE(storeIsEmpty());
  EXPECT_EQ(row(25, 44, 56), std::string(13, ' '));  // no trial count
  EXPECT_EQ(row(25, 57, 72), "Neues Spiel? Ja.");
  EXPECT_EQ(con::screen().scrolls, 0);
}

// A person who answers the computer's trials (or the trials of another
// person against a code that is not fixed): it types the true answers to a
// secret of its own, but first every digit that no remaining code could
// produce, which the entry must refuse.
class Person : public Headless {
 public:
  std::string secret;
  std::deque<char> pending;
  int lastX = 0, lastY = 0, lastTrial = -1;
  char question = 'n';

  // The P and Z fields of the two halves lie 6 + n div 2 and 8 + n div 2
  // columns right of the code field.
  static int pFeld(int h) { return X2[h] + 6 + X.laenge / 2; }
  static bool pField(const Screen& s) { return s.x == pFeld(1) || s.x == pFeld(2); }
  bool prompt(const Screen& s) const {
    return pField(s) || s.x == pFeld(1) + 2 || s.x == pFeld(2) + 2 || (s.x == 70 && s.y == 25);
  }
  bool keyWaiting(Screen& s) override { return prompt(s); }
  void idle(Screen&) override {}
  int readKey(Screen& s) override {
    if (!prompt(s)) throw ScriptEnd();
    if (s.x == 70 && s.y == 25) return question;
    if (s.x != lastX || s.y != lastY || NUMMER != lastTrial) {
      lastX = s.x;
      lastY = s.y;
      lastTrial = NUMMER;
      plan(s);
    }
    if (pending.empty()) return 'x';
    const char k = pending.front();
    if (pending.size() > 1) pending.pop_front();
    return k;
  }

 private:
  // All codes that agree with the trials before this one.
  std::vector<std::string> consistent(int n) const {
    std::vector<std::string> out;
    std::string c(n, ' ');
    int64_t all = 1;
    for (int i = 0; i < n; ++i) all *= MAXFARBE;
    for (int64_t v = 0; v < all; ++v) {
      int64_t w = v;
      for (int i = 0; i < n; ++i, w /= MAXFARBE) c[i] = FARBARRAY[static_cast<int>(w % MAXFARBE) + 1];
      if (!X.wiederholung && std::set<char>(c.begin(), c.end()).size() != c.size()) continue;
      bool ok = true;
      for (int t = 1; t < NUMMER && ok; ++t) {
        auto [p, z] = answer(std::string(&V30[t].code_[1], n), c);
        ok = p == V30[t].P && z == V30[t].Z;
      }
      if (ok) out.push_back(c);
    }
    return out;
  }
  void plan(const Screen& s) {
    const int n = X.laenge;
    const int h = s.x < 60 ? 1 : 2;
    const std::string guess = s.rowText(s.y, X2[h], X2[h] + n - 1);
    auto [p, z] = answer(guess, secret);
    pending.clear();
    pending.push_back('x');  // not a digit: ignored
    const bool pField = Person::pField(s);
    for (int d = 0; d <= n; ++d) {
      bool possible = false;
      for (const std::string& c : consistent(n)) {
        auto [cp, cz] = answer(guess, c);
        possible |= pField ? cp == d : (cp == p && cz == d);
      }
      if (!possible) pending.push_back(static_cast<char>('0' + d));
    }
    pending.push_back(static_cast<char>('0' + (pField ? p : z)));
  }
};

TEST_F(Game, APersonsTypedAnswersRefuseContradictions) {
  Person person;
  con::use(person);
  struct Case {
    bool pcRaet;
    bool fest;
    const char* secret;
  };
  // The computer guesses (fixed or not: the person answers either way);
  // two persons with a code that is not fixed.
  const Case cases[] = {{true, true, "3141"}, {true, false, "6625"}, {true, true, "1111"}};
  X.erstes = '1';
  X.letztes = '6';
  X.laenge = 4;
  X.wiederholung = 1;
  REPARIERE();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secret);
    X.pc_stellt = 0;
    X.pc_raet = c.pcRaet;
    X.fest = c.fest;
    person.secret = c.secret;
    person.lastTrial = -1;
    RANDSEED(5);
    EXPECT_FALSE(SPIEL());
    EXPECT_FALSE(ABBRUCH) << NUMMER << " " << int(A) << " " << INIT_OK;
    EXPECT_EQ(text(LOESUNG, 4), c.secret);
    EXPECT_LE(NUMMER, MAX_VERSUCHE);
    for (int t = 1; t <= NUMMER; ++t) {
      auto [p, z] = answer(text(V30[t].code_, 4), c.secret);
      EXPECT_EQ(V30[t].P, p) << "trial " << t;
      EXPECT_EQ(V30[t].Z, z) << "trial " << t;
    }
    EXPECT_EQ(con::screen().scrolls, 0);
  }
}

// A person against the computer's variable code: the answers keep the
// largest class open, ties going by the answer order, and depend only on
// the trials.
TEST_F(Game, APersonAgainstTheVariableCode) {
  X.erstes = 'a';
  X.letztes = 'b';
  X.laenge = 2;
  X.wiederholung = 1;
  REPARIERE();
  X.pc_stellt = 1;
  X.pc_raet = 0;
  X.fest = 0;
  for (uint64_t seed : {1, 2}) {
    RANDSEED(seed);
    h.wait(1).keys("ba").wait(1).keys("bb").wait(1).keys("aa").wait(1).keys("n");
    EXPECT_FALSE(SPIEL());
    EXPECT_FALSE(ABBRUCH);
    ASSERT_EQ(NUMMER, 3);
    const int expected[3][2] = {{1, 0}, {0, 0}, {2, 0}};
    for (int t = 1; t <= 3; ++t) {
      EXPECT_EQ(V30[t].P, expected[t - 1][0]) << t;
      EXPECT_EQ(V30[t].Z, expected[t - 1][1]) << t;
    }
    EXPECT_EQ(text(LOESUNG, 2), "aa");
    EXPECT_EQ(row(25, 10, 11), "aa");
    EXPECT_EQ(row(25, 45, 46), "3 ");
    EXPECT_EQ(row(25, 1, 8), "Lösung: "_cp);
    EXPECT_TRUE(storeIsEmpty());
  }
  // A repeated trial gets its answer again; a trial of symbols known to
  // be absent is answered 0/0.
  X.erstes = '0';
  X.letztes = '9';
  X.laenge = 4;
  X.wiederholung = 0;
  REPARIERE();
  X.pc_stellt = 1;
  X.pc_raet = 0;
  X.fest = 0;
  h.wait(1).keys("0123").wait(1).keys("4567").wait(1).keys("0123").wait(1).keys("\x1b").keys("n");
  EXPECT_FALSE(SPIEL());
  EXPECT_TRUE(ABBRUCH);
  EXPECT_EQ(V30[3].P, V30[1].P);
  EXPECT_EQ(V30[3].Z, V30[1].Z);
  EXPECT_TRUE(storeIsEmpty());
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

namespace qv {
namespace {

// Length 9, where the last position of a code lies beyond the first eight:
// the computer against its fixed secret, against its variable code and
// against a person's typed answers always ends with the true secret.
TEST_F(Game, LengthNineGamesEndWithTheSecret) {
  struct Case {
    char first, last;
    bool fest;
    int seeds;
  };
  const Case cases[] = {{'0', '1', true, 40}, {'0', '1', false, 4}, {'a', 'c', true, 6},
                        {'a', 'c', false, 2}};
  for (const Case& c : cases) {
    X.erstes = c.first;
    X.letztes = c.last;
    X.laenge = 9;
    X.wiederholung = 1;
    X.leerzeichen = 0;
    REPARIERE();
    X.pc_stellt = X.pc_raet = 1;
    X.fest = c.fest;
    X.zeitlimit = 0;
    ZEITLIMIT = 0;
    for (int seed = 1; seed <= c.seeds; ++seed) {
      SCOPED_TRACE(testing::Message() << c.first << c.last << " fixed " << c.fest << " seed " << seed);
      const std::string secret = c.fest ? secretFor(static_cast<uint64_t>(seed)) : "";
      RANDSEED(static_cast<uint64_t>(seed));
      h.wait(1).keys("j");
      ASSERT_TRUE(SPIEL());
      ASSERT_FALSE(ABBRUCH);
      EXPECT_EQ(V30[NUMMER].P, 9);
      if (c.fest) {
        EXPECT_EQ(text(LOESUNG, 9), secret);
      }
      const std::string last = text(V30[NUMMER].code_, 9);
      EXPECT_EQ(text(LOESUNG, 9), last);
      for (int t = 1; t < NUMMER; ++t) {
        auto [p, z] = answer(text(V30[t].code_, 9), last);
        ASSERT_EQ(V30[t].P, p) << "trial " << t;
        ASSERT_EQ(V30[t].Z, z) << "trial " << t;
      }
      EXPECT_LE(NUMMER, MAX_VERSUCHE == 0 ? 99 : MAX_VERSUCHE);
      EXPECT_TRUE(storeIsEmpty());
    }
  }
}

TEST_F(Game, LengthNineTypedAnswersTakeTheTrueOnes) {
  Person person;
  con::use(person);
  X.erstes = '0';
  X.letztes = '1';
  X.laenge = 9;
  X.wiederholung = 1;
  X.leerzeichen = 0;
  REPARIERE();
  for (const char* secret : {"010110011", "111111111", "000000001", "100000000"}) {
    SCOPED_TRACE(secret);
    X.pc_stellt = 0;
    X.pc_raet = 1;
    X.fest = 1;
    person.secret = secret;
    person.lastTrial = -1;
    RANDSEED(5);
    EXPECT_FALSE(SPIEL());
    EXPECT_FALSE(ABBRUCH);
    EXPECT_EQ(text(LOESUNG, 9), secret);
    for (int t = 1; t <= NUMMER; ++t) {
      auto [p, z] = answer(text(V30[t].code_, 9), secret);
      EXPECT_EQ(V30[t].P, p) << "trial " << t;
      EXPECT_EQ(V30[t].Z, z) << "trial " << t;
    }
  }
}

// A person who answers the computer's trials as on paper: a look at the
// new trial, then P and, a quarter second later, Z, also a value the
// program filled in meanwhile; always the true answer. Time passes only
// while the program waits for a key; the computer's turns take none.
class PaperPerson : public Headless {
 public:
  std::string secret;
  unsigned look = 800, gap = 250;  // milliseconds
  int answered = 0;

  bool keyWaiting(Screen& s) override {
    plan(s);
    return !due_.empty() && due_.front().first <= now_;
  }
  void idle(Screen& s) override {
    plan(s);
    if (due_.empty()) throw ScriptEnd();  // the program waits for what no one types
    pass(10);
  }
  int readKey(Screen& s) override {
    if (s.x == 70 && s.y == 25) return 'n';  // no new game
    plan(s);
    if (due_.empty()) throw ScriptEnd();
    if (due_.front().first > now_) pass(static_cast<unsigned>(due_.front().first - now_));
    const char k = due_.front().second;
    due_.pop_front();
    return k;
  }

 private:
  std::deque<std::pair<long long, char>> due_;  // keys and when they are typed
  long long now_ = 0;
  void pass(unsigned ms) {
    advance(ms);
    now_ += ms;
  }
  // Once the keys of the last trial are typed and the program waits for
  // the answer to the next one (the cursor in its row, on P or on Z).
  void plan(const Screen& s) {
    const int n = X.laenge, pCol = X2[1] + 6 + n / 2;
    if (!due_.empty() || s.y != 9 + answered || (s.x != pCol && s.x != pCol + 2)) return;
    ++answered;
    auto [p, z] = answer(s.rowText(s.y, X2[1], X2[1] + n - 1), secret);
    due_.push_back({now_ + look, static_cast<char>('0' + p)});
    due_.push_back({now_ + look + gap, static_cast<char>('0' + z)});
  }
};

TEST_F(Game, AnswersTypedAsOnPaperAreTheTrueOnes) {
  // Games in which, before keys typed for a value filled in were taken
  // as confirmations, every later key moved on by one field: wrong trials
  // were recorded and a wrong code "solved" (or right answers refused).
  struct Case {
    int n;
    char last;
    const char* secret;
    uint64_t seed;
  };
  const Case cases[] = {
      {2, '3', "02", 7}, {2, '3', "13", 7},
      {4, '9', "4901", 1}, {4, '9', "0251", 1}, {4, '9', "9513", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secret);
    PaperPerson person;
    con::use(person);
    X.erstes = '0';
    X.letztes = c.last;
    X.laenge = static_cast<uint8_t>(c.n);
    X.wiederholung = 0;
    X.leerzeichen = 0;
    REPARIERE();
    X.pc_stellt = 0;
    X.pc_raet = 1;
    X.fest = 1;
    person.secret = c.secret;
    RANDSEED(c.seed);
    EXPECT_FALSE(SPIEL());
    EXPECT_FALSE(ABBRUCH);
    EXPECT_EQ(text(LOESUNG, c.n), c.secret);
    EXPECT_LE(NUMMER, MAX_VERSUCHE);
    for (int t = 1; t <= NUMMER; ++t) {
      auto [p, z] = answer(text(V30[t].code_, c.n), c.secret);
      EXPECT_EQ(V30[t].P, p) << "trial " << t;
      EXPECT_EQ(V30[t].Z, z) << "trial " << t;
    }
  }
  con::use(h);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Every way a preparation can stop ends the game like Esc: the store given
// back, the game-end rows and the question for a new game on the board.
class GameEnd : public Game {
 protected:
  struct Rolle {
    const char* was;
    char first, last;
    int n;
    bool pcRaet, fest;
    const char* keys;  // the person's trials, if any, then the answer "n"
  };
  // The keys of the role, a pause before each group.
  void tasten(const Rolle& r) {
    std::string k = r.keys;
    for (std::size_t i = 0; i < k.size();) {
      const std::size_t e = std::min(k.find(' ', i), k.size());
      h.wait(1).keys(k.substr(i, e - i));
      i = e + 1;
    }
  }
  static constexpr Rolle ROLLEN[] = {
      {"computer guesses a fixed code", '1', '6', 4, true, true, "n"},
      {"computer guesses its variable code", '1', '6', 4, true, false, "n"},
      {"person against the variable code", 'a', 'b', 2, false, false, "ba bb aa n"},
  };
  void bedingungen(const Rolle& r) {
    X.erstes = r.first;
    X.letztes = r.last;
    X.laenge = static_cast<uint8_t>(r.n);
    X.wiederholung = 1;
    REPARIERE();
    X.pc_stellt = 1;
    X.pc_raet = r.pcRaet;
    X.fest = r.fest;
    X.zeitlimit = 0;
    ZEITLIMIT = 0;
  }
  void endeWieEsc(const std::string& was) {
    EXPECT_TRUE(ABBRUCH) << was;
    EXPECT_TRUE(storeIsEmpty()) << was;
    EXPECT_EQ(bytesCharged(), 0) << was;
    EXPECT_EQ(row(19, 3, 11), "Spielende") << was;
    EXPECT_EQ(row(25, 44, 56), std::string(13, ' ')) << was;  // no trial count
    EXPECT_EQ(row(25, 57, 72), "Neues Spiel? Ja.") << was;
    EXPECT_EQ(WHEREX(), 70) << was;
    EXPECT_EQ(WHEREY(), 25) << was;
    EXPECT_TRUE(h.scriptEmpty()) << was;
  }
};

TEST_F(GameEnd, EscDuringEveryPreparation) {
  for (const Rolle& r : ROLLEN) {
    bedingungen(r);
    RANDSEED(4);
    h.keys("\x1b");
    tasten(r);
    EXPECT_FALSE(SPIEL());
    endeWieEsc(r.was);
  }
}

// The k-th block the engine asks for is refused, for every k: a block the
// game needs ends it like Esc; one it can do without changes nothing.
TEST_F(GameEnd, ARefusedBlockEndsTheGameLikeEsc) {
  for (const Rolle& r : ROLLEN) {
    bedingungen(r);
    RANDSEED(4);
    tasten(r);
    ZUTEILUNGEN = 0;
    try {
      EXPECT_FALSE(SPIEL());
    } catch (const ScriptEnd&) {
      FAIL() << r.was << " " << NUMMER << " " << row(25, 1, 79);
    }
    ASSERT_FALSE(ABBRUCH) << r.was;
    const int64_t bloecke = ZUTEILUNGEN;
    std::vector<std::string> trials;
    for (int t = 1; t <= NUMMER; ++t) trials.push_back(text(V30[t].code_, r.n));
    ASSERT_GT(bloecke, 0) << r.was;
    for (int64_t k = 1; k <= bloecke; ++k) {
      const std::string was = std::string(r.was) + ", block " + std::to_string(k);
      bedingungen(r);
      RANDSEED(4);
      tasten(r);
      ZUTEILUNGEN = 0;
      VERWEIGERE_BLOCK = k;
      EXPECT_FALSE(SPIEL()) << was;
      VERWEIGERE_BLOCK = 0;
      if (ABBRUCH) {
        endeWieEsc(was);
        if (r.pcRaet) {
          EXPECT_EQ(NUMMER, 0) << was;
        }
      } else {
        std::vector<std::string> got;
        for (int t = 1; t <= NUMMER; ++t) got.push_back(text(V30[t].code_, r.n));
        EXPECT_EQ(got, trials) << was;
        EXPECT_EQ(bytesCharged(), 0) << was;
      }
      while (!h.scriptEmpty()) READKEY();
    }
  }
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Without a time limit every guess, answer and board is the same for any
// number of threads: the search merges its blocks in list order, random
// draws included, so even the random numbers after the game agree.
TEST_F(Game, OneThreadAndFourPlayTheSameGames) {
  struct Case {
    char first, last;
    int n;
    bool rep, fest;
    int seeds;
  };
  // The last one is large enough for the walks over the pool to be split.
  const Case cases[] = {{'0', '7', 5, true, true, 3}, {'0', '7', 5, true, false, 3}, {'0', '9', 4, false, true, 3},
                        {'0', '5', 6, true, true, 2},  {'0', '6', 6, true, true, 1}};
  struct Spiel {
    std::vector<std::string> trials;
    std::string board;
    uint32_t danach;
  };
  auto spielen = [&](const Case& c, uint64_t seed) {
    X.erstes = c.first;
    X.letztes = c.last;
    X.laenge = static_cast<uint8_t>(c.n);
    X.wiederholung = c.rep;
    REPARIERE();
    X.pc_stellt = X.pc_raet = 1;
    X.fest = c.fest;
    X.zeitlimit = 0;
    ZEITLIMIT = 0;
    RANDSEED(seed);
    h.wait(1).keys("j");
    EXPECT_TRUE(SPIEL());
    Spiel s;
    for (int t = 1; t <= NUMMER; ++t)
      s.trials.push_back(text(V30[t].code_, c.n) + " " + std::to_string(V30[t].P) + std::to_string(V30[t].Z));
    for (int r = 9; r <= 25; ++r) s.board += row(r, 41, 80) + "\n";
    s.danach = RANDOM(1u << 30);
    return s;
  };
  for (const Case& c : cases)
    for (uint64_t seed = 1; seed <= static_cast<uint64_t>(c.seeds); ++seed) {
      SCOPED_TRACE(testing::Message() << c.first << c.last << " n " << c.n << " seed " << seed);
      setComputeThreads(1);
      const Spiel eins = spielen(c, seed);
      setComputeThreads(4);
      const Spiel vier = spielen(c, seed);
      setComputeThreads(0);
      EXPECT_EQ(eins.trials, vier.trials);
      EXPECT_EQ(eins.board, vier.board);
      EXPECT_EQ(eins.danach, vier.danach);
    }
}

}  // namespace
}  // namespace qv
