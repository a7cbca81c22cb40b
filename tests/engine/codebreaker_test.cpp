// The computer as codebreaker on a game of the test's own: the store and
// its generation, the opening guess, the narrowing of the guess list, and
// the search over it against the selection rule applied one candidate
// after the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/codebreaker.h"
#include "engine/memory.h"
#include "engine/narrowing.h"
#include "engine/progress.h"
#include "engine/search.h"
#include "engine/store.h"
#include "engine/threads.h"
#include "tests/engine/test_support.h"

namespace qv {
namespace {

using enginetest::multiplicities;
using enginetest::TestGame;

// A code as the string of its symbol numbers ('0' + number).
std::string nummern(const TestGame& game, const uint8_t* d) {
  std::string s;
  for (int i = 1; i <= game.X.laenge; ++i) s += static_cast<char>('0' + d[i]);
  return s;
}

std::vector<ptr> rateliste(TestGame& game) {
  std::vector<ptr> v;
  for (ptr q = game.VERS; q != NIL && v.size() < 10000000; q = game.guessLink(q)) v.push_back(q);
  return v;
}

// The computer guesses; each test's game is its own.
class Codebreaker : public ::testing::Test {
 protected:
  TestGame game;
};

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
    game.startAsComputerGuesses('1', c.last, c.n, true);
    setComputeThreads(c.threads);
    game.seed(c.seed);
    const bool ok = game.prepareGuessing();
    setComputeThreads(0);
    ASSERT_TRUE(ok);
    const std::vector<ptr> got = rateliste(game);
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(game.listPlace(got[i]), i * kRankSpacing);
    EXPECT_EQ(game.SCHLUSSLICHT, got.back());

    game.seed(c.seed);
    uint8_t t[40], w[40];
    const int f = c.last - '0';
    game.ZIEHE_ANORDNUNG(t, w, nullptr, c.n);
    game.ZIEHE_ANORDNUNG(t, w, nullptr, f);
    game.ZIEHE_ANORDNUNG(t, w, nullptr, c.n);
    game.ZIEHE_ANORDNUNG(t, w, nullptr, f);
    // The buckets in use (by their number) and each one's nodes and counter.
    std::vector<int32_t> platz(kShuffleBuckets, -1);
    std::vector<std::vector<ptr>> buckets;
    std::vector<int> counter;
    for (ptr q = 1; q <= game.RATEKNOTEN; ++q) {
      const uint32_t b = game.RANDOM(kShuffleBuckets);
      if (platz[b] < 0) {
        platz[b] = static_cast<int32_t>(buckets.size());
        buckets.push_back({q});
        counter.push_back(0);
      } else {
        std::vector<ptr>& v = buckets[static_cast<std::size_t>(platz[b])];
        int& z = counter[static_cast<std::size_t>(platz[b])];
        const uint32_t m = static_cast<uint32_t>(z) + 1;
        const uint32_t r = game.RANDOM(m + 1);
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
  game.startAsComputerGuesses('1', '6', 4, false);
  ASSERT_TRUE(game.prepareGuessing());
  std::vector<std::string> first;
  for (ptr q : rateliste(game)) first.push_back(nummern(game, game.guessData(q)));
  ASSERT_TRUE(game.prepareGuessing());
  std::vector<std::string> second;
  for (ptr q : rateliste(game)) second.push_back(nummern(game, game.guessData(q)));
  EXPECT_NE(first, second);
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  EXPECT_EQ(first, second);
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
      game.startAsComputerGuesses('1', '8', 7, true);  // 2,097,152 nodes
      game.RATEN_VORBEREITEN();
      setComputeThreads(threads);
      Fortschritt f;
      std::atomic<bool> fertig{false};
      std::thread wache([&] {
        while (!fertig.load() && f.done.load() < nach) std::this_thread::yield();
        f.stop.store(true);
      });
      if (nach == 0) f.stop.store(true);
      const bool ok = game.KANDIDATEN_ERZEUGEN(f);
      fertig.store(true);
      wache.join();
      setComputeThreads(0);
      // A stop that came only after the last pass leaves a whole store.
      if (nach == 0 || !ok) {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(f.halt());
      }
      game.LISTEN_FREIGEBEN(true);
      game.INITFELD();
      EXPECT_TRUE(game.storeIsEmpty());
      EXPECT_EQ(game.memory.charged(), 0);
    }
}

// The pool holds exactly the nodes it was made for, each SIZERATEN bytes.
TEST_F(Codebreaker, PoolNodesAndRelease) {
  game.startAsComputerGuesses('1', '6', 4, true);
  game.MEMGES = 320;
  ASSERT_FALSE(game.reserveGuessPool(11));  // 352 bytes: beyond the budget
  ASSERT_TRUE(game.reserveGuessPool(10));
  ptr last = NIL;
  for (int i = 1; i <= 10; ++i) {
    const ptr q = game.newGuessNode();
    ASSERT_EQ(q, static_cast<ptr>(i));
    if (last != NIL) {
      EXPECT_EQ(game.guessNode(q) - game.guessNode(last), game.SIZERATEN);
    }
    last = q;
  }
  EXPECT_EQ(game.newGuessNode(), NIL);
  EXPECT_FALSE(game.storeIsEmpty());
  game.LISTEN_FREIGEBEN(true);
  EXPECT_TRUE(game.storeIsEmpty());
  game.LISTEN_FREIGEBEN(true);  // releasing an empty store is harmless
  EXPECT_TRUE(game.storeIsEmpty());
}

// ---- The opening guess -------------------------------------------------------

TEST_F(Codebreaker, LengthTwoOverTwoSymbolsOpensHalfTheTimeWithOneSymbolTwice) {
  int doubled = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    game.startAsComputerGuesses('a', 'b', 2, true);
    game.seed(seed);
    ASSERT_TRUE(game.prepareGuessing());
    const std::string o = nummern(game, game.guessData(ANFANG_PTR));
    doubled += o[0] == o[1];
  }
  EXPECT_GT(doubled, 150);
  EXPECT_LT(doubled, 250);
}

// After an opening answered 0/0 with two symbols left: three positions of
// one possible symbol, one of the symbol known to be absent.
TEST_F(Codebreaker, RedrawnOpeningUsesTheAbsentSymbolAsFiller) {
  game.startAsComputerGuesses('1', '6', 4, true);
  ASSERT_TRUE(game.prepareGuessing());
  for (int s = 1; s <= 6; ++s) game.ERL_FARBE[s] = (s == 2 || s == 5) ? 1 : 0;
  game.FEHLZEICHEN = 3;
  for (int k = 0; k < 10; ++k) {
    game.NEUER_ANFANG();
    const std::string o = nummern(game, game.guessData(ANFANG_PTR));
    EXPECT_EQ(multiplicities(o), (std::vector<int>{3, 1})) << o;
    EXPECT_EQ(std::count(o.begin(), o.end(), '3'), 1) << o;
    EXPECT_TRUE(o.find('2') != std::string::npos || o.find('5') != std::string::npos) << o;
  }
}

// ---- Narrowing -------------------------------------------------------------------

// Symbols that leave take their guesses out of the shuffled guess list,
// which keeps the order of the rest: few leave (short runs of leaving
// nodes between staying ones) or nearly all (long runs, the list's first
// and last nodes among them), the pool split among one thread or four.
TEST_F(Codebreaker, LeavingSymbolsKeepTheOrderOfTheRestOfTheGuessList) {
  struct Fall {
    std::string eliminated;
    int threads;
  };
  const Fall faelle[] = {{"3", 1}, {"3", 4}, {"12457", 1}, {"12457", 4}, {"1245", 4}};
  for (const Fall& c : faelle) {
    SCOPED_TRACE(testing::Message() << "symbols " << c.eliminated << " leave, threads " << c.threads);
    game.startAsComputerGuesses('1', '8', 6, true);
    game.seed(11);
    ASSERT_TRUE(game.prepareGuessing());
    ASSERT_EQ(game.RATEKNOTEN, 262144u);  // parts of 65,536 nodes for four threads
    std::vector<ptr> expected;
    for (ptr q : rateliste(game))
      if (nummern(game, game.guessData(q)).find_first_of(c.eliminated) == std::string::npos) expected.push_back(q);
    ASSERT_FALSE(expected.empty());
    Eingrenzung e;
    for (char s : c.eliminated) {
      e.eliminated[e.eliminatedCount++] = static_cast<uint8_t>(s - '0');
      game.ERL_FARBE[s - '0'] = 0;
    }
    Fortschritt f;
    ASSERT_TRUE(game.RATELISTE_EINGRENZEN(e, false, NIL, c.threads, f));
    EXPECT_EQ(rateliste(game), expected);
    EXPECT_EQ(game.VERS, expected.front());
    EXPECT_EQ(game.SCHLUSSLICHT, expected.back());
    EXPECT_EQ(game.ZAHLGESAMTVERSUCHE, static_cast<int32_t>(expected.size()));
    uint32_t inListe = 0;
    for (ptr q = 1; q <= game.RATEKNOTEN; ++q) inListe += game.inGuessList(q);
    EXPECT_EQ(inListe, expected.size());
    game.LISTEN_FREIGEBEN(true);
  }
}

// ---- The search ----------------------------------------------------------------

// The rule applied one candidate after the other, each scored in full
// against the possible secrets; the chosen one (nil: one failed to score).
ptr nachDerRegelEinzeln(TestGame& game, const std::vector<ptr>& candidates) {
  Bewertet best, ohne;
  best.squares = ohne.squares = game.OBERGRENZE;
  ptr gewaehlt = NIL;
  uint32_t m = 2, klassen[kClassCount];
  uint64_t paare = 0;
  const auto schluessel = [](const Bewertet& b) {
    return std::make_tuple(b.largest, b.squares, -b.classes, !b.maybeSecret);
  };
  for (ptr g : candidates) {
    Bewertet r;
    if (!game.scoreCandidate(game.guessData(g) + 1, ohne, klassen, r, paare)) return NIL;
    bool gewonnen = false;
    if (schluessel(r) == schluessel(best)) gewonnen = game.RANDOM(m++) == 0;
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
  game.startAsComputerGuesses('0', 'a', 6, true);
  ASSERT_TRUE(game.prepareGuessing());
  // A secret of one symbol the opening does not hold: the answer 0/0
  // leaves every code of the other symbols.
  const uint8_t* eroeffnung = game.guessData(ANFANG_PTR);
  int frei = game.MAXFARBE;
  while (std::count(eroeffnung + 1, eroeffnung + 7, frei) > 0) --frei;
  for (int i = 1; i <= 9; ++i) game.LOESUNG[i] = i <= 6 ? game.FARBARRAY[frei] : ' ';
  game.ZAEHLE_LOESUNGSFARBEN(game.LOESUNG, game.LOESUNGSFARBEN);
  uint8_t P = 0, Z = 0;
  ASSERT_TRUE(game.playTurn(P, Z));  // the opening: some 10^5 secrets remain
  ASSERT_GT(game.ZAHL_ERLAUBT, 100000);
  std::vector<ptr> candidates;
  // Enough for four threads of the search (4 M pairs each).
  const std::size_t genug = static_cast<std::size_t>((int64_t{4} << 22) / game.ZAHL_ERLAUBT + 1);
  for (ptr q = game.VERS; q != NIL && candidates.size() < genug; q = game.guessLink(q)) candidates.push_back(q);
  ASSERT_EQ(candidates.size(), genug);

  // The rule one by one, each candidate scored in full along the list.
  game.LOESTABELLE_GUELTIG = false;
  game.seed(7);
  const ptr erwartet = nachDerRegelEinzeln(game, candidates);
  ASSERT_NE(erwartet, NIL);
  const uint32_t danach = game.RANDOM(1000000);

  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    game.LOESTABELLE_GUELTIG = false;
    game.seed(7);
    Suchauftrag a;
    a.candidates = candidates.data();
    a.count = static_cast<uint32_t>(candidates.size());
    a.threads = threads;
    Fortschritt f;
    const Suchergebnis e = game.searchGuesses(a, f);
    EXPECT_TRUE(game.LOESTABELLE_GUELTIG);
    EXPECT_GT(game.LOESTABELLE_BYTES, std::size_t{1} << 20);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.best, erwartet);
    EXPECT_EQ(game.RANDOM(1000000), danach);
  }
}

// A long list of candidates goes out in blocks that grow from 1 to 64:
// given as a list or walked, on one thread or on four, every candidate is
// scored once and the choice and the draws are those of the rule applied
// one candidate after the other.
TEST_F(Codebreaker, EveryCandidateOfALongListIsScoredOnce) {
  game.startAsComputerGuesses('0', '7', 5, true);
  ASSERT_TRUE(game.prepareGuessing());
  game.fixedSecret("12345");
  uint8_t P, Z;
  EXPECT_TRUE(game.playTurn(P, Z));
  std::vector<ptr> candidates;
  for (ptr q = game.VERS; q != NIL; q = game.guessLink(q)) candidates.push_back(q);
  ASSERT_GT(candidates.size(), 20000u);  // past the 252 growing blocks

  game.seed(11);
  const ptr erwartet = nachDerRegelEinzeln(game, candidates);
  ASSERT_NE(erwartet, NIL);
  const uint32_t danach = game.RANDOM(1000000);

  for (bool gegeben : {true, false})
    for (int threads : {1, 4}) {
      SCOPED_TRACE(testing::Message() << (gegeben ? "given" : "walked") << ", threads " << threads);
      game.seed(11);
      Suchauftrag a;
      a.start = game.VERS;
      if (gegeben) {
        a.candidates = candidates.data();
        a.count = static_cast<uint32_t>(candidates.size());
      }
      a.threads = threads;
      Fortschritt f;
      const Suchergebnis e = game.searchGuesses(a, f);
      ASSERT_TRUE(e.ok);
      EXPECT_EQ(e.scored, static_cast<int32_t>(candidates.size()));
      EXPECT_FALSE(e.early);
      EXPECT_EQ(e.lastScored, candidates.back());
      EXPECT_EQ(e.best, erwartet);
      EXPECT_EQ(game.RANDOM(1000000), danach);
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
  game.startAsComputerGuesses('0', '7', 5, true);
  ASSERT_TRUE(game.prepareGuessing());
  game.fixedSecret("12345");
  uint8_t P, Z;
  EXPECT_TRUE(game.playTurn(P, Z));
  ASSERT_GE(int64_t{game.ZAHLGESAMTVERSUCHE} * 8, int64_t{game.RATEKNOTEN});
  struct Fall {
    std::vector<int> excluded, reihe;  // symbols excluded; the admitted order
  };
  const int m = game.MAXFARBE;
  const Fall faelle[] = {{{}, {3, 4, 5, 6, 7}}, {{m}, {m - 1, 2, m - 3, 1, m - 2}}, {{1, 2}, {m, 3}}};
  for (const Fall& c : faelle) {
    Umbenennung um;
    for (int s : c.excluded) um.excluded[s] = true;
    for (std::size_t i = 0; i < c.reihe.size(); ++i) um.rank[c.reihe[i]] = static_cast<uint8_t>(i + 1);
    // A late admissible candidate to the front, so that the places are
    // not the order of the nodes' making.
    std::vector<ptr> liste = rateliste(game);
    const auto hinten = std::find_if(liste.rbegin(), liste.rend(), [&](ptr q) { return um.admits(game.guessData(q), game.X.laenge); });
    ASSERT_NE(hinten, liste.rend());
    const ptr spaet = *hinten;
    Fortschritt vorn;
    game.moveToFront(spaet, 1, vorn);
    liste = rateliste(game);
    ASSERT_EQ(liste.front(), spaet);
    std::vector<ptr> zulaessig;
    std::vector<ptr> vorgaenger;
    for (std::size_t i = 0; i < liste.size(); ++i)
      if (um.admits(game.guessData(liste[i]), game.X.laenge)) {
        zulaessig.push_back(liste[i]);
        vorgaenger.push_back(i == 0 ? NIL : liste[i - 1]);
      }
    ASSERT_GT(zulaessig.size(), 300u);
    ASSERT_LT(zulaessig.size(), liste.size());

    game.seed(5);
    const ptr erwartet = nachDerRegelEinzeln(game, zulaessig);
    ASSERT_NE(erwartet, NIL);
    const uint32_t danach = game.RANDOM(1000000);
    const ptr erwartetVor =
        vorgaenger[static_cast<std::size_t>(std::find(zulaessig.begin(), zulaessig.end(), erwartet) - zulaessig.begin())];

    for (int threads : {1, 4}) {
      SCOPED_TRACE(testing::Message() << "relabelling " << &c - faelle << ", threads " << threads);
      Fortschritt f;
      uint32_t zahl = 0, gefunden = 0;
      uint32_t* block = game.collectAdmissible(um, threads, UINT32_MAX, zahl, gefunden, f);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(std::vector<ptr>(block, block + zahl), zulaessig);
      game.releaseBlock(block, std::size_t{zahl} * sizeof(uint32_t));
      // The limit does not hold for a pool this small: the same block.
      const int64_t belegt = game.memory.charged();
      block = game.collectAdmissible(um, threads, static_cast<uint32_t>(zulaessig.size() / 8), zahl, gefunden, f);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(gefunden, zulaessig.size());
      EXPECT_EQ(std::vector<ptr>(block, block + zahl), zulaessig);
      game.releaseBlock(block, std::size_t{zahl} * sizeof(uint32_t));
      EXPECT_EQ(game.memory.charged(), belegt);

      game.seed(5);
      Suchauftrag a;
      a.start = game.VERS;
      a.um = &um;
      a.threads = threads;
      const Suchergebnis e = game.searchGuesses(a, f);
      ASSERT_TRUE(e.ok);
      EXPECT_EQ(e.scored, static_cast<int32_t>(zulaessig.size()));
      EXPECT_FALSE(e.early);
      EXPECT_EQ(e.lastScored, zulaessig.back());
      EXPECT_EQ(e.best, erwartet);
      EXPECT_EQ(e.bestPred, erwartetVor);
      EXPECT_EQ(game.RANDOM(1000000), danach);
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
  game.startAsComputerGuesses('0', '7', 5, true);
  ASSERT_TRUE(game.prepareGuessing());
  game.fixedSecret("12345");
  uint8_t P, Z;
  EXPECT_TRUE(game.playTurn(P, Z));
  Umbenennung um;
  um.excluded[game.MAXFARBE] = true;
  for (int s = 1; s <= 4; ++s) um.rank[s] = static_cast<uint8_t>(s);
  std::vector<ptr> zulaessig;
  for (ptr q : rateliste(game))
    if (um.admits(game.guessData(q), game.X.laenge)) zulaessig.push_back(q);
  ASSERT_FALSE(zulaessig.empty());
  ASSERT_NE(zulaessig.back(), game.SCHLUSSLICHT);
  // Decided at the look after the last admissible candidate.
  const auto suche = [&](const Suchauftrag& a) {
    Pacer takt;
    Fortschritt f;
    f.pacer = &takt;
    Suchergebnis e;
    std::thread rechnung([&] {
      e = game.searchGuesses(a, f);
      takt.finish();
    });
    while (takt.awaitStep()) {
      if (f.done.load() >= static_cast<int64_t>(zulaessig.size())) f.decideNow.store(true);
      takt.resume();
    }
    rechnung.join();
    return e;
  };
  struct Fall {
    bool gegeben, asWalked, walk;  // walk: the list walked (no room to collect)
    bool early;
  };
  const Fall faelle[] = {{false, false, true, true}, {false, false, false, true}, {true, true, false, true},
                         {true, false, false, false}};
  for (const Fall& c : faelle) {
    SCOPED_TRACE(testing::Message() << (c.gegeben ? "given" : c.walk ? "walked" : "collected")
                                    << (c.asWalked ? ", for the walk" : ""));
    game.memory.SYSTEMGRENZE = c.walk ? int64_t{game.RATEKNOTEN} * 4 : -1;  // room for the table, not for a key per node
    game.seed(9);
    Suchauftrag a;
    a.start = game.VERS;
    a.um = &um;
    if (c.gegeben) {
      a.candidates = zulaessig.data();
      a.count = static_cast<uint32_t>(zulaessig.size());
      a.asWalked = c.asWalked;
    }
    const Suchergebnis e = suche(a);
    game.memory.SYSTEMGRENZE = -1;
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.scored, static_cast<int32_t>(zulaessig.size()));
    EXPECT_EQ(e.lastScored, zulaessig.back());
    EXPECT_EQ(e.early, c.early);
  }
}

}  // namespace
}  // namespace qv
