// The guess search. Workers take blocks of the guess list in list order;
// each scores its block against the best known when it took the block and
// keeps, in order, the candidates that could still matter (those not worse
// than the best it knows); the blocks are merged in list order by
// replaying the rule over these records, the random tie draws included,
// so that the choice and the random stream are those of one thread.
#include "engine/search.h"
#include "engine/codebreaker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/answer_order.h"
#include "engine/memory.h"
#include "engine/score_kernel.h"
#include "engine/store.h"
#include "engine/threads.h"
#include "engine/random.h"

namespace qv {


namespace {

// The compact table takes at most 256 MiB, and only what the budget
// leaves; beyond that the search makes the possible secrets in pieces
// (below), and reads the list itself only when there is no room even for
// those.
constexpr std::size_t TABELLE_MAX = std::size_t{256} << 20;
// A table beyond this is scored for several guesses range by range (one
// at a time it would be read from memory once per guess), in ranges of
// RANGE_BYTES, with a look at the stop flag between ranges.
constexpr std::size_t GROSSE_TABELLE = std::size_t{1} << 20;
constexpr std::size_t RANGE_BYTES = std::size_t{512} << 10;
constexpr int STAPEL = 16;  // guesses scored together
// A pool of at most this many nodes is scanned for the admissible
// candidates of a search rather than the list walked (below).
constexpr uint32_t SAMMELN_BIS = uint32_t{1} << 20;

// The relabelling's test without a branch per symbol: per symbol 0 (not
// relabelled), its rank, or a value above every rank (excluded). A code is
// admissible when each symbol's value is at most one more than the largest
// rank before it (the ranks come first in their order, without a gap).
class Zulassung {
 public:
  Zulassung(const Umbenennung& um, int laenge) : n_(laenge) {
    for (int s = 0; s <= 36; ++s) wert_[s] = um.ausgeschlossen[s] ? 0x80 : um.rang[s];
  }
  bool operator()(const uint8_t* d) const {
    unsigned hoechster = 0;
    bool ok = true;
    for (int i = 1; i <= n_; ++i) {
      const unsigned v = wert_[d[i]];
      ok &= v <= hoechster + 1;
      hoechster = v > hoechster ? v : hoechster;
    }
    return ok;
  }

 private:
  int n_;
  uint8_t wert_[37];
};

}  // namespace

// The classes of the guess against the possible-solution list itself (when
// the budget has no room for the kernel's table), with the same pruning.
template <int W, bool KONST>
bool Codebreaker::bewerte(const Vorbereitet& v, int tKonst, const Bewertet& best, uint32_t* cnt, Bewertet& out,
                          uint64_t& pairs, const Halt& halt) {
  std::memset(cnt, 0, sizeof(uint32_t) * kClassCount);
  const uint32_t bestL = best.largest;
  const int64_t bestS = best.squares;
  const uint32_t N = static_cast<uint32_t>(ZAHL_ERLAUBT);
  ptr q = ERLAUBT;
  bool track = false;
  int64_t sq = 0;
  for (uint32_t i = 0; i < N; ++i) {
    if ((i & 65535) == 65535 && halt()) {
      pairs += i;
      return false;
    }
    const uint8_t* s = guessNode(q) + LINKBYTES_RATEN;
    q = secretLink(q);
    int idx;
    if constexpr (KONST)
      idx = KLASSE_INDEX(tKonst, tKonst ? NUR_P(v, s) : 0);
    else
      idx = KLASSE<W>(v, s);
    const uint32_t val = ++cnt[idx];
    if (__builtin_expect(val >= bestL || track, 0)) {
      if (val > bestL) {
        pairs += i + 1;
        return false;
      }
      if (!track) {
        track = true;
        sq = 0;
        for (int j = 0; j < kClassCount; ++j) sq += int64_t{cnt[j]} * cnt[j];
      } else {
        sq += 2 * int64_t{val} - 1;
      }
      if (sq > bestS || (sq == bestS && i + 1 < N)) {
        pairs += i + 1;
        return false;
      }
    }
  }
  pairs += N;
  out.largest = 0;
  out.squares = 0;
  out.classes = 0;
  for (int j = 0; j < kClassCount; ++j) {
    const uint32_t c = cnt[j];
    if (c == 0) continue;
    out.largest = std::max(out.largest, c);
    out.squares += int64_t{c} * c;
    ++out.classes;
  }
  out.selbst = cnt[KLASSE_INDEX(X.laenge, X.laenge)] == 1;
  return true;
}

template <bool KONST>
bool Codebreaker::bewerteW(const Vorbereitet& v, int tKonst, const Bewertet& best, uint32_t* cnt, Bewertet& out,
                           uint64_t& pairs, const Halt& halt) {
  switch (v.worte) {
    case 1:
      return bewerte<1, KONST>(v, tKonst, best, cnt, out, pairs, halt);
    case 2:
      return bewerte<2, KONST>(v, tKonst, best, cnt, out, pairs, halt);
    default:
      return bewerte<3, KONST>(v, tKonst, best, cnt, out, pairs, halt);
  }
}

namespace {

// ---- The possible secrets piece by piece ----------------------------------
// When the budget has no room for the table, the possible secrets are kept
// during a search as one bit per node of the pool (the pool holds every
// code at the place its index gives it, so a node's number gives its
// code), and each thread makes small tables of them, one piece after the
// other, each scored for a whole block of candidates before the next is
// made: no candidate reads the list, and a piece is made once per block.

// Candidates of a full block against the pieces, at most: making a piece
// costs about as much as scoring it for 20 candidates, so a block is as
// long as the room for its counts allows (and a limit on its time, below).
constexpr int STUECKBLOCK = 128;

// The code of a node of the pool, from its number, as the preparation
// made it: the index's digits (position 1 the fastest), relabelled. From
// one node to a later one the digits are counted on.
class Codefolge {
 public:
  // For the game's conditions (its vacant sign, length and symbols) and
  // the preparation's permutations PERMZTM and PERMFTM.
  Codefolge(bool vacant, int laenge, int maxfarbe, const zahlenfeld& permztm, const farbfeld& permftm) {
    n_ = laenge;
    lo_ = vacant ? 0 : 1;
    basis_ = static_cast<uint32_t>(maxfarbe - lo_ + 1);
    versatz_ = vacant ? 1 : 0;
    for (int p = 1; p <= n_; ++p) ziel_[p - 1] = static_cast<uint8_t>(permztm[p] - 1);
    for (int v = lo_; v <= maxfarbe; ++v) symbol_[v - lo_] = permftm[v];
  }
  // The code of node q (entries 1..n of its data).
  const uint8_t* zu(ptr q) {
    if (q > letzter_ && letzter_ != NIL)
      vor(q - letzter_);
    else
      setzen(q);
    letzter_ = q;
    return code_;
  }

 private:
  void setzen(ptr q) {
    uint64_t index = uint64_t{q} - 1 + versatz_;
    for (int p = 0; p < n_; ++p) {
      ziffer_[p] = static_cast<uint32_t>(index % basis_);
      index /= basis_;
      code_[ziel_[p]] = symbol_[ziffer_[p]];
    }
  }
  void vor(uint32_t d) {
    for (int p = 0; d > 0 && p < n_; ++p) {
      uint32_t v = ziffer_[p] + d;
      d = 0;
      if (v >= basis_) {
        d = v / basis_;
        v -= d * basis_;
      }
      ziffer_[p] = v;
      code_[ziel_[p]] = symbol_[v];
    }
  }

  int n_ = 0, lo_ = 1;
  uint32_t basis_ = 1, versatz_ = 0;
  ptr letzter_ = NIL;
  uint32_t ziffer_[9] = {};
  uint8_t ziel_[9] = {}, symbol_[37] = {};
  uint8_t code_[16] = {};
};

// Where a thread reads the bits: word `wort` with the bits `rest` still
// to take, up to word `bis`.
struct Lesestelle {
  std::size_t wort, bis;
  uint64_t rest;
  Lesestelle(const Stuecke& st, std::size_t von, std::size_t bis_)
      : wort(von), bis(bis_), rest(von < bis_ ? st.karte[von] : 0) {}
};

// The next piece of the secrets of `stuecke` from s on into t (at most its
// capacity), counted in gemacht; false when none is left.
bool naechstesStueck(const Stuecke& stuecke, std::atomic<uint64_t>& gemacht, SecretTable& t, Lesestelle& s,
                     Codefolge& c) {
  while (t.size() < stuecke.platz) {
    while (s.rest == 0) {
      if (++s.wort >= s.bis) {
        if (t.size() == 0) return false;
        gemacht.fetch_add(1, std::memory_order_relaxed);
        return true;
      }
      s.rest = stuecke.karte[s.wort];
    }
    const ptr q = static_cast<ptr>(s.wort * 64 + static_cast<std::size_t>(__builtin_ctzll(s.rest)) + 1);
    s.rest &= s.rest - 1;
    t.add(c.zu(q));
  }
  gemacht.fetch_add(1, std::memory_order_relaxed);
  return true;
}

void stueckeFreigeben(MemoryBudget& memory, Stuecke& stuecke) {
  memory.release(stuecke.flaeche, stuecke.flaecheBytes);
  memory.release(stuecke.karte, stuecke.worte * sizeof(uint64_t));
  stuecke = Stuecke{};
}

}  // namespace

// The bits of the possible secrets: from the pool's marks in parts, one
// per thread, for a long list; a short one is walked. false: stopped, or
// the marks do not match the list.
bool Codebreaker::karteFuellen(int threads, const Fortschritt& f) {
  const std::size_t worte = stuecke.worte;
  uint64_t* karte = stuecke.karte;
  const uint32_t knoten = RATEKNOTEN;
  if (static_cast<uint32_t>(ZAHL_ERLAUBT) < knoten / 64 || threads <= 1) {
    std::memset(karte, 0, worte * sizeof(uint64_t));
    int schritte = 0, zahl = 0;
    for (ptr q = ERLAUBT; q != NIL; q = secretLink(q), ++zahl) {
      if (++schritte == 65536) {
        schritte = 0;
        if (f.halt()) return false;
      }
      karte[(q - 1) / 64] |= uint64_t{1} << ((q - 1) % 64);
    }
    return zahl == ZAHL_ERLAUBT;
  }
  const int t = poolThreads(threads);
  std::atomic<int64_t> zahl{0};
  onEveryThread(t, [&](int i) {
    const std::size_t von = worte * static_cast<std::size_t>(i) / static_cast<std::size_t>(t);
    const std::size_t bis = worte * static_cast<std::size_t>(i + 1) / static_cast<std::size_t>(t);
    int64_t z = 0;
    for (std::size_t w = von; w < bis; ++w) {
      if ((w & 1023) == 0 && f.halt()) return;
      uint64_t bits = 0;
      const ptr erster = static_cast<ptr>(w * 64 + 1);
      const ptr letzter = static_cast<ptr>(std::min<std::size_t>(w * 64 + 64, knoten));
      for (ptr q = erster; q <= letzter; ++q)
        if (isPossibleSecret(q)) bits |= uint64_t{1} << (q - erster);
      karte[w] = bits;
      z += __builtin_popcountll(bits);
    }
    zahl.fetch_add(z, std::memory_order_relaxed);
  });
  return !f.halt() && zahl.load() == ZAHL_ERLAUBT;
}

// The bits and the threads' pieces for a search on `threads` threads,
// when the table could not be made: the largest pieces the budget (or,
// when it is full, the fixed part) has room for. Nothing when there is
// no room even for small pieces: the search then reads the list.
void Codebreaker::stueckeAnlegen(int threads, const Fortschritt& f) {
  stueckeFreigeben(memory, stuecke);
  if (ZAHL_ERLAUBT <= 0 || RATEKNOTEN == 0) return;
  stuecke.worte = (std::size_t{RATEKNOTEN} + 63) / 64;
  stuecke.karte = static_cast<uint64_t*>(takeBlock(stuecke.worte * sizeof(uint64_t), true));
  if (!stuecke.karte) {
    stuecke = Stuecke{};
    return;
  }
  stuecke.gezaehlt = symbolSet(ERL_FARBE.v);
  stuecke.gleich = KENNEALLEFARBEN;
  // Large pieces first, then long blocks: a piece of fewer than 2048
  // secrets costs the scoring half as much again per pair (1024 with
  // blocks of 64 is the last resort). A block scores at most about 2^30
  // pairs (half a second on one core), so that what an early decision
  // leaves unmerged stays short.
  int laengster = STUECKBLOCK;
  while (laengster > 64 && int64_t{laengster} * ZAHL_ERLAUBT > (int64_t{1} << 30)) laengster /= 2;
  const uint32_t groesstes = STUECK_HOECHSTENS > 0 ? std::min(STUECK_HOECHSTENS, 8192u) : 8192;
  const uint32_t kleinstes = STUECK_HOECHSTENS > 0 ? std::min(STUECK_HOECHSTENS, 1024u) : 1024;
  for (uint32_t platz = groesstes; platz >= kleinstes && !stuecke.flaeche; platz /= 2)
    for (int block = laengster; block >= 64 && !stuecke.flaeche; block /= 2) {
      if (platz < 2048 && platz < groesstes && block > 64) continue;
      const std::size_t stueck = secretTableBytes(platz, X.laenge, stuecke.gezaehlt, stuecke.gleich);
      stuecke.zaehlBytes = sizeof(uint32_t) * kClassCount * static_cast<std::size_t>(block);
      stuecke.jeFaden = (stuecke.zaehlBytes + stueck + 63) / 64 * 64;
      stuecke.flaecheBytes = stuecke.jeFaden * static_cast<std::size_t>(threads);
      stuecke.flaeche = static_cast<uint8_t*>(takeBlock(stuecke.flaecheBytes, true));
      stuecke.platz = platz;
      stuecke.block = block;
    }
  stuecke.faeden = threads;
  if (!stuecke.flaeche) {
    stuecke.flaecheBytes = 0;
    stueckeFreigeben(memory, stuecke);
    return;
  }
  if (!karteFuellen(threads, f)) stueckeFreigeben(memory, stuecke);
}

// The guess against every possible secret, piece by piece, on the
// threads of the pieces (each its part of the bits, with counts of its
// own, added up after): its classes into klassen, its measures. false:
// stopped.
bool Codebreaker::stueckeVoll(const uint8_t* g, uint32_t* klassen, Bewertet& out, uint64_t& pairs, const Halt& halt) {
  const int t = stuecke.faeden;
  std::atomic<uint64_t> paare{0};
  std::atomic<bool> gehalten{false};
  onEveryThread(t, [&](int i) {
    uint32_t* cnt = stuecke.zaehler(i)[0];
    std::memset(cnt, 0, sizeof(uint32_t) * kClassCount);
    const std::size_t w = stuecke.worte, tt = static_cast<std::size_t>(t);
    Lesestelle s(stuecke, w * static_cast<std::size_t>(i) / tt, w * static_cast<std::size_t>(i + 1) / tt);
    Codefolge c(X.leerzeichen != 0, X.laenge, MAXFARBE, PERMZTM, PERMFTM);
    uint64_t p = 0;
    const Measures ohne;
    for (;;) {
      if (halt()) {
        gehalten.store(true);
        break;
      }
      SecretTable tab(stuecke.stueck(i), stuecke.platz, X.laenge, stuecke.gezaehlt, stuecke.gleich);
      if (!naechstesStueck(stuecke, STUECKE_GEMACHT, tab, s, c)) break;
      Measures m;
      scoreGuess(tab, g, 0, tab.size(), ohne, cnt, m, p);
    }
    paare.fetch_add(p);
  });
  pairs += paare.load();
  if (gehalten.load()) return false;
  std::memset(klassen, 0, sizeof(uint32_t) * kClassCount);
  for (int i = 0; i < t; ++i)
    for (int j = 0; j < kClassCount; ++j) klassen[j] += stuecke.zaehler(i)[0][j];
  out = Bewertet{};
  out.largest = 0;
  for (int j = 0; j < kClassCount; ++j) {
    const uint32_t c = klassen[j];
    if (c == 0) continue;
    out.largest = std::max(out.largest, c);
    out.squares += int64_t{c} * c;
    ++out.classes;
  }
  out.selbst = klassen[KLASSE_INDEX(X.laenge, X.laenge)] == 1;
  return true;
}

bool Codebreaker::grosseTabelle() const {
  return LOESTABELLE_GUELTIG && tabelle && tabelle->size() / 32 * tabelle->blockBytes() > GROSSE_TABELLE;
}

// Scores k guesses against the table, range by range: each range for
// every guess still in the race, so that a range read from memory serves
// all of them. kept[i]: guess i can beat or tie best (then counts[i] and
// out[i] are its classes and measures). false: halted between ranges.
bool Codebreaker::stapelBewerten(const uint8_t* const* g, int k, const Bewertet& best, uint32_t (*counts)[kClassCount],
                                   Bewertet* out, bool* kept, uint64_t& pairs, const Halt& halt) {
  const SecretTable& t = *tabelle;
  const Measures schranke = best;
  Measures m[STAPEL];
  const uint32_t range = static_cast<uint32_t>(std::max<std::size_t>(1, RANGE_BYTES / t.blockBytes()) * 32);
  for (int i = 0; i < k; ++i) {
    std::memset(counts[i], 0, sizeof(uint32_t) * kClassCount);
    kept[i] = true;
  }
  uint32_t von = 0;
  do {
    if (von > 0 && halt()) return false;
    const uint32_t bis = t.size() - von > range ? von + range : t.size();
    for (int i = 0; i < k; ++i)
      if (kept[i]) kept[i] = scoreGuess(t, g[i], von, bis, schranke, counts[i], m[i], pairs);
    von = bis;
  } while (von < t.size());
  for (int i = 0; i < k; ++i) {
    if (!kept[i]) continue;
    static_cast<Measures&>(out[i]) = m[i];
    out[i].selbst = counts[i][KLASSE_INDEX(X.laenge, X.laenge)] == 1;
  }
  return true;
}

namespace {

bool gleich(const Bewertet& a, const Bewertet& b) {
  return a.largest == b.largest && a.squares == b.squares && a.classes == b.classes &&
         a.selbst == b.selbst;
}

bool besser(const Bewertet& a, const Bewertet& b) {
  if (a.largest != b.largest) return a.largest < b.largest;
  if (a.squares != b.squares) return a.squares < b.squares;
  if (a.classes != b.classes) return a.classes > b.classes;
  return a.selbst && !b.selbst;
}

// What the pruning rejects against best: a larger largest class, or an
// equal one with a larger sum of squares.
bool verworfen(const Bewertet& r, const Bewertet& best) {
  return r.largest > best.largest || (r.largest == best.largest && r.squares > best.squares);
}

// A lock for the few instructions the threads of a search share per block.
// Only the walk of the guess list waits for it; the merge is only tried.
class Riegel {
 public:
  void lock() {
    while (belegt_.exchange(true, std::memory_order_acquire))
      while (belegt_.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  bool try_lock() { return !belegt_.exchange(true); }
  void unlock() { belegt_.store(false); }

 private:
  std::atomic<bool> belegt_{false};
};

struct Kandidat {
  ptr knoten, vorgaenger;
};

struct Eintrag {
  ptr knoten, vorgaenger;
  Bewertet mass;
};

struct Block {
  std::vector<Eintrag> eintraege;
  ptr letzter = NIL;     // its last candidate
  std::size_t zahl = 0;  // its candidates
  std::atomic<bool> fertig{false};
};

// Blocks in flight: a block is taken at most this many blocks ahead of the
// merged prefix, whose place it takes in a ring.
constexpr std::size_t RING = 1024;

}  // namespace

// No thread of a search waits for another while both have work: blocks
// are numbered by one counter (their candidates follow from the number
// when the candidates are given; a walk of the list takes a lock), the
// best known is read from two words the merge writes, and a thread that
// finds the merge busy leaves its block to the thread that merges.
class Codebreaker::Suche {
 public:
  // wieGelaufen: the given candidates are the admissible ones of the whole
  // list from its first node, and the search ends as a walk of the list
  // would (see holen).
  Suche(Codebreaker& cb, const Suchauftrag& a, Fortschritt& f, bool wieGelaufen = false)
      : cb_(cb), a_(a), f_(f), naechster_(a.start), wieGelaufen_(wieGelaufen),
        zulassung_(a.um ? *a.um : Umbenennung{}, cb.X.laenge), stapeln_(cb.grosseTabelle()),
        stueckweise_(!stapeln_ && !(cb.LOESTABELLE_GUELTIG && cb.tabelle) && cb.stuecke.aktiv()),
        vollerBlock_(f.takt       ? 1
                     : stapeln_    ? STAPEL
                     : stueckweise_ ? static_cast<std::size_t>(cb.stuecke.block)
                                    : 64),
        verdoppeln_(stueckweise_), ring_(RING) {
    best_.squares = cb.OBERGRENZE;
    schrankeSetzen();
  }

  void arbeiten(int faden) {
    uint64_t pairs = 0;
    std::size_t nr;
    std::vector<Kandidat> kandidaten;
    std::vector<Eintrag> eintraege;
    const Halt halt{&f_, true};
    while (!anhalten() && holen(nr, kandidaten)) {
      Bewertet lokal = schranke();
      eintraege.clear();
      if (!(stapeln_       ? stapelweise(kandidaten, lokal, eintraege, pairs, halt)
            : stueckweise_ ? inStuecken(kandidaten, lokal, eintraege, pairs, halt, faden)
                           : einzeln(kandidaten, lokal, eintraege, pairs)))
        break;
      abgeben(nr, eintraege);
      if (f_.takt) f_.takt->schritt();
    }
    cb_.PAARBEWERTUNGEN.fetch_add(pairs, std::memory_order_relaxed);
  }

  // Once every thread is done.
  Suchergebnis ergebnis() {
    std::lock_guard<Riegel> lock(merge_);
    zusammenfuehren();
    Suchergebnis e;
    e.ok = !f_.halt() && bestNode_ != NIL;
    e.best = bestNode_;
    e.bestPred = bestPred_;
    e.lastScored = letzter_;
    e.bewertet = static_cast<int32_t>(bewertet_);
    e.frueh = gemischt_.load() < genommen_.load() || !listeEnde_.load();
    return e;
  }

 private:
  bool anhalten() const { return f_.halt() || f_.entscheiden.load(std::memory_order_relaxed); }

  // The best known, for the pruning, in two words: written squares first,
  // read largest first, so that a reader that meets a change halfway gets
  // a bound no tighter than a best that was (its largest class is then the
  // older, larger one, or the same one with the newer squares).
  void schrankeSetzen() {
    schrankeQuadrate_.store(best_.squares, std::memory_order_relaxed);
    schrankeGroesste_.store(best_.largest, std::memory_order_release);
  }
  Bewertet schranke() const {
    Bewertet b;
    b.largest = schrankeGroesste_.load(std::memory_order_acquire);
    b.squares = schrankeQuadrate_.load(std::memory_order_relaxed);
    return b;
  }

  // The candidates of a block one by one, each against the best before
  // it. false: stopped.
  bool einzeln(const std::vector<Kandidat>& kandidaten, Bewertet& lokal, std::vector<Eintrag>& eintraege,
               uint64_t& pairs) {
    uint32_t cnt[kClassCount];
    if (cb_.LOESTABELLE_GUELTIG && cb_.tabelle &&
        cb_.tabelle->size() <= std::max<std::size_t>(1, RANGE_BYTES / cb_.tabelle->blockBytes()) * 32) {
      // A table scored in one range: the kernel at once, as scoreCandidate
      // would call it.
      const SecretTable& t = *cb_.tabelle;
      const int selbst = KLASSE_INDEX(cb_.X.laenge, cb_.X.laenge);
      for (const Kandidat& k : kandidaten) {
        if (anhalten()) return false;
        const Measures schranke = lokal;
        Measures m;
        std::memset(cnt, 0, sizeof cnt);
        if (scoreGuess(t, cb_.guessData(k.knoten) + 1, 0, t.size(), schranke, cnt, m, pairs)) {
          Bewertet r;
          static_cast<Measures&>(r) = m;
          r.selbst = cnt[selbst] == 1;
          eintraege.push_back({k.knoten, k.vorgaenger, r});
          if (besser(r, lokal)) lokal = r;
        }
      }
      return !anhalten();
    }
    for (const Kandidat& k : kandidaten) {
      if (anhalten()) return false;
      Bewertet r;
      if (cb_.scoreCandidate(cb_.guessData(k.knoten) + 1, lokal, cnt, r, pairs, Halt{&f_, true})) {
        eintraege.push_back({k.knoten, k.vorgaenger, r});
        if (besser(r, lokal)) lokal = r;
      }
    }
    return !anhalten();
  }

  // The candidates of a block in batches against a large table, each
  // batch against the best before it.
  bool stapelweise(const std::vector<Kandidat>& kandidaten, Bewertet& lokal, std::vector<Eintrag>& eintraege,
                   uint64_t& pairs, const Halt& halt) {
    uint32_t counts[STAPEL][kClassCount];
    const uint8_t* g[STAPEL];
    Bewertet r[STAPEL];
    bool kept[STAPEL];
    for (std::size_t a = 0; a < kandidaten.size(); a += STAPEL) {
      const int k = static_cast<int>(std::min<std::size_t>(STAPEL, kandidaten.size() - a));
      for (int i = 0; i < k; ++i) g[i] = cb_.guessData(kandidaten[a + static_cast<std::size_t>(i)].knoten) + 1;
      if (halt() || !cb_.stapelBewerten(g, k, lokal, counts, r, kept, pairs, halt)) return false;
      for (int i = 0; i < k; ++i) {
        if (!kept[i] || verworfen(r[i], lokal)) continue;
        const Kandidat& c = kandidaten[a + static_cast<std::size_t>(i)];
        eintraege.push_back({c.knoten, c.vorgaenger, r[i]});
        if (besser(r[i], lokal)) lokal = r[i];
      }
    }
    return !anhalten();
  }

  // The candidates of a block against the pieces of the possible secrets,
  // all of them against the best before the block: each piece is made
  // once and scored for every candidate still in the race. false: stopped.
  bool inStuecken(const std::vector<Kandidat>& kandidaten, Bewertet& lokal, std::vector<Eintrag>& eintraege,
                  uint64_t& pairs, const Halt& halt, int faden) {
    const int k = static_cast<int>(kandidaten.size());
    uint32_t(*counts)[kClassCount] = cb_.stuecke.zaehler(faden);
    const uint8_t* g[STUECKBLOCK];
    Measures m[STUECKBLOCK];
    bool kept[STUECKBLOCK];
    for (int i = 0; i < k; ++i) {
      g[i] = cb_.guessData(kandidaten[static_cast<std::size_t>(i)].knoten) + 1;
      std::memset(counts[i], 0, sizeof(uint32_t) * kClassCount);
      kept[i] = true;
    }
    const Measures schranke = lokal;
    const Stuecke& stuecke = cb_.stuecke;
    const int laenge = cb_.X.laenge;
    Lesestelle s(stuecke, 0, stuecke.worte);
    Codefolge c(cb_.X.leerzeichen != 0, laenge, cb_.MAXFARBE, cb_.PERMZTM, cb_.PERMFTM);
    for (int lebend = k; lebend > 0;) {
      if (halt()) return false;
      SecretTable t(stuecke.stueck(faden), stuecke.platz, laenge, stuecke.gezaehlt, stuecke.gleich);
      if (!naechstesStueck(stuecke, cb_.STUECKE_GEMACHT, t, s, c)) break;
      lebend = 0;
      for (int i = 0; i < k; ++i)
        if (kept[i]) lebend += kept[i] = scoreGuess(t, g[i], 0, t.size(), schranke, counts[i], m[i], pairs);
    }
    for (int i = 0; i < k; ++i) {
      if (!kept[i]) continue;
      Bewertet r;
      static_cast<Measures&>(r) = m[i];
      r.selbst = counts[i][KLASSE_INDEX(laenge, laenge)] == 1;
      if (verworfen(r, lokal)) continue;
      const Kandidat& c0 = kandidaten[static_cast<std::size_t>(i)];
      eintraege.push_back({c0.knoten, c0.vorgaenger, r});
      if (besser(r, lokal)) lokal = r;
    }
    return !anhalten();
  }

  // Block nr's size: the first blocks are short, so that the merged prefix
  // grows from the start (an early decision waits for the first
  // candidates), later ones up to 64, or one batch against a large table.
  // Against the pieces, where a block of any size makes every piece once,
  // they double from one block to the next.
  std::size_t groesse(std::size_t nr) const {
    if (verdoppeln_) return nr < 32 ? std::min(vollerBlock_, std::size_t{1} << nr) : vollerBlock_;
    return std::min(vollerBlock_, 1 + nr / 4);
  }
  // Where block nr begins: four blocks of each size 1 .. vollerBlock_ - 1,
  // then blocks of vollerBlock_; or blocks of 1, 2, 4, .. up to vollerBlock_
  // (a power of two).
  std::size_t anfang(std::size_t nr) const {
    if (verdoppeln_) {
      std::size_t stufen = 0;
      while ((std::size_t{1} << stufen) < vollerBlock_) ++stufen;
      const std::size_t m = std::min(nr, stufen);
      return ((std::size_t{1} << m) - 1) + (nr - m) * vollerBlock_;
    }
    const std::size_t rampe = 4 * (vollerBlock_ - 1), m = std::min(nr, rampe), q = m / 4, r = m % 4;
    return 2 * q * (q + 1) + r * (q + 1) + (nr - m) * vollerBlock_;
  }

  // The next block of admissible candidates in list order.
  bool holen(std::size_t& nr, std::vector<Kandidat>& k) {
    k.clear();
    if (a_.kandidaten) {
      // The candidates in list order, found in the pool beforehand.
      nr = genommen_.fetch_add(1);
      const std::size_t von = anfang(nr);
      if (von >= a_.zahl) {
        genommen_.fetch_sub(1);
        if (wieGelaufen_) listeEnde_.store(true);
        return false;
      }
      const std::size_t bis = std::min<std::size_t>(a_.zahl, von + groesse(nr));
      // A walk reaches the list's end with the block that takes the last
      // candidate unless that block is full before the end; then with the
      // next one, which finds nothing.
      if (bis == a_.zahl &&
          (!wieGelaufen_ || bis - von < groesse(nr) || cb_.guessLink(a_.kandidaten[bis - 1]) == NIL))
        listeEnde_.store(true);
      for (std::size_t i = von; i < bis; ++i) k.push_back({a_.kandidaten[i], NIL});
    } else {
      std::lock_guard<Riegel> lock(quelle_);
      nr = genommen_.load(std::memory_order_relaxed);
      int schritte = 0;
      while (naechster_ != NIL && k.size() < groesse(nr)) {
        if (++schritte == 4096) {
          schritte = 0;
          if (anhalten()) break;
        }
        const ptr g = naechster_;
        naechster_ = g == ANFANG_PTR ? NIL : cb_.guessLink(g);
        if (!a_.um || zulassung_(cb_.guessData(g))) k.push_back({g, pred_});
        pred_ = g;
      }
      if (naechster_ == NIL) listeEnde_.store(true);
      if (k.empty()) return false;
      genommen_.store(nr + 1);
    }
    // Its place in the ring, once the block before it there is merged.
    while (nr >= gemischt_.load(std::memory_order_acquire) + RING) {
      if (anhalten()) return false;
      std::this_thread::yield();
    }
    Block& b = ring_[nr % RING];
    b.letzter = k.back().knoten;
    b.zahl = k.size();
    return true;
  }

  // The block's records, then the merge, unless another thread merges
  // now: that one goes on to this block. Checking again after the unlock
  // makes sure that a block finished meanwhile is not left behind.
  void abgeben(std::size_t nr, std::vector<Eintrag>& eintraege) {
    Block& b = ring_[nr % RING];
    b.eintraege.swap(eintraege);
    b.fertig.store(true);
    while (merge_.try_lock()) {
      zusammenfuehren();
      merge_.unlock();
      if (!ring_[gemischt_.load() % RING].fertig.load()) return;
    }
  }

  // Merges the finished blocks that follow the merged prefix, in order.
  // Under merge_.
  void zusammenfuehren() {
    std::size_t g = gemischt_.load(std::memory_order_relaxed);
    for (Block* b; (b = &ring_[g % RING])->fertig.load(std::memory_order_acquire); ++g) {
      for (const Eintrag& e : b->eintraege) {
        if (verworfen(e.mass, best_)) continue;
        bool gewonnen = false;
        if (gleich(e.mass, best_)) {
          gewonnen = cb_.RANDOM(m_) == 0;
          ++m_;
        }
        if (besser(e.mass, best_) || gewonnen) {
          if (!gewonnen) m_ = 2;
          best_ = e.mass;
          bestNode_ = e.knoten;
          bestPred_ = e.vorgaenger;
          f_.neuerBester(e.knoten);
          schrankeSetzen();
        }
      }
      if (b->zahl > 0) letzter_ = b->letzter;
      bewertet_ += b->zahl;
      f_.erledigt.store(static_cast<int64_t>(bewertet_), std::memory_order_relaxed);
      std::vector<Eintrag>().swap(b->eintraege);
      b->fertig.store(false, std::memory_order_relaxed);
      gemischt_.store(g + 1, std::memory_order_release);
    }
  }

  Codebreaker& cb_;
  const Suchauftrag& a_;
  Fortschritt& f_;
  Riegel quelle_, merge_;
  ptr naechster_, pred_ = NIL;
  const bool wieGelaufen_;
  const Zulassung zulassung_;
  const bool stapeln_, stueckweise_;
  const std::size_t vollerBlock_;  // candidates of a full block
  const bool verdoppeln_;          // the first blocks double in size
  std::vector<Block> ring_;
  std::atomic<bool> listeEnde_{false};
  alignas(64) std::atomic<std::size_t> genommen_{0};  // blocks taken
  alignas(64) std::atomic<std::size_t> gemischt_{0};  // blocks merged
  alignas(64) std::atomic<uint32_t> schrankeGroesste_{0};
  std::atomic<int64_t> schrankeQuadrate_{0};
  // Of the merge:
  std::size_t bewertet_ = 0;
  Bewertet best_;
  ptr bestNode_ = NIL, bestPred_ = NIL, letzter_ = NIL;
  uint32_t m_ = 2;
};

namespace {

// A count of one thread, on a cache line of its own, so that threads
// counting side by side do not take the line from each other.
struct alignas(64) Zaehler {
  uint32_t n = 0;
};

}  // namespace

// f(q) for every node of the pool, split among threads; stops early when
// the stop flag is set.
template <class F>
void Codebreaker::poolweise(int threads, const Fortschritt& fs, F f) {
  const uint32_t knoten = RATEKNOTEN;
  const int t = poolThreads(threads);
  onEveryThread(t, [&](int i) {
    const uint32_t von = 1 + static_cast<uint32_t>(uint64_t{knoten} * i / t);
    const uint32_t bis = static_cast<uint32_t>(uint64_t{knoten} * (i + 1) / t);
    for (uint32_t q = von; q <= bis; ++q) {
      if ((q & 65535) == 0 && fs.halt()) return;
      f(i, q);
    }
  });
}

bool Umbenennung::zulaessig(const uint8_t* d, int laenge) const {
  int naechster = 1;
  for (int i = 1; i <= laenge; ++i) {
    const uint8_t s = d[i];
    if (ausgeschlossen[s]) return false;
    const int r = rang[s];
    if (r == 0) continue;
    if (r > naechster) return false;
    if (r == naechster) ++naechster;
  }
  return true;
}

// The possible secrets into the table. A long list is taken from the pool
// in parts, one per thread (its nodes are those not marked as no secret,
// and the classes of a guess do not depend on the order of the secrets):
// each part counts its secrets, then puts them behind those of the parts
// before it. A short list is walked. false: stopped, or the marks do not
// match the list (then the table is not to be used).
bool Codebreaker::tabelleFuellen(SecretTable& t, int threads, const Fortschritt* f) {
  const uint32_t knoten = RATEKNOTEN;
  if (static_cast<uint32_t>(ZAHL_ERLAUBT) < knoten / 64 || threads <= 1) {
    int schritte = 0;
    for (ptr q = ERLAUBT; q != NIL; q = secretLink(q)) {
      if (++schritte == 65536) {
        schritte = 0;
        if (f && f->halt()) return false;
      }
      t.add(guessData(q) + 1);
    }
    return true;
  }
  Fortschritt ohne;
  const Fortschritt& fs = f ? *f : ohne;
  std::vector<Zaehler> teile(static_cast<std::size_t>(threads) + 1);
  poolweise(threads, fs, [&](int i, ptr q) {
    if (isPossibleSecret(q)) ++teile[static_cast<std::size_t>(i) + 1].n;
  });
  for (std::size_t i = 1; i < teile.size(); ++i) teile[i].n += teile[i - 1].n;
  if (fs.halt() || teile.back().n != static_cast<uint32_t>(ZAHL_ERLAUBT)) return false;
  poolweise(threads, fs, [&](int i, ptr q) {
    if (isPossibleSecret(q)) t.put(teile[static_cast<std::size_t>(i)].n++, guessData(q) + 1);
  });
  if (fs.halt()) return false;
  t.filled(static_cast<uint32_t>(ZAHL_ERLAUBT));
  return true;
}

void Codebreaker::refreshSecretTable(int threads, const Fortschritt* f) {
  const SymbolSet gezaehlt = symbolSet(ERL_FARBE.v);
  const bool gleich = KENNEALLEFARBEN;
  if (LOESTABELLE_GUELTIG && tabelle && tabelle->counted() == gezaehlt && tabelle->sameCounts() == gleich)
    return;
  LOESTABELLE_GUELTIG = false;
  tabelle.reset();
  if (ZAHL_ERLAUBT <= 0) return;
  const int n = X.laenge;
  const std::size_t bytes = secretTableBytes(static_cast<uint32_t>(ZAHL_ERLAUBT), n, gezaehlt, gleich);
  if (bytes > LOESTABELLE_BYTES) {
    // A larger block: the old one goes back first, so that the budget
    // holds the new one.
    releaseBlock(LOESTABELLE_DATEN, LOESTABELLE_BYTES);
    LOESTABELLE_DATEN = nullptr;
    LOESTABELLE_BYTES = 0;
    if (bytes > TABELLE_MAX) return;
    // Without room in the budget a small table takes the fixed part: the
    // pieces' bits would take about as much there, and each block of
    // candidates would go through all of them.
    LOESTABELLE_DATEN =
        static_cast<uint8_t*>(takeBlock(bytes, bytes <= FESTER_TEIL / 2 && STUECK_HOECHSTENS == 0));
    if (!LOESTABELLE_DATEN) return;  // no room: the search makes pieces, or reads the list
    LOESTABELLE_BYTES = bytes;
  }
  tabelle.emplace(LOESTABELLE_DATEN, static_cast<uint32_t>(ZAHL_ERLAUBT), n, gezaehlt, gleich);
  if (!tabelleFuellen(*tabelle, threads, f)) {
    tabelle.reset();
    return;
  }
  LOESTABELLE_GUELTIG = true;
}

bool Halt::operator()() const {
  return f && (f->halt() || (auchEntscheiden && f->entscheiden.load(std::memory_order_relaxed)));
}

bool Codebreaker::scoreCandidate(const uint8_t* g, const Bewertet& best, uint32_t* klassen, Bewertet& out,
                                 uint64_t& pairs, const Halt& halt) {
  if (LOESTABELLE_GUELTIG && tabelle) {
    uint32_t(*counts)[kClassCount] = reinterpret_cast<uint32_t(*)[kClassCount]>(klassen);
    bool kept = false;
    return stapelBewerten(&g, 1, best, counts, &out, &kept, pairs, halt) && kept;
  }
  Vorbereitet v;
  VORBEREITEN(g, v);
  if (KENNEALLEFARBEN && ZAHL_ERLAUBT > 0) {
    const int t = KLASSE_T(KLASSE_W(v, guessNode(ERLAUBT) + LINKBYTES_RATEN));
    return bewerteW<true>(v, t, best, klassen, out, pairs, halt);
  }
  return bewerteW<false>(v, 0, best, klassen, out, pairs, halt);
}


ptr Codebreaker::guessPredecessor(ptr node, int threads, Fortschritt& f) {
  if (node == VERS) return NIL;
  std::atomic<uint32_t> vor{NIL};
  poolweise(threads, f, [&](int, ptr q) {
    if (guessLink(q) == node && inGuessList(q)) vor.store(q, std::memory_order_relaxed);
  });
  return vor.load();
}

void Codebreaker::moveToFront(ptr node, int threads, Fortschritt& f) {
  if (node == VERS || !inGuessList(node)) return;
  const ptr vor = guessPredecessor(node, threads, f);
  if (vor == NIL) return;  // stopped
  guessLink(vor) = guessLink(node);
  if (SCHLUSSLICHT == node) SCHLUSSLICHT = vor;
  const uint32_t rang = (listRank(VERS) - 1) & RANGMASKE;
  guessLink(node) = VERS;
  VERS = node;
  if (listRank(SCHLUSSLICHT) != rang) {
    setListRank(node, rang);
    return;
  }
  // No rank left before the first: the list is numbered afresh.
  uint32_t r = 0;
  for (ptr q = VERS; q != NIL; q = guessLink(q), r += RANGABSTAND) setListRank(q, r);
}

namespace {

// Sorts zahl keys (place in the list, node) by their places, which are
// unique: a byte of the place at a time, lowest first, between a and b,
// with a look at the stop flag after every 2^20 keys. The sorted keys (in
// a or in b); null: stopped.
uint64_t* schluesselOrdnen(uint64_t* a, uint64_t* b, uint32_t zahl, const Fortschritt& f) {
  constexpr uint32_t SCHRITT = (1u << 20) - 1;
  for (int schiebung = 32; schiebung < 64; schiebung += 8) {
    uint32_t ende[257] = {};
    for (uint32_t j = 0; j < zahl; ++j) {
      if ((j & SCHRITT) == 0 && f.halt()) return nullptr;
      ++ende[((a[j] >> schiebung) & 255) + 1];
    }
    if (std::find(ende + 1, ende + 257, zahl) != ende + 257) continue;  // one value: nothing to do
    for (int i = 1; i <= 256; ++i) ende[i] += ende[i - 1];
    for (uint32_t j = 0; j < zahl; ++j) {
      if ((j & SCHRITT) == 0 && f.halt()) return nullptr;
      b[ende[(a[j] >> schiebung) & 255]++] = a[j];
    }
    std::swap(a, b);
  }
  return a;
}

}  // namespace

// The admissible nodes of the guess list as keys (place in the list, node)
// in one pass over the pool: each thread writes its keys where its part of
// the pool begins, so that no count is needed first, and the keys are then
// moved together. For a pool of at most SAMMELN_BIS nodes (the block has
// room for a key per node). The keys' block (`bytes`, its first `zahl`
// keys taken) or null: no room in the budget, or stopped.
uint64_t* Codebreaker::schluesselSammeln(const Umbenennung& um, int threads, uint32_t& zahl, std::size_t& bytes,
                                         const Fortschritt& f) {
  const uint32_t knoten = RATEKNOTEN;
  const int t = poolThreads(threads);
  zahl = 0;
  bytes = std::max<std::size_t>(knoten, 1) * sizeof(uint64_t);
  auto* a = knoten <= SAMMELN_BIS ? static_cast<uint64_t*>(takeBlock(bytes)) : nullptr;
  if (!a) return nullptr;
  const Zulassung zulaessig(um, X.laenge);
  std::vector<Zaehler> teile(static_cast<std::size_t>(t));
  onEveryThread(t, [&](int i) {
    const uint32_t von = 1 + static_cast<uint32_t>(uint64_t{knoten} * i / t);
    const uint32_t bis = static_cast<uint32_t>(uint64_t{knoten} * (i + 1) / t);
    uint64_t* ziel = a + (von - 1);
    uint32_t z = 0;
    const Zulassung zl = zulaessig;  // the thread's own copy, in registers and its cache
    const std::size_t schritt = SIZERATEN;
    const uint32_t rangVers = listRank(VERS);
    const uint8_t* k = von <= bis ? guessNode(von) : nullptr;
    for (ptr q = von; q <= bis; ++q, k += schritt) {
      if ((q & 65535) == 0 && f.halt()) break;
      const uint32_t allok = *reinterpret_cast<const uint32_t*>(k);  // allocationLink(q)
      // Written always, kept when admissible: no branch to mispredict.
      ziel[z] = uint64_t{((allok & RANGMASKE) - rangVers) & RANGMASKE} << 32 | q;
      z += ((allok & AUS_DER_RATELISTE) == 0) & zl(k + (LINKBYTES_RATEN - 1));
    }
    teile[static_cast<std::size_t>(i)].n = z;
  });
  if (f.halt()) {
    releaseBlock(a, bytes);
    return nullptr;
  }
  for (int i = 0; i < t; ++i) {
    const std::size_t von = static_cast<std::size_t>(uint64_t{knoten} * i / t);
    std::memmove(a + zahl, a + von, teile[static_cast<std::size_t>(i)].n * sizeof(uint64_t));
    zahl += teile[static_cast<std::size_t>(i)].n;
  }
  return a;
}

namespace {

// The keys of schluesselSammeln sorted, and the nodes in list order put
// in the block's first zahl words (word j lies in keys already read).
// false: no room for the sort, or stopped.
bool knotenInListenfolge(Codebreaker& game, uint64_t* a, uint32_t zahl, const Fortschritt& f) {
  const std::size_t hilfBytes = std::max<std::size_t>(zahl, 1) * sizeof(uint64_t);
  auto* b = static_cast<uint64_t*>(game.takeBlock(hilfBytes));
  const uint64_t* sortiert = b ? schluesselOrdnen(a, b, zahl, f) : nullptr;
  if (sortiert && sortiert == b) std::memcpy(a, b, std::size_t{zahl} * sizeof(uint64_t));
  game.releaseBlock(b, hilfBytes);
  if (!sortiert || f.halt()) return false;
  auto* block = reinterpret_cast<uint32_t*>(a);
  for (uint32_t j = 0; j < zahl; ++j) block[j] = static_cast<uint32_t>(a[j]);
  return true;
}

}  // namespace

uint32_t* Codebreaker::collectAdmissible(const Umbenennung& um, int threads, uint32_t grenze, uint32_t& zahl,
                                         uint32_t& gefunden, Fortschritt& f) {
  // A small pool in one pass, as keys, whatever their number: a walk of
  // its list for them (a wait on memory per node) would cost more.
  {
    std::size_t bytes = 0;
    uint32_t summe = 0;
    uint64_t* a = schluesselSammeln(um, threads, summe, bytes, f);
    if (a) {
      zahl = 0;
      gefunden = summe;
      uint32_t* block = nullptr;
      if (knotenInListenfolge(*this, a, summe, f)) {
        block = static_cast<uint32_t*>(takeBlock(std::max<std::size_t>(summe, 1) * sizeof(uint32_t)));
        if (block) {
          std::memcpy(block, a, std::size_t{summe} * sizeof(uint32_t));
          zahl = summe;
        }
      }
      releaseBlock(a, bytes);
      if (block || f.halt()) return block;
    } else if (f.halt()) {
      zahl = gefunden = 0;
      return nullptr;
    }
  }
  // Counted per part of the pool, then written at each part's offset: as
  // keys (place in the list, node), sorted into list order, each node's
  // rank read where the node is read anyway. Without room for the keys the
  // nodes are written and sorted in place, on this thread.
  std::vector<Zaehler> teile(static_cast<std::size_t>(std::max(threads, 1)) + 1);
  const Zulassung zulaessig(um, X.laenge);
  poolweise(threads, f, [&](int i, ptr q) {
    if (inGuessList(q) && zulaessig(guessData(q))) ++teile[static_cast<std::size_t>(i) + 1].n;
  });
  uint64_t summe = 0;
  for (std::size_t i = 1; i < teile.size(); ++i) summe += teile[i].n;
  zahl = 0;
  gefunden = static_cast<uint32_t>(summe);
  if (f.halt() || summe > grenze) return nullptr;
  for (std::size_t i = 1; i < teile.size(); ++i) teile[i].n += teile[i - 1].n;
  const std::size_t blockBytes = summe * sizeof(uint32_t), schluesselBytes = summe * sizeof(uint64_t);
  auto* block = static_cast<uint32_t*>(takeBlock(blockBytes));
  if (!block) return nullptr;
  auto* a = static_cast<uint64_t*>(takeBlock(schluesselBytes));
  auto* b = a ? static_cast<uint64_t*>(takeBlock(schluesselBytes)) : nullptr;
  if (!b) {
    releaseBlock(a, schluesselBytes);
    a = nullptr;
  }
  poolweise(threads, f, [&](int i, ptr q) {
    if (!inGuessList(q) || !zulaessig(guessData(q))) return;
    const uint32_t platz = teile[static_cast<std::size_t>(i)].n++;
    if (a)
      a[platz] = uint64_t{listPlace(q)} << 32 | q;
    else
      block[platz] = q;
  });
  const uint64_t* sortiert = nullptr;
  if (!f.halt()) {
    if (a) {
      sortiert = schluesselOrdnen(a, b, static_cast<uint32_t>(summe), f);
      if (sortiert)
        for (uint64_t j = 0; j < summe; ++j) block[j] = static_cast<uint32_t>(sortiert[j]);
    } else {
      std::sort(block, block + summe, [this](uint32_t x, uint32_t y) { return listPlace(x) < listPlace(y); });
    }
  }
  releaseBlock(a, schluesselBytes);
  releaseBlock(b, schluesselBytes);
  if (f.halt() || (a && !sortiert)) {
    releaseBlock(block, blockBytes);
    return nullptr;
  }
  zahl = static_cast<uint32_t>(summe);
  return block;
}

// Pairs of a search for each of its threads: some milliseconds of
// scoring, many times what waking a thread takes.
constexpr int64_t search_pairs_per_thread = int64_t{1} << 22;
// Possible secrets for each thread of a search that walks the list.
constexpr int64_t walk_secrets_per_thread = 512;

int Codebreaker::searchThreads(const Suchauftrag& auftrag, const Fortschritt& f) const {
  // The blocks are what the threads share. Each thread has at least
  // search_pairs_per_thread pairs to score (a short search runs on one);
  // and a walk of the list, which one thread at a time takes a block
  // further, keeps no more threads busy than the scoring of a candidate
  // against the possible secrets takes the walk of one node and the
  // turns of the lock (at 5 of 8 a thread for every 512 secrets cost the
  // least processor time at the same wall time, against 128 and 2,048).
  if (f.takt) return 1;
  const int32_t bloecke = ZAHLGESAMTVERSUCHE / 64 + 1;
  int most = std::min(auftrag.threads, bloecke);
  if (!auftrag.kandidaten) most = static_cast<int>(std::min<int64_t>(most, 1 + ZAHL_ERLAUBT / walk_secrets_per_thread));
  return threads_for_work(most, int64_t{auftrag.kandidaten ? auftrag.zahl : ZAHLGESAMTVERSUCHE} * ZAHL_ERLAUBT,
                          search_pairs_per_thread);
}

bool Codebreaker::scoreOnlyCandidateInPieces(const Suchauftrag& auftrag, Fortschritt& f, Suchergebnis& e) {
  // One candidate (the opening): it is the choice whatever its classes,
  // so it is scored once, in full, its secrets shared among the threads.
  const ptr einziger = auftrag.kandidaten ? (auftrag.zahl == 1 ? auftrag.kandidaten[0] : NIL)
                       : auftrag.start == ANFANG_PTR            ? ANFANG_PTR
                                                                : NIL;
  if (einziger == NIL || (auftrag.um && !auftrag.um->zulaessig(guessData(einziger), X.laenge))) return false;
  e = Suchergebnis{};
  Bewertet r;
  uint64_t pairs = 0;
  e.ok = stueckeVoll(guessData(einziger) + 1, KLASSEN, r, pairs, Halt{&f, false});
  PAARBEWERTUNGEN.fetch_add(pairs, std::memory_order_relaxed);
  stueckeFreigeben(memory, stuecke);
  if (!e.ok) return true;
  e.best = e.lastScored = einziger;
  e.bewertet = 1;
  f.neuerBester(einziger);
  f.erledigt.store(1, std::memory_order_relaxed);
  if (f.takt) f.takt->schritt();
  return true;
}

bool Codebreaker::collectsInListOrder(const Suchauftrag& auftrag) const {
  // A walk of the list for the admissible candidates goes from node to
  // node in the list's shuffled order, a wait on memory for each. When the
  // list holds most of a pool that is not large, they are found faster in
  // the pool in its own order and put in list order (by their places):
  // the same candidates in the same order, and the search ends as the
  // walk would, the predecessor of the choice found afterwards.
  return !auftrag.kandidaten && auftrag.um && auftrag.start == VERS && VERS != NIL && RATEKNOTEN <= SAMMELN_BIS &&
         uint64_t{static_cast<uint32_t>(ZAHLGESAMTVERSUCHE)} * 8 >= RATEKNOTEN;
}

uint32_t* Codebreaker::collectInListOrder(const Suchauftrag& auftrag, int threads, uint32_t& zahl,
                                          std::size_t& blockBytes, Fortschritt& f) {
  uint64_t* a = schluesselSammeln(*auftrag.um, threads, zahl, blockBytes, f);
  if (a && knotenInListenfolge(*this, a, zahl, f)) return reinterpret_cast<uint32_t*>(a);
  releaseBlock(a, blockBytes);
  zahl = 0;
  return nullptr;
}

void Codebreaker::scoreChoiceInFull(Suchergebnis& e, Fortschritt& f) {
  Bewertet ohne, r;
  ohne.squares = OBERGRENZE;
  uint64_t pairs = 0;
  const bool voll = stuecke.aktiv() ? stueckeVoll(guessData(e.best) + 1, KLASSEN, r, pairs, Halt{&f, false})
                                    : scoreCandidate(guessData(e.best) + 1, ohne, KLASSEN, r, pairs, Halt{&f, false});
  if (!voll) e.ok = false;
}

Suchergebnis Codebreaker::searchGuesses(const Suchauftrag& auftrag, Fortschritt& f) {
  struct Stoppuhr {
    std::atomic<uint64_t>& nanos;
    const std::chrono::steady_clock::time_point ab = std::chrono::steady_clock::now();
    ~Stoppuhr() {
      const auto d = std::chrono::steady_clock::now() - ab;
      nanos.fetch_add(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()),
                          std::memory_order_relaxed);
    }
  } uhr{SUCHNANOS};
  refreshSecretTable(f.takt ? 1 : auftrag.threads, &f);
  const int threads = searchThreads(auftrag, f);
  // Without the table: the possible secrets in pieces, for this search.
  if (!(LOESTABELLE_GUELTIG && tabelle)) stueckeAnlegen(threads, f);
  if (Suchergebnis e; stuecke.aktiv() && scoreOnlyCandidateInPieces(auftrag, f, e)) return e;
  Suchauftrag gesammelt = auftrag;
  std::size_t blockBytes = 0;
  uint32_t* block = nullptr;
  if (collectsInListOrder(auftrag)) {
    block = collectInListOrder(auftrag, threads, gesammelt.zahl, blockBytes, f);
    if (f.halt()) {
      releaseBlock(block, blockBytes);
      stueckeFreigeben(memory, stuecke);
      return Suchergebnis{};
    }
    gesammelt.kandidaten = block;
  }
  const bool wieGelaufen = block != nullptr || (auftrag.kandidaten && auftrag.wieGelaufen);
  Suche suche(*this, gesammelt, f, wieGelaufen);
  onEveryThread(threads, [&](int i) { suche.arbeiten(i); });
  Suchergebnis e = suche.ergebnis();
  if (block) {
    releaseBlock(block, blockBytes);
    if (e.ok) e.bestPred = guessPredecessor(e.best, threads, f);
    if (f.halt()) e.ok = false;
  }
  // The chosen guess's classes, scored once more in full.
  if (e.ok) scoreChoiceInFull(e, f);
  stueckeFreigeben(memory, stuecke);
  return e;
}

}  // namespace qv
