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
// the list is then made by passes over the pool (see gesamtliste), each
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
struct Fach {
  uint32_t bucket;  // bucket + 1; 0: a free place
  uint8_t zaehler;
};

class Mischung {
 public:
  explicit Mischung(Codebreaker& game) : game_(game), random_(game.randomStream()) {}
  bool anlegen(int64_t knoten) {
    if (knoten >= MISCHGROESSE / 16) {
      belegt_ = static_cast<uint64_t*>(game_.takeBlock(BELEGT_BYTES, true));
      if (!belegt_) return false;
      std::memset(belegt_, 0, BELEGT_BYTES);
      if (!game_.takeShuffleState()) return false;
      zaehler_ = game_.MISCHZ;
      return true;
    }
    plaetze_ = 1;
    while (plaetze_ < 2 * static_cast<std::size_t>(knoten)) plaetze_ *= 2;
    faecher_ = static_cast<Fach*>(game_.takeBlock(plaetze_ * sizeof(Fach), true));
    if (!faecher_) return false;
    std::memset(faecher_, 0, plaetze_ * sizeof(Fach));
    return true;
  }
  ~Mischung() { freigeben(); }
  void freigeben() {
    game_.releaseBlock(faecher_, plaetze_ * sizeof(Fach));
    game_.releaseBlock(belegt_, BELEGT_BYTES);
    faecher_ = nullptr;
    belegt_ = nullptr;
    zaehler_ = nullptr;
    game_.INITFELD();
  }
  void vorholen(uint32_t b) const {
    if (faecher_) {
      __builtin_prefetch(&faecher_[platz(b)], 1);
    } else {
      __builtin_prefetch(&belegt_[b >> 6], 1);
      __builtin_prefetch(&zaehler_[b], 1);
    }
  }
  // A node goes into bucket b; returns its place r among the bucket's
  // nodes, drawn when the bucket already has some.
  uint32_t einfuegen(uint32_t b) {
    uint8_t* zaehler;
    bool leer;
    if (faecher_) {
      std::size_t i = platz(b);
      while (faecher_[i].bucket != 0 && faecher_[i].bucket != b + 1) i = (i + 1) & (plaetze_ - 1);
      leer = faecher_[i].bucket == 0;
      faecher_[i].bucket = b + 1;
      zaehler = &faecher_[i].zaehler;
    } else {
      uint64_t& wort = belegt_[b >> 6];
      const uint64_t bit = uint64_t{1} << (b & 63);
      zaehler = &zaehler_[b];
      leer = (wort & bit) == 0;
      wort |= bit;
    }
    if (leer) {
      *zaehler = 0;
      return 0;
    }
    const uint32_t m = *zaehler + 1u;
    const uint32_t r = random_.below(m + 1);
    *zaehler = static_cast<uint8_t>(*zaehler < 255 ? *zaehler + 1 : *zaehler - 1);
    return r;
  }

 private:
  static constexpr std::size_t BELEGT_BYTES = MISCHGROESSE / 8;
  std::size_t platz(uint32_t b) const { return (b * 2654435761u) & (plaetze_ - 1); }
  Codebreaker& game_;
  RandomStream& random_;
  Fach* faecher_ = nullptr;
  std::size_t plaetze_ = 0;
  uint64_t* belegt_ = nullptr;
  uint8_t* zaehler_ = nullptr;  // the bucket counters of a large store (the game's MISCHZ)
};

// The guess list is made from what each node notes while the draws are
// made, in its guess link: its bucket b and its place r (below
// 2^PLATZBITS; it never exceeds 256). The buckets fall into GRUPPEN groups
// of 2^GRUPPENBITS neighbouring buckets, the pool into pieces of
// 2^STUECKBITS nodes, and the draws count the nodes of each group in each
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
constexpr int PLATZBITS = 9;
constexpr uint32_t PLATZMASKE = (1u << PLATZBITS) - 1;
constexpr int GRUPPENBITS = 10;
constexpr uint32_t GRUPPENMASKE = (1u << GRUPPENBITS) - 1;
constexpr uint32_t GRUPPEN = MISCHGROESSE >> GRUPPENBITS;
constexpr int STUECKBITS = 20;
// The draws are made into a ring of chunks of 2^HAPPENBITS nodes, which the
// writers of the nodes empty: RINGHAPPEN chunks when they run beside the
// draws, one when the same thread does both.
constexpr int HAPPENBITS = 14;
constexpr uint32_t RINGHAPPEN = 16;
// Writers beside the draws: enough to keep up with them.
constexpr int SCHREIBER = 4;
// The stop flag is looked at after every so many nodes of a pass.
constexpr uint32_t HALTSCHRITT = 4096;
// A store smaller than this is made on one thread.
constexpr uint32_t KLEIN = 1u << 18;
using Gruppenzahlen = std::array<uint32_t, GRUPPEN + 1>;

struct Ablage {
  uint32_t knoten;
  uint8_t* pool;
  std::size_t groesse;
  uint32_t& link(ptr q, int at) const {
    return *reinterpret_cast<uint32_t*>(pool + std::size_t{q - 1} * groesse + at);
  }
};

// Thread t's share [anteil(m, t, T), anteil(m, t + 1, T)) of m units.
uint32_t anteil(uint32_t menge, int t, int faeden) {
  return static_cast<uint32_t>(uint64_t{menge} * static_cast<uint32_t>(t) / static_cast<uint32_t>(faeden));
}

// Nodes of each group in each piece: zahl[piece * GRUPPEN + group]; and
// in the same block the ring of `ringHappen` chunks into which the draws
// are made before the nodes are written.
struct Zaehlung {
  explicit Zaehlung(Codebreaker& game) : game(game) {}
  Codebreaker& game;
  uint32_t* zahl = nullptr;
  uint32_t* ring = nullptr;
  uint32_t stuecke = 0, ringHappen = 0;
  std::size_t bytes = 0;
  bool anlegen(uint32_t knoten, uint32_t happen) {
    stuecke = (knoten >> STUECKBITS) + 1;
    ringHappen = happen;
    const std::size_t zahlen = std::size_t{stuecke} * GRUPPEN;
    const std::size_t ringplaetze = std::min<std::size_t>(std::size_t{happen} << HAPPENBITS, knoten);
    bytes = (zahlen + ringplaetze) * sizeof(uint32_t);
    zahl = static_cast<uint32_t*>(game.takeBlock(bytes, true));
    if (!zahl) return false;
    std::memset(zahl, 0, zahlen * sizeof(uint32_t));
    ring = zahl + zahlen;
    return true;
  }
  uint32_t* notizen(uint32_t happen) const { return ring + (std::size_t{happen % ringHappen} << HAPPENBITS); }
  ~Zaehlung() { freigeben(); }
  void freigeben() {
    game.releaseBlock(zahl, bytes);
    zahl = nullptr;
  }
};

// Pass 1. anfang[g]: the slot before the first of group g.
bool verteilen(const Ablage& a, const Gruppenzahlen& anfang, const Zaehlung& z, int faeden,
               const Fortschritt& f) {
  onEveryThread(faeden, [&](int t) {
    const uint32_t von = anteil(z.stuecke, t, faeden), bis = anteil(z.stuecke, t + 1, faeden);
    Gruppenzahlen naechster;
    for (uint32_t g = 0; g < GRUPPEN; ++g) {
      naechster[g] = anfang[g];
      for (uint32_t s = 0; s < von; ++s) naechster[g] += z.zahl[s * GRUPPEN + g];
    }
    const ptr erster = (von << STUECKBITS) + 1;
    const ptr letzter = std::min(bis << STUECKBITS, a.knoten);
    constexpr uint32_t VORAUS = 8;
    for (ptr q = erster; q <= letzter; ++q) {
      if ((q & (HALTSCHRITT - 1)) == 0 && f.halt()) return;
      if (q + VORAUS <= letzter) {
        const uint32_t v = a.link(q + VORAUS, 4);
        __builtin_prefetch(&a.link(naechster[(v >> PLATZBITS) >> GRUPPENBITS] + 1, 0), 1);
      }
      const uint32_t v = a.link(q, 4);
      const uint32_t b = v >> PLATZBITS;
      const ptr slot = ++naechster[b >> GRUPPENBITS];
      a.link(slot, 0) = q;
      a.link(slot, 8) = ((b & GRUPPENMASKE) << PLATZBITS) | (v & PLATZMASKE);
    }
  });
  return !f.halt();
}

struct Eintrag {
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
// 2^GRUPPENBITS buckets. A small store leaves about one node in each
// group, so that its cost follows the nodes, not the buckets.
constexpr uint32_t small_group = 64;

// Pass 2 for the group in slots erster + 1 .. erster + zahl; paare and ord
// hold zahl entries.
void gruppeOrdnen(const Ablage& a, uint32_t erster, uint32_t zahl, Eintrag* paare, ptr* ord) {
  if (zahl <= small_group) {
    // The slots by bucket, in allocation order within a bucket: the key is
    // the bucket above the slot's number within the group.
    static_assert(small_group < (1u << (32 - GRUPPENBITS)));
    uint32_t keys[small_group];
    for (uint32_t k = 1; k <= zahl; ++k)
      keys[k - 1] = ((a.link(erster + k, 8) >> PLATZBITS) << (32 - GRUPPENBITS)) | k;
    std::sort(keys, keys + zahl);
    constexpr uint32_t slot_mask = (1u << (32 - GRUPPENBITS)) - 1;
    uint32_t anfang = 0;
    for (uint32_t i = 0; i < zahl; ++i) {
      if (i > 0 && (keys[i] >> (32 - GRUPPENBITS)) != (keys[i - 1] >> (32 - GRUPPENBITS))) anfang = i;
      const uint32_t k = keys[i] & slot_mask;
      put_at_place(ord + anfang, i - anfang, a.link(erster + k, 0), a.link(erster + k, 8) & PLATZMASKE);
    }
    for (uint32_t k = 0; k < zahl; ++k) a.link(erster + 1 + k, 8) = ord[k];
    return;
  }
  uint32_t ende[GRUPPENMASKE + 2] = {};
  for (uint32_t k = 1; k <= zahl; ++k) ++ende[(a.link(erster + k, 8) >> PLATZBITS) + 1];
  for (uint32_t i = 1; i <= GRUPPENMASKE + 1; ++i) ende[i] += ende[i - 1];
  for (uint32_t k = 1; k <= zahl; ++k) {
    const uint32_t w = a.link(erster + k, 8);
    paare[ende[w >> PLATZBITS]++] = {a.link(erster + k, 0), w & PLATZMASKE};
  }
  // ende[i] is now the end of bucket i.
  uint32_t anfang = 0;
  for (uint32_t i = 0; i <= GRUPPENMASKE; ++i) {
    ptr* o = ord + anfang;
    const Eintrag* e = paare + anfang;
    const uint32_t m = ende[i] - anfang;
    for (uint32_t j = 0; j < m; ++j) put_at_place(o, j, e[j].q, e[j].r);
    anfang = ende[i];
  }
  for (uint32_t k = 0; k < zahl; ++k) a.link(erster + 1 + k, 8) = ord[k];
}

bool ordnen(const Ablage& a, const Gruppenzahlen& anfang, int faeden, const Fortschritt& f, Codebreaker& game) {
  uint32_t groesste = 0;
  for (uint32_t g = 0; g < GRUPPEN; ++g) groesste = std::max(groesste, anfang[g + 1] - anfang[g]);
  const std::size_t je = std::size_t{groesste} * (sizeof(Eintrag) + sizeof(ptr));
  // A work area per thread; with less room, fewer threads.
  uint8_t* arbeit = nullptr;
  for (; faeden >= 1 && !arbeit; faeden /= 2) {
    arbeit = static_cast<uint8_t*>(game.takeBlock(je * static_cast<std::size_t>(faeden), true));
    if (arbeit) break;
  }
  if (!arbeit) return false;
  onEveryThread(faeden, [&](int t) {
    auto* paare = reinterpret_cast<Eintrag*>(arbeit + je * static_cast<std::size_t>(t));
    auto* ord = reinterpret_cast<ptr*>(reinterpret_cast<uint8_t*>(paare) + std::size_t{groesste} * sizeof(Eintrag));
    for (uint32_t g = anteil(GRUPPEN, t, faeden); g < anteil(GRUPPEN, t + 1, faeden) && !f.halt(); ++g)
      gruppeOrdnen(a, anfang[g], anfang[g + 1] - anfang[g], paare, ord);
  });
  game.releaseBlock(arbeit, je * static_cast<std::size_t>(faeden));
  return !f.halt();
}

// Pass 3; the list's first and last node into erster and letzter.
bool verketten(const Ablage& a, int faeden, const Fortschritt& f, ptr& erster, ptr& letzter) {
  const uint32_t n = a.knoten;
  onEveryThread(faeden, [&](int t) {
    const uint32_t bis = anteil(n, t + 1, faeden);
    constexpr uint32_t VORAUS = 32;
    for (uint32_t p = anteil(n, t, faeden) + 1; p <= bis; ++p) {
      if ((p & (HALTSCHRITT - 1)) == 0 && f.halt()) return;
      if (p + VORAUS <= bis) __builtin_prefetch(&a.link(a.link(p + VORAUS, 8), 0), 1);
      const ptr q = a.link(p, 8);
      a.link(q, 0) = (p - 1) * RANGABSTAND;
      a.link(q, 4) = p < n ? a.link(p + 1, 8) : NIL;
    }
  });
  erster = n > 0 ? a.link(1, 8) : NIL;
  letzter = n > 0 ? a.link(n, 8) : NIL;
  return !f.halt();
}

bool gesamtliste(const Ablage& a, const Gruppenzahlen& anfang, Zaehlung& z, int faeden, const Fortschritt& f,
                 ptr& erster, ptr& letzter) {
  if (!verteilen(a, anfang, z, faeden, f)) return false;
  z.freigeben();  // room for the work areas
  return ordnen(a, anfang, faeden, f, z.game) && verketten(a, faeden, f, erster, letzter);
}

// Pass 4: the possible-solution list in allocation-chain order, newest
// first; each thread links its share, the shares are joined after. The
// game gives the data layout and gets the list.
bool loesungsliste(const Ablage& a, bool vacant, int faeden, const Fortschritt& f, Codebreaker& game) {
  const bool wiederholung = game.X.wiederholung != 0;
  const int FARBE0 = game.FARBE0, FARBE1 = game.FARBE1, ENDFARBE = game.ENDFARBE;
  const bool alle = wiederholung && !vacant;
  struct Teil {
    ptr erster = NIL, letzter = NIL;
    int32_t zahl = 0;
  };
  Teil teile[64];
  faeden = std::min(faeden, 64);
  onEveryThread(faeden, [&](int t) {
    Teil& teil = teile[t];
    const ptr unten = anteil(a.knoten, t, faeden);
    for (ptr q = anteil(a.knoten, t + 1, faeden); q > unten; --q) {
      if ((q & (HALTSCHRITT - 1)) == 0 && f.halt()) return;
      const uint8_t* d = a.pool + std::size_t{q - 1} * a.groesse + (LINKBYTES_RATEN - 1);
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
      if (teil.letzter != NIL)
        a.link(teil.letzter, 8) = q;
      else
        teil.erster = q;
      teil.letzter = q;
      ++teil.zahl;
    }
  });
  ptr last = NIL;
  ptr& ERLAUBT = game.ERLAUBT;
  int32_t& ZAHL_ERLAUBT = game.ZAHL_ERLAUBT;
  ERLAUBT = NIL;
  ZAHL_ERLAUBT = 0;
  for (int t = faeden - 1; t >= 0; --t) {
    const Teil& teil = teile[t];
    if (teil.erster == NIL) continue;
    if (last != NIL)
      a.link(last, 8) = teil.erster;
    else
      ERLAUBT = teil.erster;
    last = teil.letzter;
    ZAHL_ERLAUBT += teil.zahl;
  }
  if (last != NIL) a.link(last, 8) = NIL;
  return !f.halt();
}

// The pool's memory made present before it is written, in parts, on every
// thread: a fault per page would cost about as much as all the passes.
bool vorbelegen(const Ablage& a, int faeden, const Fortschritt& f) {
  constexpr std::size_t TEIL = std::size_t{64} << 20;
  const std::size_t bytes = std::size_t{a.knoten} * a.groesse;
  const std::size_t teile = (bytes + TEIL - 1) / TEIL;
  onEveryThread(faeden, [&](int t) {
    for (auto i = static_cast<std::size_t>(t); i < teile && !f.halt(); i += static_cast<std::size_t>(faeden))
      prefaultBlock(a.pool, i * TEIL, std::min(bytes, (i + 1) * TEIL));
  });
  return !f.halt();
}

// Nodes von + 1 .. bis: the codes with the indices the odometer gives them
// (position 1 the fastest digit), relabelled, with their counts, and in the
// guess link what the draws noted for each; the game gives the length,
// the symbols, the permutations and the data layout.
void fuellen(const Ablage& a, uint32_t von, uint32_t bis, const uint32_t* notizen, bool vacant,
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
  auto setze = [&](int p, uint8_t v) {
    --d[FARBEPL + PERMFTM[c[p]]];
    ++d[FARBEPL + PERMFTM[v]];
    d[PERMZTM[p]] = PERMFTM[v];
    c[p] = v;
  };
  const std::size_t groesse = a.groesse;
  for (ptr q = von + 1; q <= bis; ++q) {
    if ((q & (HALTSCHRITT - 1)) == 0 && f.halt()) return;
    uint8_t* node = a.pool + std::size_t{q - 1} * groesse;
    std::memcpy(bild + 4, &notizen[q - von - 1], 4);
    // The node's size is a multiple of 16 up to 64: copied in whole words.
    switch (groesse) {
      case 32: std::memcpy(node, bild, 32); break;
      case 48: std::memcpy(node, bild, 48); break;
      case 64: std::memcpy(node, bild, 64); break;
      default: std::memcpy(node, bild, groesse); break;
    }
    // Next code: position 1 is the fastest digit.
    int j = 1;
    while (j <= n && c[j] == fz) {
      setze(j, static_cast<uint8_t>(lo));
      ++j;
    }
    if (j <= n) setze(j, static_cast<uint8_t>(c[j] + 1));
  }
}

// The draws of every node and the writing of the nodes, chunk by chunk:
// on this thread alone (schreiber = 0), or with the draws on this thread
// and `schreiber` writers beside it. false: stopped.
bool drawAndWrite(const Ablage& a, Zaehlung& z, Mischung& mischung, int schreiber, bool vacant, Fortschritt& f,
                  Codebreaker& game) {
  const uint32_t knoten = a.knoten;
  const uint32_t happen = ((knoten - 1) >> HAPPENBITS) + 1;
  RandomStream& random = game.randomStream();
  auto nodes = [&](uint32_t c) {
    return std::pair<uint32_t, uint32_t>{c << HAPPENBITS, std::min((c + 1) << HAPPENBITS, knoten)};
  };
  // The draws of chunk c, in allocation order.
  auto ziehen = [&](uint32_t c) {
    const auto [von, bis] = nodes(c);
    uint32_t* notiz = z.notizen(c);
    uint32_t* zahl = z.zahl + std::size_t{von >> STUECKBITS} * GRUPPEN;
    for (ptr q = von + 1; q <= bis; ++q) {
      if ((q & 255) == 1) {
        f.erledigt.store(q - 1, std::memory_order_relaxed);
        if (f.halt()) return false;
      }
      const uint32_t b = random.below(MISCHGROESSE);
      mischung.vorholen(b);
      *notiz++ = (b << PLATZBITS) | mischung.einfuegen(b);
      ++zahl[b >> GRUPPENBITS];
    }
    return true;
  };
  auto schreiben = [&](uint32_t c) {
    const auto [von, bis] = nodes(c);
    fuellen(a, von, bis, z.notizen(c), vacant, f, game);
  };
  if (schreiber == 0) {
    for (uint32_t c = 0; c < happen; ++c) {
      if (!ziehen(c)) return false;
      schreiben(c);
    }
  } else {
    // This thread draws; writer w (1 ..) writes the chunks w - 1,
    // w - 1 + schreiber, ..; fertig[w]: how many of them it has written.
    // A chunk is written after its draws, and its place in the ring is
    // drawn into again after it was written. gezogen: the chunks drawn,
    // and draws_over once the draws are over (none follow). A thread that
    // waits for the other side looks briefly, then sleeps until woken.
    constexpr uint32_t draws_over = 1u << 31;
    std::array<std::atomic<uint32_t>, SCHREIBER + 1> fertig{};
    std::atomic<uint32_t> gezogen{0};
    const auto s = static_cast<uint32_t>(schreiber);
    onEveryThread(schreiber + 1, [&](int t) {
      if (t == 0) {
        for (uint32_t c = 0; c < happen; ++c) {
          if (c >= RINGHAPPEN) {
            // The chunk drawn into last at this place has been written.
            const uint32_t frueher = c - RINGHAPPEN;
            std::atomic<uint32_t>& w = fertig[frueher % s + 1];
            for (uint32_t v; (v = w.load(std::memory_order_acquire)) <= frueher / s;) wait_for_change(w, v);
          }
          if (!ziehen(c)) break;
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
        schreiben(c);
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
  const int64_t knoten = vacant ? index : index + 1;
  return knoten >= 1 && knoten <= RATEKNOTEN ? static_cast<ptr>(knoten) : NIL;
}

bool Codebreaker::KANDIDATEN_ERZEUGEN(Fortschritt& f) {
  const int n = X.laenge;
  const int fz = MAXFARBE;
  const bool vacant = X.leerzeichen != 0;
  const int knotenBytes = n + 12 + fz + (vacant ? 1 : 0);
  const int64_t anzahl = KANDIDATEN_ZAHL();
  f.gesamt.store(anzahl);
  if (SIZERATEN < knotenBytes || !reserveGuessPool(anzahl)) return false;
  const uint32_t knoten = static_cast<uint32_t>(anzahl);
  const Ablage a{knoten, RATEPOOL, SIZERATEN};
  const int faeden = knoten < KLEIN ? 1 : computeThreads();

  if (!vorbelegen(a, faeden, f)) return false;
  RATEKNOTEN = VERSLOE = knoten;
  const int schreiber = std::min(faeden - 1, SCHREIBER);
  Zaehlung z(*this);
  Gruppenzahlen anfang{};
  {
    Mischung mischung(*this);
    if (!z.anlegen(knoten, schreiber == 0 ? 1 : RINGHAPPEN) || !mischung.anlegen(knoten)) return false;
    if (!drawAndWrite(a, z, mischung, schreiber, vacant, f, *this)) return false;
  }
  for (uint32_t s = 0; s < z.stuecke; ++s)
    for (uint32_t g = 0; g < GRUPPEN; ++g) anfang[g + 1] += z.zahl[s * GRUPPEN + g];
  for (uint32_t g = 1; g <= GRUPPEN; ++g) anfang[g] += anfang[g - 1];

  f.erledigt.store(anzahl);
  f.phase.store(1);
  if (!gesamtliste(a, anfang, z, faeden, f, VERS, SCHLUSSLICHT)) return false;
  return loesungsliste(a, vacant, faeden, f, *this);
}

}  // namespace qv
