// Two games of the computer as codebreaker at the same time, on two
// threads of one process, each with its own Codebreaker and random stream:
// each must play exactly the game it plays alone, trial for trial.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/threads.h"
#include "tests/engine/test_support.h"

namespace qv {
namespace {

struct Setting {
  char first, last;
  int length;
  bool repetitions;
  const char* secret;  // as symbol numbers, '1' for the arc's first symbol
  uint64_t seed;
};

// The trials of one game: "code P/Z" each.
using Trials = std::vector<std::string>;

// A whole game of the computer against the fixed secret, on the engine
// alone, its computations on the threads set for the process.
Trials playGame(const Setting& s) {
  enginetest::TestGame g;
  g.seed(s.seed);
  g.startAsComputerGuesses(s.first, s.last, s.length, s.repetitions);
  g.fixedSecret(s.secret);
  EXPECT_TRUE(g.prepareGuessing());
  Trials trials;
  for (int turn = 1; turn <= 30; ++turn) {
    uint8_t P = 0, Z = 0;
    const bool played = g.playTurn(P, Z);
    EXPECT_TRUE(played);
    if (!played) break;
    // The guess: the secret once it is found (the store is given back
    // then), else the node just played.
    std::string guess;
    for (int i = 1; i <= s.length; ++i)
      guess += P == s.length ? g.LOESUNG[i] : g.FARBARRAY[g.guessData(g.AKTUELL)[i]];
    trials.push_back(guess + " " + std::to_string(P) + "/" + std::to_string(Z));
    if (P == s.length) break;
  }
  return trials;
}

TEST(TwoGames, EachPlaysTheGameItPlaysAloneWhileTheOtherRuns) {
  const Setting settings[2] = {
      {'1', '6', 4, true, "6135", 11},   // 4 of 6 with repetitions
      {'a', 'h', 5, false, "82631", 29},  // 5 of 8 without
  };
  Trials alone[2];
  setComputeThreads(1);
  for (int k = 0; k < 2; ++k) {
    alone[k] = playGame(settings[k]);
    ASSERT_FALSE(alone[k].empty());
    EXPECT_EQ(alone[k].back().substr(static_cast<std::size_t>(settings[k].length)),
              " " + std::to_string(settings[k].length) + "/0")
        << "solved";
  }
  // Side by side, several times (the threads interleave differently each
  // time), on one and on two threads per game.
  for (int threads = 1; threads <= 2; ++threads) {
    setComputeThreads(threads);
    for (int round = 0; round < 3; ++round) {
      Trials together[2];
      std::thread other([&] { together[1] = playGame(settings[1]); });
      together[0] = playGame(settings[0]);
      other.join();
      for (int k = 0; k < 2; ++k) EXPECT_EQ(together[k], alone[k]) << "game " << k << ", threads " << threads;
    }
  }
  setComputeThreads(0);
}

}  // namespace
}  // namespace qv
