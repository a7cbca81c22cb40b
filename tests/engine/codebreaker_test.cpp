// The computer's preparation as codebreaker on a game of the test's own:
// the store and its generation, the opening guess, and the narrowing of
// the guess list.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/codebreaker.h"
#include "engine/generation.h"
#include "engine/memory.h"
#include "engine/narrowing.h"
#include "engine/store.h"
#include "engine/threads.h"
#include "tests/engine/test_support.h"

namespace qv {
namespace {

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
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(game.listPlace(got[i]), i * RANGABSTAND);
    EXPECT_EQ(game.SCHLUSSLICHT, got.back());

    game.seed(c.seed);
    uint8_t t[40], w[40];
    const int f = c.last - '0';
    game.ZIEHE_ANORDNUNG(t, w, nullptr, c.n);
    game.ZIEHE_ANORDNUNG(t, w, nullptr, f);
    game.ZIEHE_ANORDNUNG(t, w, nullptr, c.n);
    game.ZIEHE_ANORDNUNG(t, w, nullptr, f);
    // The buckets in use (by their number) and each one's nodes and counter.
    std::vector<int32_t> platz(MISCHGROESSE, -1);
    std::vector<std::vector<ptr>> buckets;
    std::vector<int> counter;
    for (ptr q = 1; q <= game.RATEKNOTEN; ++q) {
      const uint32_t b = game.RANDOM(MISCHGROESSE);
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
        while (!fertig.load() && f.erledigt.load() < nach) std::this_thread::yield();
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

std::vector<int> multiplicities(const std::string& code) {
  std::map<char, int> m;
  for (char c : code) ++m[c];
  std::vector<int> v;
  for (auto& [c, k] : m) v.push_back(k);
  std::sort(v.rbegin(), v.rend());
  return v;
}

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
    std::string weg;
    int threads;
  };
  const Fall faelle[] = {{"3", 1}, {"3", 4}, {"12457", 1}, {"12457", 4}, {"1245", 4}};
  for (const Fall& c : faelle) {
    SCOPED_TRACE(testing::Message() << "symbols " << c.weg << " leave, threads " << c.threads);
    game.startAsComputerGuesses('1', '8', 6, true);
    game.seed(11);
    ASSERT_TRUE(game.prepareGuessing());
    ASSERT_EQ(game.RATEKNOTEN, 262144u);  // parts of 65,536 nodes for four threads
    std::vector<ptr> expected;
    for (ptr q : rateliste(game))
      if (nummern(game, game.guessData(q)).find_first_of(c.weg) == std::string::npos) expected.push_back(q);
    ASSERT_FALSE(expected.empty());
    Eingrenzung e;
    for (char s : c.weg) {
      e.weg[e.zahlWeg++] = static_cast<uint8_t>(s - '0');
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

}  // namespace
}  // namespace qv
