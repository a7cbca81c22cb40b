// The benchmark's fixed workloads, shared by quorvandelmist-bench and the
// test that keeps its quick mode working. Every workload runs on the
// headless backend with fixed seeds; the figures are wall-clock times.
#pragma once

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/load.h"
#include "shell/current_game.h"
#include "engine/answer_order.h"
#include "shell/clock.h"
#include "engine/pair_score.h"
#include "engine/score_kernel.h"
#include "engine/scoring.h"
#include "engine/search.h"
#include "engine/memory.h"
#include "engine/store.h"
#include "engine/trial_table.h"
#include "shell/sizing.h"
#include "engine/threads.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "shell/conditions_file.h"
#include "shell/computer_turn.h"
#include "shell/driver.h"
#include "shell/game_state.h"

namespace qv::bench {

inline double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Bedingungen {
  char first, last;
  int n;
  bool rep;
  bool fest = true;
};

inline std::string name(const Bedingungen& b) {
  return std::to_string(b.n) + " of " + b.first + ".." + b.last + (b.rep ? " rep" : " norep") +
         (b.fest ? " fixed" : " not fixed");
}

// The conditions in X sized as the driver sizes them for a game of the
// computer as codebreaker (largest budget), and the state it leaves before
// the first trial (NUMMER is the caller's).
inline void wieDerTreiber() {
  MEMAVAIL = SPEICHER_BUDGET(8);
  MERKEMEMAVAIL = -5;
  KORRIGIERE(MAXFARBE, X.laenge, X.wiederholung, X.leerzeichen, false, true);
  MERKE_WDHG = X.wiederholung;
  resetForNewGame();
  WX = 48;
  WY = 9;
}

// The conditions in X, sized as the driver sizes them (largest budget).
inline void bedingungen(const Bedingungen& b) {
  INITIALISIERE();
  X.erstes = b.first;
  X.letztes = b.last;
  X.laenge = static_cast<uint8_t>(b.n);
  X.wiederholung = b.rep;
  REPARIERE();
  X.pc_stellt = X.pc_raet = 1;
  X.fest = b.fest;
  setTimeLimit(0);
  SPRACHE_D = SP_D = true;
  NORMALATTR = 31;
  HERVORATTR = 30;
  SPEICHERWAHL = 8;
  LETZTEZAHL = 0;
  gameClock().running = false;
  wieDerTreiber();
  NUMMER = 0;
}

// ---- Candidate generation ---------------------------------------------------
struct Erzeugung {
  std::string was;
  int threads = 1;
  uint32_t knoten = 0;
  double sekunden = 0;
  // The reference: the same bytes in a block of the engine's own (a large
  // block: on large-page boundaries, with large pages where the system
  // gives them), made present as the generation makes its pool present
  // (in parts of 64 MiB over the same threads), then written with memset,
  // split over the same number of threads.
  double vorbelegenSekunden = 0, memsetSekunden = 0;
  std::size_t bytes = 0;
  double last = 0;  // the machine's load when the figures were taken
};

// The memset reference for `bytes` on `threads` threads (see Erzeugung);
// false: no block.
inline bool memsetReferenz(std::size_t bytes, int threads, double& vorbelegen, double& schreiben) {
  auto* block = static_cast<unsigned char*>(takeBlock(bytes));
  if (!block) return false;
  constexpr std::size_t TEIL = std::size_t{64} << 20;
  const std::size_t teile = (bytes + TEIL - 1) / TEIL;
  auto t0 = std::chrono::steady_clock::now();
  onEveryThread(threads, [&](int t) {
    for (auto i = static_cast<std::size_t>(t); i < teile; i += static_cast<std::size_t>(threads))
      prefaultBlock(block, i * TEIL, std::min(bytes, (i + 1) * TEIL));
  });
  vorbelegen = since(t0);
  t0 = std::chrono::steady_clock::now();
  onEveryThread(threads, [&](int t) {
    const std::size_t von = bytes / static_cast<std::size_t>(threads) * static_cast<std::size_t>(t);
    const std::size_t bis = t == threads - 1 ? bytes : von + bytes / static_cast<std::size_t>(threads);
    std::memset(block + von, 0x5a, bis - von);
  });
  schreiben = since(t0);
  volatile unsigned char sink = block[bytes / 2];
  (void)sink;
  releaseBlock(block, bytes);
  return true;
}

// The generation on `threads` threads (0: every core), the best of
// `runden` interleaved rounds of it and of its reference.
inline Erzeugung erzeugung(const Bedingungen& b, uint64_t seed, int runden = 1, int threads = 0) {
  Erzeugung e;
  e.was = name(b);
  setComputeThreads(threads);
  e.threads = computeThreads();
  for (int r = 0; r < runden; ++r) {
    bedingungen(b);
    RANDSEED(seed);
    bool ok = false;
    auto t0 = std::chrono::steady_clock::now();
    INIT_RATEN(ok);
    const double sekunden = since(t0);
    e.sekunden = r == 0 ? sekunden : std::min(e.sekunden, sekunden);
    e.knoten = ok ? RATEKNOTEN : 0;
    const std::size_t bytes = static_cast<std::size_t>(RATEKNOTEN) * SIZERATEN;
    e.bytes = bytes;
    LISTEN_FREIGEBEN(true);
    double vorbelegen = 0, schreiben = 0;
    if (!ok || !memsetReferenz(bytes, e.threads, vorbelegen, schreiben)) {
      e.knoten = 0;
      break;
    }
    e.vorbelegenSekunden = r == 0 ? vorbelegen : std::min(e.vorbelegenSekunden, vorbelegen);
    e.memsetSekunden = r == 0 ? schreiben : std::min(e.memsetSekunden, schreiben);
  }
  e.last = machine_load();
  setComputeThreads(0);
  return e;
}

// ---- Guess search -------------------------------------------------------------
struct Suche {
  std::string was;
  uint64_t paare = 0, paareEinfach = 0;
  double sekunden = 0, sekundenEinfach = 0;
  uint64_t pruefsumme = 0, pruefsummeEinfach = 0;
  uint64_t paareSuche = 0;  // pairs of the real (pruned) search
  double sekundenSuche = 0;
};

// The straightforward scorer: recounts the symbols of both codes per pair.
inline int einfacheKlasse(const uint8_t* g, const uint8_t* s, int n, int f) {
  int cg[37] = {}, cs[37] = {};
  int p = 0;
  for (int i = 1; i <= n; ++i) {
    p += g[i] == s[i];
    ++cg[g[i]];
    ++cs[s[i]];
  }
  int t = 0;
  for (int k = 1; k <= f; ++k) t += cg[k] < cs[k] ? cg[k] : cs[k];
  return KLASSE_INDEX(t, p);
}

// The conditions and the seed set, the computer's preparation and its
// opening trial against a fixed secret; false: no store.
inline bool eroeffnung(const Bedingungen& b, uint64_t seed, const std::string& secret, code& guess, uint8_t& P,
                       uint8_t& Z, char& key) {
  bedingungen(b);
  RANDSEED(seed);
  bool ok = false;
  INIT_RATEN(ok);
  if (!ok) return false;
  for (int i = 1; i <= 9; ++i) LOESUNG[i] = i <= b.n ? secret[i - 1] : ' ';
  ZAEHLE_LOESUNGSFARBEN(LOESUNG, LOESUNGSFARBEN);
  NUMMER = 1;
  RATE_CODE(guess, P, Z, key);
  return true;
}

// After the opening trial against a fixed secret: every guess of the guess
// list scored in full against every possible secret, by the search's
// scorer and by the straightforward one; then one real search (pruned).
inline Suche suche(const Bedingungen& b, uint64_t seed, const std::string& secret) {
  Suche r;
  r.was = name(b);
  code guess;
  uint8_t P, Z;
  char key = 0;
  if (!eroeffnung(b, seed, secret, guess, P, Z, key)) return r;
  refreshSecretTable();
  std::vector<ptr> guesses;
  for (ptr q = VERS; q != NIL; q = guessLink(q)) guesses.push_back(q);
  std::vector<ptr> secrets;
  for (ptr q = ERLAUBT; q != NIL; q = secretLink(q)) secrets.push_back(q);

  uint32_t klassen[kClassCount];
  Bewertet ohne;  // nothing to beat: no pruning
  ohne.squares = OBERGRENZE;
  // The straightforward scorer takes the first guesses only, at most
  // about 2 x 10^8 pairs; the check sums compare the same guesses.
  const std::size_t einfach =
      std::min(guesses.size(), std::max<std::size_t>(1, 200000000 / std::max<std::size_t>(1, secrets.size())));
  auto t0 = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < guesses.size(); ++i) {
    Bewertet m;
    scoreCandidate(guessData(guesses[i]) + 1, ohne, klassen, m, r.paare);
    if (i < einfach) r.pruefsumme += static_cast<uint64_t>(m.squares);
  }
  r.sekunden = since(t0);

  const int n = b.n, f = MAXFARBE;
  t0 = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < einfach; ++i) {
    const ptr g = guesses[i];
    uint32_t c[kClassCount] = {};
    const uint8_t* gd = guessData(g);
    for (ptr s : secrets) ++c[einfacheKlasse(gd, guessData(s), n, f)];
    r.paareEinfach += secrets.size();
    for (uint32_t v : c) r.pruefsummeEinfach += uint64_t{v} * v;
  }
  r.sekundenEinfach = since(t0);

  const uint64_t vorher = PAARBEWERTUNGEN;
  ZAEHLE_VORH_FARBE = 0;  // every candidate
  NUMMER = 2;
  t0 = std::chrono::steady_clock::now();
  if (P < n) RATE_CODE(guess, P, Z, key);
  r.sekundenSuche = since(t0);
  r.paareSuche = PAARBEWERTUNGEN - vorher;
  LISTEN_FREIGEBEN(true);
  return r;
}

// ---- The search against a large table ------------------------------------------------
struct Gross {
  std::string was;
  uint32_t geheim = 0, candidates = 0;  // possible secrets, candidates scored
  uint64_t paareEinzeln = 0, paareEins = 0, paareAlle = 0;
  double sekundenEinzeln = 0, sekundenEins = 0, sekundenAlle = 0;
  int threads = 1;
  bool gleich = false;  // the same guess with one thread and with all
};

// After the opening against a fixed secret: the first `zahl` candidates
// of the guess list scored one at a time in full, then searched as the
// search does (in batches against a large table) with one thread and with
// all.
inline Gross grosseSuche(const Bedingungen& b, uint64_t seed, const std::string& secret, uint32_t zahl) {
  Gross r;
  r.was = name(b);
  r.threads = computeThreads();
  code guess;
  uint8_t P, Z;
  char key = 0;
  if (!eroeffnung(b, seed, secret, guess, P, Z, key)) return r;
  refreshSecretTable(r.threads);
  r.geheim = static_cast<uint32_t>(ZAHL_ERLAUBT);
  std::vector<ptr> candidates;
  for (ptr q = VERS; q != NIL && candidates.size() < zahl; q = guessLink(q)) candidates.push_back(q);
  r.candidates = static_cast<uint32_t>(candidates.size());

  uint32_t klassen[kClassCount];
  Bewertet ohne;
  ohne.squares = OBERGRENZE;
  auto t0 = std::chrono::steady_clock::now();
  for (ptr g : candidates) {
    Bewertet m;
    scoreCandidate(guessData(g) + 1, ohne, klassen, m, r.paareEinzeln);
  }
  r.sekundenEinzeln = since(t0);

  auto suchen = [&](int threads, uint64_t& paare, double& sekunden) {
    Suchauftrag a;
    a.candidates = candidates.data();
    a.count = r.candidates;
    a.threads = threads;
    Fortschritt f;
    const uint64_t vorher = PAARBEWERTUNGEN;
    const auto t1 = std::chrono::steady_clock::now();
    const Suchergebnis e = searchGuesses(a, f);
    sekunden = since(t1);
    paare = PAARBEWERTUNGEN - vorher;
    return e.ok ? e.best : NIL;
  };
  const ptr eins = suchen(1, r.paareEins, r.sekundenEins);
  const ptr alle = suchen(r.threads, r.paareAlle, r.sekundenAlle);
  r.gleich = eins != NIL && eins == alle;
  LISTEN_FREIGEBEN(true);
  return r;
}

// ---- The search on every core ------------------------------------------------------
struct Kerne {
  std::string was;
  int threads = 1;
  double sekundenEins = 0, sekundenAlle = 0;
  bool gleich = false;  // the same guess and answer with one thread and with all
  double lastSuche = 0;  // the machine's load after the search's rounds
  // The machine's ceiling: one thread alone scoring a fixed amount of
  // work, and then `threads` threads started together, each scoring the
  // same amount of its own with nothing shared (a copy of the table and
  // of the guesses of its own, no counter, no pool): threads x eins /
  // alle is the speed-up the machine gives to work that shares nothing,
  // which the search cannot exceed.
  double deckeEins = 0, deckeAlle = 0;
  uint64_t deckePaare = 0;  // pair scorings of one thread's work
  double lastDecke = 0;
};

// The second trial's search (after the opening against a fixed secret),
// timed with `threads` threads; the guess and answer in `zug`.
inline double zweiterVersuch(const Bedingungen& b, uint64_t seed, const std::string& secret, int threads,
                             std::string& zug) {
  code guess;
  uint8_t P, Z;
  char key = 0;
  if (!eroeffnung(b, seed, secret, guess, P, Z, key)) return 0;
  NUMMER = 2;
  setComputeThreads(threads);
  const auto t0 = std::chrono::steady_clock::now();
  if (P < b.n) RATE_CODE(guess, P, Z, key);
  const double sek = since(t0);
  setComputeThreads(0);
  zug = std::string(&guess[1], b.n) + " " + std::to_string(P) + std::to_string(Z);
  LISTEN_FREIGEBEN(true);
  return sek;
}

// Independent scoring on `threads` threads of their own, started together:
// each makes its own table of the secrets and its own copy of the guesses
// (n bytes each) in memory it touches first, waits for the others, then
// scores `zahl` guesses in full (the guesses in turn, from the first
// again when they run out). The seconds from the start to the last
// thread's end; `paare` the pairs of one thread. With `cpus`, thread t
// runs on processor cpus[t] alone; `jeSekunden` takes each thread's time.
inline double unabhaengig(const std::vector<uint8_t>& geheim, const std::vector<uint8_t>& versuche, int n, int f,
                          int threads, uint64_t zahl, uint64_t& paare, const std::vector<int>& cpus = {},
                          std::vector<double>* jeSekunden = nullptr) {
  std::atomic<int> bereit{0};
  std::atomic<bool> los{false};
  std::vector<uint64_t> paareJe(static_cast<std::size_t>(threads), 0);
  std::vector<std::chrono::steady_clock::time_point> ende(static_cast<std::size_t>(threads));
  std::chrono::steady_clock::time_point start;
  auto arbeit = [&](int t) {
    if (static_cast<std::size_t>(t) < cpus.size()) {
      cpu_set_t eine;
      CPU_ZERO(&eine);
      CPU_SET(cpus[static_cast<std::size_t>(t)], &eine);
      pthread_setaffinity_np(pthread_self(), sizeof eine, &eine);
    }
    const uint32_t count = static_cast<uint32_t>(geheim.size() / static_cast<std::size_t>(n));
    const SymbolSet counted = ((SymbolSet{1} << f) - 1) << 1;
    std::vector<unsigned char> puffer(secretTableBytes(count, n, counted, false));
    SecretTable table(puffer.data(), count, n, counted, false);
    const std::vector<uint8_t> eigene(geheim), guesses(versuche);
    for (uint32_t k = 0; k < count; ++k) table.add(eigene.data() + std::size_t{k} * n);
    const std::size_t g = guesses.size() / static_cast<std::size_t>(n);
    uint32_t klassen[kClassCount];
    Measures m;
    uint64_t p = 0;
    bereit.fetch_add(1);
    while (!los.load(std::memory_order_acquire)) {
    }
    for (uint64_t i = 0; i < zahl; ++i) {
      std::memset(klassen, 0, sizeof klassen);
      scoreGuess(table, guesses.data() + (i % g) * static_cast<std::size_t>(n), 0, count, Measures{}, klassen, m, p);
    }
    paareJe[static_cast<std::size_t>(t)] = p;
    ende[static_cast<std::size_t>(t)] = std::chrono::steady_clock::now();
  };
  std::vector<std::thread> faeden;
  for (int t = 0; t < threads; ++t) faeden.emplace_back(arbeit, t);
  while (bereit.load() < threads) std::this_thread::yield();
  start = std::chrono::steady_clock::now();
  los.store(true, std::memory_order_release);
  for (std::thread& t : faeden) t.join();
  paare = paareJe[0];
  if (jeSekunden) {
    jeSekunden->clear();
    for (const auto& e : ende) jeSekunden->push_back(std::chrono::duration<double>(e - start).count());
  }
  auto letztes = start;
  for (const auto& e : ende) letztes = std::max(letztes, e);
  return std::chrono::duration<double>(letztes - start).count();
}

// The work of the ceiling, in the situation of the second trial: the
// possible secrets after the opening and the list's first guesses (n bytes
// each), and the number of guesses that takes one thread about `sekunden`
// (0: no store).
inline uint64_t unabhaengigeArbeit(const Bedingungen& b, uint64_t seed, const std::string& secret, double sekunden,
                                   std::vector<uint8_t>& geheim, std::vector<uint8_t>& versuche, int& f) {
  code guess;
  uint8_t P, Z;
  char key = 0;
  if (!eroeffnung(b, seed, secret, guess, P, Z, key)) return 0;
  for (ptr q = ERLAUBT; q != NIL; q = secretLink(q)) geheim.insert(geheim.end(), guessData(q) + 1, guessData(q) + 1 + b.n);
  for (ptr q = VERS; q != NIL && versuche.size() < std::size_t{4096} * b.n; q = guessLink(q))
    versuche.insert(versuche.end(), guessData(q) + 1, guessData(q) + 1 + b.n);
  f = MAXFARBE;
  LISTEN_FREIGEBEN(true);
  if (geheim.empty() || versuche.empty()) return 0;
  // Sized on one thread: guesses for a short while, then as many as take
  // the whole.
  uint64_t paare = 0;
  const uint64_t probe = std::max<uint64_t>(16, 30000000 / (geheim.size() / b.n));
  const double probeSekunden = unabhaengig(geheim, versuche, b.n, f, 1, probe, paare);
  return std::max<uint64_t>(probe, static_cast<uint64_t>(probe * sekunden / probeSekunden));
}

// The best of `runden` interleaved rounds of the search on one thread
// and on all, so that a machine shared with other work disturbs the
// figure less, and between them the best of (runden + 1) / 2 rounds of
// the ceiling, in the situation of the second trial (after the opening,
// the first guesses of the list against the narrowed possible secrets),
// with work that takes one thread about `deckeSekunden` (a second or two
// for a steady figure).
inline Kerne kerne(const Bedingungen& b, uint64_t seed, const std::string& secret, int runden = 1,
                   double deckeSekunden = 0.02) {
  Kerne k;
  k.was = name(b);
  k.threads = computeThreads();
  k.gleich = true;
  std::vector<uint8_t> geheim, versuche;
  int f = 0;
  uint64_t paare = 0;
  const uint64_t zahl = unabhaengigeArbeit(b, seed, secret, deckeSekunden, geheim, versuche, f);
  // The rounds of the ceiling between those of the search (every other
  // one, at least one), so that both see the same moments of the machine.
  int deckeRunden = 0;
  for (int r = 0; r < runden; ++r) {
    std::string eins, alle;
    const double s1 = zweiterVersuch(b, seed, secret, 1, eins);
    const double sa = zweiterVersuch(b, seed, secret, k.threads, alle);
    k.sekundenEins = r == 0 ? s1 : std::min(k.sekundenEins, s1);
    k.sekundenAlle = r == 0 ? sa : std::min(k.sekundenAlle, sa);
    k.gleich &= !eins.empty() && eins == alle;
    if (zahl == 0 || r % 2 == 1) continue;
    const double d1 = unabhaengig(geheim, versuche, b.n, f, 1, zahl, k.deckePaare);
    const double da = unabhaengig(geheim, versuche, b.n, f, k.threads, zahl, paare);
    k.deckeEins = deckeRunden == 0 ? d1 : std::min(k.deckeEins, d1);
    k.deckeAlle = deckeRunden == 0 ? da : std::min(k.deckeAlle, da);
    ++deckeRunden;
  }
  k.lastSuche = machine_load();
  k.lastDecke = machine_load();
  return k;
}

// ---- The second trial on one thread beside full scoring -------------------------
struct ZweiterVersuch {
  std::string was;
  uint32_t geheim = 0;
  uint64_t paareVoll = 0, paareSuche = 0;
  double sekundenVoll = 0, sekundenSuche = 0;
  // Of the trial's time, the search alone (searchGuesses; the rest is the turn's
  // collection of the candidates and the narrowing after the answer).
  double sekundenAllein = 0;
  std::string zug;  // the guess chosen and its answer, the same in every round
  bool gleich = true;
};

// The second trial's search as a game runs it on one thread (the pairs it
// scored and its time, from the opening's answer to the guess), and, in
// the same state, the first guesses of the list scored in full against
// the table of the possible secrets (about 3 x 10^8 pairs): the rate the
// search would have if it rejected nothing early. The best of `runden`
// interleaved rounds of each.
inline ZweiterVersuch zweiterGegenVoll(const Bedingungen& b, uint64_t seed, const std::string& secret, int runden) {
  ZweiterVersuch z;
  z.was = name(b);
  for (int r = 0; r < runden; ++r) {
    code guess;
    uint8_t P, Z;
    char key = 0;
    if (!eroeffnung(b, seed, secret, guess, P, Z, key)) return z;
    refreshSecretTable();
    z.geheim = static_cast<uint32_t>(ZAHL_ERLAUBT);
    std::vector<ptr> guesses;
    const std::size_t zahl = std::max<std::size_t>(16, 300000000 / std::max<std::size_t>(1, z.geheim));
    for (ptr q = VERS; q != NIL && guesses.size() < zahl; q = guessLink(q)) guesses.push_back(q);
    uint32_t klassen[kClassCount];
    Bewertet ohne, m;
    ohne.squares = OBERGRENZE;
    uint64_t paare = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (ptr g : guesses) scoreCandidate(guessData(g) + 1, ohne, klassen, m, paare);
    const double voll = since(t0);
    if (r == 0 || paare / voll > z.paareVoll / z.sekundenVoll) {
      z.paareVoll = paare;
      z.sekundenVoll = voll;
    }
    NUMMER = 2;
    setComputeThreads(1);
    const uint64_t vorher = PAARBEWERTUNGEN, nanosVorher = SUCHNANOS;
    t0 = std::chrono::steady_clock::now();
    if (P < b.n) RATE_CODE(guess, P, Z, key);
    const double suche = since(t0);
    const uint64_t paareSuche = PAARBEWERTUNGEN - vorher;
    const double alleinSuche = static_cast<double>(SUCHNANOS - nanosVorher) * 1e-9;
    if (r == 0 || alleinSuche < z.sekundenAllein) z.sekundenAllein = alleinSuche;
    setComputeThreads(0);
    const std::string zug = std::string(&guess[1], b.n) + " " + std::to_string(P) + std::to_string(Z);
    z.gleich &= r == 0 || zug == z.zug;
    z.zug = zug;
    if (r == 0 || suche < z.sekundenSuche) {
      z.sekundenSuche = suche;
      z.paareSuche = paareSuche;
    }
    LISTEN_FREIGEBEN(true);
  }
  return z;
}

// ---- The time limit, the keys and the memory at the largest stores ------------------
// The headless screen with the machine's clock, and an Esc that arrives
// at a given moment.
class Echtzeit : public Headless {
 public:
  std::chrono::steady_clock::time_point escAb = std::chrono::steady_clock::time_point::max();
  bool escGesendet = false;
  DateTime now() override {
    const auto t = std::chrono::system_clock::now().time_since_epoch();
    const int64_t cs = std::chrono::duration_cast<std::chrono::milliseconds>(t).count() / 10 % 8640000;
    DateTime d = Headless::now();
    d.hour = static_cast<int>(cs / 360000);
    d.minute = static_cast<int>(cs / 6000 % 60);
    d.second = static_cast<int>(cs / 100 % 60);
    d.hundredths = static_cast<int>(cs % 100);
    return d;
  }
  bool keyWaiting(Screen& s) override {
    return (!escGesendet && std::chrono::steady_clock::now() >= escAb) || Headless::keyWaiting(s);
  }
  int readKey(Screen& s) override {
    if (!escGesendet && std::chrono::steady_clock::now() >= escAb) {
      escGesendet = true;
      return 27;
    }
    return Headless::readKey(s);
  }
};

struct Grenze {
  std::string was;
  double vorbereitung = 0;   // seconds
  double laengsterZug = 0;   // the longest trial, from the answer before it to its guess
  int zuege = 0;
  double escNach = 0;        // seconds from the Esc to the end of the trial
  int64_t spitze = 0, budget = 0;  // bytes charged at most, and the budget
};

// The computer against its fixed secret with a time limit of zehner x 10 s,
// `zuege` trials on the machine's clock; then one more trial stopped by
// an Esc after escNach seconds.
inline Grenze mitZeitlimit(Echtzeit& h, const Bedingungen& b, uint64_t seed, const std::string& secret, int zehner,
                           int zuege, double escNach) {
  Grenze g;
  g.was = name(b);
  bedingungen(b);
  setTimeLimit(static_cast<uint8_t>(zehner));
  ALLESTERNEDRUCKEN = true;
  UNTERBR = 0;
  g.budget = MEMGES;
  resetPeak();
  RANDSEED(seed);
  for (int i = 1; i <= 9; ++i) LOESUNG[i] = i <= b.n ? secret[i - 1] : ' ';
  ZAEHLE_LOESUNGSFARBEN(LOESUNG, LOESUNGSFARBEN);
  UHR_VORBEREITEN();
  UHR_STARTEN();
  gameClock().running = true;
  bool ok = false;
  auto t0 = std::chrono::steady_clock::now();
  INIT_RATEN(ok);
  g.vorbereitung = since(t0);
  if (!ok) return g;
  code guess;
  uint8_t P = 0, Z = 0;
  char key = 0;
  NUMMER = 0;
  // A trial runs from the answer before it (inside the previous call) to
  // its guess: timed from the end of the previous call to the end of the
  // search, the narrowing of its own answer going to the next trial.
  for (int z = 0; z < zuege && P < b.n && !storeIsEmpty(); ++z) {
    ++NUMMER;
    t0 = std::chrono::steady_clock::now();
    RATE_CODE(guess, P, Z, key);
    g.laengsterZug = std::max(g.laengsterZug, since(t0));
    ++g.zuege;
  }
  if (P < b.n && !storeIsEmpty()) {
    ++NUMMER;
    t0 = std::chrono::steady_clock::now();
    h.escGesendet = false;
    h.escAb = t0 + std::chrono::milliseconds(static_cast<int64_t>(escNach * 1000));
    RATE_CODE(guess, P, Z, key);
    g.escNach = since(t0) - escNach;
    h.escAb = std::chrono::steady_clock::time_point::max();
  }
  g.spitze = peakCharged();
  LISTEN_FREIGEBEN(true);
  gameClock().running = false;
  return g;
}

// ---- The second trial at the largest stores ------------------------------------------
struct ZweiterZug {
  std::string was, antwort;  // the conditions, the opening's answer ("0/1")
  int32_t geheim = 0;        // possible secrets in trial 2
  int32_t bewertet = 0;      // candidates scored in trial 2
  int32_t gesamt = 0;        // the progress record's total at its end
  double sekunden = 0;       // trial 2, from the opening's answer to its guess
  double erster = 0;         // trial 1 (the opening, scored, and its answer's narrowing)
  uint64_t paare = 0;        // pair scorings of trial 2
  int64_t spitze = 0, budget = 0;
  bool ok = false;
};

// The computer against a secret made for the opening it draws, so that
// the opening is answered P/Z (0/1 or 1/0): the opening's first symbol,
// at its place for 1/0 and at another place for 0/1, and elsewhere a
// symbol the opening does not hold. Trial 2 then runs with a time limit
// of zehner x 10 s on the machine's clock.
inline ZweiterZug zweiterZugImLimit(const Bedingungen& b, uint64_t seed, int P, int Z, int zehner) {
  ZweiterZug r;
  r.was = name(b);
  r.antwort = std::to_string(P) + "/" + std::to_string(Z);
  bedingungen(b);
  setTimeLimit(static_cast<uint8_t>(zehner));
  ALLESTERNEDRUCKEN = true;
  UNTERBR = 0;
  r.budget = MEMGES;
  resetPeak();
  RANDSEED(seed);
  UHR_VORBEREITEN();
  UHR_STARTEN();
  gameClock().running = true;
  bool ok = false;
  INIT_RATEN(ok);
  if (!ok) return r;
  const uint8_t* o = guessData(ANFANG_PTR);
  bool drin[37] = {};
  for (int i = 1; i <= b.n; ++i) drin[o[i]] = true;
  int fremd = 0, ort = 0;
  for (int s = 1; s <= MAXFARBE && fremd == 0; ++s)
    if (!drin[s]) fremd = s;
  for (int i = 2; i <= b.n && ort == 0; ++i)
    if (o[i] != o[1]) ort = i;
  if (fremd == 0 || (Z == 1 && ort == 0)) {
    LISTEN_FREIGEBEN(true);
    return r;
  }
  uint8_t geheim[10];
  for (int i = 1; i <= b.n; ++i) geheim[i] = static_cast<uint8_t>(fremd);
  geheim[Z == 1 ? ort : 1] = o[1];
  for (int i = 1; i <= 9; ++i) LOESUNG[i] = i <= b.n ? FARBARRAY[geheim[i]] : ' ';
  ZAEHLE_LOESUNGSFARBEN(LOESUNG, LOESUNGSFARBEN);
  code guess;
  uint8_t p = 0, z = 0;
  char key = 0;
  NUMMER = 1;
  const auto t1 = std::chrono::steady_clock::now();
  RATE_CODE(guess, p, z, key);
  r.erster = since(t1);
  if (p == P && z == Z && !storeIsEmpty()) {
    r.geheim = ZAHL_ERLAUBT;
    NUMMER = 2;
    const uint64_t vorher = PAARBEWERTUNGEN;
    const auto t0 = std::chrono::steady_clock::now();
    RATE_CODE(guess, p, z, key);
    r.sekunden = since(t0);
    r.paare = PAARBEWERTUNGEN - vorher;
    r.bewertet = gameClock().candidatesDone;
    r.gesamt = gameClock().candidatesToDo;
    r.ok = key != 27;
  }
  r.spitze = peakCharged();
  LISTEN_FREIGEBEN(true);
  gameClock().running = false;
  return r;
}

// ---- Whole games ---------------------------------------------------------------
struct Spiele {
  std::string was;
  int spiele = 0, geloest = 0, maxVersuche = 0, tabelle = 0;
  double versuche = 0, sekunden = 0;
  std::vector<int> verteilung = std::vector<int>(41, 0);  // [t]: the games solved in t trials
  double last = 0;
};

// Games of the computer against itself through the driver; the conditions
// file goes to a folder of its own.
inline Spiele spiele(Headless& h, const Bedingungen& b, int zahl, uint64_t seed) {
  Spiele r;
  r.was = name(b);
  char tmpl[] = "/tmp/qv-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return r;
  DATEINAME = std::string(tmpl) + "/BEDINGUN.DAT";
  ALT.assign(DATEINAME);
  auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < zahl; ++k) {
    bedingungen(b);
    RANDSEED(seed + static_cast<uint64_t>(k));
    h.wait(1).keys("j");
    SPIEL();
    ++r.spiele;
    if (!ABBRUCH) {
      ++r.geloest;
      r.versuche += NUMMER;
      if (NUMMER < 41) ++r.verteilung[NUMMER];
      if (NUMMER > r.maxVersuche) r.maxVersuche = NUMMER;
    }
    r.tabelle = MAX_VERSUCHE;
  }
  r.sekunden = since(t0);
  if (r.geloest) r.versuche /= r.geloest;
  r.verteilung.resize(static_cast<std::size_t>(std::min(r.maxVersuche, 40)) + 1);
  r.last = machine_load();
  std::filesystem::remove_all(tmpl);
  return r;
}

// ---- Every secret ---------------------------------------------------------------
struct every_secret_games {
  std::string was;
  int threads = 1;
  int64_t secrets = 0;           // secrets of the conditions in all
  int spiele = 0, geloest = 0, maxVersuche = 0, tabelle = 0;
  double versuche = 0;
  double wand = 0, nutzer = 0, system = 0;  // seconds: wall clock, user and system time of the process
  uint64_t pruefsumme = 0;       // of every guess and answer of every game, in order
  std::vector<int> verteilung;   // [t]: the games solved in t trials, t = 0 .. the most
  double last = 0;               // the machine's load at the end
};

inline double seconds_of(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// The computer against each secret k = von, von + schritt, .. (below the
// number of secrets, at most `zahl` games; the secrets counted with the
// first position the slowest digit, and without repetitions only those
// that have none), every game from the same seed, on `threads` threads,
// with no time limit: the preparation and every trial to the solution, as
// the driver runs them. The check sum is the same on any number of
// threads.
inline every_secret_games play_every_secret(const Bedingungen& b, int64_t von, int64_t schritt, int64_t zahl, int threads,
                                 uint64_t seed) {
  every_secret_games r;
  r.was = name(b);
  r.threads = threads;
  const int symbole = b.last - b.first + 1;
  int64_t codes = 1;
  for (int i = 0; i < b.n; ++i) codes *= symbole;
  bedingungen(b);
  r.tabelle = WIEVIELE(static_cast<uint8_t>(b.n), static_cast<uint8_t>(MAXFARBE), b.rep, false);
  // The secrets' indices among all codes: every code with repetitions,
  // else those whose symbols differ.
  std::vector<int64_t> gespielt;
  if (b.rep) {
    r.secrets = codes;
    for (int64_t k = von; k < codes && static_cast<int64_t>(gespielt.size()) < zahl; k += schritt) gespielt.push_back(k);
  } else {
    for (int64_t k = 0; k < codes; ++k) {
      bool da[37] = {};
      bool verschieden = true;
      int64_t rest = k;
      for (int i = 0; i < b.n && verschieden; ++i, rest /= symbole) {
        verschieden = !da[rest % symbole];
        da[rest % symbole] = true;
      }
      if (!verschieden) continue;
      const int64_t j = r.secrets++;
      if (j >= von && (j - von) % schritt == 0 && static_cast<int64_t>(gespielt.size()) < zahl) gespielt.push_back(k);
    }
  }
  r.verteilung.assign(41, 0);
  setComputeThreads(threads);
  rusage u0{}, u1{};
  getrusage(RUSAGE_SELF, &u0);
  const auto t0 = std::chrono::steady_clock::now();
  for (int64_t k : gespielt) {
    if (r.spiele >= zahl) break;
    bedingungen(b);
    RANDSEED(seed);
    int64_t rest = k;
    for (int i = 9; i >= 1; --i) {
      if (i > b.n) {
        LOESUNG[i] = ' ';
        continue;
      }
      LOESUNG[i] = static_cast<char>(b.first + rest % symbole);
      rest /= symbole;
    }
    ZAEHLE_LOESUNGSFARBEN(LOESUNG, LOESUNGSFARBEN);
    ++r.spiele;
    bool ok = false;
    INIT_RATEN(ok);
    if (!ok) continue;
    code guess;
    uint8_t P = 0, Z = 0;
    char key = 0;
    NUMMER = 0;
    while (P < b.n && !storeIsEmpty() && NUMMER < 40) {
      ++NUMMER;
      RATE_CODE(guess, P, Z, key);
      if (key == 27) break;
      for (int i = 1; i <= b.n; ++i) r.pruefsumme = r.pruefsumme * 1099511628211u + static_cast<uint8_t>(guess[i]);
      r.pruefsumme = r.pruefsumme * 1099511628211u + P * 16u + Z;
    }
    if (P == b.n) {
      ++r.geloest;
      r.versuche += NUMMER;
      ++r.verteilung[NUMMER];
      r.maxVersuche = std::max(r.maxVersuche, static_cast<int>(NUMMER));
    }
    LISTEN_FREIGEBEN(true);
  }
  r.wand = since(t0);
  getrusage(RUSAGE_SELF, &u1);
  r.nutzer = seconds_of(u1.ru_utime) - seconds_of(u0.ru_utime);
  r.system = seconds_of(u1.ru_stime) - seconds_of(u0.ru_stime);
  setComputeThreads(0);
  if (r.geloest) r.versuche /= r.geloest;
  r.verteilung.resize(static_cast<std::size_t>(r.maxVersuche) + 1);
  r.last = machine_load();
  return r;
}

inline long peakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace qv::bench
