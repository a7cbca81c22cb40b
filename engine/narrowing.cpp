// The narrowing after the computer's guess has its answer: the possible-
// solution list keeps the codes that give this answer, the guess list
// loses the guesses that can no longer help, and what is known about the
// secret's symbols is updated.
#include "engine/narrowing.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "engine/codebreaker.h"
#include "engine/pair_score.h"
#include "engine/search.h"
#include "engine/threads.h"

namespace qv {


// Keeps the possible secrets for which keep(data entry 1) holds, in order;
// the others are marked. The list runs down the pool: a long one is taken
// from the pool in parts, one per thread, each part linked on its own and
// the parts joined; a short one is walked: shorter than an eighth of the
// pool, and on t threads shorter than a third of it divided by t - 1 (a
// node of the pool costs a part about a third of what a secret costs the
// walk). false: stopped.
template <class F>
bool Codebreaker::keepPossibleSecrets(F keep, int threads, Fortschritt& f) {
  const uint32_t nodes = RATEKNOTEN;
  const int available = poolThreads(threads);
  const bool fewSecrets = int64_t{ZAHL_ERLAUBT} * std::max(8, 3 * (available - 1)) < int64_t{nodes};
  const int t = fewSecrets ? 1 : available;
  // A cache line each: the threads write their parts all the time.
  struct alignas(64) Part {
    ptr first = NIL, last = NIL;
    int32_t count = 0;
  };
  std::vector<Part> parts(static_cast<std::size_t>(t));
  auto keepOrDrop = [&](Part& part, ptr q) {
    if (keep(guessNode(q) + LINKBYTES_RATEN)) {
      if (part.last != NIL)
        secretLink(part.last) = q;
      else
        part.first = q;
      part.last = q;
      ++part.count;
    } else {
      secretLink(q) = kNoSecret;
    }
  };
  if (fewSecrets) {
    int steps = 0;
    for (ptr q = ERLAUBT; q != NIL;) {
      if (++steps == 65536) {
        steps = 0;
        if (f.halt()) return false;
      }
      const ptr next = secretLink(q);
      keepOrDrop(parts[0], q);
      q = next;
    }
  } else {
    // Part 0 holds the highest nodes, where the list begins.
    onEveryThread(t, [&](int i) {
      const uint32_t to = nodes - static_cast<uint32_t>(uint64_t{nodes} * i / t);
      const uint32_t from = nodes - static_cast<uint32_t>(uint64_t{nodes} * (i + 1) / t) + 1;
      for (uint32_t q = to; q >= from; --q) {
        if ((q & 65535) == 0 && f.halt()) return;
        if (isPossibleSecret(q)) keepOrDrop(parts[static_cast<std::size_t>(i)], q);
      }
    });
    if (f.halt()) return false;
  }
  ptr newFirst = NIL, last = NIL;
  int32_t count = 0;
  for (const Part& part : parts) {
    if (part.first == NIL) continue;
    if (last != NIL)
      secretLink(last) = part.first;
    else
      newFirst = part.first;
    last = part.last;
    count += part.count;
  }
  if (last != NIL) secretLink(last) = NIL;
  ERLAUBT = newFirst;
  ZAHL_ERLAUBT = count;
  LOESTABELLE_GUELTIG = false;
  return true;
}

// Links every node of the guess pool's nodes from..to that stays in the
// guess list to the next node that stays, following the old list's links
// past the nodes that leave (their links are not changed here, so threads
// working on other parts may follow them at the same time). The list is
// shuffled over the pool, so each step of a chain is a read from anywhere
// in it: kChains chains are followed at once, each one's next node fetched
// ahead, so that the reads overlap instead of waiting one after the other.
// Returns the node that now ends the list when it lies in from..to (else
// nil); stops early when f's stop flag is set, looking at it at least
// once every 8,192 nodes of the part and every 8,192 steps of the chains
// (a step waits on memory: some 0.1 us, several times that on a busy
// machine, so that an Esc is seen within a millisecond or two).
ptr Codebreaker::relinkGuessPart(uint32_t from, uint32_t to, const Fortschritt& f) {
  constexpr int kChains = 32;
  ptr starts[kChains], next[kChains];
  ptr last = NIL;
  uint32_t q = from;
  uint32_t steps = 0;
  bool stopped = false;
  // The next node of the part that stays, into chain s; false at the end.
  auto startChain = [&](int s) {
    for (; q <= to; ++q) {
      if ((q & 8191) == 0 && f.halt()) {
        stopped = true;
        return false;
      }
      if (!inGuessList(q)) continue;
      starts[s] = q;
      next[s] = guessLink(q);
      if (next[s] != NIL) __builtin_prefetch(guessNode(next[s]));
      ++q;
      return true;
    }
    return false;
  };
  int aktiv = 0;
  while (aktiv < kChains && startChain(aktiv)) ++aktiv;
  while (aktiv > 0 && !stopped) {
    for (int s = 0; s < aktiv;) {
      const ptr w = next[s];
      if (w != NIL && !inGuessList(w)) {
        next[s] = guessLink(w);
        if (next[s] != NIL) __builtin_prefetch(guessNode(next[s]));
        ++s;
        continue;
      }
      guessLink(starts[s]) = w;
      if (w == NIL) last = starts[s];
      if (startChain(s)) {
        ++s;
        continue;
      }
      // The part is done: the last chain takes this one's place.
      --aktiv;
      starts[s] = starts[aktiv];
      next[s] = next[aktiv];
    }
    steps += static_cast<uint32_t>(aktiv);
    if (steps >= 8192) {
      steps = 0;
      if (f.halt()) stopped = true;
    }
  }
  return last;
}

// Removes from the guess list every node holding a symbol of e.eliminated: the
// pool is walked in order twice, split among threads, once to mark the
// nodes that leave and once to link each node that stays to the next one
// that stays. The list keeps its order.
bool Codebreaker::pruneGuessList(const Eingrenzung& e, int threads, Fortschritt& f) {
  const uint32_t nodes = RATEKNOTEN;
  const int t = poolThreads(threads);
  auto from = [&](int i) { return 1 + static_cast<uint32_t>(uint64_t{nodes} * i / t); };
  auto to = [&](int i) { return static_cast<uint32_t>(uint64_t{nodes} * (i + 1) / t); };
  std::atomic<int64_t> eliminated{0};
  onEveryThread(t, [&](int i) {
    int64_t k = 0;
    for (uint32_t q = from(i); q <= to(i); ++q) {
      if ((q & 8191) == 0 && f.halt()) return;
      if (!inGuessList(q)) continue;
      const uint8_t* d = guessData(q);
      for (int j = 0; j < e.eliminatedCount; ++j)
        if (d[FARBEPL + e.eliminated[j]] > 0) {
          leaveGuessList(q);
          ++k;
          break;
        }
    }
    eliminated.fetch_add(k);
  });
  if (f.halt()) return false;
  std::atomic<uint32_t> last{NIL};
  onEveryThread(t, [&](int i) {
    const ptr l = relinkGuessPart(from(i), to(i), f);
    if (l != NIL) last.store(l, std::memory_order_relaxed);
  });
  if (f.halt()) return false;
  // Nodes of the pool outside the list are all marked, so every node that
  // stays unmarked is in the list and exactly one of them ends it.
  ptr v = VERS;
  while (v != NIL && !inGuessList(v)) v = guessLink(v);
  VERS = v;
  SCHLUSSLICHT = VERS == NIL ? NIL : last.load();
  ZAHLGESAMTVERSUCHE -= static_cast<int32_t>(eliminated.load());
  return true;
}

bool Codebreaker::LOESUNGEN_EINGRENZEN(Eingrenzung& e, int threads, Fortschritt& f) {
  const int n = X.laenge;
  const int P = e.P, Z = e.Z;
  if (P > 0 || Z > 0) AEQUI_KLASSE = false;
  e.eliminatedCount = 0;
  e.finished = false;
  if (P == n) {
    e.finished = true;
    return true;
  }
  if (P == 0 && Z == 0) {
    // Every still possible symbol of the guess is absent.
    for (int s = MAXFARBE; s >= 1; --s) {
      if (ERL_FARBE[s] != 1) continue;
      if (e.e(FARBEPL + s) > 0) {
        ERL_FARBE[s] = 0;
        e.eliminated[e.eliminatedCount++] = static_cast<uint8_t>(s);
      } else {
        ++ZAEHLE_VORH_FARBE;
      }
    }
    if (e.eliminatedCount > 0) {
      FEHLZEICHEN = e.eliminated[e.eliminatedCount - 1];
      const uint8_t* eliminated = e.eliminated;
      const int eliminatedCount = e.eliminatedCount;
      if (!keepPossibleSecrets(
              [&](const uint8_t* d) {
                for (int i = 0; i < eliminatedCount; ++i)
                  if (d[FARBEPL + eliminated[i] - 1] != 0) return false;
                return true;
              },
              threads, f))
        return false;
    }
  } else {
    PreparedGuess v;
    VORBEREITEN(e.g, v);
    const int want = KLASSE_INDEX(P + Z, P);
    const bool ok = KENNEALLEFARBEN ? keepPossibleSecrets([&](const uint8_t* d) { return NUR_P(v, d) == P; }, threads, f)
                                    : keepPossibleSecrets([&](const uint8_t* d) { return KLASSE_W(v, d) == want; }, threads, f);
    if (!ok) return false;
  }

  if (ZAHL_ERLAUBT <= 2) {
    AEQUI_KLASSE = false;
    ZAHLGESAMTVERSUCHE = ZAHL_ERLAUBT;
    VERS = ERLAUBT;
    SCHLUSSLICHT = ERLAUBT;
    if (ZAHL_ERLAUBT == 2) {
      SCHLUSSLICHT = secretLink(ERLAUBT);
      guessLink(VERS) = SCHLUSSLICHT;
    }
    if (SCHLUSSLICHT != NIL) guessLink(SCHLUSSLICHT) = NIL;
    e.finished = true;
  }
  return true;
}

void Codebreaker::dropPlayedGuess(ptr pred) {
  const ptr nx = guessLink(AKTUELL);
  if (pred == NIL)
    VERS = nx;
  else
    guessLink(pred) = nx;
  if (SCHLUSSLICHT == AKTUELL) SCHLUSSLICHT = pred;
  leaveGuessList(AKTUELL);
  --ZAHLGESAMTVERSUCHE;
}

bool Codebreaker::learnSymbolsFromSecrets(Eingrenzung& e, Fortschritt& f) {
  const int n = X.laenge;
  int before = 0;
  for (int s = 1; s <= MAXFARBE; ++s) before += ERL_FARBE[s] == 1;
  std::memset(VORH_FARBE.v, 0, sizeof VORH_FARBE.v);
  ZAEHLE_VORH_FARBE = 0;
  if (e.P + e.Z == n) {
    KENNEALLEFARBEN = true;
    for (int i = 1; i <= n; ++i) VORH_FARBE[e.e(i)] = 1;
  } else {
    // Once every symbol is seen the rest of the list changes nothing.
    int unknown = MAXFARBE;
    int steps = 0;
    for (ptr q = ERLAUBT; q != NIL && unknown > 0; q = secretLink(q)) {
      if (++steps == 65536) {
        steps = 0;
        if (f.halt()) return false;
      }
      const uint8_t* d = guessData(q);
      for (int s = 1; s <= MAXFARBE; ++s)
        if (d[FARBEPL + s] != 0 && VORH_FARBE[s] == 0) {
          VORH_FARBE[s] = 1;
          --unknown;
        }
    }
  }
  VORH_FARBE[0] = 0;
  for (int s = 1; s <= MAXFARBE; ++s) ZAEHLE_VORH_FARBE += VORH_FARBE[s];
  if (ZAEHLE_VORH_FARBE < before)
    for (int s = MAXFARBE; s >= 1; --s)
      if (ERL_FARBE[s] == 1 && VORH_FARBE[s] == 0) {
        ERL_FARBE[s] = 0;
        e.eliminated[e.eliminatedCount++] = static_cast<uint8_t>(s);
      }
  return true;
}

bool Codebreaker::pruneEliminatedSymbols(Eingrenzung& e, int threads, Fortschritt& f) {
  int available = 0;
  for (int s = 1; s <= MAXFARBE; ++s) available += ERL_FARBE[s] == 1;
  if (available < 3 && X.laenge > 3 && !ALLE_F_LOESCHEN) {
    // One absent symbol stays in the guesses as a filler.
    ALLE_F_LOESCHEN = true;
    --e.eliminatedCount;
  }
  if (e.eliminatedCount > 0 && FEHLZ_BENUTZT) {
    // The absent symbol now serves as the filler instead of the vacant sign.
    e.eliminated[e.eliminatedCount - 1] = 0;
    FEHLZ_BENUTZT = false;
  }
  return e.eliminatedCount == 0 || pruneGuessList(e, threads, f);
}

bool Codebreaker::RATELISTE_EINGRENZEN(Eingrenzung& e, bool fullSearch, ptr pred, int threads, Fortschritt& f) {
  if (e.finished) return true;
  if (fullSearch) dropPlayedGuess(pred);
  if (f.halt()) return false;
  if (!KENNEALLEFARBEN && e.P + e.Z > 0 && !learnSymbolsFromSecrets(e, f)) return false;
  if (f.halt()) return false;
  return e.eliminatedCount == 0 || pruneEliminatedSymbols(e, threads, f);
}

void Codebreaker::endOfTurn(const Eingrenzung& e) {
  const int n = X.laenge;
  if (AEQUI_KLASSE) NEUER_ANFANG();
  if (ZAEHLE_VORH_FARBE == n && !X.wiederholung) KENNEALLEFARBEN = true;
  for (int i = 1; i <= n; ++i)
    if (e.e(i) >= 1) GESPIELT[e.e(i)] = 1;
}

}  // namespace qv
