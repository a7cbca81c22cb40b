// The computer's preparation for a game in which it guesses: every code as
// a guess node, shuffled into the guess list, the possible secrets threaded
// into the possible-solution list, the permutations and the opening guess.
//
// Candidate generation: an odometer over all codes, each relabelled by the
// permutations PERMZTM/PERMFTM and stored in the next node of the pool.
//
// The shuffle puts every node into one of MISCHGROESSE buckets (a random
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
    if (nodeCount >= MISCHGROESSE / 16) {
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
    bool leer;
    if (slots_) {
      std::size_t i = placeOf(b);
      while (slots_[i].bucket != 0 && slots_[i].bucket != b + 1) i = (i + 1) & (places_ - 1);
      leer = slots_[i].bucket == 0;
      slots_[i].bucket = b + 1;
      counter = &slots_[i].counter;
    } else {
      uint64_t& wort = held_[b >> 6];
      const uint64_t bit = uint64_t{1} << (b & 63);
      counter = &counters_[b];
      leer = (wort & bit) == 0;
      wort |= bit;
    }
    if (leer) {
      *counter = 0;
      return 0;
    }
    const uint32_t m = *counter + 1u;
    const uint32_t r = random_.below(m + 1);
    *counter = static_cast<uint8_t>(*counter < 255 ? *counter + 1 : *counter - 1);
    return r;
  }

 private:
  static constexpr std::size_t kHeldBytes = MISCHGROESSE / 8;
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
constexpr uint32_t kGroups = MISCHGROESSE >> kGroupBits;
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
uint32_t shareOf(uint32_t menge, int t, int faeden) {
  return static_cast<uint32_t>(uint64_t{menge} * static_cast<uint32_t>(t) / static_cast<uint32_t>(faeden));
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
  bool reserve(uint32_t nodeCount, uint32_t happen) {
    pieces = (nodeCount >> kPieceBits) + 1;
    ringChunks = happen;
    const std::size_t zahlen = std::size_t{pieces} * kGroups;
    const std::size_t ringplaetze = std::min<std::size_t>(std::size_t{happen} << kChunkBits, nodeCount);
    bytes = (zahlen + ringplaetze) * sizeof(uint32_t);
    count = static_cast<uint32_t*>(game.takeBlock(bytes, true));
    if (!count) return false;
    std::memset(count, 0, zahlen * sizeof(uint32_t));
    ring = count + zahlen;
    return true;
  }
  uint32_t* notes(uint32_t happen) const { return ring + (std::size_t{happen % ringChunks} << kChunkBits); }
  ~BucketCounts() { release(); }
  void release() {
    game.releaseBlock(count, bytes);
    count = nullptr;
  }
};

// Pass 1. anfang[g]: the slot before the first of group g.
bool distribute(const PoolView& a, const GroupStarts& anfang, const BucketCounts& z, int faeden,
               const Fortschritt& f) {
  onEveryThread(faeden, [&](int t) {
    const uint32_t von = shareOf(z.pieces, t, faeden), bis = shareOf(z.pieces, t + 1, faeden);
    GroupStarts naechster;
    for (uint32_t g = 0; g < kGroups; ++g) {
      naechster[g] = anfang[g];
      for (uint32_t s = 0; s < von; ++s) naechster[g] += z.count[s * kGroups + g];
    }
    const ptr erster = (von << kPieceBits) + 1;
    const ptr letzter = std::min(bis << kPieceBits, a.nodeCount);
    constexpr uint32_t kAhead = 8;
    for (ptr q = erster; q <= letzter; ++q) {
      if ((q & (kStopCheck - 1)) == 0 && f.halt()) return;
      if (q + kAhead <= letzter) {
        const uint32_t v = a.link(q + kAhead, 4);
        __builtin_prefetch(&a.link(naechster[(v >> kPlaceBits) >> kGroupBits] + 1, 0), 1);
      }
      const uint32_t v = a.link(q, 4);
      const uint32_t b = v >> kPlaceBits;
      const ptr slot = ++naechster[b >> kGroupBits];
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

// Bucket i's nodes, oldest first, at ord[0 ..]: each put at its place,
// the later ones moved up.
inline void put_at_place(ptr* ord, uint32_t j, ptr q, uint32_t r) {
  r = std::min(r, j);
  for (uint32_t k = j; k > r; --k) ord[k] = ord[k - 1];
  ord[r] = q;
}

// A group of no more than this many nodes is sorted by its buckets with a
// comparison sort; a larger one counts its nodes in each of its
// 2^kGroupBits buckets. A small store leaves about one node in each
// group, so that its cost follows the nodes, not the buckets.
constexpr uint32_t small_group = 64;

// Pass 2 for the group in slots erster + 1 .. erster + count; paare and ord
// hold count entries.
void sortGroup(const PoolView& a, uint32_t erster, uint32_t count, NodeAndPlace* paare, ptr* ord) {
  if (count <= small_group) {
    // The slots by bucket, in allocation order within a bucket: the key is
    // the bucket above the slot's number within the group.
    static_assert(small_group < (1u << (32 - kGroupBits)));
    uint32_t keys[small_group];
    for (uint32_t k = 1; k <= count; ++k)
      keys[k - 1] = ((a.link(erster + k, 8) >> kPlaceBits) << (32 - kGroupBits)) | k;
    std::sort(keys, keys + count);
    constexpr uint32_t slot_mask = (1u << (32 - kGroupBits)) - 1;
    uint32_t anfang = 0;
    for (uint32_t i = 0; i < count; ++i) {
      if (i > 0 && (keys[i] >> (32 - kGroupBits)) != (keys[i - 1] >> (32 - kGroupBits))) anfang = i;
      const uint32_t k = keys[i] & slot_mask;
      put_at_place(ord + anfang, i - anfang, a.link(erster + k, 0), a.link(erster + k, 8) & kPlaceMask);
    }
    for (uint32_t k = 0; k < count; ++k) a.link(erster + 1 + k, 8) = ord[k];
    return;
  }
  uint32_t ende[kGroupMask + 2] = {};
  for (uint32_t k = 1; k <= count; ++k) ++ende[(a.link(erster + k, 8) >> kPlaceBits) + 1];
  for (uint32_t i = 1; i <= kGroupMask + 1; ++i) ende[i] += ende[i - 1];
  for (uint32_t k = 1; k <= count; ++k) {
    const uint32_t w = a.link(erster + k, 8);
    paare[ende[w >> kPlaceBits]++] = {a.link(erster + k, 0), w & kPlaceMask};
  }
  // ende[i] is now the end of bucket i.
  uint32_t anfang = 0;
  for (uint32_t i = 0; i <= kGroupMask; ++i) {
    ptr* o = ord + anfang;
    const NodeAndPlace* e = paare + anfang;
    const uint32_t m = ende[i] - anfang;
    for (uint32_t j = 0; j < m; ++j) put_at_place(o, j, e[j].q, e[j].r);
    anfang = ende[i];
  }
  for (uint32_t k = 0; k < count; ++k) a.link(erster + 1 + k, 8) = ord[k];
}

bool sortGroups(const PoolView& a, const GroupStarts& anfang, int faeden, const Fortschritt& f, Codebreaker& game) {
  uint32_t groesste = 0;
  for (uint32_t g = 0; g < kGroups; ++g) groesste = std::max(groesste, anfang[g + 1] - anfang[g]);
  const std::size_t je = std::size_t{groesste} * (sizeof(NodeAndPlace) + sizeof(ptr));
  // A work area per thread; with less room, fewer threads.
  uint8_t* arbeit = nullptr;
  for (; faeden >= 1 && !arbeit; faeden /= 2) {
    arbeit = static_cast<uint8_t*>(game.takeBlock(je * static_cast<std::size_t>(faeden), true));
    if (arbeit) break;
  }
  if (!arbeit) return false;
  onEveryThread(faeden, [&](int t) {
    auto* paare = reinterpret_cast<NodeAndPlace*>(arbeit + je * static_cast<std::size_t>(t));
    auto* ord = reinterpret_cast<ptr*>(reinterpret_cast<uint8_t*>(paare) + std::size_t{groesste} * sizeof(NodeAndPlace));
    for (uint32_t g = shareOf(kGroups, t, faeden); g < shareOf(kGroups, t + 1, faeden) && !f.halt(); ++g)
      sortGroup(a, anfang[g], anfang[g + 1] - anfang[g], paare, ord);
  });
  game.releaseBlock(arbeit, je * static_cast<std::size_t>(faeden));
  return !f.halt();
}

// Pass 3; the list's first and last node into erster and letzter.
bool linkGuessList(const PoolView& a, int faeden, const Fortschritt& f, ptr& erster, ptr& letzter) {
  const uint32_t n = a.nodeCount;
  onEveryThread(faeden, [&](int t) {
    const uint32_t bis = shareOf(n, t + 1, faeden);
    constexpr uint32_t kAhead = 32;
    for (uint32_t p = shareOf(n, t, faeden) + 1; p <= bis; ++p) {
      if ((p & (kStopCheck - 1)) == 0 && f.halt()) return;
      if (p + kAhead <= bis) __builtin_prefetch(&a.link(a.link(p + kAhead, 8), 0), 1);
      const ptr q = a.link(p, 8);
      a.link(q, 0) = (p - 1) * RANGABSTAND;
      a.link(q, 4) = p < n ? a.link(p + 1, 8) : NIL;
    }
  });
  erster = n > 0 ? a.link(1, 8) : NIL;
  letzter = n > 0 ? a.link(n, 8) : NIL;
  return !f.halt();
}

bool buildGuessList(const PoolView& a, const GroupStarts& anfang, BucketCounts& z, int faeden, const Fortschritt& f,
                 ptr& erster, ptr& letzter) {
  if (!distribute(a, anfang, z, faeden, f)) return false;
  z.release();  // room for the work areas
  return sortGroups(a, anfang, faeden, f, z.game) && linkGuessList(a, faeden, f, erster, letzter);
}

// Pass 4: the possible-solution list in allocation-chain order, newest
// first; each thread links its share, the shares are joined after. The
// game gives the data layout and gets the list.
bool buildSecretList(const PoolView& a, bool vacant, int faeden, const Fortschritt& f, Codebreaker& game) {
  const bool wiederholung = game.X.wiederholung != 0;
  const int FARBE0 = game.FARBE0, FARBE1 = game.FARBE1, ENDFARBE = game.ENDFARBE;
  const bool alle = wiederholung && !vacant;
  struct Part {
    ptr first = NIL, last = NIL;
    int32_t count = 0;
  };
  Part teile[64];
  faeden = std::min(faeden, 64);
  onEveryThread(faeden, [&](int t) {
    Part& teil = teile[t];
    const ptr unten = shareOf(a.nodeCount, t, faeden);
    for (ptr q = shareOf(a.nodeCount, t + 1, faeden); q > unten; --q) {
      if ((q & (kStopCheck - 1)) == 0 && f.halt()) return;
      const uint8_t* d = a.pool + std::size_t{q - 1} * a.nodeBytes + (LINKBYTES_RATEN - 1);
      bool moeglich = true;
      if (!alle) {
        if (vacant && d[FARBE0] != 0) moeglich = false;
        if (moeglich && !wiederholung)
          for (int s = FARBE1; s <= ENDFARBE; ++s)
            if (d[s] > 1) {
              moeglich = false;
              break;
            }
      }
      if (!moeglich) {
        a.link(q, 8) = KEINE_LOESUNG;
        continue;
      }
      if (teil.last != NIL)
        a.link(teil.last, 8) = q;
      else
        teil.first = q;
      teil.last = q;
      ++teil.count;
    }
  });
  ptr last = NIL;
  ptr& ERLAUBT = game.ERLAUBT;
  int32_t& ZAHL_ERLAUBT = game.ZAHL_ERLAUBT;
  ERLAUBT = NIL;
  ZAHL_ERLAUBT = 0;
  for (int t = faeden - 1; t >= 0; --t) {
    const Part& teil = teile[t];
    if (teil.first == NIL) continue;
    if (last != NIL)
      a.link(last, 8) = teil.first;
    else
      ERLAUBT = teil.first;
    last = teil.last;
    ZAHL_ERLAUBT += teil.count;
  }
  if (last != NIL) a.link(last, 8) = NIL;
  return !f.halt();
}

// The pool's memory made present before it is written, in parts, on every
// thread: a fault per page would cost about as much as all the passes.
bool prefaultPool(const PoolView& a, int faeden, const Fortschritt& f) {
  constexpr std::size_t kPart = std::size_t{64} << 20;
  const std::size_t bytes = std::size_t{a.nodeCount} * a.nodeBytes;
  const std::size_t teile = (bytes + kPart - 1) / kPart;
  onEveryThread(faeden, [&](int t) {
    for (auto i = static_cast<std::size_t>(t); i < teile && !f.halt(); i += static_cast<std::size_t>(faeden))
      prefaultBlock(a.pool, i * kPart, std::min(bytes, (i + 1) * kPart));
  });
  return !f.halt();
}

// Nodes von + 1 .. bis: the codes with the indices the odometer gives them
// (position 1 the fastest digit), relabelled, with their counts, and in the
// guess link what the draws noted for each; the game gives the length,
// the symbols, the permutations and the data layout.
void writeNodes(const PoolView& a, uint32_t von, uint32_t bis, const uint32_t* notes, bool vacant,
             const Fortschritt& f, const Codebreaker& game) {
  const int n = game.X.laenge;
  const int fz = game.MAXFARBE;
  const zahlenfeld& PERMZTM = game.PERMZTM;
  const farbfeld& PERMFTM = game.PERMFTM;
  const int FARBEPL = game.FARBEPL;
  const int lo = vacant ? 0 : 1;
  const uint32_t basis = static_cast<uint32_t>(fz - lo + 1);
  // With the vacant sign the all-vacant code (index 0) is skipped.
  uint64_t index = von + (vacant ? 1 : 0);
  Arr<uint8_t, 1, 9> c;
  for (int p = 1; p <= 9; ++p) {
    c[p] = static_cast<uint8_t>(lo + index % basis);
    index /= basis;
  }
  uint8_t bild[64 + 16] = {};
  uint8_t* d = bild + (LINKBYTES_RATEN - 1);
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
  for (ptr q = von + 1; q <= bis; ++q) {
    if ((q & (kStopCheck - 1)) == 0 && f.halt()) return;
    uint8_t* node = a.pool + std::size_t{q - 1} * nodeBytes;
    std::memcpy(bild + 4, &notes[q - von - 1], 4);
    // The node's size is a multiple of 16 up to 64: copied in whole words.
    switch (nodeBytes) {
      case 32: std::memcpy(node, bild, 32); break;
      case 48: std::memcpy(node, bild, 48); break;
      case 64: std::memcpy(node, bild, 64); break;
      default: std::memcpy(node, bild, nodeBytes); break;
    }
    // Next code: position 1 is the fastest digit.
    int j = 1;
    while (j <= n && c[j] == fz) {
      setDigit(j, static_cast<uint8_t>(lo));
      ++j;
    }
    if (j <= n) setDigit(j, static_cast<uint8_t>(c[j] + 1));
  }
}

// The draws of every node and the writing of the nodes, chunk by chunk:
// on this thread alone (schreiber = 0), or with the draws on this thread
// and `schreiber` writers beside it. false: stopped.
bool drawAndWrite(const PoolView& a, BucketCounts& z, Shuffle& shuffle, int schreiber, bool vacant, Fortschritt& f,
                  Codebreaker& game) {
  const uint32_t nodeCount = a.nodeCount;
  const uint32_t happen = ((nodeCount - 1) >> kChunkBits) + 1;
  RandomStream& random = game.randomStream();
  auto nodes = [&](uint32_t c) {
    return std::pair<uint32_t, uint32_t>{c << kChunkBits, std::min((c + 1) << kChunkBits, nodeCount)};
  };
  // The draws of chunk c, in allocation order.
  auto draw = [&](uint32_t c) {
    const auto [von, bis] = nodes(c);
    uint32_t* notiz = z.notes(c);
    uint32_t* count = z.count + std::size_t{von >> kPieceBits} * kGroups;
    for (ptr q = von + 1; q <= bis; ++q) {
      if ((q & 255) == 1) {
        f.done.store(q - 1, std::memory_order_relaxed);
        if (f.halt()) return false;
      }
      const uint32_t b = random.below(MISCHGROESSE);
      shuffle.prefetch(b);
      *notiz++ = (b << kPlaceBits) | shuffle.insert(b);
      ++count[b >> kGroupBits];
    }
    return true;
  };
  auto write = [&](uint32_t c) {
    const auto [von, bis] = nodes(c);
    writeNodes(a, von, bis, z.notes(c), vacant, f, game);
  };
  if (schreiber == 0) {
    for (uint32_t c = 0; c < happen; ++c) {
      if (!draw(c)) return false;
      write(c);
    }
  } else {
    // This thread draws; writer w (1 ..) writes the chunks w - 1,
    // w - 1 + schreiber, ..; fertig[w]: how many of them it has written.
    // A chunk is written after its draws, and its place in the ring is
    // drawn into again after it was written. gezogen: the chunks drawn,
    // and draws_over once the draws are over (none follow). A thread that
    // waits for the other side looks briefly, then sleeps until woken.
    constexpr uint32_t draws_over = 1u << 31;
    std::array<std::atomic<uint32_t>, kWriters + 1> fertig{};
    std::atomic<uint32_t> gezogen{0};
    const auto s = static_cast<uint32_t>(schreiber);
    onEveryThread(schreiber + 1, [&](int t) {
      if (t == 0) {
        for (uint32_t c = 0; c < happen; ++c) {
          if (c >= kRingChunks) {
            // The chunk drawn into last at this place has been written.
            const uint32_t frueher = c - kRingChunks;
            std::atomic<uint32_t>& w = fertig[frueher % s + 1];
            for (uint32_t v; (v = w.load(std::memory_order_acquire)) <= frueher / s;) wait_for_change(w, v);
          }
          if (!draw(c)) break;
          gezogen.store(c + 1, std::memory_order_release);
          gezogen.notify_all();
        }
        gezogen.fetch_or(draws_over, std::memory_order_release);
        gezogen.notify_all();
        return;
      }
      for (uint32_t c = static_cast<uint32_t>(t) - 1; c < happen; c += s) {
        for (uint32_t v; ((v = gezogen.load(std::memory_order_acquire)) & ~draws_over) <= c;) {
          if (v & draws_over) return;
          wait_for_change(gezogen, v);
        }
        write(c);
        fertig[static_cast<std::size_t>(t)].fetch_add(1, std::memory_order_release);
        fertig[static_cast<std::size_t>(t)].notify_all();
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
  const int knotenBytes = n + 12 + f + (vacant ? 1 : 0);
  GENUGPLATZ = knotenBytes < SIZERATEN;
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
  int64_t anzahl = 1;
  const bool vacant = X.leerzeichen != 0;
  for (int i = 0; i < X.laenge; ++i) anzahl *= (MAXFARBE + (vacant ? 1 : 0));
  return vacant ? anzahl - 1 : anzahl;
}

ptr Codebreaker::codeNode(const uint8_t* code) {
  const int n = X.laenge;
  const bool vacant = X.leerzeichen != 0;
  const int lo = vacant ? 0 : 1;
  const int64_t basis = MAXFARBE + (vacant ? 1 : 0);
  // The symbol and the position each stored one came from.
  uint8_t symbol[37] = {};
  for (int s = lo; s <= MAXFARBE; ++s) symbol[PERMFTM[s]] = static_cast<uint8_t>(s);
  int64_t index = 0;
  for (int p = n; p >= 1; --p) index = index * basis + (symbol[code[PERMZTM[p]]] - lo);
  // Node 1 holds the first code made (index 0, or 1 past the all-vacant code).
  const int64_t nodeCount = vacant ? index : index + 1;
  return nodeCount >= 1 && nodeCount <= RATEKNOTEN ? static_cast<ptr>(nodeCount) : NIL;
}

bool Codebreaker::KANDIDATEN_ERZEUGEN(Fortschritt& f) {
  const int n = X.laenge;
  const int fz = MAXFARBE;
  const bool vacant = X.leerzeichen != 0;
  const int knotenBytes = n + 12 + fz + (vacant ? 1 : 0);
  const int64_t anzahl = KANDIDATEN_ZAHL();
  f.total.store(anzahl);
  if (SIZERATEN < knotenBytes || !reserveGuessPool(anzahl)) return false;
  const uint32_t nodeCount = static_cast<uint32_t>(anzahl);
  const PoolView a{nodeCount, RATEPOOL, SIZERATEN};
  const int faeden = nodeCount < kSmallPool ? 1 : computeThreads();

  if (!prefaultPool(a, faeden, f)) return false;
  RATEKNOTEN = VERSLOE = nodeCount;
  const int schreiber = std::min(faeden - 1, kWriters);
  BucketCounts z(*this);
  GroupStarts anfang{};
  {
    Shuffle shuffle(*this);
    if (!z.reserve(nodeCount, schreiber == 0 ? 1 : kRingChunks) || !shuffle.reserve(nodeCount)) return false;
    if (!drawAndWrite(a, z, shuffle, schreiber, vacant, f, *this)) return false;
  }
  for (uint32_t s = 0; s < z.pieces; ++s)
    for (uint32_t g = 0; g < kGroups; ++g) anfang[g + 1] += z.count[s * kGroups + g];
  for (uint32_t g = 1; g <= kGroups; ++g) anfang[g] += anfang[g - 1];

  f.done.store(anzahl);
  f.phase.store(1);
  if (!buildGuessList(a, anfang, z, faeden, f, VERS, SCHLUSSLICHT)) return false;
  return buildSecretList(a, vacant, faeden, f, *this);
}

}  // namespace qv
