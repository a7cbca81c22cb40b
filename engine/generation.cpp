// The computer's preparation for a game in which it guesses: every code as
// a guess node, shuffled into the guess list, the possible secrets threaded
// into the possible-solution list, the permutations and the opening guess.
//
// Candidate generation: an odometer over all codes, each relabelled by the
// permutations PERMZTM/PERMFTM and stored in the next node of the pool.
//
// The shuffle puts every node into one of kShuffleBuckets buckets (a random
// draw) at a random place r among the nodes already there (a second draw),
// and the guess list is the buckets one after another. The draws are made
// on one thread in allocation order, each node's bucket and place noted in
// a small ring that the threads writing the codes empty into the nodes;
// the list is then made by passes over the pool (see buildGuessList), each
// bucket ordered once in a small work area by replaying its insertions.
// The result is the order of inserting each node at its place at once.
// Every pass but the draws runs on all the engine's threads, each on its
// share of the pool; what they make does not depend on the number of
// threads. Only the last pass writes nodes in list order, and no pass
// follows a link from node to node.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <utility>

#include "engine/answer_order.h"
#include "engine/memory.h"
#include "engine/codebreaker.h"
#include "engine/store.h"
#include "engine/random.h"
#include "engine/threads.h"

namespace qv {

namespace {

// The shuffle state: the counter of each bucket and whether it is in use.
// A large store keeps them in MISCHZ and a bit table (small enough for the
// cache); a small one in a hash table of its buckets in use, whose size
// follows the store.
struct BucketSlot {
  uint32_t bucket;  // bucket + 1; 0: a free place
  uint8_t counter;
};

class Shuffle {
 public:
  explicit Shuffle(Codebreaker& game) : game_(game), random_(game.randomStream()) {}
  bool reserve(int64_t nodeCount) {
    if (nodeCount >= kShuffleBuckets / 16) {
      held_ = static_cast<uint64_t*>(game_.takeBlock(kHeldBytes, true));
      if (!held_) return false;
      std::memset(held_, 0, kHeldBytes);
      if (!game_.takeShuffleState()) return false;
      counters_ = game_.MISCHZ;
      return true;
    }
    places_ = 1;
    while (places_ < 2 * static_cast<std::size_t>(nodeCount)) places_ *= 2;
    slots_ = static_cast<BucketSlot*>(game_.takeBlock(places_ * sizeof(BucketSlot), true));
    if (!slots_) return false;
    std::memset(slots_, 0, places_ * sizeof(BucketSlot));
    return true;
  }
  ~Shuffle() { release(); }
  void release() {
    game_.releaseBlock(slots_, places_ * sizeof(BucketSlot));
    game_.releaseBlock(held_, kHeldBytes);
    slots_ = nullptr;
    held_ = nullptr;
    counters_ = nullptr;
    game_.INITFELD();
  }
  void prefetch(uint32_t b) const {
    if (slots_) {
      __builtin_prefetch(&slots_[placeOf(b)], 1);
    } else {
      __builtin_prefetch(&held_[b >> 6], 1);
      __builtin_prefetch(&counters_[b], 1);
    }
  }
  // A node goes into bucket b; returns its place r among the bucket's
  // nodes, drawn when the bucket already has some.
  uint32_t insert(uint32_t b) {
    uint8_t* counter;
    bool empty;
    if (slots_) {
      std::size_t i = placeOf(b);
      while (slots_[i].bucket != 0 && slots_[i].bucket != b + 1) i = (i + 1) & (places_ - 1);
      empty = slots_[i].bucket == 0;
      slots_[i].bucket = b + 1;
      counter = &slots_[i].counter;
    } else {
      uint64_t& word = held_[b >> 6];
      const uint64_t bit = uint64_t{1} << (b & 63);
      counter = &counters_[b];
      empty = (word & bit) == 0;
      word |= bit;
    }
    if (empty) {
      *counter = 0;
      return 0;
    }
    const uint32_t m = *counter + 1u;
    const uint32_t r = random_.below(m + 1);
    *counter = static_cast<uint8_t>(*counter < 255 ? *counter + 1 : *counter - 1);
    return r;
  }

 private:
  static constexpr std::size_t kHeldBytes = kShuffleBuckets / 8;
  std::size_t placeOf(uint32_t b) const { return (b * 2654435761u) & (places_ - 1); }
  Codebreaker& game_;
  RandomStream& random_;
  BucketSlot* slots_ = nullptr;
  std::size_t places_ = 0;
  uint64_t* held_ = nullptr;
  uint8_t* counters_ = nullptr;  // the bucket counters of a large store (the game's MISCHZ)
};

// The guess list is made from what each node notes while the draws are
// made, in its guess link: its bucket b and its place r (below
// 2^kPlaceBits; it never exceeds 256). The buckets fall into kGroups groups
// of 2^kGroupBits neighbouring buckets, the pool into pieces of
// 2^kPieceBits nodes, and the draws count the nodes of each group in each
// piece. Then:
//  1. Spreading: node q goes to the next free slot of its group's range of
//     slots (the groups one after another, each in allocation order): the
//     slot's allocation link gets q, its solution link the bucket within
//     the group and the place. A thread spreads whole pieces, reading them
//     in order and writing one stream per group.
//  2. Each group's range, in a small work area: sorted by bucket (in
//     allocation order within a bucket), each bucket ordered by replaying
//     its insertions, oldest first, at their places; the slot at list
//     place p (node p + 1) then holds in its solution link the node that
//     comes p-th in the guess list.
//  3. Every node gets its rank and its guess link from that: the slots are
//     read in order, each node written where it is (writes that do not
//     wait for one another, unlike a walk along the list).
//  4. The possible-solution list, in allocation order.
constexpr int kPlaceBits = 9;
constexpr uint32_t kPlaceMask = (1u << kPlaceBits) - 1;
constexpr int kGroupBits = 10;
constexpr uint32_t kGroupMask = (1u << kGroupBits) - 1;
constexpr uint32_t kGroups = kShuffleBuckets >> kGroupBits;
constexpr int kPieceBits = 20;
// The draws are made into a ring of chunks of 2^kChunkBits nodes, which the
// writers of the nodes empty: kRingChunks chunks when they run beside the
// draws, one when the same thread does both.
constexpr int kChunkBits = 14;
constexpr uint32_t kRingChunks = 16;
// Writers beside the draws: enough to keep up with them.
constexpr int kWriters = 4;
// The stop flag is looked at after every so many nodes of a pass.
constexpr uint32_t kStopCheck = 4096;
// A store smaller than this is made on one thread.
constexpr uint32_t kSmallPool = 1u << 18;
using GroupStarts = std::array<uint32_t, kGroups + 1>;

struct PoolView {
  uint32_t nodeCount;
  uint8_t* pool;
  std::size_t nodeBytes;
  uint32_t& link(ptr q, int at) const {
    return *reinterpret_cast<uint32_t*>(pool + std::size_t{q - 1} * nodeBytes + at);
  }
};

// Thread t's share [shareOf(m, t, T), shareOf(m, t + 1, T)) of m units.
uint32_t shareOf(uint32_t amount, int t, int threads) {
  return static_cast<uint32_t>(uint64_t{amount} * static_cast<uint32_t>(t) / static_cast<uint32_t>(threads));
}

// Nodes of each group in each piece: count[piece * kGroups + group]; and
// in the same block the ring of `ringChunks` chunks into which the draws
// are made before the nodes are written.
struct BucketCounts {
  explicit BucketCounts(Codebreaker& game) : game(game) {}
  Codebreaker& game;
  uint32_t* count = nullptr;
  uint32_t* ring = nullptr;
  uint32_t pieces = 0, ringChunks = 0;
  std::size_t bytes = 0;
  bool reserve(uint32_t nodeCount, uint32_t chunks) {
    pieces = (nodeCount >> kPieceBits) + 1;
    ringChunks = chunks;
    const std::size_t countEntries = std::size_t{pieces} * kGroups;
    const std::size_t ringPlaces = std::min<std::size_t>(std::size_t{chunks} << kChunkBits, nodeCount);
    bytes = (countEntries + ringPlaces) * sizeof(uint32_t);
    count = static_cast<uint32_t*>(game.takeBlock(bytes, true));
    if (!count) return false;
    std::memset(count, 0, countEntries * sizeof(uint32_t));
    ring = count + countEntries;
    return true;
  }
  uint32_t* notes(uint32_t chunks) const { return ring + (std::size_t{chunks % ringChunks} << kChunkBits); }
  ~BucketCounts() { release(); }
  void release() {
    game.releaseBlock(count, bytes);
    count = nullptr;
  }
};

// Pass 1. starts[g]: the slot before the first of group g.
bool distribute(const PoolView& a, const GroupStarts& starts, const BucketCounts& z, int threads,
                const Fortschritt& f) {
  onEveryThread(threads, [&](int t) {
    const uint32_t from = shareOf(z.pieces, t, threads), to = shareOf(z.pieces, t + 1, threads);
    GroupStarts next;
    for (uint32_t g = 0; g < kGroups; ++g) {
      next[g] = starts[g];
      for (uint32_t s = 0; s < from; ++s) next[g] += z.count[s * kGroups + g];
    }
    const ptr first = (from << kPieceBits) + 1;
    const ptr last = std::min(to << kPieceBits, a.nodeCount);
    constexpr uint32_t kAhead = 8;
    for (ptr q = first; q <= last; ++q) {
      if ((q & (kStopCheck - 1)) == 0 && f.halt()) return;
      if (q + kAhead <= last) {
        const uint32_t v = a.link(q + kAhead, 4);
        __builtin_prefetch(&a.link(next[(v >> kPlaceBits) >> kGroupBits] + 1, 0), 1);
      }
      const uint32_t v = a.link(q, 4);
      const uint32_t b = v >> kPlaceBits;
      const ptr slot = ++next[b >> kGroupBits];
      a.link(slot, 0) = q;
      a.link(slot, 8) = ((b & kGroupMask) << kPlaceBits) | (v & kPlaceMask);
    }
  });
  return !f.halt();
}

struct NodeAndPlace {
  ptr q;
  uint32_t r;
};

// Bucket i's nodes, oldest first, at order[0 ..]: each put at its place,
// the later ones moved up.
inline void put_at_place(ptr* order, uint32_t j, ptr q, uint32_t r) {
  r = std::min(r, j);
  for (uint32_t k = j; k > r; --k) order[k] = order[k - 1];
  order[r] = q;
}

// A group of no more than this many nodes is sorted by its buckets with a
// comparison sort; a larger one counts its nodes in each of its
// 2^kGroupBits buckets. A small store leaves about one node in each
// group, so that its cost follows the nodes, not the buckets.
constexpr uint32_t small_group = 64;

// Pass 2 for the group in slots first + 1 .. first + count; pairs and order
// hold count entries.
void sortGroup(const PoolView& a, uint32_t first, uint32_t count, NodeAndPlace* pairs, ptr* order) {
  if (count <= small_group) {
    // The slots by bucket, in allocation order within a bucket: the key is
    // the bucket above the slot's number within the group.
    static_assert(small_group < (1u << (32 - kGroupBits)));
    uint32_t keys[small_group];
    for (uint32_t k = 1; k <= count; ++k)
      keys[k - 1] = ((a.link(first + k, 8) >> kPlaceBits) << (32 - kGroupBits)) | k;
    std::sort(keys, keys + count);
    constexpr uint32_t slot_mask = (1u << (32 - kGroupBits)) - 1;
    uint32_t starts = 0;
    for (uint32_t i = 0; i < count; ++i) {
      if (i > 0 && (keys[i] >> (32 - kGroupBits)) != (keys[i - 1] >> (32 - kGroupBits))) starts = i;
      const uint32_t k = keys[i] & slot_mask;
      put_at_place(order + starts, i - starts, a.link(first + k, 0), a.link(first + k, 8) & kPlaceMask);
    }
    for (uint32_t k = 0; k < count; ++k) a.link(first + 1 + k, 8) = order[k];
    return;
  }
  uint32_t ends[kGroupMask + 2] = {};
  for (uint32_t k = 1; k <= count; ++k) ++ends[(a.link(first + k, 8) >> kPlaceBits) + 1];
  for (uint32_t i = 1; i <= kGroupMask + 1; ++i) ends[i] += ends[i - 1];
  for (uint32_t k = 1; k <= count; ++k) {
    const uint32_t w = a.link(first + k, 8);
    pairs[ends[w >> kPlaceBits]++] = {a.link(first + k, 0), w & kPlaceMask};
  }
  // ends[i] is now the end of bucket i.
  uint32_t starts = 0;
  for (uint32_t i = 0; i <= kGroupMask; ++i) {
    ptr* o = order + starts;
    const NodeAndPlace* e = pairs + starts;
    const uint32_t m = ends[i] - starts;
    for (uint32_t j = 0; j < m; ++j) put_at_place(o, j, e[j].q, e[j].r);
    starts = ends[i];
  }
  for (uint32_t k = 0; k < count; ++k) a.link(first + 1 + k, 8) = order[k];
}

bool sortGroups(const PoolView& a, const GroupStarts& starts, int threads, const Fortschritt& f, Codebreaker& game) {
  uint32_t largest = 0;
  for (uint32_t g = 0; g < kGroups; ++g) largest = std::max(largest, starts[g + 1] - starts[g]);
  const std::size_t perThread = std::size_t{largest} * (sizeof(NodeAndPlace) + sizeof(ptr));
  // A work area per thread; with less room, fewer threads.
  uint8_t* workArea = nullptr;
  for (; threads >= 1 && !workArea; threads /= 2) {
    workArea = static_cast<uint8_t*>(game.takeBlock(perThread * static_cast<std::size_t>(threads), true));
    if (workArea) break;
  }
  if (!workArea) return false;
  onEveryThread(threads, [&](int t) {
    auto* pairs = reinterpret_cast<NodeAndPlace*>(workArea + perThread * static_cast<std::size_t>(t));
    auto* order =
        reinterpret_cast<ptr*>(reinterpret_cast<uint8_t*>(pairs) + std::size_t{largest} * sizeof(NodeAndPlace));
    for (uint32_t g = shareOf(kGroups, t, threads); g < shareOf(kGroups, t + 1, threads) && !f.halt(); ++g)
      sortGroup(a, starts[g], starts[g + 1] - starts[g], pairs, order);
  });
  game.releaseBlock(workArea, perThread * static_cast<std::size_t>(threads));
  return !f.halt();
}

// Pass 3; the list's first and last node into first and last.
bool linkGuessList(const PoolView& a, int threads, const Fortschritt& f, ptr& first, ptr& last) {
  const uint32_t n = a.nodeCount;
  onEveryThread(threads, [&](int t) {
    const uint32_t to = shareOf(n, t + 1, threads);
    constexpr uint32_t kAhead = 32;
    for (uint32_t p = shareOf(n, t, threads) + 1; p <= to; ++p) {
      if ((p & (kStopCheck - 1)) == 0 && f.halt()) return;
      if (p + kAhead <= to) __builtin_prefetch(&a.link(a.link(p + kAhead, 8), 0), 1);
      const ptr q = a.link(p, 8);
      a.link(q, 0) = (p - 1) * kRankSpacing;
      a.link(q, 4) = p < n ? a.link(p + 1, 8) : NIL;
    }
  });
  first = n > 0 ? a.link(1, 8) : NIL;
  last = n > 0 ? a.link(n, 8) : NIL;
  return !f.halt();
}

bool buildGuessList(const PoolView& a, const GroupStarts& starts, BucketCounts& z, int threads, const Fortschritt& f,
                    ptr& first, ptr& last) {
  if (!distribute(a, starts, z, threads, f)) return false;
  z.release();  // room for the work areas
  return sortGroups(a, starts, threads, f, z.game) && linkGuessList(a, threads, f, first, last);
}

// Pass 4: the possible-solution list in allocation-chain order, newest
// first; each thread links its share, the shares are joined after. The
// game gives the data layout and gets the list.
bool buildSecretList(const PoolView& a, bool vacant, int threads, const Fortschritt& f, Codebreaker& game) {
  const bool wiederholung = game.X.wiederholung != 0;
  const int FARBE0 = game.FARBE0, FARBE1 = game.FARBE1, ENDFARBE = game.ENDFARBE;
  const bool all = wiederholung && !vacant;
  struct Part {
    ptr first = NIL, last = NIL;
    int32_t count = 0;
  };
  Part parts[64];
  threads = std::min(threads, 64);
  onEveryThread(threads, [&](int t) {
    Part& part = parts[t];
    const ptr unten = shareOf(a.nodeCount, t, threads);
    for (ptr q = shareOf(a.nodeCount, t + 1, threads); q > unten; --q) {
      if ((q & (kStopCheck - 1)) == 0 && f.halt()) return;
      const uint8_t* d = a.pool + std::size_t{q - 1} * a.nodeBytes + (LINKBYTES_RATEN - 1);
      bool possible = true;
      if (!all) {
        if (vacant && d[FARBE0] != 0) possible = false;
        if (possible && !wiederholung)
          for (int s = FARBE1; s <= ENDFARBE; ++s)
            if (d[s] > 1) {
              possible = false;
              break;
            }
      }
      if (!possible) {
        a.link(q, 8) = kNoSecret;
        continue;
      }
      if (part.last != NIL)
        a.link(part.last, 8) = q;
      else
        part.first = q;
      part.last = q;
      ++part.count;
    }
  });
  ptr last = NIL;
  ptr& ERLAUBT = game.ERLAUBT;
  int32_t& ZAHL_ERLAUBT = game.ZAHL_ERLAUBT;
  ERLAUBT = NIL;
  ZAHL_ERLAUBT = 0;
  for (int t = threads - 1; t >= 0; --t) {
    const Part& part = parts[t];
    if (part.first == NIL) continue;
    if (last != NIL)
      a.link(last, 8) = part.first;
    else
      ERLAUBT = part.first;
    last = part.last;
    ZAHL_ERLAUBT += part.count;
  }
  if (last != NIL) a.link(last, 8) = NIL;
  return !f.halt();
}

// The pool's memory made present before it is written, in parts, on every
// thread: a fault per page would cost about as much as all the passes.
bool prefaultPool(const PoolView& a, int threads, const Fortschritt& f) {
  constexpr std::size_t kPart = std::size_t{64} << 20;
  const std::size_t bytes = std::size_t{a.nodeCount} * a.nodeBytes;
  const std::size_t parts = (bytes + kPart - 1) / kPart;
  onEveryThread(threads, [&](int t) {
    for (auto i = static_cast<std::size_t>(t); i < parts && !f.halt(); i += static_cast<std::size_t>(threads))
      prefaultBlock(a.pool, i * kPart, std::min(bytes, (i + 1) * kPart));
  });
  return !f.halt();
}

// Nodes from + 1 .. to: the codes with the indices the odometer gives them
// (position 1 the fastest digit), relabelled, with their counts, and in the
// guess link what the draws noted for each; the game gives the length,
// the symbols, the permutations and the data layout.
void writeNodes(const PoolView& a, uint32_t from, uint32_t to, const uint32_t* notes, bool vacant, const Fortschritt& f,
                const Codebreaker& game) {
  const int n = game.X.laenge;
  const int symbols = game.MAXFARBE;
  const zahlenfeld& PERMZTM = game.PERMZTM;
  const farbfeld& PERMFTM = game.PERMFTM;
  const int FARBEPL = game.FARBEPL;
  const int lo = vacant ? 0 : 1;
  const uint32_t base = static_cast<uint32_t>(symbols - lo + 1);
  // With the vacant sign the all-vacant code (index 0) is skipped.
  uint64_t index = from + (vacant ? 1 : 0);
  Arr<uint8_t, 1, 9> c;
  for (int p = 1; p <= 9; ++p) {
    c[p] = static_cast<uint8_t>(lo + index % base);
    index /= base;
  }
  uint8_t image[64 + 16] = {};
  uint8_t* d = image + (LINKBYTES_RATEN - 1);
  for (int p = 1; p <= n; ++p) {
    d[PERMZTM[p]] = PERMFTM[c[p]];
    ++d[FARBEPL + PERMFTM[c[p]]];
  }
  auto setDigit = [&](int p, uint8_t v) {
    --d[FARBEPL + PERMFTM[c[p]]];
    ++d[FARBEPL + PERMFTM[v]];
    d[PERMZTM[p]] = PERMFTM[v];
    c[p] = v;
  };
  const std::size_t nodeBytes = a.nodeBytes;
  for (ptr q = from + 1; q <= to; ++q) {
    if ((q & (kStopCheck - 1)) == 0 && f.halt()) return;
    uint8_t* node = a.pool + std::size_t{q - 1} * nodeBytes;
    std::memcpy(image + 4, &notes[q - from - 1], 4);
    // The node's size is a multiple of 16 up to 64: copied in whole words.
    switch (nodeBytes) {
      case 32: std::memcpy(node, image, 32); break;
      case 48: std::memcpy(node, image, 48); break;
      case 64: std::memcpy(node, image, 64); break;
      default: std::memcpy(node, image, nodeBytes); break;
    }
    // Next code: position 1 is the fastest digit.
    int j = 1;
    while (j <= n && c[j] == symbols) {
      setDigit(j, static_cast<uint8_t>(lo));
      ++j;
    }
    if (j <= n) setDigit(j, static_cast<uint8_t>(c[j] + 1));
  }
}

// The draws of every node and the writing of the nodes, chunk by chunk:
// on this thread alone (writers = 0), or with the draws on this thread
// and `writers` writers beside it. false: stopped.
bool drawAndWrite(const PoolView& a, BucketCounts& z, Shuffle& shuffle, int writers, bool vacant, Fortschritt& f,
                  Codebreaker& game) {
  const uint32_t nodeCount = a.nodeCount;
  const uint32_t chunks = ((nodeCount - 1) >> kChunkBits) + 1;
  RandomStream& random = game.randomStream();
  auto nodes = [&](uint32_t c) {
    return std::pair<uint32_t, uint32_t>{c << kChunkBits, std::min((c + 1) << kChunkBits, nodeCount)};
  };
  // The draws of chunk c, in allocation order.
  auto draw = [&](uint32_t c) {
    const auto [from, to] = nodes(c);
    uint32_t* note = z.notes(c);
    uint32_t* count = z.count + std::size_t{from >> kPieceBits} * kGroups;
    for (ptr q = from + 1; q <= to; ++q) {
      if ((q & 255) == 1) {
        f.done.store(q - 1, std::memory_order_relaxed);
        if (f.halt()) return false;
      }
      const uint32_t b = random.below(kShuffleBuckets);
      shuffle.prefetch(b);
      *note++ = (b << kPlaceBits) | shuffle.insert(b);
      ++count[b >> kGroupBits];
    }
    return true;
  };
  auto write = [&](uint32_t c) {
    const auto [from, to] = nodes(c);
    writeNodes(a, from, to, z.notes(c), vacant, f, game);
  };
  if (writers == 0) {
    for (uint32_t c = 0; c < chunks; ++c) {
      if (!draw(c)) return false;
      write(c);
    }
  } else {
    // This thread draws; writer w (1 ..) writes the chunks w - 1,
    // w - 1 + writers, ..; written[w]: how many of them it has written.
    // A chunk is written after its draws, and its place in the ring is
    // drawn into again after it was written. drawn: the chunks drawn,
    // and draws_over once the draws are over (none follow). A thread that
    // waits for the other side looks briefly, then sleeps until woken.
    constexpr uint32_t draws_over = 1u << 31;
    std::array<std::atomic<uint32_t>, kWriters + 1> written{};
    std::atomic<uint32_t> drawn{0};
    const auto s = static_cast<uint32_t>(writers);
    onEveryThread(writers + 1, [&](int t) {
      if (t == 0) {
        for (uint32_t c = 0; c < chunks; ++c) {
          if (c >= kRingChunks) {
            // The chunk drawn into last at this place has been written.
            const uint32_t earlier = c - kRingChunks;
            std::atomic<uint32_t>& w = written[earlier % s + 1];
            for (uint32_t v; (v = w.load(std::memory_order_acquire)) <= earlier / s;) wait_for_change(w, v);
          }
          if (!draw(c)) break;
          drawn.store(c + 1, std::memory_order_release);
          drawn.notify_all();
        }
        drawn.fetch_or(draws_over, std::memory_order_release);
        drawn.notify_all();
        return;
      }
      for (uint32_t c = static_cast<uint32_t>(t) - 1; c < chunks; c += s) {
        for (uint32_t v; ((v = drawn.load(std::memory_order_acquire)) & ~draws_over) <= c;) {
          if (v & draws_over) return;
          wait_for_change(drawn, v);
        }
        write(c);
        written[static_cast<std::size_t>(t)].fetch_add(1, std::memory_order_release);
        written[static_cast<std::size_t>(t)].notify_all();
      }
    });
  }
  return !f.halt();
}

}  // namespace

void Codebreaker::RATEN_VORBEREITEN() {
  const int n = X.laenge;
  const int f = MAXFARBE;
  // The driver leaves the vacant sign on only for two symbols and n >= 4.
  const bool vacant = X.leerzeichen != 0;
  LISTEN_FREIGEBEN(true);
  VERS = VERSLOE = NIL;
  NEUER_KANDIDAT = false;

  // Links, code and counts; a byte beyond them marks admitted guesses.
  const int nodeBytes = n + 12 + f + (vacant ? 1 : 0);
  GENUGPLATZ = nodeBytes < SIZERATEN;
  for (int s = 0; s <= 36; ++s) ERL_FARBE[s] = (s >= 1 && s <= f) ? 1 : 0;
  FARBE0 = static_cast<uint8_t>(n + 1);
  FARBEPL = static_cast<uint8_t>(vacant ? n + 1 : n);
  FARBE1 = static_cast<uint8_t>(FARBEPL + 1);
  ENDFARBE = static_cast<uint8_t>(FARBEPL + f);

  PERMF[0] = 0;
  PERMFTM[0] = 0;
  ZIEHE_ANORDNUNG(&PERMZ[1], &ZAHLENREIHENFOLGE[1], nullptr, n);
  ZIEHE_ANORDNUNG(&PERMF[1], &FARBENREIHENFOLGE[1], nullptr, f);
  INIT_ANFANG(static_cast<uint8_t>(n), static_cast<uint8_t>(f), MERKE_WDHG, vacant);
  ZIEHE_ANORDNUNG(&PERMZTM[1], &ZAHLENREIHENFOLGETM[1], nullptr, n);
  ZIEHE_ANORDNUNG(&PERMFTM[1], &FARBENREIHENFOLGETM[1], nullptr, f);
}

int64_t Codebreaker::KANDIDATEN_ZAHL() const {
  int64_t codes = 1;
  const bool vacant = X.leerzeichen != 0;
  for (int i = 0; i < X.laenge; ++i) codes *= (MAXFARBE + (vacant ? 1 : 0));
  return vacant ? codes - 1 : codes;
}

ptr Codebreaker::codeNode(const uint8_t* code) {
  const int n = X.laenge;
  const bool vacant = X.leerzeichen != 0;
  const int lo = vacant ? 0 : 1;
  const int64_t base = MAXFARBE + (vacant ? 1 : 0);
  // The symbol and the position each stored one came from.
  uint8_t symbol[37] = {};
  for (int s = lo; s <= MAXFARBE; ++s) symbol[PERMFTM[s]] = static_cast<uint8_t>(s);
  int64_t index = 0;
  for (int p = n; p >= 1; --p) index = index * base + (symbol[code[PERMZTM[p]]] - lo);
  // Node 1 holds the first code made (index 0, or 1 past the all-vacant code).
  const int64_t nodeCount = vacant ? index : index + 1;
  return nodeCount >= 1 && nodeCount <= RATEKNOTEN ? static_cast<ptr>(nodeCount) : NIL;
}

bool Codebreaker::KANDIDATEN_ERZEUGEN(Fortschritt& f) {
  const int n = X.laenge;
  const int symbols = MAXFARBE;
  const bool vacant = X.leerzeichen != 0;
  const int nodeBytes = n + 12 + symbols + (vacant ? 1 : 0);
  const int64_t codes = KANDIDATEN_ZAHL();
  f.total.store(codes);
  if (SIZERATEN < nodeBytes || !reserveGuessPool(codes)) return false;
  const uint32_t nodeCount = static_cast<uint32_t>(codes);
  const PoolView a{nodeCount, RATEPOOL, SIZERATEN};
  const int threads = nodeCount < kSmallPool ? 1 : computeThreads();

  if (!prefaultPool(a, threads, f)) return false;
  RATEKNOTEN = VERSLOE = nodeCount;
  const int writers = std::min(threads - 1, kWriters);
  BucketCounts z(*this);
  GroupStarts starts{};
  {
    Shuffle shuffle(*this);
    if (!z.reserve(nodeCount, writers == 0 ? 1 : kRingChunks) || !shuffle.reserve(nodeCount)) return false;
    if (!drawAndWrite(a, z, shuffle, writers, vacant, f, *this)) return false;
  }
  for (uint32_t s = 0; s < z.pieces; ++s)
    for (uint32_t g = 0; g < kGroups; ++g) starts[g + 1] += z.count[s * kGroups + g];
  for (uint32_t g = 1; g <= kGroups; ++g) starts[g] += starts[g - 1];

  f.done.store(codes);
  f.phase.store(1);
  if (!buildGuessList(a, starts, z, threads, f, VERS, SCHLUSSLICHT)) return false;
  return buildSecretList(a, vacant, threads, f, *this);
}

}  // namespace qv
