#include "shell/computer_turn.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/answer_order.h"
#include "shell/clock.h"
#include "engine/generation.h"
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
void antwortUndEingrenzung(code& guess, uint8_t& P, uint8_t& Z, char& key, bool volleSuche,
                           ptr bestPred) {
  const int n = X.laenge;
  Eingrenzung e;
  std::memcpy(e.g, DATEN(AKTUELL) + 1, sizeof e.g);

  if (X.pc_stellt) {
    if (X.fest) {
      BEWERTE_LOESUNG(guess, P, Z);
    } else if (ZAHL_ERLAUBT == 1) {
      const uint8_t* d = DATEN(ERLAUBT);
      zahlenfeld c{};
      farbfeld cnt{};
      for (int i = 1; i <= n; ++i) c[i] = d[i];
      for (int s = 1; s <= MAXFARBE; ++s) cnt[s] = d[FARBEPL + s];
      BEWERTE(NUMMERN(guess, n), c, cnt, n, MAXFARBE, P, Z);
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
    if (P == n) SIGNALTON();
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
  e.P = P;
  e.Z = Z;
  if (P == n)
    for (int i = 1; i <= 9; ++i) LOESUNG[i] = guess[i];
  // Keys are looked at only once the narrowing goes on past the solution
  // and the last two secrets.
  Fortschritt f1;
  bool weiter = NEBENHER(f1, Rechenart::Stille, [&](Fortschritt& f) { LOESUNGEN_EINGRENZEN(e, RECHENKERNE(), f); });
  if (weiter && !e.ende) {
    Fortschritt f2;
    weiter = NEBENHER(f2, Rechenart::Rechnung,
                      [&](Fortschritt& f) { RATELISTE_EINGRENZEN(e, volleSuche, bestPred, RECHENKERNE(), f); });
  }
  if (!weiter) {
    AUFGEBEN(key);
    return;
  }
  ZUG_ENDE(e);
  if (P == n) {
    LISTEN_FREIGEBEN(true);
    gameClock().running = false;
  }
}

}  // namespace

void STERNE_ZEIGEN(int64_t done, int64_t total) {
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
  WRITE(codeText(DATEN(ANFANG_PTR)));
  GOTOXY(WX, WY);
  Fortschritt f;
  ok = NEBENHER(f, Rechenart::Aufbau, [](Fortschritt& fs) {
    if (!KANDIDATEN_ERZEUGEN(fs)) fs.stop.store(true);
  });
  if (!ok) {
    gameClock().showProgress = false;
    AUFGEBEN(A);
    return;
  }
  gameClock().timeLimitOn = ZEITLIMIT > 0;
}

void RATE_CODE(code& guess, uint8_t& P, uint8_t& Z, char& key) {
  const int n = X.laenge;
  key = 0;  // no key read yet in this turn (an earlier game may have left 27)
  F6_GEDR = false;
  gameClock().guessingOnTurn = true;
  bool reduce = ZAEHLE_VORH_FARBE > 2;
  ZAEHLE_VORH_FARBE = 0;
  gameClock().candidatesToDo = ZAHLGESAMTVERSUCHE;
  gameClock().thinkingTime = gameClock().timeLeft = 0;
  gameClock().thinkingBelow100Hours = true;
  P = 0;
  gameClock().earlyDecisionAfter = NUMMER + 6;

  if (ZAHL_ERLAUBT <= 0 || (VERS == NIL && !AEQUI_KLASSE)) {
    // Nothing left to guess (cannot happen with consistent answers).
    gameClock().showProgress = false;
    AUFGEBEN(key);
    return;
  }

  // One secret left: it is played at once.
  if (ZAHLGESAMTVERSUCHE == 1 || ZAHL_ERLAUBT == 1) {
    const ptr q = ZAHL_ERLAUBT == 1 ? ERLAUBT : VERS;
    AEQUI_KLASSE = false;
    const std::string text = codeText(DATEN(q));
    for (int i = 1; i <= 9; ++i) guess[i] = LOESUNG[i] = i <= n ? text[i - 1] : ' ';
    gameClock().showProgress = false;
    GOTOXY(WX, WY);
    WRITE(text);
    const int pCol = WX + 6 + n / 2;
    GOTOXY(pCol, WY);
    WRITE_INT(n);
    GOTOXY(pCol + 2, WY);
    WRITE_INT(0);
    SIGNALTON();
    LISTEN_FREIGEBEN(true);
    gameClock().running = false;
    P = static_cast<uint8_t>(n);
    Z = 0;
    return;
  }
  if (ZAHLGESAMTVERSUCHE == 2 || ZAHL_ERLAUBT == 2) {
    AEQUI_KLASSE = false;
    reduce = false;
  }
  const bool full = !AEQUI_KLASSE;
  if (!full) {
    reduce = false;
    gameClock().candidatesToDo = 1;
  }

  Umbenennung um;
  Suchauftrag auftrag;
  auftrag.start = full ? VERS : ANFANG_PTR;
  auftrag.threads = RECHENKERNE();
  const uint8_t* gezeigt = nullptr;
  uint8_t uCode[10] = {};
  ptr uKnoten = NIL;
  if (reduce) {
    uint8_t u[36];
    int k = 0;
    for (int s = 1; s <= MAXFARBE; ++s)
      if (GESPIELT[s] == 0) u[k++] = static_cast<uint8_t>(s);
    if (k < 2) {
      reduce = false;
    } else {
      uint8_t q[36];
      ZIEHE_ANORDNUNG(q, &FARBENREIHENFOLGE[1], u, k);
      const int o = k > n ? k - n : 0;
      for (int i = 0; i < o; ++i) um.ausgeschlossen[q[i]] = true;
      for (int i = o; i < k; ++i) um.rang[q[i]] = static_cast<uint8_t>(i - o + 1);
      auftrag.um = &um;
      if (k >= n) {
        // U, n fresh symbols in the admitted order, moves to the front of
        // the guess list when it is still there: the node of that code
        // (every code has one node in the pool).
        for (int i = 1; i <= n; ++i) uCode[i] = q[o + i - 1];
        gezeigt = uCode;
        uKnoten = CODE_KNOTEN(uCode);
      }
    }
  }
  zeigeCode(gezeigt ? gezeigt : DATEN(auftrag.start));

  gameClock().candidatesDone = 0;
  gameClock().starsShown = 0;
  gameClock().takeSearchStart = gameClock().takeCandidateTime = true;
  gameClock().showProgress = full;

  // With the relabelling the admissible candidates are few: they are
  // found in the pool and put in list order, unless they are too many (a
  // walk of the list costs less then) or the budget has no room for them.
  Suchergebnis e;
  auto suchen = [&]() -> bool {
    Fortschritt f;
    f.gesamt.store(gameClock().candidatesToDo);
    return NEBENHER(f, full ? Rechenart::Suche : Rechenart::Eroeffnung, [&](Fortschritt& fs) {
      uint32_t* kandidaten = nullptr;
      uint32_t zahl = 0;
      if (reduce) {
        if (uKnoten != NIL) NACH_VORN(uKnoten, auftrag.threads, fs);
        kandidaten = ZULAESSIGE_SAMMELN(um, auftrag.threads, static_cast<uint32_t>(ZAHLGESAMTVERSUCHE / 8), zahl, fs);
        fs.gesamt.store(kandidaten ? zahl : ZAHLGESAMTVERSUCHE);
      }
      auftrag.start = full ? VERS : ANFANG_PTR;
      auftrag.kandidaten = kandidaten;
      auftrag.zahl = zahl;
      e = SUCHE(auftrag, fs);
      if (kandidaten && e.ok) e.bestPred = RATE_VORGAENGER(e.best, auftrag.threads, fs);
      BLOCK_FREIGEBEN(kandidaten, std::size_t{zahl} * sizeof(uint32_t));
      auftrag.kandidaten = nullptr;
    });
  };
  if (!suchen()) {
    gameClock().showProgress = false;
    AUFGEBEN(key);
    return;
  }
  if (!e.ok && reduce) {
    // No admissible candidate: the whole list once more.
    reduce = false;
    uKnoten = NIL;
    auftrag.um = nullptr;
    if (!suchen()) {
      gameClock().showProgress = false;
      AUFGEBEN(key);
      return;
    }
  }
  if (!e.ok) {
    gameClock().showProgress = false;
    AUFGEBEN(key);
    return;
  }
  gameClock().candidatesDone = e.bewertet;
  if (!e.frueh) gameClock().candidatesToDo = e.bewertet;
  AKTUELL = e.best;
  AKTUELL_CODE = DATEN(AKTUELL) + 1;
  ptr bestPred = e.bestPred;

  // Rotation: the next turn starts with the candidates not reached.
  if (e.frueh && full && ZAHLGESAMTVERSUCHE > 2 && e.lastScored != SCHLUSSLICHT) {
    const ptr alterErster = VERS, alterLetzter = SCHLUSSLICHT;
    VERS = RATELINK(e.lastScored);
    RATELINK(alterLetzter) = alterErster;
    RATELINK(e.lastScored) = NIL;
    SCHLUSSLICHT = e.lastScored;
    if (bestPred == NIL) bestPred = alterLetzter;
  }

  gameClock().showProgress = false;
  const std::string text = codeText(DATEN(AKTUELL));
  for (int i = 1; i <= 9; ++i) guess[i] = i <= n ? text[i - 1] : ' ';
  GOTOXY(WX, WY);
  WRITE(text);
  GOTOXY(35, 25);
  WRITE(SP_D ? "00.00.00 .......... benötigte Zeit:  00.00.00"_cp
             : "00.00.00 .......... time yet needed: 00.00.00"_cp);
  WX = static_cast<uint8_t>(WX + 6 + n / 2);
  GOTOXY(WX, WY);
  gameClock().guessingOnTurn = false;
  antwortUndEingrenzung(guess, P, Z, key, full, bestPred);
}

}  // namespace qv
