// The computer's turn as codebreaker, the engine's part of it: what the
// turn searches (the opening's class or the whole guess list, with the
// relabelling of the symbols never played where it pays), the search
// itself, and the rotation of the guess list after an early decision.
// The shell's RATE_CODE calls these around its board writes.
#include "engine/computer_turn_plan.h"
#include "engine/codebreaker.h"

#include "engine/answer_order.h"
#include "engine/memory.h"

namespace qv {

ptr Codebreaker::lastCodeLeft() {
  if (ZAHLGESAMTVERSUCHE != 1 && ZAHL_ERLAUBT != 1) return NIL;
  AEQUI_KLASSE = false;
  return ZAHL_ERLAUBT == 1 ? ERLAUBT : VERS;
}

const uint8_t* TurnPlan::shownCode(Codebreaker& game) const {
  return freshCode[1] != 0 ? freshCode : game.guessData(request.start);
}

void TurnPlan::dropRelabelling() {
  relabel = false;
  freshNode = NIL;
}

TurnPlan Codebreaker::planTurn(bool relabel, int threads) {
  TurnPlan plan;
  const int n = X.laenge;
  if (ZAHLGESAMTVERSUCHE == 2 || ZAHL_ERLAUBT == 2) {
    AEQUI_KLASSE = false;
    relabel = false;
  }
  plan.full = !AEQUI_KLASSE;
  if (!plan.full) relabel = false;
  plan.request.start = plan.full ? VERS : ANFANG_PTR;
  plan.request.threads = threads;
  if (relabel) {
    uint8_t u[36];
    int k = 0;
    for (int s = 1; s <= MAXFARBE; ++s)
      if (GESPIELT[s] == 0) u[k++] = static_cast<uint8_t>(s);
    if (k < 2) {
      relabel = false;
    } else {
      uint8_t q[36];
      ZIEHE_ANORDNUNG(q, &FARBENREIHENFOLGE[1], u, k);
      const int o = k > n ? k - n : 0;
      for (int i = 0; i < o; ++i) plan.um.excluded[q[i]] = true;
      for (int i = o; i < k; ++i) plan.um.rank[q[i]] = static_cast<uint8_t>(i - o + 1);
      if (k >= n) {
        // U, n fresh symbols in the admitted order, moves to the front of
        // the guess list when it is still there: the node of that code
        // (every code has one node in the pool).
        for (int i = 1; i <= n; ++i) plan.freshCode[i] = q[o + i - 1];
        plan.freshNode = codeNode(plan.freshCode);
      }
    }
  }
  plan.relabel = relabel;
  return plan;
}

Suchergebnis Codebreaker::searchTurn(TurnPlan& plan, Fortschritt& f) {
  Suchauftrag& request = plan.request;
  request.um = plan.relabel ? &plan.um : nullptr;
  uint32_t* candidates = nullptr;
  uint32_t count = 0;
  request.asWalked = false;
  if (plan.relabel) {
    if (plan.freshNode != NIL) moveToFront(plan.freshNode, request.threads, f);
    // With the relabelling the admissible candidates are few: they are
    // found in the pool and put in list order, unless they are too many in
    // a large pool (a walk of the list costs less then) or the budget has
    // no room for them. The total is the admissible candidates either way.
    uint32_t admits = 0;
    const uint32_t limit = static_cast<uint32_t>(ZAHLGESAMTVERSUCHE / 8);
    candidates = collectAdmissible(plan.um, request.threads, limit, count, admits, f);
    f.total.store(candidates ? count : admits);
    // More than the limit (kept in a small pool): they stand for the walk
    // of the list, and the search ends as the walk would.
    request.asWalked = candidates && count > limit;
  }
  request.start = plan.full ? VERS : ANFANG_PTR;
  request.candidates = candidates;
  request.count = count;
  Suchergebnis e = searchGuesses(request, f);
  if (candidates && e.ok) e.bestPred = guessPredecessor(e.best, request.threads, f);
  releaseBlock(candidates, std::size_t{count} * sizeof(uint32_t));
  request.candidates = nullptr;
  return e;
}

ptr Codebreaker::rotateAfterEarlyDecision(const Suchergebnis& e, bool full) {
  ptr bestPred = e.bestPred;
  if (e.early && full && ZAHLGESAMTVERSUCHE > 2 && e.lastScored != SCHLUSSLICHT) {
    const ptr oldFirst = VERS, oldLast = SCHLUSSLICHT;
    VERS = guessLink(e.lastScored);
    guessLink(oldLast) = oldFirst;
    guessLink(e.lastScored) = NIL;
    SCHLUSSLICHT = e.lastScored;
    if (bestPred == NIL) bestPred = oldLast;
  }
  return bestPred;
}

}  // namespace qv
