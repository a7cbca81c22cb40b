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
constexpr std::size_t kTableMax = std::size_t{256} << 20;
// A table beyond this is scored for several guesses range by range (one
// at a time it would be read from memory once per guess), in ranges of
// kRangeBytes, with a look at the stop flag between ranges.
constexpr std::size_t kLargeTable = std::size_t{1} << 20;
constexpr std::size_t kRangeBytes = std::size_t{512} << 10;
constexpr int kBatchSize = 16;  // guesses scored together
// A pool of at most this many nodes is scanned for the admissible
// candidates of a search rather than the list walked (below).
constexpr uint32_t kCollectUpTo = uint32_t{1} << 20;

// The relabelling's test without a branch per symbol: per symbol 0 (not
// relabelled), its rank, or a value above every rank (excluded). A code is
// admissible when each symbol's value is at most one more than the largest
// rank before it (the ranks come first in their order, without a gap).
class Admission {
 public:
  Admission(const Umbenennung& um, int laenge) : n_(laenge) {
    for (int s = 0; s <= 36; ++s) value_[s] = um.excluded[s] ? 0x80 : um.rank[s];
  }
  bool operator()(const uint8_t* d) const {
    unsigned highest = 0;
    bool ok = true;
    for (int i = 1; i <= n_; ++i) {
      const unsigned v = value_[d[i]];
      ok &= v <= highest + 1;
      highest = v > highest ? v : highest;
    }
    return ok;
  }

 private:
  int n_;
  uint8_t value_[37];
};

// A guess's measures from its class counts (length n): the largest class,
// the sum of squares, the classes, and whether it is itself a possible
// secret (its class n/n holds one).
void measureClasses(const uint32_t* counts, int n, Bewertet& out) {
  out.largest = 0;
  out.squares = 0;
  out.classes = 0;
  for (int j = 0; j < kClassCount; ++j) {
    const uint32_t c = counts[j];
    if (c == 0) continue;
    out.largest = std::max(out.largest, c);
    out.squares += int64_t{c} * c;
    ++out.classes;
  }
  out.maybeSecret = counts[KLASSE_INDEX(n, n)] == 1;
}

}  // namespace

// The classes of the guess against the possible-solution list itself (when
// the budget has no room for the kernel's table), with the same pruning.
template <int W, bool KONST>
bool Codebreaker::scoreAgainstList(const PreparedGuess& v, int tKonst, const Bewertet& best, uint32_t* cnt,
                                   Bewertet& out, uint64_t& pairs, const Halt& halt) {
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
  measureClasses(cnt, X.laenge, out);
  return true;
}

template <bool KONST>
bool Codebreaker::scoreAgainstListOfWidth(const PreparedGuess& v, int tKonst, const Bewertet& best, uint32_t* cnt,
                                          Bewertet& out, uint64_t& pairs, const Halt& halt) {
  switch (v.words) {
    case 1:
      return scoreAgainstList<1, KONST>(v, tKonst, best, cnt, out, pairs, halt);
    case 2:
      return scoreAgainstList<2, KONST>(v, tKonst, best, cnt, out, pairs, halt);
    default:
      return scoreAgainstList<3, KONST>(v, tKonst, best, cnt, out, pairs, halt);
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
constexpr int kPieceBlock = 128;

// The code of a node of the pool, from its number, as the preparation
// made it: the index's digits (position 1 the fastest), relabelled. From
// one node to a later one the digits are counted on.
class CodeSequence {
 public:
  // For the game's conditions (its vacant sign, length and symbols) and
  // the preparation's permutations PERMZTM and PERMFTM.
  CodeSequence(bool vacant, int laenge, int maxfarbe, const zahlenfeld& permztm, const farbfeld& permftm) {
    n_ = laenge;
    lo_ = vacant ? 0 : 1;
    base_ = static_cast<uint32_t>(maxfarbe - lo_ + 1);
    offset_ = vacant ? 1 : 0;
    for (int p = 1; p <= n_; ++p) target_[p - 1] = static_cast<uint8_t>(permztm[p] - 1);
    for (int v = lo_; v <= maxfarbe; ++v) symbol_[v - lo_] = permftm[v];
  }
  // The code of node q (entries 1..n of its data).
  const uint8_t* codeOf(ptr q) {
    if (q > last_ && last_ != NIL)
      advance(q - last_);
    else
      setTo(q);
    last_ = q;
    return code_;
  }

 private:
  void setTo(ptr q) {
    uint64_t index = uint64_t{q} - 1 + offset_;
    for (int p = 0; p < n_; ++p) {
      digit_[p] = static_cast<uint32_t>(index % base_);
      index /= base_;
      code_[target_[p]] = symbol_[digit_[p]];
    }
  }
  void advance(uint32_t d) {
    for (int p = 0; d > 0 && p < n_; ++p) {
      uint32_t v = digit_[p] + d;
      d = 0;
      if (v >= base_) {
        d = v / base_;
        v -= d * base_;
      }
      digit_[p] = v;
      code_[target_[p]] = symbol_[v];
    }
  }

  int n_ = 0, lo_ = 1;
  uint32_t base_ = 1, offset_ = 0;
  ptr last_ = NIL;
  uint32_t digit_[9] = {};
  uint8_t target_[9] = {}, symbol_[37] = {};
  uint8_t code_[16] = {};
};

// Where a thread reads the bits: word `word` with the bits `rest` still
// to take, up to word `end`.
struct ReadPosition {
  std::size_t word, end;
  uint64_t rest;
  ReadPosition(const Pieces& st, std::size_t from, std::size_t end_)
      : word(from), end(end_), rest(from < end_ ? st.map[from] : 0) {}
};

// The next piece of the secrets of `pieces` from s on into t (at most its
// capacity), counted in made; false when none is left.
bool nextPiece(const Pieces& pieces, std::atomic<uint64_t>& made, SecretTable& t, ReadPosition& s, CodeSequence& c) {
  while (t.size() < pieces.capacity) {
    while (s.rest == 0) {
      if (++s.word >= s.end) {
        if (t.size() == 0) return false;
        made.fetch_add(1, std::memory_order_relaxed);
        return true;
      }
      s.rest = pieces.map[s.word];
    }
    const ptr q = static_cast<ptr>(s.word * 64 + static_cast<std::size_t>(__builtin_ctzll(s.rest)) + 1);
    s.rest &= s.rest - 1;
    t.add(c.codeOf(q));
  }
  made.fetch_add(1, std::memory_order_relaxed);
  return true;
}

void releasePieces(MemoryBudget& memory, Pieces& pieces) {
  memory.release(pieces.area, pieces.areaBytes);
  memory.release(pieces.map, pieces.words * sizeof(uint64_t));
  pieces = Pieces{};
}

}  // namespace

// The bits of the possible secrets: from the pool's marks in parts, one
// per thread, for a long list; a short one is walked. false: stopped, or
// the marks do not match the list.
bool Codebreaker::fillMap(int threads, const Fortschritt& f) {
  const std::size_t words = pieces.words;
  uint64_t* map = pieces.map;
  const uint32_t nodes = RATEKNOTEN;
  if (static_cast<uint32_t>(ZAHL_ERLAUBT) < nodes / 64 || threads <= 1) {
    std::memset(map, 0, words * sizeof(uint64_t));
    int steps = 0, count = 0;
    for (ptr q = ERLAUBT; q != NIL; q = secretLink(q), ++count) {
      if (++steps == 65536) {
        steps = 0;
        if (f.halt()) return false;
      }
      map[(q - 1) / 64] |= uint64_t{1} << ((q - 1) % 64);
    }
    return count == ZAHL_ERLAUBT;
  }
  const int t = poolThreads(threads);
  std::atomic<int64_t> count{0};
  onEveryThread(t, [&](int i) {
    const std::size_t from = words * static_cast<std::size_t>(i) / static_cast<std::size_t>(t);
    const std::size_t to = words * static_cast<std::size_t>(i + 1) / static_cast<std::size_t>(t);
    int64_t z = 0;
    for (std::size_t w = from; w < to; ++w) {
      if ((w & 1023) == 0 && f.halt()) return;
      uint64_t bits = 0;
      const ptr first = static_cast<ptr>(w * 64 + 1);
      const ptr last = static_cast<ptr>(std::min<std::size_t>(w * 64 + 64, nodes));
      for (ptr q = first; q <= last; ++q)
        if (isPossibleSecret(q)) bits |= uint64_t{1} << (q - first);
      map[w] = bits;
      z += __builtin_popcountll(bits);
    }
    count.fetch_add(z, std::memory_order_relaxed);
  });
  return !f.halt() && count.load() == ZAHL_ERLAUBT;
}

// The bits and the threads' pieces for a search on `threads` threads,
// when the table could not be made: the largest pieces the budget (or,
// when it is full, the fixed part) has room for. Nothing when there is
// no room even for small pieces: the search then reads the list.
void Codebreaker::makePieces(int threads, const Fortschritt& f) {
  releasePieces(memory, pieces);
  if (ZAHL_ERLAUBT <= 0 || RATEKNOTEN == 0) return;
  pieces.words = (std::size_t{RATEKNOTEN} + 63) / 64;
  pieces.map = static_cast<uint64_t*>(takeBlock(pieces.words * sizeof(uint64_t), true));
  if (!pieces.map) {
    pieces = Pieces{};
    return;
  }
  pieces.counted = symbolSet(ERL_FARBE.v);
  pieces.sameCounts = KENNEALLEFARBEN;
  // Large pieces first, then long blocks: a piece of fewer than 2048
  // secrets costs the scoring half as much again per pair (1024 with
  // blocks of 64 is the last resort). A block scores at most about 2^30
  // pairs (half a second on one core), so that what an early decision
  // leaves unmerged stays short.
  int longestBlock = kPieceBlock;
  while (longestBlock > 64 && int64_t{longestBlock} * ZAHL_ERLAUBT > (int64_t{1} << 30)) longestBlock /= 2;
  const uint32_t largestPiece = STUECK_HOECHSTENS > 0 ? std::min(STUECK_HOECHSTENS, 8192u) : 8192;
  const uint32_t smallestPiece = STUECK_HOECHSTENS > 0 ? std::min(STUECK_HOECHSTENS, 1024u) : 1024;
  for (uint32_t capacity = largestPiece; capacity >= smallestPiece && !pieces.area; capacity /= 2)
    for (int block = longestBlock; block >= 64 && !pieces.area; block /= 2) {
      if (capacity < 2048 && capacity < largestPiece && block > 64) continue;
      const std::size_t pieceBytes = secretTableBytes(capacity, X.laenge, pieces.counted, pieces.sameCounts);
      pieces.countBytes = sizeof(uint32_t) * kClassCount * static_cast<std::size_t>(block);
      pieces.perThread = (pieces.countBytes + pieceBytes + 63) / 64 * 64;
      pieces.areaBytes = pieces.perThread * static_cast<std::size_t>(threads);
      pieces.area = static_cast<uint8_t*>(takeBlock(pieces.areaBytes, true));
      pieces.capacity = capacity;
      pieces.block = block;
    }
  pieces.threads = threads;
  if (!pieces.area) {
    pieces.areaBytes = 0;
    releasePieces(memory, pieces);
    return;
  }
  if (!fillMap(threads, f)) releasePieces(memory, pieces);
}

// The guess against every possible secret, piece by piece, on the
// threads of the pieces (each its part of the bits, with counts of its
// own, added up after): its classes into klassen, its measures. false:
// stopped.
bool Codebreaker::scoreInPieces(const uint8_t* g, uint32_t* klassen, Bewertet& out, uint64_t& pairs, const Halt& halt) {
  const int t = pieces.threads;
  std::atomic<uint64_t> allPairs{0};
  std::atomic<bool> stopped{false};
  onEveryThread(t, [&](int i) {
    uint32_t* cnt = pieces.counts(i)[0];
    std::memset(cnt, 0, sizeof(uint32_t) * kClassCount);
    const std::size_t w = pieces.words, tt = static_cast<std::size_t>(t);
    ReadPosition s(pieces, w * static_cast<std::size_t>(i) / tt, w * static_cast<std::size_t>(i + 1) / tt);
    CodeSequence c(X.leerzeichen != 0, X.laenge, MAXFARBE, PERMZTM, PERMFTM);
    uint64_t p = 0;
    const Measures ohne;
    for (;;) {
      if (halt()) {
        stopped.store(true);
        break;
      }
      SecretTable tab(pieces.piece(i), pieces.capacity, X.laenge, pieces.counted, pieces.sameCounts);
      if (!nextPiece(pieces, STUECKE_GEMACHT, tab, s, c)) break;
      Measures m;
      scoreGuess(tab, g, 0, tab.size(), ohne, cnt, m, p);
    }
    allPairs.fetch_add(p);
  });
  pairs += allPairs.load();
  if (stopped.load()) return false;
  std::memset(klassen, 0, sizeof(uint32_t) * kClassCount);
  for (int i = 0; i < t; ++i)
    for (int j = 0; j < kClassCount; ++j) klassen[j] += pieces.counts(i)[0][j];
  measureClasses(klassen, X.laenge, out);
  return true;
}

bool Codebreaker::tableIsLarge() const {
  return LOESTABELLE_GUELTIG && table && table->size() / 32 * table->blockBytes() > kLargeTable;
}

// Scores k guesses against the table, range by range: each range for
// every guess still in the race, so that a range read from memory serves
// all of them. kept[i]: guess i can beat or tie best (then counts[i] and
// out[i] are its classes and measures). false: halted between ranges.
bool Codebreaker::scoreBatch(const uint8_t* const* g, int k, const Bewertet& best, uint32_t (*counts)[kClassCount],
                             Bewertet* out, bool* kept, uint64_t& pairs, const Halt& halt) {
  const SecretTable& t = *table;
  const Measures bound = best;
  Measures m[kBatchSize];
  const uint32_t range = static_cast<uint32_t>(std::max<std::size_t>(1, kRangeBytes / t.blockBytes()) * 32);
  for (int i = 0; i < k; ++i) {
    std::memset(counts[i], 0, sizeof(uint32_t) * kClassCount);
    kept[i] = true;
  }
  uint32_t from = 0;
  do {
    if (from > 0 && halt()) return false;
    const uint32_t to = t.size() - from > range ? from + range : t.size();
    for (int i = 0; i < k; ++i)
      if (kept[i]) kept[i] = scoreGuess(t, g[i], from, to, bound, counts[i], m[i], pairs);
    from = to;
  } while (from < t.size());
  for (int i = 0; i < k; ++i) {
    if (!kept[i]) continue;
    static_cast<Measures&>(out[i]) = m[i];
    out[i].maybeSecret = counts[i][KLASSE_INDEX(X.laenge, X.laenge)] == 1;
  }
  return true;
}

namespace {

bool sameMeasures(const Bewertet& a, const Bewertet& b) {
  return a.largest == b.largest && a.squares == b.squares && a.classes == b.classes &&
         a.maybeSecret == b.maybeSecret;
}

bool better(const Bewertet& a, const Bewertet& b) {
  if (a.largest != b.largest) return a.largest < b.largest;
  if (a.squares != b.squares) return a.squares < b.squares;
  if (a.classes != b.classes) return a.classes > b.classes;
  return a.maybeSecret && !b.maybeSecret;
}

// What the pruning rejects against best: a larger largest class, or an
// equal one with a larger sum of squares.
bool ruledOut(const Bewertet& r, const Bewertet& best) {
  return r.largest > best.largest || (r.largest == best.largest && r.squares > best.squares);
}

// A lock for the few instructions the threads of a search share per block.
// Only the walk of the guess list waits for it; the merge is only tried.
class SpinLock {
 public:
  void lock() {
    while (held_.exchange(true, std::memory_order_acquire))
      while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  bool try_lock() { return !held_.exchange(true); }
  void unlock() { held_.store(false); }

 private:
  std::atomic<bool> held_{false};
};

struct Candidate {
  ptr node, pred;
};

struct ScoredCandidate {
  ptr node, pred;
  Bewertet measures;
};

struct CandidateBlock {
  std::vector<ScoredCandidate> entries;
  ptr last = NIL;         // its last candidate
  std::size_t count = 0;  // its candidates
  std::atomic<bool> done{false};
};

// Blocks in flight: a block is taken at most this many blocks ahead of the
// merged prefix, whose place it takes in a ring.
constexpr std::size_t kRingBlocks = 1024;

}  // namespace

// No thread of a search waits for another while both have work: blocks
// are numbered by one counter (their candidates follow from the number
// when the candidates are given; a walk of the list takes a lock), the
// best known is read from two words the merge writes, and a thread that
// finds the merge busy leaves its block to the thread that merges.
class Codebreaker::Search {
 public:
  // asWalked: the given candidates are the admissible ones of the whole
  // list from its first node, and the search ends as a walk of the list
  // would (see take).
  Search(Codebreaker& cb, const Suchauftrag& a, Fortschritt& f, bool asWalked = false)
      : cb_(cb), a_(a), f_(f), next_(a.start), asWalked_(asWalked),
        admission_(a.um ? *a.um : Umbenennung{}, cb.X.laenge), batched_(cb.tableIsLarge()),
        inPieces_(!batched_ && !(cb.LOESTABELLE_GUELTIG && cb.table) && cb.pieces.active()),
        fullBlock_(f.pacer      ? 1
                   : batched_  ? kBatchSize
                   : inPieces_ ? static_cast<std::size_t>(cb.pieces.block)
                               : 64),
        doubling_(inPieces_), ring_(kRingBlocks) {
    best_.squares = cb.OBERGRENZE;
    publishBound();
  }

  void work(int thread) {
    uint64_t pairs = 0;
    std::size_t nr;
    std::vector<Candidate> candidates;
    std::vector<ScoredCandidate> entries;
    const Halt halt{&f_, true};
    while (!shouldStop() && take(nr, candidates)) {
      Bewertet local = bound();
      entries.clear();
      if (!(batched_       ? scoreInBatches(candidates, local, entries, pairs, halt)
            : inPieces_ ? scoreAgainstPieces(candidates, local, entries, pairs, halt, thread)
                           : scoreOneByOne(candidates, local, entries, pairs)))
        break;
      handIn(nr, entries);
      if (f_.pacer) f_.pacer->step();
    }
    cb_.PAARBEWERTUNGEN.fetch_add(pairs, std::memory_order_relaxed);
  }

  // Once every thread is done.
  Suchergebnis result() {
    std::lock_guard<SpinLock> lock(merge_);
    merge();
    Suchergebnis e;
    e.ok = !f_.halt() && bestNode_ != NIL;
    e.best = bestNode_;
    e.bestPred = bestPred_;
    e.lastScored = last_;
    e.scored = static_cast<int32_t>(scored_);
    e.early = merged_.load() < taken_.load() || !listEnd_.load();
    return e;
  }

 private:
  bool shouldStop() const { return f_.halt() || f_.decideNow.load(std::memory_order_relaxed); }

  // The best known, for the pruning, in two words: written squares first,
  // read largest first, so that a reader that meets a change halfway gets
  // a bound no tighter than a best that was (its largest class is then the
  // older, larger one, or the same one with the newer squares).
  void publishBound() {
    boundSquares_.store(best_.squares, std::memory_order_relaxed);
    boundLargest_.store(best_.largest, std::memory_order_release);
  }
  Bewertet bound() const {
    Bewertet b;
    b.largest = boundLargest_.load(std::memory_order_acquire);
    b.squares = boundSquares_.load(std::memory_order_relaxed);
    return b;
  }

  // The candidates of a block one by one, each against the best before
  // it. false: stopped.
  bool scoreOneByOne(const std::vector<Candidate>& candidates, Bewertet& local, std::vector<ScoredCandidate>& entries,
                     uint64_t& pairs) {
    uint32_t cnt[kClassCount];
    if (cb_.LOESTABELLE_GUELTIG && cb_.table &&
        cb_.table->size() <= std::max<std::size_t>(1, kRangeBytes / cb_.table->blockBytes()) * 32) {
      // A table scored in one range: the kernel at once, as scoreCandidate
      // would call it.
      const SecretTable& t = *cb_.table;
      const int selfClass = KLASSE_INDEX(cb_.X.laenge, cb_.X.laenge);
      for (const Candidate& k : candidates) {
        if (shouldStop()) return false;
        const Measures bound = local;
        Measures m;
        std::memset(cnt, 0, sizeof cnt);
        if (scoreGuess(t, cb_.guessData(k.node) + 1, 0, t.size(), bound, cnt, m, pairs)) {
          Bewertet r;
          static_cast<Measures&>(r) = m;
          r.maybeSecret = cnt[selfClass] == 1;
          entries.push_back({k.node, k.pred, r});
          if (better(r, local)) local = r;
        }
      }
      return !shouldStop();
    }
    for (const Candidate& k : candidates) {
      if (shouldStop()) return false;
      Bewertet r;
      if (cb_.scoreCandidate(cb_.guessData(k.node) + 1, local, cnt, r, pairs, Halt{&f_, true})) {
        entries.push_back({k.node, k.pred, r});
        if (better(r, local)) local = r;
      }
    }
    return !shouldStop();
  }

  // The candidates of a block in batches against a large table, each
  // batch against the best before it.
  bool scoreInBatches(const std::vector<Candidate>& candidates, Bewertet& local, std::vector<ScoredCandidate>& entries,
                      uint64_t& pairs, const Halt& halt) {
    uint32_t counts[kBatchSize][kClassCount];
    const uint8_t* g[kBatchSize];
    Bewertet r[kBatchSize];
    bool kept[kBatchSize];
    for (std::size_t a = 0; a < candidates.size(); a += kBatchSize) {
      const int k = static_cast<int>(std::min<std::size_t>(kBatchSize, candidates.size() - a));
      for (int i = 0; i < k; ++i) g[i] = cb_.guessData(candidates[a + static_cast<std::size_t>(i)].node) + 1;
      if (halt() || !cb_.scoreBatch(g, k, local, counts, r, kept, pairs, halt)) return false;
      for (int i = 0; i < k; ++i) {
        if (!kept[i] || ruledOut(r[i], local)) continue;
        const Candidate& c = candidates[a + static_cast<std::size_t>(i)];
        entries.push_back({c.node, c.pred, r[i]});
        if (better(r[i], local)) local = r[i];
      }
    }
    return !shouldStop();
  }

  // The candidates of a block against the pieces of the possible secrets,
  // all of them against the best before the block: each piece is made
  // once and scored for every candidate still in the race. false: stopped.
  bool scoreAgainstPieces(const std::vector<Candidate>& candidates, Bewertet& local,
                          std::vector<ScoredCandidate>& entries, uint64_t& pairs, const Halt& halt, int thread) {
    const int k = static_cast<int>(candidates.size());
    uint32_t(*counts)[kClassCount] = cb_.pieces.counts(thread);
    const uint8_t* g[kPieceBlock];
    Measures m[kPieceBlock];
    bool kept[kPieceBlock];
    for (int i = 0; i < k; ++i) {
      g[i] = cb_.guessData(candidates[static_cast<std::size_t>(i)].node) + 1;
      std::memset(counts[i], 0, sizeof(uint32_t) * kClassCount);
      kept[i] = true;
    }
    const Measures bound = local;
    const Pieces& pieces = cb_.pieces;
    const int laenge = cb_.X.laenge;
    ReadPosition s(pieces, 0, pieces.words);
    CodeSequence c(cb_.X.leerzeichen != 0, laenge, cb_.MAXFARBE, cb_.PERMZTM, cb_.PERMFTM);
    for (int alive = k; alive > 0;) {
      if (halt()) return false;
      SecretTable t(pieces.piece(thread), pieces.capacity, laenge, pieces.counted, pieces.sameCounts);
      if (!nextPiece(pieces, cb_.STUECKE_GEMACHT, t, s, c)) break;
      alive = 0;
      for (int i = 0; i < k; ++i)
        if (kept[i]) alive += kept[i] = scoreGuess(t, g[i], 0, t.size(), bound, counts[i], m[i], pairs);
    }
    for (int i = 0; i < k; ++i) {
      if (!kept[i]) continue;
      Bewertet r;
      static_cast<Measures&>(r) = m[i];
      r.maybeSecret = counts[i][KLASSE_INDEX(laenge, laenge)] == 1;
      if (ruledOut(r, local)) continue;
      const Candidate& c0 = candidates[static_cast<std::size_t>(i)];
      entries.push_back({c0.node, c0.pred, r});
      if (better(r, local)) local = r;
    }
    return !shouldStop();
  }

  // Block nr's size: the first blocks are short, so that the merged prefix
  // grows from the start (an early decision waits for the first
  // candidates), later ones up to 64, or one batch against a large table.
  // Against the pieces, where a block of any size makes every piece once,
  // they double from one block to the next.
  std::size_t blockSize(std::size_t nr) const {
    if (doubling_) return nr < 32 ? std::min(fullBlock_, std::size_t{1} << nr) : fullBlock_;
    return std::min(fullBlock_, 1 + nr / 4);
  }
  // Where block nr begins: four blocks of each size 1 .. fullBlock_ - 1,
  // then blocks of fullBlock_; or blocks of 1, 2, 4, .. up to fullBlock_
  // (a power of two).
  std::size_t blockStart(std::size_t nr) const {
    if (doubling_) {
      std::size_t levels = 0;
      while ((std::size_t{1} << levels) < fullBlock_) ++levels;
      const std::size_t m = std::min(nr, levels);
      return ((std::size_t{1} << m) - 1) + (nr - m) * fullBlock_;
    }
    const std::size_t ramp = 4 * (fullBlock_ - 1), m = std::min(nr, ramp), q = m / 4, r = m % 4;
    return 2 * q * (q + 1) + r * (q + 1) + (nr - m) * fullBlock_;
  }

  // The next block of admissible candidates in list order.
  bool take(std::size_t& nr, std::vector<Candidate>& k) {
    k.clear();
    if (a_.candidates) {
      // The candidates in list order, found in the pool beforehand.
      nr = taken_.fetch_add(1);
      const std::size_t from = blockStart(nr);
      if (from >= a_.count) {
        taken_.fetch_sub(1);
        if (asWalked_) listEnd_.store(true);
        return false;
      }
      const std::size_t to = std::min<std::size_t>(a_.count, from + blockSize(nr));
      // A walk reaches the list's end with the block that takes the last
      // candidate unless that block is full before the end; then with the
      // next one, which finds nothing.
      if (to == a_.count &&
          (!asWalked_ || to - from < blockSize(nr) || cb_.guessLink(a_.candidates[to - 1]) == NIL))
        listEnd_.store(true);
      for (std::size_t i = from; i < to; ++i) k.push_back({a_.candidates[i], NIL});
    } else {
      std::lock_guard<SpinLock> lock(source_);
      nr = taken_.load(std::memory_order_relaxed);
      int steps = 0;
      while (next_ != NIL && k.size() < blockSize(nr)) {
        if (++steps == 4096) {
          steps = 0;
          if (shouldStop()) break;
        }
        const ptr g = next_;
        next_ = g == ANFANG_PTR ? NIL : cb_.guessLink(g);
        if (!a_.um || admission_(cb_.guessData(g))) k.push_back({g, pred_});
        pred_ = g;
      }
      if (next_ == NIL) listEnd_.store(true);
      if (k.empty()) return false;
      taken_.store(nr + 1);
    }
    // Its place in the ring, once the block before it there is merged.
    while (nr >= merged_.load(std::memory_order_acquire) + kRingBlocks) {
      if (shouldStop()) return false;
      std::this_thread::yield();
    }
    CandidateBlock& b = ring_[nr % kRingBlocks];
    b.last = k.back().node;
    b.count = k.size();
    return true;
  }

  // The block's records, then the merge, unless another thread merges
  // now: that one goes on to this block. Checking again after the unlock
  // makes sure that a block finished meanwhile is not left behind.
  void handIn(std::size_t nr, std::vector<ScoredCandidate>& entries) {
    CandidateBlock& b = ring_[nr % kRingBlocks];
    b.entries.swap(entries);
    b.done.store(true);
    while (merge_.try_lock()) {
      merge();
      merge_.unlock();
      if (!ring_[merged_.load() % kRingBlocks].done.load()) return;
    }
  }

  // Merges the finished blocks that follow the merged prefix, in order.
  // Under merge_.
  void merge() {
    std::size_t g = merged_.load(std::memory_order_relaxed);
    for (CandidateBlock* b; (b = &ring_[g % kRingBlocks])->done.load(std::memory_order_acquire); ++g) {
      for (const ScoredCandidate& e : b->entries) {
        if (ruledOut(e.measures, best_)) continue;
        bool won = false;
        if (sameMeasures(e.measures, best_)) {
          won = cb_.RANDOM(m_) == 0;
          ++m_;
        }
        if (better(e.measures, best_) || won) {
          if (!won) m_ = 2;
          best_ = e.measures;
          bestNode_ = e.node;
          bestPred_ = e.pred;
          f_.setBest(e.node);
          publishBound();
        }
      }
      if (b->count > 0) last_ = b->last;
      scored_ += b->count;
      f_.done.store(static_cast<int64_t>(scored_), std::memory_order_relaxed);
      std::vector<ScoredCandidate>().swap(b->entries);
      b->done.store(false, std::memory_order_relaxed);
      merged_.store(g + 1, std::memory_order_release);
    }
  }

  Codebreaker& cb_;
  const Suchauftrag& a_;
  Fortschritt& f_;
  SpinLock source_, merge_;
  ptr next_, pred_ = NIL;
  const bool asWalked_;
  const Admission admission_;
  const bool batched_, inPieces_;
  const std::size_t fullBlock_;  // candidates of a full block
  const bool doubling_;          // the first blocks double in size
  std::vector<CandidateBlock> ring_;
  std::atomic<bool> listEnd_{false};
  alignas(64) std::atomic<std::size_t> taken_{0};  // blocks taken
  alignas(64) std::atomic<std::size_t> merged_{0};  // blocks merged
  alignas(64) std::atomic<uint32_t> boundLargest_{0};
  std::atomic<int64_t> boundSquares_{0};
  // Of the merge:
  std::size_t scored_ = 0;
  Bewertet best_;
  ptr bestNode_ = NIL, bestPred_ = NIL, last_ = NIL;
  uint32_t m_ = 2;
};

namespace {

// A count of one thread, on a cache line of its own, so that threads
// counting side by side do not take the line from each other.
struct alignas(64) Counter {
  uint32_t n = 0;
};

}  // namespace

// f(q) for every node of the pool, split among threads; stops early when
// the stop flag is set.
template <class F>
void Codebreaker::forEachPoolNode(int threads, const Fortschritt& fs, F f) {
  const uint32_t nodes = RATEKNOTEN;
  const int t = poolThreads(threads);
  onEveryThread(t, [&](int i) {
    const uint32_t from = 1 + static_cast<uint32_t>(uint64_t{nodes} * i / t);
    const uint32_t to = static_cast<uint32_t>(uint64_t{nodes} * (i + 1) / t);
    for (uint32_t q = from; q <= to; ++q) {
      if ((q & 65535) == 0 && fs.halt()) return;
      f(i, q);
    }
  });
}

bool Umbenennung::admits(const uint8_t* d, int laenge) const {
  int next = 1;
  for (int i = 1; i <= laenge; ++i) {
    const uint8_t s = d[i];
    if (excluded[s]) return false;
    const int r = rank[s];
    if (r == 0) continue;
    if (r > next) return false;
    if (r == next) ++next;
  }
  return true;
}

// The possible secrets into the table. A long list is taken from the pool
// in parts, one per thread (its nodes are those not marked as no secret,
// and the classes of a guess do not depend on the order of the secrets):
// each part counts its secrets, then puts them behind those of the parts
// before it. A short list is walked. false: stopped, or the marks do not
// match the list (then the table is not to be used).
bool Codebreaker::fillTable(SecretTable& t, int threads, const Fortschritt* f) {
  const uint32_t nodes = RATEKNOTEN;
  if (static_cast<uint32_t>(ZAHL_ERLAUBT) < nodes / 64 || threads <= 1) {
    int steps = 0;
    for (ptr q = ERLAUBT; q != NIL; q = secretLink(q)) {
      if (++steps == 65536) {
        steps = 0;
        if (f && f->halt()) return false;
      }
      t.add(guessData(q) + 1);
    }
    return true;
  }
  Fortschritt ohne;
  const Fortschritt& fs = f ? *f : ohne;
  std::vector<Counter> parts(static_cast<std::size_t>(threads) + 1);
  forEachPoolNode(threads, fs, [&](int i, ptr q) {
    if (isPossibleSecret(q)) ++parts[static_cast<std::size_t>(i) + 1].n;
  });
  for (std::size_t i = 1; i < parts.size(); ++i) parts[i].n += parts[i - 1].n;
  if (fs.halt() || parts.back().n != static_cast<uint32_t>(ZAHL_ERLAUBT)) return false;
  forEachPoolNode(threads, fs, [&](int i, ptr q) {
    if (isPossibleSecret(q)) t.put(parts[static_cast<std::size_t>(i)].n++, guessData(q) + 1);
  });
  if (fs.halt()) return false;
  t.filled(static_cast<uint32_t>(ZAHL_ERLAUBT));
  return true;
}

void Codebreaker::refreshSecretTable(int threads, const Fortschritt* f) {
  const SymbolSet counted = symbolSet(ERL_FARBE.v);
  const bool sameCounts = KENNEALLEFARBEN;
  if (LOESTABELLE_GUELTIG && table && table->counted() == counted && table->sameCounts() == sameCounts)
    return;
  LOESTABELLE_GUELTIG = false;
  table.reset();
  if (ZAHL_ERLAUBT <= 0) return;
  const int n = X.laenge;
  const std::size_t bytes = secretTableBytes(static_cast<uint32_t>(ZAHL_ERLAUBT), n, counted, sameCounts);
  if (bytes > LOESTABELLE_BYTES) {
    // A larger block: the old one goes back first, so that the budget
    // holds the new one.
    releaseBlock(LOESTABELLE_DATEN, LOESTABELLE_BYTES);
    LOESTABELLE_DATEN = nullptr;
    LOESTABELLE_BYTES = 0;
    if (bytes > kTableMax) return;
    // Without room in the budget a small table takes the fixed part: the
    // pieces' bits would take about as much there, and each block of
    // candidates would go through all of them.
    LOESTABELLE_DATEN =
        static_cast<uint8_t*>(takeBlock(bytes, bytes <= kFixedPart / 2 && STUECK_HOECHSTENS == 0));
    if (!LOESTABELLE_DATEN) return;  // no room: the search makes pieces, or reads the list
    LOESTABELLE_BYTES = bytes;
  }
  table.emplace(LOESTABELLE_DATEN, static_cast<uint32_t>(ZAHL_ERLAUBT), n, counted, sameCounts);
  if (!fillTable(*table, threads, f)) {
    table.reset();
    return;
  }
  LOESTABELLE_GUELTIG = true;
}

bool Halt::operator()() const {
  return f && (f->halt() || (alsoOnDecision && f->decideNow.load(std::memory_order_relaxed)));
}

bool Codebreaker::scoreCandidate(const uint8_t* g, const Bewertet& best, uint32_t* klassen, Bewertet& out,
                                 uint64_t& pairs, const Halt& halt) {
  if (LOESTABELLE_GUELTIG && table) {
    uint32_t(*counts)[kClassCount] = reinterpret_cast<uint32_t(*)[kClassCount]>(klassen);
    bool kept = false;
    return scoreBatch(&g, 1, best, counts, &out, &kept, pairs, halt) && kept;
  }
  PreparedGuess v;
  VORBEREITEN(g, v);
  if (KENNEALLEFARBEN && ZAHL_ERLAUBT > 0) {
    const int t = KLASSE_T(KLASSE_W(v, guessNode(ERLAUBT) + LINKBYTES_RATEN));
    return scoreAgainstListOfWidth<true>(v, t, best, klassen, out, pairs, halt);
  }
  return scoreAgainstListOfWidth<false>(v, 0, best, klassen, out, pairs, halt);
}


ptr Codebreaker::guessPredecessor(ptr node, int threads, Fortschritt& f) {
  if (node == VERS) return NIL;
  std::atomic<uint32_t> vor{NIL};
  forEachPoolNode(threads, f, [&](int, ptr q) {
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
  const uint32_t rank = (listRank(VERS) - 1) & kRankMask;
  guessLink(node) = VERS;
  VERS = node;
  if (listRank(SCHLUSSLICHT) != rank) {
    setListRank(node, rank);
    return;
  }
  // No rank left before the first: the list is numbered afresh.
  uint32_t r = 0;
  for (ptr q = VERS; q != NIL; q = guessLink(q), r += kRankSpacing) setListRank(q, r);
}

namespace {

// Sorts count keys (place in the list, node) by their places, which are
// unique: a byte of the place at a time, lowest first, between a and b,
// with a look at the stop flag after every 2^20 keys. The sorted keys (in
// a or in b); null: stopped.
uint64_t* sortKeys(uint64_t* a, uint64_t* b, uint32_t count, const Fortschritt& f) {
  constexpr uint32_t kStopCheck = (1u << 20) - 1;
  for (int shift = 32; shift < 64; shift += 8) {
    uint32_t ends[257] = {};
    for (uint32_t j = 0; j < count; ++j) {
      if ((j & kStopCheck) == 0 && f.halt()) return nullptr;
      ++ends[((a[j] >> shift) & 255) + 1];
    }
    if (std::find(ends + 1, ends + 257, count) != ends + 257) continue;  // one value: nothing to do
    for (int i = 1; i <= 256; ++i) ends[i] += ends[i - 1];
    for (uint32_t j = 0; j < count; ++j) {
      if ((j & kStopCheck) == 0 && f.halt()) return nullptr;
      b[ends[(a[j] >> shift) & 255]++] = a[j];
    }
    std::swap(a, b);
  }
  return a;
}

}  // namespace

// The admissible nodes of the guess list as keys (place in the list, node)
// in one pass over the pool: each thread writes its keys where its part of
// the pool begins, so that no count is needed first, and the keys are then
// moved together. For a pool of at most kCollectUpTo nodes (the block has
// room for a key per node). The keys' block (`bytes`, its first `count`
// keys taken) or null: no room in the budget, or stopped.
uint64_t* Codebreaker::collectKeys(const Umbenennung& um, int threads, uint32_t& count, std::size_t& bytes,
                                   const Fortschritt& f) {
  const uint32_t nodes = RATEKNOTEN;
  const int t = poolThreads(threads);
  count = 0;
  bytes = std::max<std::size_t>(nodes, 1) * sizeof(uint64_t);
  auto* a = nodes <= kCollectUpTo ? static_cast<uint64_t*>(takeBlock(bytes)) : nullptr;
  if (!a) return nullptr;
  const Admission admits(um, X.laenge);
  std::vector<Counter> parts(static_cast<std::size_t>(t));
  onEveryThread(t, [&](int i) {
    const uint32_t from = 1 + static_cast<uint32_t>(uint64_t{nodes} * i / t);
    const uint32_t to = static_cast<uint32_t>(uint64_t{nodes} * (i + 1) / t);
    uint64_t* target = a + (from - 1);
    uint32_t z = 0;
    const Admission mine = admits;  // the thread's own copy, in registers and its cache
    const std::size_t stride = SIZERATEN;
    const uint32_t firstRank = listRank(VERS);
    const uint8_t* k = from <= to ? guessNode(from) : nullptr;
    for (ptr q = from; q <= to; ++q, k += stride) {
      if ((q & 65535) == 0 && f.halt()) break;
      const uint32_t allocation = *reinterpret_cast<const uint32_t*>(k);  // allocationLink(q)
      // Written always, kept when admissible: no branch to mispredict.
      target[z] = uint64_t{((allocation & kRankMask) - firstRank) & kRankMask} << 32 | q;
      z += ((allocation & kLeftGuessList) == 0) & mine(k + (LINKBYTES_RATEN - 1));
    }
    parts[static_cast<std::size_t>(i)].n = z;
  });
  if (f.halt()) {
    releaseBlock(a, bytes);
    return nullptr;
  }
  for (int i = 0; i < t; ++i) {
    const std::size_t from = static_cast<std::size_t>(uint64_t{nodes} * i / t);
    std::memmove(a + count, a + from, parts[static_cast<std::size_t>(i)].n * sizeof(uint64_t));
    count += parts[static_cast<std::size_t>(i)].n;
  }
  return a;
}

namespace {

// The keys of collectKeys sorted, and the nodes in list order put
// in the block's first count words (word j lies in keys already read).
// false: no room for the sort, or stopped.
bool nodesInListOrder(Codebreaker& game, uint64_t* a, uint32_t count, const Fortschritt& f) {
  const std::size_t scratchBytes = std::max<std::size_t>(count, 1) * sizeof(uint64_t);
  auto* b = static_cast<uint64_t*>(game.takeBlock(scratchBytes));
  const uint64_t* sorted = b ? sortKeys(a, b, count, f) : nullptr;
  if (sorted && sorted == b) std::memcpy(a, b, std::size_t{count} * sizeof(uint64_t));
  game.releaseBlock(b, scratchBytes);
  if (!sorted || f.halt()) return false;
  auto* block = reinterpret_cast<uint32_t*>(a);
  for (uint32_t j = 0; j < count; ++j) block[j] = static_cast<uint32_t>(a[j]);
  return true;
}

}  // namespace

uint32_t* Codebreaker::collectAdmissible(const Umbenennung& um, int threads, uint32_t limit, uint32_t& count,
                                         uint32_t& found, Fortschritt& f) {
  // A small pool in one pass, as keys, whatever their number: a walk of
  // its list for them (a wait on memory per node) would cost more.
  {
    std::size_t bytes = 0;
    uint32_t sum = 0;
    uint64_t* a = collectKeys(um, threads, sum, bytes, f);
    if (a) {
      count = 0;
      found = sum;
      uint32_t* block = nullptr;
      if (nodesInListOrder(*this, a, sum, f)) {
        block = static_cast<uint32_t*>(takeBlock(std::max<std::size_t>(sum, 1) * sizeof(uint32_t)));
        if (block) {
          std::memcpy(block, a, std::size_t{sum} * sizeof(uint32_t));
          count = sum;
        }
      }
      releaseBlock(a, bytes);
      if (block || f.halt()) return block;
    } else if (f.halt()) {
      count = found = 0;
      return nullptr;
    }
  }
  // Counted per part of the pool, then written at each part's offset: as
  // keys (place in the list, node), sorted into list order, each node's
  // rank read where the node is read anyway. Without room for the keys the
  // nodes are written and sorted in place, on this thread.
  std::vector<Counter> parts(static_cast<std::size_t>(std::max(threads, 1)) + 1);
  const Admission admits(um, X.laenge);
  forEachPoolNode(threads, f, [&](int i, ptr q) {
    if (inGuessList(q) && admits(guessData(q))) ++parts[static_cast<std::size_t>(i) + 1].n;
  });
  uint64_t sum = 0;
  for (std::size_t i = 1; i < parts.size(); ++i) sum += parts[i].n;
  count = 0;
  found = static_cast<uint32_t>(sum);
  if (f.halt() || sum > limit) return nullptr;
  for (std::size_t i = 1; i < parts.size(); ++i) parts[i].n += parts[i - 1].n;
  const std::size_t blockBytes = sum * sizeof(uint32_t), keyBytes = sum * sizeof(uint64_t);
  auto* block = static_cast<uint32_t*>(takeBlock(blockBytes));
  if (!block) return nullptr;
  auto* a = static_cast<uint64_t*>(takeBlock(keyBytes));
  auto* b = a ? static_cast<uint64_t*>(takeBlock(keyBytes)) : nullptr;
  if (!b) {
    releaseBlock(a, keyBytes);
    a = nullptr;
  }
  forEachPoolNode(threads, f, [&](int i, ptr q) {
    if (!inGuessList(q) || !admits(guessData(q))) return;
    const uint32_t capacity = parts[static_cast<std::size_t>(i)].n++;
    if (a)
      a[capacity] = uint64_t{listPlace(q)} << 32 | q;
    else
      block[capacity] = q;
  });
  const uint64_t* sorted = nullptr;
  if (!f.halt()) {
    if (a) {
      sorted = sortKeys(a, b, static_cast<uint32_t>(sum), f);
      if (sorted)
        for (uint64_t j = 0; j < sum; ++j) block[j] = static_cast<uint32_t>(sorted[j]);
    } else {
      std::sort(block, block + sum, [this](uint32_t x, uint32_t y) { return listPlace(x) < listPlace(y); });
    }
  }
  releaseBlock(a, keyBytes);
  releaseBlock(b, keyBytes);
  if (f.halt() || (a && !sorted)) {
    releaseBlock(block, blockBytes);
    return nullptr;
  }
  count = static_cast<uint32_t>(sum);
  return block;
}

// Pairs of a search for each of its threads: some milliseconds of
// scoring, many times what waking a thread takes.
constexpr int64_t search_pairs_per_thread = int64_t{1} << 22;
// Possible secrets for each thread of a search that walks the list.
constexpr int64_t walk_secrets_per_thread = 512;

int Codebreaker::searchThreads(const Suchauftrag& request, const Fortschritt& f) const {
  // The blocks are what the threads share. Each thread has at least
  // search_pairs_per_thread pairs to score (a short search runs on one);
  // and a walk of the list, which one thread at a time takes a block
  // further, keeps no more threads busy than the scoring of a candidate
  // against the possible secrets takes the walk of one node and the
  // turns of the lock (at 5 of 8 a thread for every 512 secrets cost the
  // least processor time at the same wall time, against 128 and 2,048).
  if (f.pacer) return 1;
  const int32_t blocks = ZAHLGESAMTVERSUCHE / 64 + 1;
  int most = std::min(request.threads, blocks);
  if (!request.candidates) most = static_cast<int>(std::min<int64_t>(most, 1 + ZAHL_ERLAUBT / walk_secrets_per_thread));
  return threads_for_work(most, int64_t{request.candidates ? request.count : ZAHLGESAMTVERSUCHE} * ZAHL_ERLAUBT,
                          search_pairs_per_thread);
}

bool Codebreaker::scoreOnlyCandidateInPieces(const Suchauftrag& request, Fortschritt& f, Suchergebnis& e) {
  // One candidate (the opening): it is the choice whatever its classes,
  // so it is scored once, in full, its secrets shared among the threads.
  const ptr only = request.candidates ? (request.count == 1 ? request.candidates[0] : NIL)
                       : request.start == ANFANG_PTR            ? ANFANG_PTR
                                                                : NIL;
  if (only == NIL || (request.um && !request.um->admits(guessData(only), X.laenge))) return false;
  e = Suchergebnis{};
  Bewertet r;
  uint64_t pairs = 0;
  e.ok = scoreInPieces(guessData(only) + 1, KLASSEN, r, pairs, Halt{&f, false});
  PAARBEWERTUNGEN.fetch_add(pairs, std::memory_order_relaxed);
  releasePieces(memory, pieces);
  if (!e.ok) return true;
  e.best = e.lastScored = only;
  e.scored = 1;
  f.setBest(only);
  f.done.store(1, std::memory_order_relaxed);
  if (f.pacer) f.pacer->step();
  return true;
}

bool Codebreaker::collectsInListOrder(const Suchauftrag& request) const {
  // A walk of the list for the admissible candidates goes from node to
  // node in the list's shuffled order, a wait on memory for each. When the
  // list holds most of a pool that is not large, they are found faster in
  // the pool in its own order and put in list order (by their places):
  // the same candidates in the same order, and the search ends as the
  // walk would, the predecessor of the choice found afterwards.
  return !request.candidates && request.um && request.start == VERS && VERS != NIL && RATEKNOTEN <= kCollectUpTo &&
         uint64_t{static_cast<uint32_t>(ZAHLGESAMTVERSUCHE)} * 8 >= RATEKNOTEN;
}

uint32_t* Codebreaker::collectInListOrder(const Suchauftrag& request, int threads, uint32_t& count,
                                          std::size_t& blockBytes, Fortschritt& f) {
  uint64_t* a = collectKeys(*request.um, threads, count, blockBytes, f);
  if (a && nodesInListOrder(*this, a, count, f)) return reinterpret_cast<uint32_t*>(a);
  releaseBlock(a, blockBytes);
  count = 0;
  return nullptr;
}

void Codebreaker::scoreChoiceInFull(Suchergebnis& e, Fortschritt& f) {
  Bewertet ohne, r;
  ohne.squares = OBERGRENZE;
  uint64_t pairs = 0;
  const bool complete = pieces.active() ? scoreInPieces(guessData(e.best) + 1, KLASSEN, r, pairs, Halt{&f, false})
                                    : scoreCandidate(guessData(e.best) + 1, ohne, KLASSEN, r, pairs, Halt{&f, false});
  if (!complete) e.ok = false;
}

Suchergebnis Codebreaker::searchGuesses(const Suchauftrag& request, Fortschritt& f) {
  struct Stopwatch {
    std::atomic<uint64_t>& nanos;
    const std::chrono::steady_clock::time_point ab = std::chrono::steady_clock::now();
    ~Stopwatch() {
      const auto d = std::chrono::steady_clock::now() - ab;
      nanos.fetch_add(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()),
                          std::memory_order_relaxed);
    }
  } stopwatch{SUCHNANOS};
  refreshSecretTable(f.pacer ? 1 : request.threads, &f);
  const int threads = searchThreads(request, f);
  // Without the table: the possible secrets in pieces, for this search.
  if (!(LOESTABELLE_GUELTIG && table)) makePieces(threads, f);
  if (Suchergebnis e; pieces.active() && scoreOnlyCandidateInPieces(request, f, e)) return e;
  Suchauftrag collected = request;
  std::size_t blockBytes = 0;
  uint32_t* block = nullptr;
  if (collectsInListOrder(request)) {
    block = collectInListOrder(request, threads, collected.count, blockBytes, f);
    if (f.halt()) {
      releaseBlock(block, blockBytes);
      releasePieces(memory, pieces);
      return Suchergebnis{};
    }
    collected.candidates = block;
  }
  const bool asWalked = block != nullptr || (request.candidates && request.asWalked);
  Search search(*this, collected, f, asWalked);
  onEveryThread(threads, [&](int i) { search.work(i); });
  Suchergebnis e = search.result();
  if (block) {
    releaseBlock(block, blockBytes);
    if (e.ok) e.bestPred = guessPredecessor(e.best, threads, f);
    if (f.halt()) e.ok = false;
  }
  // The chosen guess's classes, scored once more in full.
  if (e.ok) scoreChoiceInFull(e, f);
  releasePieces(memory, pieces);
  return e;
}

}  // namespace qv
