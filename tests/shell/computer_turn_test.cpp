// The computer's turns as codebreaker on the game on the board, through the
// shell's procedures on the headless backend: the preparation beside its
// progress and keys, the opening guess shown, the search and its selection
// rule, the narrowing, the clock's cuts of the search, and a person's
// typed answers.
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
#include "tests/shell/test_support.h"

namespace qv {
namespace {

using enginetest::multiplicities;
using shelltest::useConditions;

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

class ComputerTurn : public ::testing::Test {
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

TEST_F(ComputerTurn, GenerationStoresEveryCodeOnceInShuffledOrder) {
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

TEST_F(ComputerTurn, EscOrNoMemoryAbandonsThePreparation) {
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

// ---- The opening guess -------------------------------------------------------

TEST_F(ComputerTurn, OpeningFromThePatternTable) {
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
TEST_F(ComputerTurn, TheSearchChoosesTheBestGuessByTheRule) {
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
TEST_F(ComputerTurn, TiesAreDrawnAmongEqualCandidates) {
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

TEST_F(ComputerTurn, RelabellingScoresOneGuessOfEveryEquivalentSet) {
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
  std::vector<std::string> candidates;
  if (opening)
    candidates.push_back(nummern(guessData(ANFANG_PTR)));
  else
    for (ptr q : rateliste()) candidates.push_back(nummern(guessData(q)));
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
        auto it = std::find(candidates.begin(), candidates.end(), u);
        if (it != candidates.end()) std::rotate(candidates.begin(), it, it + 1);
      }
      std::vector<std::string> z;
      for (const std::string& g : candidates)
        if (zulaessig(g)) z.push_back(g);
      candidates = z;
    }
  }
  std::vector<std::string> secrets;
  for (ptr q : loesliste()) secrets.push_back(nummern(guessData(q)));
  Measures best;
  best.largest = 0x7FFFFFFF;
  best.sumsq = INT64_MAX;
  std::string gewaehlt;
  uint32_t m = 2;
  for (const std::string& g : candidates) {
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
TEST_F(ComputerTurn, EveryGuessIsTheOneThePlainRuleChooses) {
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

TEST_F(ComputerTurn, OneOrTwoSecretsLeft) {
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

class SearchClock : public ComputerTurn {
 protected:
  Ticking t;
  void SetUp() override {
    ComputerTurn::SetUp();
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
    ComputerTurn::TearDown();
  }
};

TEST_F(SearchClock, TheTimeLimitEndsTheSearchAfterTheFirstCandidatePastIt) {
  setTimeLimit(1);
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
  setTimeLimit(1);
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
  setTimeLimit(1);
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
  setTimeLimit(1);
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
    setTimeLimit(1);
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
      setTimeLimit(c.limit ? 1 : 0);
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

TEST_F(ComputerTurn, NoHitRemovesTheGuessSymbolsFromBothLists) {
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
TEST_F(ComputerTurn, AnEliminatedSymbolStaysAsFiller) {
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

TEST_F(ComputerTurn, AllSymbolsFoundMakesTheSymbolsKnown) {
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

// Not fixed: the computer answers with the largest class, the earliest in
// the answer order between equal ones.
TEST_F(ComputerTurn, TheComputersVariableCodeAnswersWithTheLargestClass) {
  prepare('a', 'b', 2, true);
  ASSERT_TRUE(initRaten());
  X.pc_stellt = 1;
  X.fest = 0;
  LOESUNG = shelltest::codeOf("");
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

class TypedAnswer : public ComputerTurn {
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

// Without room in the budget for the table of the possible secrets, a
// search scores them in pieces made from the order of the pool, on four
// threads (or, when the table is small, against the table in the fixed
// part): whole games against fixed secrets play as with the table in the
// budget, guess for guess, with the same classes and the same random draws
// (the opening scored once on every thread, the vacant sign, secrets that
// all hold the same symbols), and every block they take is given back.
TEST_F(ComputerTurn, WithoutRoomForTheTableGamesPlayAsWithIt) {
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
