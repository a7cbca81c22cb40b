// The computer as codebreaker on the headless backend: the store and its
// generation, the opening guess, the search and its selection rule, the
// narrowing, and a person's typed answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <thread>
#include <vector>

#include "bench/workload.h"
#include "engine/answer_order.h"
#include "shell/clock.h"
#include "engine/memory.h"
#include "engine/narrowing.h"
#include "shell/current_game.h"
#include "engine/scoring.h"
#include "engine/search.h"
#include "engine/store.h"
#include "engine/threads.h"
#include "shell/typed_answer.h"
#include "shell/computer_turn.h"
#include "shell/runner.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "tests/engine/test_support.h"

namespace qv {
namespace {

using enginetest::useConditions;

// A code as the string of its symbol numbers ('0' + number).
std::string nummern(const uint8_t* d) {
  std::string s;
  for (int i = 1; i <= X.laenge; ++i) s += static_cast<char>('0' + d[i]);
  return s;
}

std::vector<ptr> rateliste() {
  std::vector<ptr> v;
  for (ptr q = VERS; q != NIL && v.size() < 10000000; q = guessLink(q)) v.push_back(q);
  return v;
}

std::vector<ptr> loesliste() {
  std::vector<ptr> v;
  for (ptr q = ERLAUBT; q != NIL && v.size() < 10000000; q = secretLink(q)) v.push_back(q);
  return v;
}

// P and T of a guess against a code, both as symbol-number strings.
std::pair<int, int> score(const std::string& g, const std::string& c) {
  int p = 0, t = 0;
  int a[64] = {}, b[64] = {};
  for (std::size_t i = 0; i < g.size(); ++i) {
    p += g[i] == c[i];
    ++a[g[i] - '0'];
    ++b[c[i] - '0'];
  }
  for (std::size_t i = 0; i < g.size(); ++i) {
    const int s = g[i] - '0';
    if (s == 0) continue;
    t += std::min(a[s], b[s]);
    a[s] = 0;  // each symbol once
  }
  return {p, t};
}

class Codebreaker : public ::testing::Test {
 protected:
  Headless h;
  void SetUp() override {
    con::use(h);
    h.setClock({2026, 12, 18, 5, 10, 0, 0, 0});
    LISTEN_FREIGEBEN(true);
    SYSTEMGRENZE = -1;
    gameClock().running = false;
    ZEITLIMIT = 0;
    SP_D = true;
  }
  void TearDown() override {
    LISTEN_FREIGEBEN(true);
    INITFELD();
    SYSTEMGRENZE = -1;
    STUECK_HOECHSTENS = 0;
  }
  // Conditions and a sizing as the driver makes them.
  void prepare(char first, char last, int n, bool rep, bool vacant = false) {
    useConditions(first, last, n, rep);
    X.leerzeichen = vacant;
    X.pc_raet = 1;
    bench::wieDerTreiber();
    NUMMER = 1;
    GOTOXY(WX, WY);
  }
  bool initRaten() {
    bool ok = false;
    INIT_RATEN(ok);
    INITFELD();
    return ok;
  }
  // The computer answers from the fixed secret (symbol numbers).
  void fixedSecret(const std::string& nums) {
    X.pc_stellt = 1;
    X.fest = 1;
    for (int i = 1; i <= 9; ++i)
      LOESUNG[i] = i <= X.laenge ? FARBARRAY[nums[i - 1] - '0'] : ' ';
    ZAEHLE_LOESUNGSFARBEN(LOESUNG, LOESUNGSFARBEN);
  }
  // One computer trial; returns the guess as symbol numbers.
  std::string trial(uint8_t& P, uint8_t& Z) {
    ++NUMMER;
    WX = 48;
    WY = static_cast<uint8_t>(8 + (NUMMER - 1) % 15 + 1);
    GOTOXY(WX, WY);
    code guess;
    char key = 0;
    RATE_CODE(guess, P, Z, key);
    EXPECT_NE(key, KEY_ESC);
    std::string s;
    for (int i = 1; i <= X.laenge; ++i) s += static_cast<char>('0' + (guess[i] == '*' ? 0 : NRARRAY[guess[i]]));
    return s;
  }
};

// Every code over lo..f of length n, as symbol-number strings.
std::set<std::string> alleCodes(int n, int f, int lo) {
  std::set<std::string> all;
  std::string c(n, static_cast<char>('0' + lo));
  for (;;) {
    all.insert(c);
    int j = 0;
    while (j < n && c[j] == '0' + f) c[j++] = static_cast<char>('0' + lo);
    if (j == n) break;
    ++c[j];
  }
  return all;
}

TEST_F(Codebreaker, GenerationStoresEveryCodeOnceInShuffledOrder) {
  struct Case {
    char first, last;
    int n;
    bool rep, vacant;
    int nodes, solutions, size;
  };
  const Case cases[] = {
      {'1', '6', 4, true, false, 1296, 1296, 32},  {'1', '6', 4, false, false, 1296, 360, 32},
      {'0', '1', 4, true, true, 80, 16, 32},       {'a', 'c', 3, true, false, 27, 27, 32},
      {'0', '9', 2, false, false, 100, 90, 32},    {'0', 'z', 3, true, false, 46656, 46656, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << c.last << " n " << c.n << " rep " << c.rep
                                    << " vacant " << c.vacant);
    prepare(c.first, c.last, c.n, c.rep, c.vacant);
    CLRSCR();
    GOTOXY(44, 25);
    WRITE("..........");
    GOTOXY(WX, WY);
    ASSERT_TRUE(initRaten());
    EXPECT_EQ(SIZERATEN, c.size);
    EXPECT_EQ(RATEKNOTEN, static_cast<uint32_t>(c.nodes));
    EXPECT_EQ(MEMRATE, c.nodes);
    EXPECT_EQ(ZAHLGESAMTVERSUCHE, c.nodes);
    EXPECT_EQ(ZAHL_ERLAUBT, c.solutions);
    const std::vector<ptr> guesses = rateliste();
    ASSERT_EQ(static_cast<int>(guesses.size()), c.nodes);
    EXPECT_EQ(guesses.back(), SCHLUSSLICHT);
    std::set<std::string> codes;
    bool inOrder = true;
    for (std::size_t i = 0; i < guesses.size(); ++i) {
      const uint8_t* d = guessData(guesses[i]);
      codes.insert(nummern(d));
      inOrder &= guesses[i] == i + 1;
      // the counts beside the code are the code's own
      for (int s = c.vacant ? 0 : 1; s <= MAXFARBE; ++s) {
        int k = 0;
        for (int p = 1; p <= c.n; ++p) k += d[p] == s;
        ASSERT_EQ(d[FARBEPL + s], k) << nummern(d);
      }
    }
    std::set<std::string> all = alleCodes(c.n, MAXFARBE, c.vacant ? 0 : 1);
    if (c.vacant) all.erase(std::string(c.n, '0'));
    EXPECT_EQ(codes, all);
    EXPECT_FALSE(inOrder);
    // The possible secrets: no vacant sign, no repetition unless allowed.
    std::set<std::string> solutions;
    for (ptr q : loesliste()) solutions.insert(nummern(guessData(q)));
    EXPECT_EQ(static_cast<int>(solutions.size()), c.solutions);
    for (const std::string& s : solutions) {
      EXPECT_EQ(s.find('0'), std::string::npos) << s;
      if (!c.rep) {
        EXPECT_EQ(std::set<char>(s.begin(), s.end()).size(), s.size()) << s;
      }
    }
    EXPECT_EQ(con::screen().rowText(25, 44, 53), "**********");
    EXPECT_EQ(WHEREX(), WX);
    EXPECT_EQ(WHEREY(), WY);
    for (int s = 1; s <= 36; ++s) EXPECT_EQ(ERL_FARBE[s], s <= MAXFARBE ? 1 : 0);
    EXPECT_EQ(ERL_FARBE[0], 0);
    EXPECT_EQ(GENUGPLATZ, c.n + MAXFARBE + 12 + (c.vacant ? 1 : 0) < SIZERATEN);
    EXPECT_EQ(MISCHZ, nullptr);  // the shuffle state is given back
  }
}

// The guess list is the buckets one after another, each node at the place
// drawn for it among the nodes already in its bucket; the ranks follow the
// list. Small stores, and large ones made on one thread or on several.
TEST_F(Codebreaker, ShuffleOrderIsTheOrderOfTheBucketInsertions) {
  struct Fall {
    char last;
    int n;
    uint64_t seed;
    int threads;
  };
  const Fall faelle[] = {{'6', 4, 7, 0}, {'6', 4, 8, 0}, {'9', 5, 9, 0}, {'8', 6, 10, 1}, {'8', 6, 10, 3}};
  for (const Fall& c : faelle) {
    SCOPED_TRACE(testing::Message() << c.n << " of 1.." << c.last << " threads " << c.threads);
    prepare('1', c.last, c.n, true);
    setComputeThreads(c.threads);
    RANDSEED(c.seed);
    const bool ok = initRaten();
    setComputeThreads(0);
    ASSERT_TRUE(ok);
    const std::vector<ptr> got = rateliste();
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(listPlace(got[i]), i * RANGABSTAND);
    EXPECT_EQ(SCHLUSSLICHT, got.back());

    RANDSEED(c.seed);
    uint8_t t[40], w[40];
    const int f = c.last - '0';
    ZIEHE_ANORDNUNG(t, w, nullptr, c.n);
    ZIEHE_ANORDNUNG(t, w, nullptr, f);
    ZIEHE_ANORDNUNG(t, w, nullptr, c.n);
    ZIEHE_ANORDNUNG(t, w, nullptr, f);
    // The buckets in use (by their number) and each one's nodes and counter.
    std::vector<int32_t> platz(MISCHGROESSE, -1);
    std::vector<std::vector<ptr>> buckets;
    std::vector<int> counter;
    for (ptr q = 1; q <= RATEKNOTEN; ++q) {
      const uint32_t b = RANDOM(MISCHGROESSE);
      if (platz[b] < 0) {
        platz[b] = static_cast<int32_t>(buckets.size());
        buckets.push_back({q});
        counter.push_back(0);
      } else {
        std::vector<ptr>& v = buckets[static_cast<std::size_t>(platz[b])];
        int& z = counter[static_cast<std::size_t>(platz[b])];
        const uint32_t m = static_cast<uint32_t>(z) + 1;
        const uint32_t r = RANDOM(m + 1);
        v.insert(v.begin() + r, q);
        z = z < 255 ? z + 1 : z - 1;
      }
    }
    std::vector<ptr> expected;
    for (int32_t i : platz)
      if (i >= 0) expected.insert(expected.end(), buckets[static_cast<std::size_t>(i)].begin(),
                                  buckets[static_cast<std::size_t>(i)].end());
    EXPECT_EQ(got, expected);
  }
}

TEST_F(Codebreaker, TwoPreparationsGiveTheSameCodesInDifferentOrders) {
  prepare('1', '6', 4, false);
  ASSERT_TRUE(initRaten());
  std::vector<std::string> first;
  for (ptr q : rateliste()) first.push_back(nummern(guessData(q)));
  ASSERT_TRUE(initRaten());
  std::vector<std::string> second;
  for (ptr q : rateliste()) second.push_back(nummern(guessData(q)));
  EXPECT_NE(first, second);
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  EXPECT_EQ(first, second);
}

TEST_F(Codebreaker, EscOrNoMemoryAbandonsThePreparation) {
  struct Case {
    const char* keys;
    int64_t grenze;
  };
  const Case cases[] = {{"\x1b", -1}, {"\x03", -1}, {"", 1000}};
  for (const Case& c : cases) {
    prepare('0', '9', 5, true);
    h.keys("x").keys(c.keys);
    h.ext(62);  // an extended key is read whole and ignored
    SYSTEMGRENZE = c.grenze;
    gameClock().running = true;
    A = 0;
    EXPECT_FALSE(initRaten());
    EXPECT_EQ(A, KEY_ESC);
    EXPECT_TRUE(storeIsEmpty());
    EXPECT_EQ(VERS, NIL);
    EXPECT_EQ(VERSLOE, NIL);
    EXPECT_FALSE(gameClock().running);
    EXPECT_FALSE(gameClock().showProgress);
    EXPECT_EQ(MISCHZ, nullptr);
    EXPECT_EQ(bytesCharged(), 0);
    SYSTEMGRENZE = -1;
    while (!h.scriptEmpty()) READKEY();
  }
}

// A store large enough to be written beside its draws, stopped before it
// begins, after an eighth of the draws or after half of them: the generation
// gives up and returns, whichever side (the draws or a writer) waits for
// the other at the time, and the store is released.
TEST_F(Codebreaker, AStopEndsAGenerationWrittenBesideItsDraws) {
  const int64_t stopps[] = {0, 250000, 1000000};
  for (int threads : {2, 5})
    for (int64_t nach : stopps) {
      SCOPED_TRACE(testing::Message() << "threads " << threads << ", stop after " << nach << " draws");
      prepare('1', '8', 7, true);  // 2,097,152 nodes
      RATEN_VORBEREITEN();
      setComputeThreads(threads);
      Fortschritt f;
      std::atomic<bool> fertig{false};
      std::thread wache([&] {
        while (!fertig.load() && f.erledigt.load() < nach) std::this_thread::yield();
        f.stop.store(true);
      });
      if (nach == 0) f.stop.store(true);
      const bool ok = KANDIDATEN_ERZEUGEN(f);
      fertig.store(true);
      wache.join();
      setComputeThreads(0);
      // A stop that came only after the last pass leaves a whole store.
      if (nach == 0 || !ok) {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(f.halt());
      }
      LISTEN_FREIGEBEN(true);
      INITFELD();
      EXPECT_TRUE(storeIsEmpty());
      EXPECT_EQ(bytesCharged(), 0);
    }
}

// The pool holds exactly the nodes it was made for, each SIZERATEN bytes.
TEST_F(Codebreaker, PoolNodesAndRelease) {
  prepare('1', '6', 4, true);
  MEMGES = 320;
  ASSERT_FALSE(reserveGuessPool(11));  // 352 bytes: beyond the budget
  ASSERT_TRUE(reserveGuessPool(10));
  ptr last = NIL;
  for (int i = 1; i <= 10; ++i) {
    const ptr q = newGuessNode();
    ASSERT_EQ(q, static_cast<ptr>(i));
    if (last != NIL) {
      EXPECT_EQ(guessNode(q) - guessNode(last), SIZERATEN);
    }
    last = q;
  }
  EXPECT_EQ(newGuessNode(), NIL);
  EXPECT_FALSE(storeIsEmpty());
  LISTEN_FREIGEBEN(true);
  EXPECT_TRUE(storeIsEmpty());
  LISTEN_FREIGEBEN(true);  // releasing an empty store is harmless
  EXPECT_TRUE(storeIsEmpty());
}

// ---- The opening guess -------------------------------------------------------

std::vector<int> multiplicities(const std::string& code) {
  std::map<char, int> m;
  for (char c : code) ++m[c];
  std::vector<int> v;
  for (auto& [c, k] : m) v.push_back(k);
  std::sort(v.rbegin(), v.rend());
  return v;
}

TEST_F(Codebreaker, OpeningFromThePatternTable) {
  struct Case {
    char first, last;
    int n;
    bool rep, vacant;
    std::vector<int> shape;  // how often each symbol occurs, largest first
    bool withVacant;
  };
  const Case cases[] = {
      {'1', '6', 4, true, false, {2, 2}, false},       {'0', '9', 4, false, false, {1, 1, 1, 1}, false},
      {'0', '1', 4, true, true, {3, 1}, true},         {'0', '1', 4, true, false, {3, 1}, false},
      {'0', '9', 5, true, false, {2, 1, 1, 1}, false}, {'a', 'f', 6, false, false, {1, 1, 1, 1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << c.last << " n " << c.n);
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      prepare(c.first, c.last, c.n, c.rep, c.vacant);
      RANDSEED(seed);
      CLRSCR();
      GOTOXY(WX, WY);
      ASSERT_TRUE(initRaten());
      const std::string o = nummern(guessData(ANFANG_PTR));
      seen.insert(o);
      EXPECT_EQ(multiplicities(o), c.shape) << o;
      EXPECT_EQ(o.find('0') != std::string::npos, c.withVacant) << o;
      // counts beside the code, and the code shown in the field
      std::string shown;
      for (char d : o) shown += FARBARRAY[d - '0'];
      EXPECT_EQ(con::screen().rowText(WY, WX, WX + c.n - 1), shown);
      for (int s = 1; s <= MAXFARBE; ++s)
        EXPECT_EQ(guessData(ANFANG_PTR)[FARBEPL + s], std::count(o.begin(), o.end(), '0' + s));
    }
    EXPECT_GT(seen.size(), 1u);  // symbols and positions vary between games
  }
}

TEST_F(Codebreaker, LengthTwoOverTwoSymbolsOpensHalfTheTimeWithOneSymbolTwice) {
  int doubled = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    prepare('a', 'b', 2, true);
    RANDSEED(seed);
    ASSERT_TRUE(initRaten());
    const std::string o = nummern(guessData(ANFANG_PTR));
    doubled += o[0] == o[1];
  }
  EXPECT_GT(doubled, 150);
  EXPECT_LT(doubled, 250);
}

// After an opening answered 0/0 with two symbols left: three positions of
// one possible symbol, one of the symbol known to be absent.
TEST_F(Codebreaker, RedrawnOpeningUsesTheAbsentSymbolAsFiller) {
  prepare('1', '6', 4, true);
  ASSERT_TRUE(initRaten());
  for (int s = 1; s <= 6; ++s) ERL_FARBE[s] = (s == 2 || s == 5) ? 1 : 0;
  FEHLZEICHEN = 3;
  for (int k = 0; k < 10; ++k) {
    NEUER_ANFANG();
    const std::string o = nummern(guessData(ANFANG_PTR));
    EXPECT_EQ(multiplicities(o), (std::vector<int>{3, 1})) << o;
    EXPECT_EQ(std::count(o.begin(), o.end(), '3'), 1) << o;
    EXPECT_TRUE(o.find('2') != std::string::npos || o.find('5') != std::string::npos) << o;
  }
}

// ---- The search ----------------------------------------------------------------

struct Measures {
  uint32_t largest = 0;
  int64_t sumsq = 0;
  int groups = 0;
  bool own = false;
  uint32_t classes[10][10] = {};  // [P][T]
  bool operator<(const Measures& o) const {
    if (largest != o.largest) return largest < o.largest;
    if (sumsq != o.sumsq) return sumsq < o.sumsq;
    if (groups != o.groups) return groups > o.groups;
    return own && !o.own;
  }
};

Measures measure(const std::string& g, const std::vector<std::string>& secrets) {
  Measures m;
  for (const std::string& s : secrets) {
    auto [p, t] = score(g, s);
    ++m.classes[p][t];
  }
  for (auto& row : m.classes)
    for (uint32_t v : row) {
      if (v == 0) continue;
      m.largest = std::max(m.largest, v);
      m.sumsq += int64_t{v} * v;
      ++m.groups;
    }
  m.own = m.classes[X.laenge][X.laenge] == 1;
  return m;
}

// The chosen guess is the best of the whole guess list by the rule, and
// its class matrix is that of the guess over the possible secrets.
TEST_F(Codebreaker, TheSearchChoosesTheBestGuessByTheRule) {
  struct Case {
    char first, last;
    int n;
    bool rep;
    const char* secret;
  };
  const Case cases[] = {{'1', '6', 4, true, "1234"}, {'1', '6', 4, true, "6611"},
                        {'0', '9', 4, false, "1357"}, {'a', 'e', 3, true, "aeb"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secret);
    prepare(c.first, c.last, c.n, c.rep);
    RANDSEED(11);
    ASSERT_TRUE(initRaten());
    std::string secret;
    for (const char* p = c.secret; *p; ++p) secret += static_cast<char>('0' + NRARRAY[*p]);
    fixedSecret(secret);
    uint8_t P = 0, Z = 0;
    for (int turn = 0; turn < 3 && P < c.n && ZAHL_ERLAUBT > 2; ++turn) {
      const bool opening = AEQUI_KLASSE;
      ZAEHLE_VORH_FARBE = 0;  // no relabelling: every guess is scored
      std::vector<std::string> secrets, guesses;
      for (ptr q : loesliste()) secrets.push_back(nummern(guessData(q)));
      for (ptr q : rateliste()) guesses.push_back(nummern(guessData(q)));
      Measures best;
      best.largest = 0xFFFFFFFF;
      for (const std::string& g : opening ? std::vector<std::string>() : guesses) {
        Measures m = measure(g, secrets);
        if (m < best) best = m;
      }
      const std::string g = trial(P, Z);
      const Measures chosen = measure(g, secrets);
      for (int t = 0; t <= c.n; ++t)
        for (int p = 0; p <= t; ++p) EXPECT_EQ(KLASSEN[KLASSE_INDEX(t, p)], chosen.classes[p][t]);
      if (opening) continue;
      EXPECT_EQ(chosen.largest, best.largest) << g;
      EXPECT_EQ(chosen.sumsq, best.sumsq) << g;
      EXPECT_EQ(chosen.groups, best.groups) << g;
      EXPECT_EQ(chosen.own, best.own) << g;
      auto [p, t] = score(g, secret);
      EXPECT_EQ(P, p);
      EXPECT_EQ(Z, t - p);
    }
  }
}

// Among equally good candidates the choice is uniform: over many games the
// second guess takes many different values.
TEST_F(Codebreaker, TiesAreDrawnAmongEqualCandidates) {
  std::set<std::string> seconds;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    prepare('1', '6', 4, true);
    RANDSEED(seed);
    ASSERT_TRUE(initRaten());
    // The same opening every time (AABB), the same answer.
    uint8_t* d = guessData(ANFANG_PTR);
    const uint8_t o[4] = {1, 1, 2, 2};
    for (int i = 1; i <= 4; ++i) d[i] = o[i - 1];
    for (int s = 1; s <= 6; ++s) d[FARBEPL + s] = s <= 2 ? 2 : 0;
    fixedSecret("1343");
    uint8_t P, Z;
    trial(P, Z);
    ZAEHLE_VORH_FARBE = 0;
    seconds.insert(trial(P, Z));
  }
  EXPECT_GT(seconds.size(), 5u);
}

// Canonical form of a guess under relabelling of the symbols not yet played.
std::string kanonisch(const std::string& g) {
  std::map<char, char> m;
  std::string out;
  for (char c : g) {
    const int s = c - '0';
    if (s >= 1 && GESPIELT[s] == 0) {
      if (!m.count(c)) m[c] = static_cast<char>('a' + m.size());
      out += m[c];
    } else {
      out += c;
    }
  }
  return out;
}

TEST_F(Codebreaker, RelabellingScoresOneGuessOfEveryEquivalentSet) {
  for (uint64_t seed : {3, 4, 5}) {
    prepare('1', '6', 4, true);
    RANDSEED(seed);
    ASSERT_TRUE(initRaten());
    const std::string o = nummern(guessData(ANFANG_PTR));
    // A secret with one symbol of the opening and three others, all
    // different: every symbol stays possible.
    std::string secret;
    secret += o[0];
    for (char c = '1'; c <= '6' && secret.size() < 4; ++c)
      if (o.find(c) == std::string::npos) secret += c;
    fixedSecret(secret);
    uint8_t P, Z;
    trial(P, Z);
    ASSERT_GT(ZAEHLE_VORH_FARBE, 2);
    std::set<std::string> classes;
    for (ptr q : rateliste()) classes.insert(kanonisch(nummern(guessData(q))));
    const std::string g = trial(P, Z);
    EXPECT_EQ(gameClock().candidatesToDo, static_cast<int32_t>(classes.size()));
    EXPECT_EQ(gameClock().candidatesToDo, gameClock().candidatesDone);
  }
}

// The selection rule written out plainly, as a second opinion on the fast
// search: the relabelling (its draws first), U to the front, every
// admissible candidate scored in full against every possible secret, the
// order of the criteria and the draws among equal candidates. Returns the
// chosen guess as symbol numbers; consumes the random numbers as the
// search must.
std::string gewaehlt_nach_der_regel() {
  const int n = X.laenge;
  bool reduce = ZAEHLE_VORH_FARBE > 2;
  bool opening = AEQUI_KLASSE;
  if (ZAHLGESAMTVERSUCHE == 2 || ZAHL_ERLAUBT == 2) reduce = opening = false;
  std::vector<std::string> kandidaten;
  if (opening)
    kandidaten.push_back(nummern(guessData(ANFANG_PTR)));
  else
    for (ptr q : rateliste()) kandidaten.push_back(nummern(guessData(q)));
  if (reduce && !opening) {
    std::vector<int> work, q;
    for (int s = 1; s <= MAXFARBE; ++s)
      if (GESPIELT[s] == 0) work.push_back(s);
    const int k = static_cast<int>(work.size());
    if (k >= 2) {
      for (int i = 1; i <= k; ++i) {
        const int h = static_cast<int>(RANDOM(static_cast<uint32_t>(k + 1 - i)));
        q.push_back(work[h]);
        work.erase(work.begin() + h);
      }
      const int o = k > n ? k - n : 0;
      auto zulaessig = [&](const std::string& g) {
        for (int i = 0; i < o; ++i)
          if (g.find(static_cast<char>('0' + q[i])) != std::string::npos) return false;
        std::size_t vorher = 0;
        for (int i = o; i < k; ++i) {
          std::size_t f = g.find(static_cast<char>('0' + q[i]));
          if (f == std::string::npos) f = 100;
          if (f < vorher) return false;
          vorher = f;
        }
        return true;
      };
      if (k >= n) {
        std::string u;
        for (int i = o; i < o + n; ++i) u += static_cast<char>('0' + q[i]);
        auto it = std::find(kandidaten.begin(), kandidaten.end(), u);
        if (it != kandidaten.end()) std::rotate(kandidaten.begin(), it, it + 1);
      }
      std::vector<std::string> z;
      for (const std::string& g : kandidaten)
        if (zulaessig(g)) z.push_back(g);
      kandidaten = z;
    }
  }
  std::vector<std::string> secrets;
  for (ptr q : loesliste()) secrets.push_back(nummern(guessData(q)));
  Measures best;
  best.largest = 0x7FFFFFFF;
  best.sumsq = INT64_MAX;
  std::string gewaehlt;
  uint32_t m = 2;
  for (const std::string& g : kandidaten) {
    Measures r;
    for (const std::string& s : secrets) {
      int t = 0, p = 0;
      for (int sym = 1; sym <= MAXFARBE; ++sym) {
        if (ERL_FARBE[sym] != 1) continue;
        const auto a = std::count(g.begin(), g.end(), '0' + sym);
        const auto b = std::count(s.begin(), s.end(), '0' + sym);
        t += static_cast<int>(std::min(a, b));
      }
      if (t > 0)
        for (int i = 0; i < n; ++i) p += g[i] == s[i];
      ++r.classes[p][t];
    }
    for (auto& row : r.classes)
      for (uint32_t v : row) {
        if (v == 0) continue;
        r.largest = std::max(r.largest, v);
        r.sumsq += int64_t{v} * v;
        ++r.groups;
      }
    r.own = r.classes[n][n] == 1;
    bool gewonnen = false;
    if (r.largest == best.largest && r.sumsq == best.sumsq && r.groups == best.groups &&
        r.own == best.own) {
      gewonnen = RANDOM(m) == 0;
      ++m;
    }
    if (r < best || gewonnen) {
      if (!gewonnen) m = 2;
      best = r;
      gewaehlt = g;
    }
  }
  return gewaehlt;
}

// Whole games against fixed secrets: every guess of the search is the one
// the plain rule chooses from the same lists with the same random numbers.
TEST_F(Codebreaker, EveryGuessIsTheOneThePlainRuleChooses) {
  struct Case {
    char first, last;
    int n;
    bool rep, vacant;
  };
  const Case cases[] = {{'1', '6', 4, true, false}, {'0', '7', 4, false, false},
                        {'1', '5', 5, true, false}, {'0', '1', 4, true, true},
                        {'a', 'e', 3, true, false}, {'1', '3', 6, true, false},
                        {'1', '7', 5, false, false}};
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(std::string(1, c.first) + ".." + c.last + " n " + std::to_string(c.n) +
                   " seed " + std::to_string(seed));
      prepare(c.first, c.last, c.n, c.rep, c.vacant);
      RANDSEED(seed);
      ASSERT_TRUE(initRaten());
      std::string secret;
      for (int i = 0; i < c.n; ++i)
        secret += static_cast<char>('1' + (c.rep ? (seed * 7 + i * i * 3) % MAXFARBE
                                                 : (seed + i) % MAXFARBE));
      fixedSecret(secret);
      // The possible secrets: every code of the conditions that agrees
      // with every answer so far.
      std::vector<std::string> offen;
      for (const std::string& k : alleCodes(c.n, MAXFARBE, 1)) {
        bool ohneWiederholung = true;
        for (char ch : k) ohneWiederholung &= std::count(k.begin(), k.end(), ch) == 1;
        if (c.rep || ohneWiederholung) offen.push_back(k);
      }
      uint8_t P = 0, Z = 0;
      for (int turn = 0; turn < 12 && P < c.n; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        if (ZAHL_ERLAUBT <= 1) {
          EXPECT_EQ(trial(P, Z), secret);
          break;
        }
        const uint64_t s = 1000 * seed + static_cast<uint64_t>(turn);
        RANDSEED(s);
        const std::string erwartet = gewaehlt_nach_der_regel();
        RANDSEED(s);
        ASSERT_EQ(trial(P, Z), erwartet);
        if (P == c.n) break;
        std::vector<std::string> bleibt;
        for (const std::string& k : offen)
          if (score(erwartet, k) == std::make_pair(int{P}, P + Z)) bleibt.push_back(k);
        offen = bleibt;
        std::vector<std::string> liste;
        for (ptr q : loesliste()) liste.push_back(nummern(guessData(q)));
        std::sort(liste.begin(), liste.end());
        ASSERT_EQ(liste, offen);
      }
      EXPECT_EQ(P, c.n);
    }
  }
}

TEST_F(Codebreaker, OneOrTwoSecretsLeft) {
  prepare('1', '6', 4, true);
  ASSERT_TRUE(initRaten());
  fixedSecret("2525");
  // Narrow by hand to two secrets.
  std::vector<ptr> keep;
  for (ptr q : loesliste()) {
    const std::string s = nummern(guessData(q));
    if (s == "2525" || s == "5252") keep.push_back(q);
  }
  ERLAUBT = keep[0];
  secretLink(keep[0]) = keep[1];
  secretLink(keep[1]) = NIL;
  ZAHL_ERLAUBT = 2;
  LOESTABELLE_GUELTIG = false;
  AEQUI_KLASSE = false;
  uint8_t P, Z;
  const std::string g = trial(P, Z);
  EXPECT_TRUE(g == "2525" || g == "5252") << g;
  if (g != "2525") {
    EXPECT_EQ(ZAHL_ERLAUBT, 1);
    EXPECT_EQ(trial(P, Z), "2525");
    EXPECT_EQ(con::screen().rowText(WY, WX, WX + 3), "2525");
    EXPECT_EQ(con::screen().rowText(WY, 56, 58), "4 0");
  }
  EXPECT_EQ(P, 4);
  EXPECT_EQ(Z, 0);
  EXPECT_EQ(std::string(&LOESUNG[1], 4), "2525");
  EXPECT_TRUE(storeIsEmpty());
}

// A clock that moves on whenever the program polls the keyboard: by step
// in a full search (once per candidate); by besideSearch, once, at the
// next look outside one (the narrowing after an answer).
class Ticking : public Headless {
 public:
  unsigned step = 0, besideSearch = 0;
  bool keyWaiting(Screen& s) override {
    if (gameClock().showProgress) {
      advance(step);
    } else {
      advance(besideSearch);
      besideSearch = 0;
    }
    return Headless::keyWaiting(s);
  }
};

class SearchClock : public Codebreaker {
 protected:
  Ticking t;
  void SetUp() override {
    Codebreaker::SetUp();
    IM_TAKT = true;  // one look per candidate, as the clock moves per look
    con::use(t);
    neuesSpiel(true);
  }
  // A game up to its second trial, on a clock that stands still until
  // then (the opening's answer is where the second trial's time begins);
  // without room in the budget for the table of the possible secrets when
  // platz is false.
  void neuesSpiel(bool platz) {
    t.setClock({2026, 12, 18, 5, 10, 0, 0, 0});
    t.step = t.besideSearch = 0;
    prepare('0', '9', 4, false);
    RANDSEED(21);
    CLRSCR();
    GOTOXY(WX, WY);
    ASSERT_TRUE(initRaten());
    if (!platz) {
      MEMGES = static_cast<int32_t>(bytesCharged());
      STUECK_HOECHSTENS = 300;  // pieces, not a table in the fixed part
    }
    fixedSecret("1357");
    UHR_VORBEREITEN();
    UHR_STARTEN();
    gameClock().running = true;
    ALLESTERNEDRUCKEN = true;
    UNTERBR = 0;
    NUMMER = 0;
    uint8_t P, Z;
    trial(P, Z);  // the opening
    ZAEHLE_VORH_FARBE = 0;  // every candidate is scored
  }
  void TearDown() override {
    IM_TAKT = false;
    Codebreaker::TearDown();
  }
};

TEST_F(SearchClock, TheTimeLimitEndsTheSearchAfterTheFirstCandidatePastIt) {
  X.zeitlimit = 1;
  ZEITLIMIT = 1000;
  ZEITLIMIT99 = 1099;
  ZEITLIMIT_DIV_10 = 100;
  gameClock().timeLimitOn = true;
  t.step = 500;
  const int32_t listBefore = ZAHLGESAMTVERSUCHE;
  uint8_t P, Z;
  trial(P, Z);
  EXPECT_GT(gameClock().candidatesDone, gameClock().earlyDecisionAfter);
  EXPECT_GE(gameClock().thinkingTime, 1000);
  EXPECT_LT(gameClock().thinkingTime, 1000 + 150);
  EXPECT_LT(gameClock().candidatesDone, listBefore);
  EXPECT_EQ(con::screen().rowText(11, 1, 39), "║ Zeit begrenzt auf 10 Sek./Versuch.  ║"_cp);
  // Once per game: the row is not written again.
  GOTOXY(1, 11);
  WRITE("x");
  if (P < 4 && ZAHL_ERLAUBT > 2) {
    trial(P, Z);
    EXPECT_EQ(con::screen().rowText(11, 1, 1), "x");
  }
}

// The trial's ten seconds run from the answer before it: when the
// narrowing after that answer took eight, the search has two left.
TEST_F(SearchClock, TheTimeLimitCountsFromTheAnswerBeforeTheSearch) {
  X.zeitlimit = 1;
  ZEITLIMIT = 1000;
  ZEITLIMIT99 = 1099;
  ZEITLIMIT_DIV_10 = 100;
  gameClock().timeLimitOn = true;
  t.step = 100;
  t.besideSearch = 8000;  // the narrowing after the second trial's answer
  uint8_t P, Z;
  trial(P, Z);
  const int32_t inTenSeconds = gameClock().candidatesDone;
  EXPECT_GE(gameClock().thinkingTime, 1000);
  ASSERT_GT(inTenSeconds, 90);
  ASSERT_TRUE(P < 4 && ZAHL_ERLAUBT > 2) << "the game must go on";
  ASSERT_EQ(t.besideSearch, 0u) << "the narrowing looked at the keys";
  trial(P, Z);
  EXPECT_GE(gameClock().thinkingTime, 1000);
  EXPECT_LT(gameClock().thinkingTime, 1000 + 10);
  EXPECT_LE(gameClock().candidatesDone, 21);
  EXPECT_GT(gameClock().candidatesDone, gameClock().earlyDecisionAfter);
}

// The main thread's sleep between two looks ends as the time limit falls
// due, not up to a whole wait after it; nothing else shortens it.
TEST(LookWait, TheLookThatEndsASearchComesWhenTheLimitIsReached) {
  struct Case {
    Rechenart art;
    bool limitOn, decided;
    int32_t thinking;  // hundredths
    int ms;
  };
  const Case cases[] = {
      {Rechenart::Suche, true, false, 0, LOOK_MS},
      {Rechenart::Suche, true, false, 990, LOOK_MS},
      {Rechenart::Suche, true, false, 996, 40},
      {Rechenart::Suche, true, false, 999, 10},
      // Past the limit the fewest candidates are still to come.
      {Rechenart::Suche, true, false, 1000, LOOK_MS},
      {Rechenart::Suche, true, false, 1250, LOOK_MS},
      {Rechenart::Suche, true, true, 996, LOOK_MS},
      {Rechenart::Suche, false, false, 996, LOOK_MS},
      {Rechenart::Eroeffnung, true, false, 996, LOOK_MS},
      {Rechenart::Aufbau, true, false, 996, LOOK_MS},
      {Rechenart::Rechnung, true, false, 996, LOOK_MS},
  };
  GameClock& uhr = gameClock();
  const int32_t limit = ZEITLIMIT;
  const bool on = uhr.timeLimitOn;
  const int32_t thinking = uhr.thinkingTime;
  ZEITLIMIT = 1000;
  for (const Case& c : cases) {
    uhr.timeLimitOn = c.limitOn;
    uhr.thinkingTime = c.thinking;
    EXPECT_EQ(lookWait(c.art, c.decided), c.ms)
        << static_cast<int>(c.art) << " " << c.limitOn << c.decided << " " << c.thinking;
  }
  ZEITLIMIT = limit;
  uhr.timeLimitOn = on;
  uhr.thinkingTime = thinking;
}

TEST_F(SearchClock, TheNumberOfTrialsBoundsTheTimeLimitFromBelow) {
  X.zeitlimit = 1;
  ZEITLIMIT = 1000;
  ZEITLIMIT99 = 1099;
  ZEITLIMIT_DIV_10 = 100;
  gameClock().timeLimitOn = true;
  t.step = 7000;  // seven seconds per candidate
  uint8_t P, Z;
  trial(P, Z);
  EXPECT_EQ(gameClock().candidatesDone, std::min<int32_t>(NUMMER + 7, gameClock().candidatesToDo));
}

TEST_F(SearchClock, F4DecidesEarlyOnlyAfterFiveSeconds) {
  t.step = 100;
  t.ext(62);  // F4 at the start of the search
  uint8_t P, Z;
  trial(P, Z);
  EXPECT_GT(gameClock().thinkingTime, 500);
  EXPECT_LT(gameClock().thinkingTime, 700);
  EXPECT_EQ(UNTERBR, 1);
  EXPECT_EQ(con::screen().rowText(15, 3, 30), "Zahl der Unterbrechungen: 1.");
  if (P < 4 && ZAHL_ERLAUBT > 2) {
    t.ext(64);  // F6 does the same
    trial(P, Z);
    EXPECT_EQ(UNTERBR, 2);
    EXPECT_EQ(con::screen().rowText(15, 29, 30), "2.");
  }
}

// With the relabelling of the symbols not yet played, the progress total
// is the admissible candidates also when the list is walked for them (here
// because no block can be had): the time limit cuts the search, and the
// total left for the stars and the estimate is their number, not the
// list's length.
TEST_F(SearchClock, TheTotalIsTheAdmissibleCandidatesWhenTheListIsWalked) {
  X.zeitlimit = 1;
  ZEITLIMIT = 1000;
  ZEITLIMIT99 = 1099;
  ZEITLIMIT_DIV_10 = 100;
  gameClock().timeLimitOn = true;
  t.step = 500;
  ZAEHLE_VORH_FARBE = MAXFARBE;  // the symbols not yet played are relabelled
  SYSTEMGRENZE = 0;
  // Their number does not depend on the order drawn for the symbols: the
  // candidates whose unplayed symbols come in increasing order, without
  // the lowest ones when there are more of them than places.
  std::vector<int> frei;
  for (int s = 1; s <= MAXFARBE; ++s)
    if (GESPIELT[s] == 0) frei.push_back(s);
  ASSERT_GT(frei.size(), 2u);
  const std::size_t weg = frei.size() > 4 ? frei.size() - 4 : 0;
  int32_t zulaessig = 0;
  for (ptr q : rateliste()) {
    const uint8_t* d = guessData(q);
    std::size_t naechster = weg;
    bool ok = true;
    for (int i = 1; i <= 4 && ok; ++i) {
      const auto it = std::find(frei.begin(), frei.end(), d[i]);
      if (it == frei.end()) continue;
      const std::size_t r = static_cast<std::size_t>(it - frei.begin());
      ok = r >= weg && r <= naechster;
      if (r == naechster) ++naechster;
    }
    zulaessig += ok;
  }
  ASSERT_LT(zulaessig, ZAHLGESAMTVERSUCHE);
  uint8_t P, Z;
  trial(P, Z);
  EXPECT_GT(gameClock().candidatesDone, gameClock().earlyDecisionAfter);
  EXPECT_LT(gameClock().candidatesDone, zulaessig);
  EXPECT_EQ(gameClock().candidatesToDo, zulaessig);
}

// A search cut early leaves the guess list rotated: the next turn starts
// with the first candidate it did not reach, and the candidates it scored
// follow the last one; the chosen guess leaves the list wherever it stood,
// also when it was the list's first (then its predecessor in the rotated
// list is the old last node). Several openings, so that both places of the
// guess occur.
TEST_F(SearchClock, AnEarlyDecisionRotatesTheGuessList) {
  bool guessWasFirst = false, guessWasLater = false;
  for (uint64_t seed = 1; seed <= 40 && !(guessWasFirst && guessWasLater); ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    LISTEN_FREIGEBEN(true);
    prepare('0', '9', 4, false);
    RANDSEED(seed);
    ASSERT_TRUE(initRaten());
    fixedSecret("2468");
    UHR_VORBEREITEN();
    UHR_STARTEN();
    gameClock().running = true;
    UNTERBR = 0;
    NUMMER = 0;
    uint8_t P, Z;
    trial(P, Z);  // the opening
    ZAEHLE_VORH_FARBE = 0;
    X.zeitlimit = 1;
    ZEITLIMIT = 1000;
    ZEITLIMIT99 = 1099;
    ZEITLIMIT_DIV_10 = 100;
    gameClock().timeLimitOn = true;
    t.step = 7000;  // the limit cuts after the fewest candidates it allows
    const std::vector<ptr> before = rateliste();
    trial(P, Z);
    const ptr guess = AKTUELL;
    const std::size_t scored = static_cast<std::size_t>(gameClock().candidatesDone);
    ASSERT_LT(scored, before.size());
    const auto at = std::find(before.begin(), before.end(), guess);
    ASSERT_NE(at, before.end());
    ASSERT_LT(static_cast<std::size_t>(at - before.begin()), scored);
    (at == before.begin() ? guessWasFirst : guessWasLater) = true;

    std::vector<ptr> rotated(before.begin() + static_cast<std::ptrdiff_t>(scored), before.end());
    rotated.insert(rotated.end(), before.begin(), before.begin() + static_cast<std::ptrdiff_t>(scored));
    rotated.erase(std::find(rotated.begin(), rotated.end(), guess));
    const std::vector<ptr> after = rateliste();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(std::find(after.begin(), after.end(), guess), after.end());
    EXPECT_EQ(static_cast<int32_t>(after.size()), ZAHLGESAMTVERSUCHE);
    EXPECT_EQ(SCHLUSSLICHT, after.back());
    EXPECT_EQ(guessLink(SCHLUSSLICHT), NIL);
    // What the narrowing keeps, in the rotated order.
    auto next = rotated.begin();
    for (ptr q : after) {
      next = std::find(next, rotated.end(), q);
      ASSERT_NE(next, rotated.end()) << "a node out of the rotated order";
      ++next;
    }
    // The next turn starts with a candidate the cut search did not reach.
    const std::set<ptr> unscored(before.begin() + static_cast<std::ptrdiff_t>(scored), before.end());
    if (std::any_of(after.begin(), after.end(), [&](ptr q) { return unscored.count(q) > 0; })) {
      EXPECT_EQ(unscored.count(VERS), 1u);
    }
  }
  EXPECT_TRUE(guessWasFirst);
  EXPECT_TRUE(guessWasLater);
}

// The headless clock moves per candidate as well when the possible
// secrets are scored in pieces (no room for their table): the time limit
// and F4 cut the search after the same candidates, with the same guess,
// the same time and the same random stream, as with the table.
TEST_F(SearchClock, WithoutRoomForTheTableTheClockCutsAtTheSameCandidate) {
  struct Fall {
    unsigned step;
    bool limit, f4;
  };
  const Fall faelle[] = {{500, true, false}, {7000, true, false}, {100, false, true}};
  for (const Fall& c : faelle) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << (c.f4 ? " F4" : " limit"));
    std::vector<std::tuple<std::string, int32_t, int32_t, int, uint32_t>> ergebnisse;
    for (bool platz : {true, false}) {
      neuesSpiel(platz);
      gameClock().timeLimitOn = c.limit;
      X.zeitlimit = c.limit ? 1 : 0;
      ZEITLIMIT = c.limit ? 1000 : 0;
      ZEITLIMIT99 = ZEITLIMIT + 99;
      ZEITLIMIT_DIV_10 = ZEITLIMIT / 10;
      t.step = c.step;
      if (c.f4) t.ext(62);
      const uint64_t stuecke = STUECKE_GEMACHT.load();
      uint8_t P, Z;
      const std::string g = trial(P, Z);
      EXPECT_EQ(STUECKE_GEMACHT.load() > stuecke, !platz);
      ergebnisse.emplace_back(g, gameClock().candidatesDone, gameClock().thinkingTime, UNTERBR, RANDOM(1000000));
      MERKEMEMAVAIL = -5;  // the budget as the memory choice gives it
      STUECK_HOECHSTENS = 0;
      LISTEN_FREIGEBEN(true);
    }
    EXPECT_LT(std::get<1>(ergebnisse[0]), 1000);
    EXPECT_EQ(ergebnisse[1], ergebnisse[0]);
  }
}

TEST_F(SearchClock, EscDuringTheSearchEndsTheGame) {
  t.step = 10;
  t.keys("\x1b");
  code guess;
  uint8_t P, Z;
  char key = 0;
  ++NUMMER;
  RATE_CODE(guess, P, Z, key);
  EXPECT_EQ(key, KEY_ESC);
  EXPECT_TRUE(storeIsEmpty());
  EXPECT_FALSE(gameClock().running);
  EXPECT_FALSE(gameClock().showProgress);
}

// ---- Narrowing -------------------------------------------------------------------

TEST_F(Codebreaker, NoHitRemovesTheGuessSymbolsFromBothLists) {
  prepare('1', '6', 4, true);
  ASSERT_TRUE(initRaten());
  const std::string o = nummern(guessData(ANFANG_PTR));
  std::string secret;
  for (char c = '1'; c <= '6'; ++c)
    if (o.find(c) == std::string::npos) secret += c;
  secret = secret.substr(0, 4);
  fixedSecret(secret);
  uint8_t P, Z;
  trial(P, Z);
  ASSERT_EQ(P + Z, 0);
  EXPECT_TRUE(AEQUI_KLASSE);  // still the opening phase
  int smallest = 9;
  for (char c : o) smallest = std::min(smallest, c - '0');
  EXPECT_EQ(FEHLZEICHEN, smallest);
  for (ptr q : loesliste())
    for (char c : o) ASSERT_EQ(nummern(guessData(q)).find(c), std::string::npos);
  for (ptr q : rateliste())
    for (char c : o) ASSERT_EQ(nummern(guessData(q)).find(c), std::string::npos);
  EXPECT_EQ(ZAHLGESAMTVERSUCHE, 4 * 4 * 4 * 4);
  EXPECT_EQ(ZAHL_ERLAUBT, 256);
  EXPECT_EQ(ZAEHLE_VORH_FARBE, 4);
}

// Length 4 without vacant signs: when only two symbols stay possible, one
// eliminated symbol stays in the guess list as a filler.
TEST_F(Codebreaker, AnEliminatedSymbolStaysAsFiller) {
  prepare('1', '5', 4, true);
  ASSERT_TRUE(initRaten());
  const std::string o = nummern(guessData(ANFANG_PTR));  // AABC: three symbols
  ASSERT_EQ(multiplicities(o), (std::vector<int>{2, 1, 1}));
  std::string others;
  for (char c = '1'; c <= '5'; ++c)
    if (o.find(c) == std::string::npos) others += c;
  fixedSecret(std::string(3, others[0]) + others[1]);
  uint8_t P, Z;
  trial(P, Z);
  std::set<char> inGuesses;
  for (ptr q : rateliste())
    for (char c : nummern(guessData(q))) inGuesses.insert(c);
  std::string eliminated;
  for (char c = '1'; c <= '5'; ++c)
    if (o.find(c) != std::string::npos) eliminated += c;
  // the last eliminated (the smallest number) stays
  EXPECT_EQ(inGuesses.count(eliminated[0]), 1u);
  EXPECT_EQ(inGuesses.count(eliminated[1]), 0u);
  EXPECT_EQ(inGuesses.count(eliminated[2]), 0u);
  EXPECT_TRUE(ALLE_F_LOESCHEN);
}

TEST_F(Codebreaker, AllSymbolsFoundMakesTheSymbolsKnown) {
  prepare('1', '6', 4, true);
  ASSERT_TRUE(initRaten());
  std::string o = nummern(guessData(ANFANG_PTR));  // AABB
  // One swap: P = 2, and four codes of these symbols stay.
  std::string secret = o;
  std::swap(secret[0], secret[secret.find_first_not_of(o[0])]);
  fixedSecret(secret);
  uint8_t P, Z;
  trial(P, Z);
  ASSERT_EQ(P + Z, 4);
  EXPECT_TRUE(KENNEALLEFARBEN);
  for (ptr q : loesliste()) EXPECT_EQ(multiplicities(nummern(guessData(q))), multiplicities(o));
  for (int s = 1; s <= 6; ++s) EXPECT_EQ(ERL_FARBE[s], o.find('0' + s) != std::string::npos ? 1 : 0);
}

// Symbols that leave take their guesses out of the shuffled guess list,
// which keeps the order of the rest: few leave (short runs of leaving
// nodes between staying ones) or nearly all (long runs, the list's first
// and last nodes among them), the pool split among one thread or four.
TEST_F(Codebreaker, LeavingSymbolsKeepTheOrderOfTheRestOfTheGuessList) {
  struct Fall {
    std::string weg;
    int threads;
  };
  const Fall faelle[] = {{"3", 1}, {"3", 4}, {"12457", 1}, {"12457", 4}, {"1245", 4}};
  for (const Fall& c : faelle) {
    SCOPED_TRACE(testing::Message() << "symbols " << c.weg << " leave, threads " << c.threads);
    prepare('1', '8', 6, true);
    RANDSEED(11);
    ASSERT_TRUE(initRaten());
    ASSERT_EQ(RATEKNOTEN, 262144u);  // parts of 65,536 nodes for four threads
    std::vector<ptr> expected;
    for (ptr q : rateliste())
      if (nummern(guessData(q)).find_first_of(c.weg) == std::string::npos) expected.push_back(q);
    ASSERT_FALSE(expected.empty());
    Eingrenzung e;
    for (char s : c.weg) {
      e.weg[e.zahlWeg++] = static_cast<uint8_t>(s - '0');
      ERL_FARBE[s - '0'] = 0;
    }
    Fortschritt f;
    ASSERT_TRUE(RATELISTE_EINGRENZEN(e, false, NIL, c.threads, f));
    EXPECT_EQ(rateliste(), expected);
    EXPECT_EQ(VERS, expected.front());
    EXPECT_EQ(SCHLUSSLICHT, expected.back());
    EXPECT_EQ(ZAHLGESAMTVERSUCHE, static_cast<int32_t>(expected.size()));
    uint32_t inListe = 0;
    for (ptr q = 1; q <= RATEKNOTEN; ++q) inListe += inGuessList(q);
    EXPECT_EQ(inListe, expected.size());
    LISTEN_FREIGEBEN(true);
  }
}

// Not fixed: the computer answers with the largest class, the earliest in
// the answer order between equal ones.
TEST_F(Codebreaker, TheComputersVariableCodeAnswersWithTheLargestClass) {
  prepare('a', 'b', 2, true);
  ASSERT_TRUE(initRaten());
  X.pc_stellt = 1;
  X.fest = 0;
  LOESUNG = enginetest::codeOf("");
  uint8_t* d = guessData(ANFANG_PTR);  // opening ba
  d[1] = 2;
  d[2] = 1;
  d[FARBEPL + 1] = d[FARBEPL + 2] = 1;
  uint8_t P, Z;
  EXPECT_EQ(trial(P, Z), "21");
  EXPECT_EQ(P, 1);  // classes 2/2 (ba), 2/0 (ab), 1/1 (aa, bb)
  EXPECT_EQ(Z, 0);
  EXPECT_EQ(ZAHL_ERLAUBT, 2);
}

// ---- Typed answers ---------------------------------------------------------------

class TypedAnswer : public Codebreaker {
 protected:
  uint32_t k[kClassCount] = {};
  void classes(std::initializer_list<std::pair<int, int>> tp) {
    std::fill(std::begin(k), std::end(k), 0u);
    for (auto [t, p] : tp) k[KLASSE_INDEX(t, p)] = 3;
  }
  bool run(int n, uint8_t& P, uint8_t& T) {
    X.laenge = static_cast<uint8_t>(n);
    CLRSCR();
    return GETIPPTE_ANTWORT(n, k, 56, 58, 9, P, T);
  }
};

TEST_F(TypedAnswer, OnlyAnswersOfSomeRemainingCodeAreTaken) {
  struct Case {
    std::initializer_list<std::pair<int, int>> classes;  // T/P
    int n;
    const char* keys;
    int P, T;
    const char* shown;  // columns 56..58
  };
  const Case cases[] = {
      // 1/1 and 2/0: P is typed; 2 is refused; Z follows from P
      {{{1, 1}, {2, 0}}, 4, "21", 1, 1, "1 0"},
      {{{1, 1}, {2, 0}}, 4, "0", 0, 2, "0 2"},
      // one P only: written without a key; then Z is typed
      {{{1, 0}, {3, 0}}, 4, "23", 0, 3, "0 3"},
      // P = n - 1 gives Z = 0 without typing
      {{{3, 3}, {2, 0}, {4, 4}}, 4, "3", 3, 3, "3 0"},
      // Backspace in Z returns to P when P was typed
      {{{1, 0}, {2, 0}, {1, 1}}, 4, "0\b1", 1, 1, "1 0"},
      // ... and is ignored when P was filled in
      {{{1, 0}, {2, 0}}, 4, "\b52", 0, 2, "0 2"},
      // a digit beyond n, letters and extended keys are ignored
      {{{0, 0}, {2, 2}}, 2, "x9\0\x3b" "2", 2, 2, "2 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    forget_filled_values();  // each case answers a trial of its own game
    std::fill(std::begin(k), std::end(k), 0u);
    for (auto [t, p] : c.classes) k[KLASSE_INDEX(t, p)] = 3;
    std::string keys(c.keys);
    if (keys.find('x') == 0) keys = std::string("x9") + '\0' + "\x3b" + "2";  // with the 0 byte
    h.keys(keys);
    uint8_t P = 99, T = 99;
    ASSERT_TRUE(run(c.n, P, T));
    EXPECT_EQ(P, c.P);
    EXPECT_EQ(T, c.T);
    EXPECT_EQ(con::screen().rowText(9, 56, 58), c.shown);
    EXPECT_EQ(WHEREX(), 58);
    EXPECT_TRUE(h.scriptEmpty());
  }
}

// A person who answers as on paper types every value, also one the
// program filled in; by then the program waits for the next value or the
// next trial. Two answers in a row, with the pauses of the headless clock.
TEST_F(TypedAnswer, AValueFilledInMayStillBeTyped) {
  using Classes = std::initializer_list<std::pair<int, int>>;  // T/P
  const Classes zFilled = {{3, 3}, {2, 0}, {4, 4}};  // P typed; 3 gives Z = 0
  const Classes pFilled = {{0, 0}, {1, 0}};          // P = 0; Z typed, 0 or 1
  const Classes bothFilled = {{2, 1}};               // P = 1, Z = 1
  const Classes typed = {{1, 0}, {2, 0}, {1, 1}, {2, 1}};  // P and Z typed
  struct Case {
    const char* what;
    Classes first, second;
    std::function<void(Headless&)> keys;
    int p1, t1;   // the first answer
    bool second_taken;  // false: the second answer is abandoned
    int p2, t2;
  };
  const Case cases[] = {
      {"Z filled in, typed 0.25 s after P", zFilled, typed,
       [](Headless& k) { k.keys("3").wait(250).keys("0").wait(2000).keys("1").wait(250).keys("0"); },
       3, 3, true, 1, 1},
      {"Z filled in and not typed: the next P after a look at the trial", zFilled, typed,
       [](Headless& k) { k.keys("3").wait(1500).keys("0").wait(250).keys("1"); }, 3, 3, true, 0, 1},
      {"a digit other than the Z filled in is the next P", zFilled, typed,
       [](Headless& k) { k.keys("3").wait(250).keys("1").wait(250).keys("0"); }, 3, 3, true, 1, 1},
      {"Backspace and F4 before the Z filled in leave it awaited", zFilled, typed,
       [](Headless& k) { k.keys("3").wait(100).keys("\b").ext(62).wait(100).keys("0").wait(900).keys("1").keys("0"); },
       3, 3, true, 1, 1},
      {"Esc in the window abandons", zFilled, typed,
       [](Headless& k) { k.keys("3").wait(100).keys("\x1b"); }, 3, 3, false, 0, 0},
      {"P filled in, typed after a long look, then Z", pFilled, typed,
       [](Headless& k) { k.wait(5000).keys("0").wait(250).keys("1").wait(2000).keys("1").keys("0"); },
       0, 1, true, 1, 1},
      {"P filled in and not typed", pFilled, typed,
       [](Headless& k) { k.wait(5000).keys("1").wait(2000).keys("1").keys("0"); }, 0, 1, true, 1, 1},
      {"P and Z filled in, both typed after a look", bothFilled, typed,
       [](Headless& k) { k.wait(3000).keys("1").wait(250).keys("1").wait(2000).keys("1").keys("0"); },
       1, 2, true, 1, 1},
      {"P and Z filled in, neither typed", bothFilled, typed,
       [](Headless& k) { k.wait(3000).keys("0").keys("2"); }, 1, 2, true, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    forget_filled_values();
    h = Headless();
    con::use(h);
    c.keys(h);
    uint8_t P = 99, T = 99;
    classes(c.first);
    ASSERT_TRUE(run(4, P, T));
    EXPECT_EQ(P, c.p1);
    EXPECT_EQ(T, c.t1);
    classes(c.second);
    P = T = 99;
    EXPECT_EQ(run(4, P, T), c.second_taken);
    if (c.second_taken) {
      EXPECT_EQ(P, c.p2);
      EXPECT_EQ(T, c.t2);
    }
    EXPECT_TRUE(h.scriptEmpty());
  }
  forget_filled_values();
}

TEST_F(TypedAnswer, EscAbandons) {
  prepare('1', '6', 4, true);
  ASSERT_TRUE(initRaten());
  classes({{1, 0}, {2, 0}, {1, 1}});
  for (const char* keys : {"\x1b", "0\x03"}) {
    if (storeIsEmpty()) {
      ASSERT_TRUE(initRaten());
    }
    h.keys(keys);
    gameClock().running = true;
    uint8_t P, T;
    EXPECT_FALSE(run(4, P, T));
    EXPECT_EQ(A, KEY_ESC);
    EXPECT_FALSE(gameClock().running);
    EXPECT_TRUE(storeIsEmpty());
  }
}

// The rule applied one candidate after the other, each scored in full
// against the possible secrets; the chosen one (nil: one failed to score).
ptr nachDerRegelEinzeln(const std::vector<ptr>& kandidaten) {
  Bewertet best, ohne;
  best.squares = ohne.squares = OBERGRENZE;
  ptr gewaehlt = NIL;
  uint32_t m = 2, klassen[kClassCount];
  uint64_t paare = 0;
  const auto schluessel = [](const Bewertet& b) {
    return std::make_tuple(b.largest, b.squares, -b.classes, !b.selbst);
  };
  for (ptr g : kandidaten) {
    Bewertet r;
    if (!scoreCandidate(guessData(g) + 1, ohne, klassen, r, paare)) return NIL;
    bool gewonnen = false;
    if (schluessel(r) == schluessel(best)) gewonnen = RANDOM(m++) == 0;
    if (schluessel(r) < schluessel(best) || gewonnen) {
      if (!gewonnen) m = 2;
      best = r;
      gewaehlt = g;
    }
  }
  return gewaehlt;
}

// A table of the possible secrets larger than the cache is built from the
// pool on several threads and scored in batches of guesses, range by
// range. The search over it chooses, with one thread and with four, the
// guess and the random draws of the rule applied one candidate after the
// other to classes counted along the list itself.
TEST_F(Codebreaker, SearchOverALargeTableChoosesAsOneByOne) {
  prepare('0', 'a', 6, true);
  ASSERT_TRUE(initRaten());
  // A secret of one symbol the opening does not hold: the answer 0/0
  // leaves every code of the other symbols.
  const uint8_t* eroeffnung = guessData(ANFANG_PTR);
  int frei = MAXFARBE;
  while (std::count(eroeffnung + 1, eroeffnung + 7, frei) > 0) --frei;
  for (int i = 1; i <= 9; ++i) LOESUNG[i] = i <= 6 ? FARBARRAY[frei] : ' ';
  ZAEHLE_LOESUNGSFARBEN(LOESUNG, LOESUNGSFARBEN);
  code guess;
  uint8_t P = 0, Z = 0;
  char key = 0;
  RATE_CODE(guess, P, Z, key);  // the opening: some 10^5 secrets remain
  ASSERT_EQ(key, 0);
  ASSERT_GT(ZAHL_ERLAUBT, 100000);
  std::vector<ptr> kandidaten;
  // Enough for four threads of the search (4 M pairs each).
  const std::size_t genug = static_cast<std::size_t>((int64_t{4} << 22) / ZAHL_ERLAUBT + 1);
  for (ptr q = VERS; q != NIL && kandidaten.size() < genug; q = guessLink(q)) kandidaten.push_back(q);
  ASSERT_EQ(kandidaten.size(), genug);

  // The rule one by one, each candidate scored in full along the list.
  LOESTABELLE_GUELTIG = false;
  RANDSEED(7);
  const ptr erwartet = nachDerRegelEinzeln(kandidaten);
  ASSERT_NE(erwartet, NIL);
  const uint32_t danach = RANDOM(1000000);

  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    LOESTABELLE_GUELTIG = false;
    RANDSEED(7);
    Suchauftrag a;
    a.kandidaten = kandidaten.data();
    a.zahl = static_cast<uint32_t>(kandidaten.size());
    a.threads = threads;
    Fortschritt f;
    const Suchergebnis e = searchGuesses(a, f);
    EXPECT_TRUE(LOESTABELLE_GUELTIG);
    EXPECT_GT(LOESTABELLE_BYTES, std::size_t{1} << 20);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.best, erwartet);
    EXPECT_EQ(RANDOM(1000000), danach);
  }
}

// A long list of candidates goes out in blocks that grow from 1 to 64:
// given as a list or walked, on one thread or on four, every candidate is
// scored once and the choice and the draws are those of the rule applied
// one candidate after the other.
TEST_F(Codebreaker, EveryCandidateOfALongListIsScoredOnce) {
  prepare('0', '7', 5, true);
  ASSERT_TRUE(initRaten());
  fixedSecret("12345");
  uint8_t P, Z;
  trial(P, Z);
  std::vector<ptr> kandidaten;
  for (ptr q = VERS; q != NIL; q = guessLink(q)) kandidaten.push_back(q);
  ASSERT_GT(kandidaten.size(), 20000u);  // past the 252 growing blocks

  RANDSEED(11);
  const ptr erwartet = nachDerRegelEinzeln(kandidaten);
  ASSERT_NE(erwartet, NIL);
  const uint32_t danach = RANDOM(1000000);

  for (bool gegeben : {true, false})
    for (int threads : {1, 4}) {
      SCOPED_TRACE(testing::Message() << (gegeben ? "given" : "walked") << ", threads " << threads);
      RANDSEED(11);
      Suchauftrag a;
      a.start = VERS;
      if (gegeben) {
        a.kandidaten = kandidaten.data();
        a.zahl = static_cast<uint32_t>(kandidaten.size());
      }
      a.threads = threads;
      Fortschritt f;
      const Suchergebnis e = searchGuesses(a, f);
      ASSERT_TRUE(e.ok);
      EXPECT_EQ(e.bewertet, static_cast<int32_t>(kandidaten.size()));
      EXPECT_FALSE(e.frueh);
      EXPECT_EQ(e.lastScored, kandidaten.back());
      EXPECT_EQ(e.best, erwartet);
      EXPECT_EQ(RANDOM(1000000), danach);
    }
}

// With the relabelling, the admissible candidates of a list that fills
// most of the pool are found in the pool and put in list order instead of
// being walked: after a guess moved to the front, on one thread or on
// four, the search scores exactly the admissible candidates in list order
// (the choice and the draws of the rule one by one along the list, the
// last candidate scored, the choice's predecessor in the list), and the
// turn's own collection gives the same nodes in the same order, also past
// its limit (which holds only for a large pool).
TEST_F(Codebreaker, TheAdmissibleCandidatesAreScoredInListOrder) {
  prepare('0', '7', 5, true);
  ASSERT_TRUE(initRaten());
  fixedSecret("12345");
  uint8_t P, Z;
  trial(P, Z);
  ASSERT_GE(int64_t{ZAHLGESAMTVERSUCHE} * 8, int64_t{RATEKNOTEN});
  struct Fall {
    std::vector<int> ausgeschlossen, reihe;  // symbols excluded; the admitted order
  };
  const int m = MAXFARBE;
  const Fall faelle[] = {{{}, {3, 4, 5, 6, 7}}, {{m}, {m - 1, 2, m - 3, 1, m - 2}}, {{1, 2}, {m, 3}}};
  for (const Fall& c : faelle) {
    Umbenennung um;
    for (int s : c.ausgeschlossen) um.ausgeschlossen[s] = true;
    for (std::size_t i = 0; i < c.reihe.size(); ++i) um.rang[c.reihe[i]] = static_cast<uint8_t>(i + 1);
    // A late admissible candidate to the front, so that the places are
    // not the order of the nodes' making.
    std::vector<ptr> liste = rateliste();
    const auto hinten = std::find_if(liste.rbegin(), liste.rend(), [&](ptr q) { return um.zulaessig(guessData(q), X.laenge); });
    ASSERT_NE(hinten, liste.rend());
    const ptr spaet = *hinten;
    Fortschritt vorn;
    moveToFront(spaet, 1, vorn);
    liste = rateliste();
    ASSERT_EQ(liste.front(), spaet);
    std::vector<ptr> zulaessig;
    std::vector<ptr> vorgaenger;
    for (std::size_t i = 0; i < liste.size(); ++i)
      if (um.zulaessig(guessData(liste[i]), X.laenge)) {
        zulaessig.push_back(liste[i]);
        vorgaenger.push_back(i == 0 ? NIL : liste[i - 1]);
      }
    ASSERT_GT(zulaessig.size(), 300u);
    ASSERT_LT(zulaessig.size(), liste.size());

    RANDSEED(5);
    const ptr erwartet = nachDerRegelEinzeln(zulaessig);
    ASSERT_NE(erwartet, NIL);
    const uint32_t danach = RANDOM(1000000);
    const ptr erwartetVor =
        vorgaenger[static_cast<std::size_t>(std::find(zulaessig.begin(), zulaessig.end(), erwartet) - zulaessig.begin())];

    for (int threads : {1, 4}) {
      SCOPED_TRACE(testing::Message() << "relabelling " << &c - faelle << ", threads " << threads);
      Fortschritt f;
      uint32_t zahl = 0, gefunden = 0;
      uint32_t* block = collectAdmissible(um, threads, UINT32_MAX, zahl, gefunden, f);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(std::vector<ptr>(block, block + zahl), zulaessig);
      releaseBlock(block, std::size_t{zahl} * sizeof(uint32_t));
      // The limit does not hold for a pool this small: the same block.
      const int64_t belegt = bytesCharged();
      block = collectAdmissible(um, threads, static_cast<uint32_t>(zulaessig.size() / 8), zahl, gefunden, f);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(gefunden, zulaessig.size());
      EXPECT_EQ(std::vector<ptr>(block, block + zahl), zulaessig);
      releaseBlock(block, std::size_t{zahl} * sizeof(uint32_t));
      EXPECT_EQ(bytesCharged(), belegt);

      RANDSEED(5);
      Suchauftrag a;
      a.start = VERS;
      a.um = &um;
      a.threads = threads;
      const Suchergebnis e = searchGuesses(a, f);
      ASSERT_TRUE(e.ok);
      EXPECT_EQ(e.bewertet, static_cast<int32_t>(zulaessig.size()));
      EXPECT_FALSE(e.frueh);
      EXPECT_EQ(e.lastScored, zulaessig.back());
      EXPECT_EQ(e.best, erwartet);
      EXPECT_EQ(e.bestPred, erwartetVor);
      EXPECT_EQ(RANDOM(1000000), danach);
    }
  }
}

// An early decision right after the last admissible candidate, one
// candidate a look as with the test clock: a walk of the list has not yet
// reached the list's end then (non-admissible nodes follow), so the
// search counts as ended early, and the admissible candidates given in
// its place end it the same way when they stand for the walk; given for
// their own sake they end it at the last one.
TEST_F(Codebreaker, AnEarlyDecisionAfterTheLastAdmissibleCandidateEndsAsTheWalk) {
  prepare('0', '7', 5, true);
  ASSERT_TRUE(initRaten());
  fixedSecret("12345");
  uint8_t P, Z;
  trial(P, Z);
  Umbenennung um;
  um.ausgeschlossen[MAXFARBE] = true;
  for (int s = 1; s <= 4; ++s) um.rang[s] = static_cast<uint8_t>(s);
  std::vector<ptr> zulaessig;
  for (ptr q : rateliste())
    if (um.zulaessig(guessData(q), X.laenge)) zulaessig.push_back(q);
  ASSERT_FALSE(zulaessig.empty());
  ASSERT_NE(zulaessig.back(), SCHLUSSLICHT);
  // Decided at the look after the last admissible candidate.
  const auto suche = [&](const Suchauftrag& a) {
    Takt takt;
    Fortschritt f;
    f.takt = &takt;
    Suchergebnis e;
    std::thread rechnung([&] {
      e = searchGuesses(a, f);
      takt.ende();
    });
    while (takt.warte()) {
      if (f.erledigt.load() >= static_cast<int64_t>(zulaessig.size())) f.entscheiden.store(true);
      takt.weiter();
    }
    rechnung.join();
    return e;
  };
  struct Fall {
    bool gegeben, wieGelaufen, walk;  // walk: the list walked (no room to collect)
    bool frueh;
  };
  const Fall faelle[] = {{false, false, true, true}, {false, false, false, true}, {true, true, false, true},
                         {true, false, false, false}};
  for (const Fall& c : faelle) {
    SCOPED_TRACE(testing::Message() << (c.gegeben ? "given" : c.walk ? "walked" : "collected")
                                    << (c.wieGelaufen ? ", for the walk" : ""));
    SYSTEMGRENZE = c.walk ? int64_t{RATEKNOTEN} * 4 : -1;  // room for the table, not for a key per node
    RANDSEED(9);
    Suchauftrag a;
    a.start = VERS;
    a.um = &um;
    if (c.gegeben) {
      a.kandidaten = zulaessig.data();
      a.zahl = static_cast<uint32_t>(zulaessig.size());
      a.wieGelaufen = c.wieGelaufen;
    }
    const Suchergebnis e = suche(a);
    SYSTEMGRENZE = -1;
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.bewertet, static_cast<int32_t>(zulaessig.size()));
    EXPECT_EQ(e.lastScored, zulaessig.back());
    EXPECT_EQ(e.frueh, c.frueh);
  }
}

// Without room in the budget for the table of the possible secrets, a
// search scores them in pieces made from the order of the pool, on four
// threads (or, when the table is small, against the table in the fixed
// part): whole games against fixed secrets play as with the table in the
// budget, guess for guess, with the same classes and the same random draws
// (the opening scored once on every thread, the vacant sign, secrets that
// all hold the same symbols), and every block they take is given back.
TEST_F(Codebreaker, WithoutRoomForTheTableGamesPlayAsWithIt) {
  struct Case {
    char first, last;
    int n;
    bool rep, vacant;
    const char* secret;
  };
  const Case cases[] = {{'0', '7', 5, true, false, "12345"}, {'0', '9', 4, false, false, "1357"},
                        {'0', '1', 8, true, true, "12211221"}, {'0', '4', 5, false, false, "31524"},
                        {'1', '6', 4, true, false, "2525"}};
  struct Zug {
    std::string guess;
    uint8_t P, Z;
    std::vector<uint32_t> klassen;
    bool operator==(const Zug&) const = default;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " of " << c.first << ".." << c.last << " rep " << c.rep << " vacant "
                                    << c.vacant);
    auto spielen = [&](bool platz, bool stuecke, uint32_t& danach) {
      prepare(c.first, c.last, c.n, c.rep, c.vacant);
      RANDSEED(5);
      EXPECT_TRUE(initRaten());
      fixedSecret(c.secret);
      const int32_t memges = MEMGES;
      const int64_t pool = bytesCharged();
      if (!platz) {
        MEMGES = static_cast<int32_t>(pool);
        STUECK_HOECHSTENS = stuecke ? 300 : 0;  // more than the byte counters need
        setComputeThreads(4);
      }
      std::vector<Zug> zuege;
      uint8_t P = 0, Z = 0;
      while (P < c.n && zuege.size() < 20 && !storeIsEmpty()) {
        Zug z;
        z.guess = trial(P, Z);
        z.P = P;
        z.Z = Z;
        z.klassen.assign(KLASSEN, KLASSEN + kClassCount);
        zuege.push_back(z);
        if (!platz && !storeIsEmpty()) {
          EXPECT_EQ(bytesCharged(), pool);
        }
      }
      EXPECT_EQ(P, c.n);
      danach = RANDOM(1000000);
      MEMGES = memges;
      STUECK_HOECHSTENS = 0;
      setComputeThreads(0);
      return zuege;
    };
    uint32_t mit = 0, ohne = 0, fest = 0;
    const std::vector<Zug> erwartet = spielen(true, false, mit);
    uint64_t stuecke = STUECKE_GEMACHT.load();
    EXPECT_EQ(spielen(false, true, ohne), erwartet);
    EXPECT_EQ(ohne, mit);
    EXPECT_GT(STUECKE_GEMACHT.load(), stuecke + 2);
    stuecke = STUECKE_GEMACHT.load();
    EXPECT_EQ(spielen(false, false, fest), erwartet);
    EXPECT_EQ(fest, mit);
    EXPECT_EQ(STUECKE_GEMACHT.load(), stuecke);
  }
}

}  // namespace
}  // namespace qv
