// The variable answer code against a person's trials, on the board.
#include "shell/variable_answer.h"

#include <cstring>

#include "shell/current_game.h"
#include "engine/answer_order.h"
#include "shell/clock.h"
#include "engine/pair_score.h"
#include "engine/scoring.h"
#include "engine/store.h"
#include "engine/threads.h"
#include "shell/typed_answer.h"
#include "platform/console.h"
#include "shell/runner.h"

namespace qv {

namespace {

// Writing Z moves the cursor on, so it is set back to the Z column at the end.
void schreibeAntwort(int pCol, int zCol, int row, int p, int z) {
  GOTOXY(pCol, row);
  WRITE_INT(p);
  GOTOXY(zCol, row);
  WRITE_INT(z);
  GOTOXY(zCol, row);
}

}  // namespace

void INIT_NICHT_FEST(bool& ok) {
  LISTEN_FREIGEBEN(true);
  for (int s = 0; s <= 36; ++s) ERL_FARBE[s] = (s >= 1 && s <= MAXFARBE) ? 1 : 0;
  gameClock().starsShown = 0;
  gameClock().candidatesDone = 0;
  gameClock().candidatesToDo = gameClock().earlyDecisionAfter = static_cast<int32_t>(ANTWORTCODES_ZAHL());
  gameClock().timeLimitOn = false;
  gameClock().thinkingBelow100Hours = true;
  NEUER_KANDIDAT = false;
  gameClock().takeSearchStart = gameClock().takeCandidateTime = gameClock().showProgress = true;
  Fortschritt f;
  ok = runAlongside(f, Rechenart::Aufbau, [](Fortschritt& fs) {
    if (!ANTWORTCODES_ERZEUGEN(fs)) fs.stop.store(true);
  });
  gameClock().showProgress = false;
  if (!ok) {
    abandonTurn(A);
    return;
  }
  const int x = WHEREX(), y = WHEREY();
  GOTOXY(1, 25);
  WRITE(SP_D ? "Lösung:                 Benötigte Versuche:             Neues Spiel? Ja.       "_cp
             : "Answer:                       Trials made:                 New Game? Yes.      "_cp);
  GOTOXY(x, y);
}

namespace {

// The answer that needs no count of the codes: 0/0 when the trial holds only
// symbols known to be absent (or vacant signs), and the answer of an equal
// trial made before. false: the codes must be counted.
bool answerWithoutCounting(const code& proposal, const zahlenfeld& trial, uint8_t& P, uint8_t& Z) {
  const int n = X.laenge;
  bool moeglich = false;
  for (int i = 1; i <= n; ++i) moeglich |= trial[i] != 0 && ERL_FARBE[trial[i]] == 1;
  if (!moeglich) {
    P = Z = 0;
    return true;
  }
  const int bis = NUMMER - 1 < 30 ? NUMMER - 1 : 30;
  for (int k = 1; k <= bis; ++k) {
    const versuch& v = V30[k];
    if (&v.code_ == &proposal) continue;  // the entry being made
    if (std::memcmp(&v.code_[1], &proposal[1], static_cast<std::size_t>(n)) != 0) continue;
    P = v.P;
    Z = v.Z;
    return true;
  }
  return false;
}

// The classes of the remaining codes for the trial, beside the board's
// clock and keys. false: Esc or Ctrl-C (the turn is abandoned).
bool countTheClasses(const zahlenfeld& trial, uint32_t* klassen, char& key) {
  Fortschritt fz;
  if (runAlongside(fz, Rechenart::Stille, [&](Fortschritt& f) {
        ANTWORTKLASSEN_ZAEHLEN(trial, klassen, computeThreads(), f);
      }))
    return true;
  abandonTurn(key);
  return false;
}

// Only the codes of the answer's class stay; with one code left it is the
// secret. false: Esc or Ctrl-C (the turn is abandoned).
bool keepTheAnswersClass(uint8_t P, uint8_t t, char& key) {
  const int n = X.laenge;
  const uint8_t want = static_cast<uint8_t>(KENNEALLEFARBEN ? P : t * 16 + P);
  int64_t zahl = 0;
  uint32_t einer = NIL;
  Fortschritt fe;
  if (!runAlongside(fe, Rechenart::Stille, [&](Fortschritt& f) {
        ANTWORTCODES_EINGRENZEN(want, computeThreads(), zahl, einer, f);
      })) {
    abandonTurn(key);
    return false;
  }
  if (zahl == 1) {
    const uint8_t* d = answerData(einer);
    for (int i = 1; i <= 9; ++i) LOESUNG[i] = i <= n ? FARBARRAY[d[i]] : ' ';
  }
  return true;
}

// The proposal found: the secret it is, the store given back, the clock
// stopped.
void solvedBy(const code& proposal) {
  LOESUNG = proposal;
  LISTEN_FREIGEBEN(true);
  gameClock().running = false;
}

}  // namespace

bool ANTWORT_NICHT_FEST(const code& proposal, int pCol, int zCol, int row, uint8_t& P, uint8_t& Z,
                        char& key) {
  const int n = X.laenge;
  const zahlenfeld trial = symbolNumbers(proposal, n);
  if (answerWithoutCounting(proposal, trial, P, Z)) {
    schreibeAntwort(pCol, zCol, row, P, Z);
    return true;
  }
  uint32_t klassen[kClassCount] = {};
  if (!countTheClasses(trial, klassen, key)) return false;

  // The answer: the computer's keeps the largest class open, a person's is
  // typed.
  uint8_t t = 0;
  if (X.pc_stellt) {
    const TrialAnswer a = largestClassAnswer(klassen);
    P = a.P;
    t = a.T;
    if (P == n) {
      Z = 0;
      schreibeAntwort(pCol, zCol, row, P, 0);
      solvedBy(proposal);
      return true;
    }
  } else if (!GETIPPTE_ANTWORT(n, klassen, pCol, zCol, row, P, t)) {
    key = KEY_ESC;
    return false;
  }
  if (stopKeyWaiting()) {
    abandonTurn(key);
    return false;
  }

  if (!keepTheAnswersClass(P, t, key)) return false;
  learnFromAnswer(trial, P, t);
  Z = static_cast<uint8_t>(t - P);
  if (X.pc_stellt) schreibeAntwort(pCol, zCol, row, P, Z);
  if (P == n) solvedBy(proposal);
  return true;
}

}  // namespace qv
