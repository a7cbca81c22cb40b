// The computer as codebreaker on the board: the preparation beside the
// clock, each turn's board writes around the engine's plan and search,
// the answer and the narrowing after it.
#include "shell/computer_turn.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "shell/current_game.h"
#include "engine/answer_order.h"
#include "engine/computer_turn_plan.h"
#include "shell/clock.h"
#include "engine/memory.h"
#include "engine/narrowing.h"
#include "engine/scoring.h"
#include "engine/search.h"
#include "engine/store.h"
#include "engine/threads.h"
#include "shell/typed_answer.h"
#include "platform/console.h"
#include "shell/runner.h"

namespace qv {

namespace {

std::string codeText(const uint8_t* d) {
  std::string s;
  for (int i = 1; i <= X.laenge; ++i) s += FARBARRAY[d[i]];
  return s;
}

void zeigeCode(const uint8_t* d) {
  GOTOXY(WX, WY);
  WRITE(codeText(d));
  GOTOXY(WX, WY);
}

// The answer to the guess AKTUELL, and the narrowing.
// The computer's answer to its own guess: from the fixed secret, from the
// one secret left, or the one that keeps the largest class open; written
// into the P and Z fields.
void computersAnswer(const code& guess, uint8_t& P, uint8_t& Z) {
  const int n = X.laenge;
  if (X.fest) {
    BEWERTE_LOESUNG(guess, P, Z);
  } else if (ZAHL_ERLAUBT == 1) {
    const uint8_t* d = guessData(ERLAUBT);
    zahlenfeld c{};
    farbfeld cnt{};
    for (int i = 1; i <= n; ++i) c[i] = d[i];
    for (int s = 1; s <= MAXFARBE; ++s) cnt[s] = d[FARBEPL + s];
    BEWERTE(symbolNumbers(guess, n), c, cnt, n, MAXFARBE, P, Z);
  } else {
    const TrialAnswer a = largestClassAnswer(KLASSEN);
    P = a.P;
    Z = static_cast<uint8_t>(a.T - a.P);
  }
  GOTOXY(WX, WY);
  WRITE_INT(P);
  GOTOXY(WX + 2, WY);
  WRITE_INT(Z);
  GOTOXY(WX + 2, WY);
  if (P == n) signalTone();
}

// The narrowing after the answer e, beside the board: keys are looked at
// only once it goes on past the solution and the last two secrets. false:
// Esc or Ctrl-C.
bool narrowBesideTheBoard(Eingrenzung& e, bool volleSuche, ptr bestPred) {
  Fortschritt f1;
  bool weiter = runAlongside(f1, Rechenart::Stille, [&](Fortschritt& f) { LOESUNGEN_EINGRENZEN(e, computeThreads(), f); });
  if (weiter && !e.finished) {
    Fortschritt f2;
    weiter = runAlongside(f2, Rechenart::Rechnung,
                          [&](Fortschritt& f) { RATELISTE_EINGRENZEN(e, volleSuche, bestPred, computeThreads(), f); });
  }
  return weiter;
}

void antwortUndEingrenzung(code& guess, uint8_t& P, uint8_t& Z, char& key, bool volleSuche,
                           ptr bestPred) {
  const int n = X.laenge;
  Eingrenzung e;
  std::memcpy(e.g, guessData(AKTUELL) + 1, sizeof e.g);
  if (X.pc_stellt) {
    computersAnswer(guess, P, Z);
  } else {
    uint8_t t = 0;
    if (!GETIPPTE_ANTWORT(n, KLASSEN, WX, WX + 2, WY, P, t)) {
      key = KEY_ESC;
      gameClock().guessingOnTurn = true;
      return;
    }
    Z = static_cast<uint8_t>(t - P);
  }
  gameClock().guessingOnTurn = true;
  gameClock().answerGiven();  // the next trial's time runs from here
  e.P = P;
  e.Z = Z;
  if (P == n)
    for (int i = 1; i <= 9; ++i) LOESUNG[i] = guess[i];
  if (!narrowBesideTheBoard(e, volleSuche, bestPred)) {
    abandonTurn(key);
    return;
  }
  endOfTurn(e);
  if (P == n) {
    LISTEN_FREIGEBEN(true);
    gameClock().running = false;
  }
}

}  // namespace

void showStars(int64_t done, int64_t total) {
  if (total <= 0) return;
  const int64_t q = done * 10 / total;
  if (q > gameClock().starsShown) {
    GOTOXY(44, 25);
    WRITE(std::string(static_cast<std::size_t>(q > 10 ? 10 : q), '*'));
    GOTOXY(WX, WY);
    gameClock().starsShown = static_cast<int>(q);
  }
}

void INIT_RATEN(bool& ok) {
  RATEN_VORBEREITEN();
  const int64_t anzahl = KANDIDATEN_ZAHL();
  gameClock().candidatesDone = 0;
  gameClock().starsShown = 0;
  ZAHLGESAMTVERSUCHE = gameClock().candidatesToDo = gameClock().earlyDecisionAfter =
      static_cast<int32_t>(anzahl);
  gameClock().timeLimitOn = false;
  gameClock().showProgress = gameClock().takeSearchStart = gameClock().takeCandidateTime =
      gameClock().thinkingBelow100Hours = true;
  // The opening guess at the cursor, the code field.
  WRITE(codeText(guessData(ANFANG_PTR)));
  GOTOXY(WX, WY);
  Fortschritt f;
  ok = runAlongside(f, Rechenart::Aufbau, [](Fortschritt& fs) {
    if (!KANDIDATEN_ERZEUGEN(fs)) fs.stop.store(true);
  });
  if (!ok) {
    gameClock().showProgress = false;
    abandonTurn(A);
    return;
  }
  gameClock().timeLimitOn = ZEITLIMIT > 0;
}

namespace {

// The turn's clock fields before anything is searched.
void startTurnClock() {
  GameClock& uhr = gameClock();
  uhr.guessingOnTurn = true;
  uhr.candidatesToDo = ZAHLGESAMTVERSUCHE;
  uhr.thinkingTime = uhr.timeLeft = 0;
  uhr.thinkingBelow100Hours = true;
  uhr.earlyDecisionAfter = NUMMER + 6;
}

// The last code left, played at once: the code, its answer n/0, the
// signal; the store is given back.
void playLastCode(ptr q, code& guess, uint8_t& P, uint8_t& Z) {
  const int n = X.laenge;
  const std::string text = codeText(guessData(q));
  for (int i = 1; i <= 9; ++i) guess[i] = LOESUNG[i] = i <= n ? text[i - 1] : ' ';
  gameClock().showProgress = false;
  GOTOXY(WX, WY);
  WRITE(text);
  const int pCol = WX + 6 + n / 2;
  GOTOXY(pCol, WY);
  WRITE_INT(n);
  GOTOXY(pCol + 2, WY);
  WRITE_INT(0);
  signalTone();
  LISTEN_FREIGEBEN(true);
  gameClock().running = false;
  P = static_cast<uint8_t>(n);
  Z = 0;
}

// The search of the plan beside the board's clock and keys; false: Esc or
// Ctrl-C.
bool searchBesideTheBoard(TurnPlan& plan, Suchergebnis& e) {
  Fortschritt f;
  f.total.store(gameClock().candidatesToDo);
  return runAlongside(f, plan.full ? Rechenart::Suche : Rechenart::Eroeffnung,
                  [&](Fortschritt& fs) { e = searchTurn(plan, fs); });
}

// The chosen guess in the code field and the template of the time row;
// the cursor to the P field.
void showGuess(code& guess) {
  const int n = X.laenge;
  const std::string text = codeText(guessData(AKTUELL));
  for (int i = 1; i <= 9; ++i) guess[i] = i <= n ? text[i - 1] : ' ';
  GOTOXY(WX, WY);
  WRITE(text);
  GOTOXY(35, 25);
  WRITE(SP_D ? "00.00.00 .......... benötigte Zeit:  00.00.00"_cp
             : "00.00.00 .......... time yet needed: 00.00.00"_cp);
  WX = static_cast<uint8_t>(WX + 6 + n / 2);
  GOTOXY(WX, WY);
}

}  // namespace

void RATE_CODE(code& guess, uint8_t& P, uint8_t& Z, char& key) {
  key = 0;  // no key read yet in this turn (an earlier game may have left 27)
  F6_GEDR = false;
  const bool relabel = ZAEHLE_VORH_FARBE > 2;
  ZAEHLE_VORH_FARBE = 0;
  startTurnClock();
  P = 0;
  GameClock& uhr = gameClock();
  if (ZAHL_ERLAUBT <= 0 || (VERS == NIL && !AEQUI_KLASSE)) {
    // Nothing left to guess (cannot happen with consistent answers).
    uhr.showProgress = false;
    abandonTurn(key);
    return;
  }
  if (const ptr last = lastCodeLeft(); last != NIL) {
    playLastCode(last, guess, P, Z);
    return;
  }

  TurnPlan plan = planTurn(relabel, computeThreads());
  if (!plan.full) uhr.candidatesToDo = 1;
  zeigeCode(plan.shownCode(currentGame));
  uhr.candidatesDone = 0;
  uhr.starsShown = 0;
  uhr.takeSearchStart = uhr.takeCandidateTime = true;
  uhr.showProgress = plan.full;

  Suchergebnis e;
  bool searched = searchBesideTheBoard(plan, e);
  if (searched && !e.ok && plan.relabel) {
    // No admissible candidate: the whole list once more.
    plan.dropRelabelling();
    searched = searchBesideTheBoard(plan, e);
  }
  if (!searched || !e.ok) {
    uhr.showProgress = false;
    abandonTurn(key);
    return;
  }
  uhr.candidatesDone = e.scored;
  if (!e.early) uhr.candidatesToDo = e.scored;
  AKTUELL = e.best;
  AKTUELL_CODE = guessData(AKTUELL) + 1;
  const ptr bestPred = rotateAfterEarlyDecision(e, plan.full);

  uhr.showProgress = false;
  showGuess(guess);
  uhr.guessingOnTurn = false;
  antwortUndEingrenzung(guess, P, Z, key, plan.full, bestPred);
}

}  // namespace qv
