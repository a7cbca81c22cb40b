// Shared set-up for the engine tests: a game of the test's own, with its
// own random stream, under conditions set as a new game of the program
// starts them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/codebreaker.h"
#include "engine/random.h"
#include "engine/store.h"
#include "engine/threads.h"

namespace qv::enginetest {

// The arc first..last, the code length and repetitions of a game's
// conditions; its symbol tables and MAXFARBE follow.
inline void useArc(Codebreaker& g, char first, char last, int length, bool repetitions) {
  g.X.erstes = first;
  g.X.letztes = last;
  g.X.laenge = static_cast<uint8_t>(length);
  g.X.wiederholung = repetitions;
  g.FARBTABELLEN();
  g.MAXFARBE = g.NRFUNKTION(last);
}

// The stream a game is built on (a base of TestGame, so that it is made
// before the game that keeps a reference to it).
struct OwnStream {
  RandomStream stream;
};

// A Codebreaker with its own random stream. The store it holds is given
// back when it goes.
struct TestGame : OwnStream, Codebreaker {
  TestGame() : Codebreaker(stream) {}
  ~TestGame() { LISTEN_FREIGEBEN(true); }
  TestGame(const TestGame&) = delete;
  TestGame& operator=(const TestGame&) = delete;

  // Seeds the game's random stream.
  void seed(uint64_t s) { stream.seed(s); }

  // The default conditions of the program, as a start of it sets them,
  // and no bound on the search's sum of squares.
  void useDefaults() {
    X = defaultConditions();
    OBERGRENZE = INT64_MAX;
  }

  // Defaults, then the arc, the code length and repetitions (useArc).
  void useConditions(char first, char last, int length, bool repetitions) {
    useDefaults();
    useArc(*this, first, last, length, repetitions);
  }

  // Those conditions with the computer as codebreaker, sized as a game
  // starts: the largest budget, the store released, the vacant sign kept
  // only on an arc of two symbols and a code of at least four positions,
  // the start of the game's state.
  void startAsComputerGuesses(char first, char last, int n, bool rep, bool vacant = false) {
    useConditions(first, last, n, rep);
    X.leerzeichen = vacant;
    X.pc_raet = 1;
    MEMAVAIL = SPEICHER_BUDGET(8);
    MERKEMEMAVAIL = -5;
    GROESSEN_PRUEFEN(MAXFARBE, X.laenge, X.wiederholung, X.leerzeichen, true);
    MERKEZAEHLEFARBEN = ZAEHLEFARBEN;
    MERKE_WDHG = X.wiederholung;
    if (X.pc_raet && (MAXFARBE > 2 || X.laenge < 4)) X.leerzeichen = 0;
    startGame();
  }

  // The whole preparation of the computer's guessing: the opening, every
  // code in the store, the lists; the shuffle state given back. false: no
  // memory (the store is released then).
  bool prepareGuessing() {
    RATEN_VORBEREITEN();
    ZAHLGESAMTVERSUCHE = static_cast<int32_t>(KANDIDATEN_ZAHL());
    Fortschritt f;
    const bool ok = KANDIDATEN_ERZEUGEN(f);
    if (!ok) LISTEN_FREIGEBEN(true);
    INITFELD();
    return ok;
  }

  // The computer answers from the fixed secret, given as symbol numbers
  // ('1' for the arc's first symbol).
  void fixedSecret(const std::string& nums) {
    X.pc_stellt = 1;
    X.fest = 1;
    for (int i = 1; i <= 9; ++i) LOESUNG[i] = i <= X.laenge ? FARBARRAY[nums[i - 1] - '0'] : ' ';
    ZAEHLE_LOESUNGSFARBEN(LOESUNG, LOESUNGSFARBEN);
  }

  // One turn of the computer as codebreaker against the fixed secret in
  // LOESUNG, with no clock and no keys: the last code left played at once,
  // or the turn's search on the computation's threads, then the answer and
  // the narrowing; the store is released once the code is found. The
  // guess's answer in P and Z. false: the search gave no guess.
  bool playTurn(uint8_t& P, uint8_t& Z) {
    const int n = X.laenge;
    const bool relabel = ZAEHLE_VORH_FARBE > 2;
    ZAEHLE_VORH_FARBE = 0;
    code guess;
    if (const ptr last = lastCodeLeft(); last != NIL) {
      for (int i = 1; i <= 9; ++i) LOESUNG[i] = i <= n ? FARBARRAY[guessData(last)[i]] : ' ';
      LISTEN_FREIGEBEN(true);
      P = static_cast<uint8_t>(n);
      Z = 0;
      return true;
    }
    TurnPlan plan = planTurn(relabel, computeThreads());
    Fortschritt search;
    Suchergebnis e = searchTurn(plan, search);
    if (!e.ok && plan.relabel) {
      plan.dropRelabelling();
      Fortschritt again;
      e = searchTurn(plan, again);
    }
    if (!e.ok) return false;
    AKTUELL = e.best;
    AKTUELL_CODE = guessData(AKTUELL) + 1;
    const ptr bestPred = rotateAfterEarlyDecision(e, plan.full);
    for (int i = 1; i <= 9; ++i) guess[i] = i <= n ? FARBARRAY[guessData(AKTUELL)[i]] : ' ';
    BEWERTE_LOESUNG(guess, P, Z);
    Eingrenzung answer;
    std::memcpy(answer.g, guessData(AKTUELL) + 1, sizeof answer.g);
    answer.P = P;
    answer.Z = Z;
    if (P == n) LOESUNG = guess;
    Fortschritt secrets, guesses;
    LOESUNGEN_EINGRENZEN(answer, computeThreads(), secrets);
    if (!answer.finished) RATELISTE_EINGRENZEN(answer, plan.full, bestPred, computeThreads(), guesses);
    endOfTurn(answer);
    if (P == n) LISTEN_FREIGEBEN(true);
    return true;
  }
};

// A code from its characters, blanks after them.
inline code codeOf(const std::string& s) {
  code c;
  for (int i = 1; i <= 9; ++i) c[i] = i <= static_cast<int>(s.size()) ? s[i - 1] : ' ';
  return c;
}

// How often each symbol stands in a code, most often first.
inline std::vector<int> multiplicities(const std::string& code) {
  std::map<char, int> m;
  for (char c : code) ++m[c];
  std::vector<int> v;
  for (auto& [c, k] : m) v.push_back(k);
  std::sort(v.rbegin(), v.rend());
  return v;
}

}  // namespace qv::enginetest
