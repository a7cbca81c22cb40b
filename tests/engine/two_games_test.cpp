// Two games of the computer as codebreaker at the same time, on two
// threads of one process, each with its own Codebreaker and random stream:
// each must play exactly the game it plays alone, trial for trial.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/codebreaker.h"
#include "engine/store.h"

namespace qv {
namespace {

struct Setting {
  char first, last;
  int length;
  bool repetitions;
  const char* secret;
  uint64_t seed;
};

// The trials of one game: "code P/Z" each.
using Trials = std::vector<std::string>;

std::string codeOfNode(Codebreaker& g, ptr node) {
  std::string s;
  for (int i = 1; i <= g.X.laenge; ++i) s += g.FARBARRAY[g.guessData(node)[i]];
  return s;
}

// A whole game of the computer against the fixed secret, as the shell's
// driver plays it but on the engine alone, its computations on `threads`.
Trials playGame(const Setting& s, int threads) {
  RandomStream random(s.seed);
  Codebreaker g(random);
  bedingung& x = g.X;
  x.erstes = s.first;
  x.letztes = s.last;
  x.laenge = static_cast<uint8_t>(s.length);
  x.wiederholung = s.repetitions;
  x.pc_raet = x.pc_stellt = x.fest = 1;
  x.speicherstufe = 8;
  g.FARBTABELLEN();
  g.MAXFARBE = g.NRFUNKTION(s.last);
  g.MEMAVAIL = SPEICHER_BUDGET(8);
  g.GROESSEN_PRUEFEN(g.MAXFARBE, x.laenge, x.wiederholung, false, true);
  g.MERKE_WDHG = x.wiederholung;
  g.startGame();
  for (int i = 1; i <= 9; ++i) g.LOESUNG[i] = i <= s.length ? s.secret[i - 1] : ' ';
  g.ZAEHLE_LOESUNGSFARBEN(g.LOESUNG, g.LOESUNGSFARBEN);

  g.RATEN_VORBEREITEN();
  g.ZAHLGESAMTVERSUCHE = static_cast<int32_t>(g.KANDIDATEN_ZAHL());
  Fortschritt prep;
  EXPECT_TRUE(g.KANDIDATEN_ERZEUGEN(prep));
  g.INITFELD();

  Trials trials;
  for (int turn = 1; turn <= 30; ++turn) {
    const bool relabel = g.ZAEHLE_VORH_FARBE > 2;
    g.ZAEHLE_VORH_FARBE = 0;
    if (const ptr last = g.lastCodeLeft(); last != NIL) {
      trials.push_back(codeOfNode(g, last) + " last");
      break;
    }
    TurnPlan plan = g.planTurn(relabel, threads);
    Fortschritt f;
    Suchergebnis e = g.searchTurn(plan, f);
    if (!e.ok && plan.relabel) {
      plan.dropRelabelling();
      e = g.searchTurn(plan, f);
    }
    EXPECT_TRUE(e.ok);
    if (!e.ok) break;
    g.AKTUELL = e.best;
    const ptr bestPred = g.rotateAfterEarlyDecision(e, plan.full);
    const std::string text = codeOfNode(g, g.AKTUELL);
    code guess;
    for (int i = 1; i <= 9; ++i) guess[i] = i <= s.length ? text[i - 1] : ' ';
    uint8_t P = 0, Z = 0;
    g.BEWERTE_LOESUNG(guess, P, Z);
    trials.push_back(text + " " + std::to_string(P) + "/" + std::to_string(Z));

    Eingrenzung n;
    std::memcpy(n.g, g.guessData(g.AKTUELL) + 1, sizeof n.g);
    n.P = P;
    n.Z = Z;
    Fortschritt f1, f2;
    EXPECT_TRUE(g.LOESUNGEN_EINGRENZEN(n, threads, f1));
    if (!n.ende) {
      EXPECT_TRUE(g.RATELISTE_EINGRENZEN(n, plan.full, bestPred, threads, f2));
    }
    g.endOfTurn(n);
    if (P == s.length) break;
  }
  g.LISTEN_FREIGEBEN(true);
  return trials;
}

TEST(TwoGames, EachPlaysTheGameItPlaysAloneWhileTheOtherRuns) {
  const Setting settings[2] = {
      {'1', '6', 4, true, "6135", 11},   // 4 of 6 with repetitions
      {'a', 'h', 5, false, "hbfca", 29},  // 5 of 8 without
  };
  Trials alone[2];
  for (int k = 0; k < 2; ++k) {
    alone[k] = playGame(settings[k], 1);
    ASSERT_FALSE(alone[k].empty());
    EXPECT_NE(alone[k].back().find(std::string(settings[k].secret)), std::string::npos) << "solved";
  }
  // Side by side, several times (the threads interleave differently each
  // time), on one and on two threads per game.
  for (int threads = 1; threads <= 2; ++threads)
    for (int round = 0; round < 3; ++round) {
      Trials together[2];
      std::thread other([&] { together[1] = playGame(settings[1], threads); });
      together[0] = playGame(settings[0], threads);
      other.join();
      for (int k = 0; k < 2; ++k) EXPECT_EQ(together[k], alone[k]) << "game " << k << ", threads " << threads;
    }
}

}  // namespace
}  // namespace qv
