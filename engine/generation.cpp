// Candidate generation: an odometer over all codes, each relabelled by the
// permutations PERMZTM/PERMFTM and stored in the next node of the pool.
//
// The shuffle puts every node into one of MISCHGROESSE buckets (a random
// draw) at a random place r among the nodes already there (a second draw),
// and the guess list is the buckets one after another. While the nodes are
// made, each bucket is kept as a plain chain, newest node first, and the
// node keeps its place r in its solution link; afterwards each bucket is
// ordered once in a small work list by replaying the insertions. The
// result is the order of inserting each node at its place at once, with
// one memory access per node instead of a walk through the bucket.
#include "engine/generation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/answer_order.h"
#include "engine/memory.h"
#include "engine/opening_guess.h"
#include "engine/store.h"
#include "engine/random.h"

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
  bool anlegen(int64_t knoten) {
    if (knoten >= MISCHGROESSE / 16) {
      belegt_ = static_cast<uint64_t*>(BLOCK_HOLEN(BELEGT_BYTES, true));
      if (!belegt_) return false;
      std::memset(belegt_, 0, BELEGT_BYTES);
      return MISCHFELD_ANLEGEN();
    }
    plaetze_ = 1;
    while (plaetze_ < 2 * static_cast<std::size_t>(knoten)) plaetze_ *= 2;
    faecher_ = static_cast<Fach*>(BLOCK_HOLEN(plaetze_ * sizeof(Fach), true));
    if (!faecher_) return false;
    std::memset(faecher_, 0, plaetze_ * sizeof(Fach));
    return true;
  }
  ~Mischung() { freigeben(); }
  void freigeben() {
    BLOCK_FREIGEBEN(faecher_, plaetze_ * sizeof(Fach));
    BLOCK_FREIGEBEN(belegt_, BELEGT_BYTES);
    faecher_ = nullptr;
    belegt_ = nullptr;
    INITFELD();
  }
  void vorholen(uint32_t b) const {
    if (faecher_) {
      __builtin_prefetch(&faecher_[platz(b)], 1);
    } else {
      __builtin_prefetch(&belegt_[b >> 6], 1);
      __builtin_prefetch(&MISCHZ[b], 1);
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
      zaehler = &MISCHZ[b];
      leer = (wort & bit) == 0;
      wort |= bit;
    }
    if (leer) {
      *zaehler = 0;
      return 0;
    }
    const uint32_t m = *zaehler + 1u;
    const uint32_t r = RANDOM(m + 1);
    *zaehler = static_cast<uint8_t>(*zaehler < 255 ? *zaehler + 1 : *zaehler - 1);
    return r;
  }

 private:
  static constexpr std::size_t BELEGT_BYTES = MISCHGROESSE / 8;
  std::size_t platz(uint32_t b) const { return (b * 2654435761u) & (plaetze_ - 1); }
  Fach* faecher_ = nullptr;
  std::size_t plaetze_ = 0;
  uint64_t* belegt_ = nullptr;
};

// The guess list is made from what each node notes while the nodes are
// made, in its guess link: its bucket b and its place r (below 2^PLATZBITS;
// it never exceeds 256). The buckets fall into GRUPPEN groups of
// 2^GRUPPENBITS neighbouring buckets; every pass below reads the pool in
// allocation order or writes a few streams of it.
//  1. Spreading: node q goes to the next free slot of its group's range of
//     slots (the groups one after another, each in allocation order): the
//     slot's allocation link gets q, its solution link the bucket within
//     the group and the place.
//  2. Each group's range, in a small work area: sorted by bucket (in
//     allocation order within a bucket), each bucket ordered by replaying
//     its insertions, oldest first, at their places; the slot at list
//     place p (node p + 1) then holds in its solution link the node that
//     comes p-th in the guess list.
//  3. Every node gets its rank and its guess link from that.
constexpr int PLATZBITS = 9;
constexpr uint32_t PLATZMASKE = (1u << PLATZBITS) - 1;
constexpr int GRUPPENBITS = 10;
constexpr uint32_t GRUPPENMASKE = (1u << GRUPPENBITS) - 1;
constexpr int32_t GRUPPEN = MISCHGROESSE >> GRUPPENBITS;
// The stop flag is looked at after every so many nodes of a pass.
constexpr uint32_t HALTSCHRITT = 4096;
using Gruppenzahlen = std::array<uint32_t, GRUPPEN + 1>;

struct Ablage {
  uint32_t knoten;
  uint8_t* pool;
  std::size_t groesse;
  uint32_t& link(ptr q, int at) const {
    return *reinterpret_cast<uint32_t*>(pool + std::size_t{q - 1} * groesse + at);
  }
};

// Pass 1. naechster[g]: the slot before the first of group g.
bool verteilen(const Ablage& a, Gruppenzahlen naechster, const Fortschritt& f) {
  constexpr uint32_t VORAUS = 8;
  for (ptr q = 1; q <= a.knoten; ++q) {
    if ((q & (HALTSCHRITT - 1)) == 0 && f.halt()) return false;
    if (q + VORAUS <= a.knoten) {
      const uint32_t v = a.link(q + VORAUS, 4);
      __builtin_prefetch(&a.link(naechster[(v >> PLATZBITS) >> GRUPPENBITS] + 1, 0), 1);
    }
    const uint32_t v = a.link(q, 4);
    const uint32_t b = v >> PLATZBITS;
    const ptr slot = ++naechster[b >> GRUPPENBITS];
    a.link(slot, 0) = q;
    a.link(slot, 8) = ((b & GRUPPENMASKE) << PLATZBITS) | (v & PLATZMASKE);
  }
  return true;
}

struct Eintrag {
  ptr q;
  uint32_t r;
};

// Pass 2 for the group in slots erster + 1 .. erster + zahl; paare and ord
// hold zahl entries.
void gruppeOrdnen(const Ablage& a, uint32_t erster, uint32_t zahl, Eintrag* paare, ptr* ord) {
  uint32_t ende[(1u << GRUPPENBITS) + 1] = {};
  for (uint32_t k = 1; k <= zahl; ++k) ++ende[(a.link(erster + k, 8) >> PLATZBITS) + 1];
  for (uint32_t i = 1; i <= (1u << GRUPPENBITS); ++i) ende[i] += ende[i - 1];
  for (uint32_t k = 1; k <= zahl; ++k) {
    const uint32_t w = a.link(erster + k, 8);
    paare[ende[w >> PLATZBITS]++] = {a.link(erster + k, 0), w & PLATZMASKE};
  }
  // ende[i] is now the end of bucket i.
  uint32_t anfang = 0;
  for (uint32_t i = 0; i < (1u << GRUPPENBITS); ++i) {
    ptr* o = ord + anfang;
    const Eintrag* e = paare + anfang;
    const uint32_t m = ende[i] - anfang;
    for (uint32_t j = 0; j < m; ++j) {
      const uint32_t r = std::min(e[j].r, j);
      std::memmove(o + r + 1, o + r, (j - r) * sizeof(ptr));
      o[r] = e[j].q;
    }
    anfang = ende[i];
  }
  for (uint32_t k = 0; k < zahl; ++k) a.link(erster + 1 + k, 8) = ord[k];
}

bool gesamtliste(const Ablage& a, const Gruppenzahlen& anfang, Fortschritt& f) {
  if (!verteilen(a, anfang, f)) return false;
  uint32_t groesste = 0;
  for (int32_t g = 0; g < GRUPPEN; ++g) groesste = std::max(groesste, anfang[g + 1] - anfang[g]);
  const std::size_t bytes = std::size_t{groesste} * (sizeof(Eintrag) + sizeof(ptr));
  auto* arbeit = static_cast<uint8_t*>(BLOCK_HOLEN(bytes, true));
  if (!arbeit && bytes != 0) return false;
  auto* paare = reinterpret_cast<Eintrag*>(arbeit);
  auto* ord = reinterpret_cast<ptr*>(arbeit + std::size_t{groesste} * sizeof(Eintrag));
  bool gestoppt = false;
  for (int32_t g = 0; g < GRUPPEN && !gestoppt; ++g) {
    gruppeOrdnen(a, anfang[g], anfang[g + 1] - anfang[g], paare, ord);
    gestoppt = f.halt();
  }
  BLOCK_FREIGEBEN(arbeit, bytes);
  if (gestoppt) return false;
  // Pass 3.
  constexpr uint32_t VORAUS = 16;
  const uint32_t n = a.knoten;
  for (uint32_t p = 1; p <= n; ++p) {
    if ((p & (HALTSCHRITT - 1)) == 0 && f.halt()) return false;
    if (p + VORAUS <= n) __builtin_prefetch(&a.link(a.link(p + VORAUS, 8), 0), 1);
    const ptr q = a.link(p, 8);
    a.link(q, 0) = (p - 1) * RANGABSTAND;
    a.link(q, 4) = p < n ? a.link(p + 1, 8) : NIL;
  }
  VERS = n > 0 ? a.link(1, 8) : NIL;
  SCHLUSSLICHT = n > 0 ? a.link(n, 8) : NIL;
  return true;
}

// The possible-solution list in allocation-chain order, newest first.
void loesungsliste(bool vacant) {
  const bool alle = X.wiederholung && !vacant;
  ptr last = NIL;
  ERLAUBT = NIL;
  ZAHL_ERLAUBT = 0;
  for (ptr q = VERSLOE; q != NIL; --q) {
    const uint8_t* d = DATEN(q);
    bool moeglich = true;
    if (!alle) {
      if (vacant && d[FARBE0] != 0) moeglich = false;
      if (moeglich && !X.wiederholung)
        for (int s = FARBE1; s <= ENDFARBE; ++s)
          if (d[s] > 1) {
            moeglich = false;
            break;
          }
    }
    if (!moeglich) {
      LOESLINK(q) = KEINE_LOESUNG;
      continue;
    }
    if (last != NIL)
      LOESLINK(last) = q;
    else
      ERLAUBT = q;
    last = q;
    ++ZAHL_ERLAUBT;
  }
  if (last != NIL) LOESLINK(last) = NIL;
}

}  // namespace

void RATEN_VORBEREITEN() {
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
  FARBE2 = static_cast<uint8_t>(FARBEPL + 2);
  FARBE3 = static_cast<uint8_t>(FARBEPL + 3);
  ENDFARBE = static_cast<uint8_t>(FARBEPL + f);
  ENDFARBEPL1 = static_cast<uint8_t>(ENDFARBE + 1);

  PERMF[0] = 0;
  PERMFTM[0] = 0;
  ZIEHE_ANORDNUNG(&PERMZ[1], &ZAHLENREIHENFOLGE[1], nullptr, n);
  ZIEHE_ANORDNUNG(&PERMF[1], &FARBENREIHENFOLGE[1], nullptr, f);
  INIT_ANFANG(static_cast<uint8_t>(n), static_cast<uint8_t>(f), MERKE_WDHG, vacant);
  ZIEHE_ANORDNUNG(&PERMZTM[1], &ZAHLENREIHENFOLGETM[1], nullptr, n);
  ZIEHE_ANORDNUNG(&PERMFTM[1], &FARBENREIHENFOLGETM[1], nullptr, f);
}

int64_t KANDIDATEN_ZAHL() {
  int64_t anzahl = 1;
  const bool vacant = X.leerzeichen != 0;
  for (int i = 0; i < X.laenge; ++i) anzahl *= (MAXFARBE + (vacant ? 1 : 0));
  return vacant ? anzahl - 1 : anzahl;
}

ptr CODE_KNOTEN(const uint8_t* code) {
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

bool KANDIDATEN_ERZEUGEN(Fortschritt& f) {
  const int n = X.laenge;
  const int fz = MAXFARBE;
  const bool vacant = X.leerzeichen != 0;
  const int lo = vacant ? 0 : 1;
  const int knotenBytes = n + 12 + fz + (vacant ? 1 : 0);
  const int64_t anzahl = KANDIDATEN_ZAHL();
  f.gesamt.store(anzahl);

  // Enumeration start; with the vacant sign the all-vacant code is skipped.
  Arr<uint8_t, 1, 9> c;
  uint8_t cnt[37] = {};
  for (int p = 1; p <= 9; ++p) c[p] = static_cast<uint8_t>(lo);
  cnt[lo] = static_cast<uint8_t>(n);
  if (vacant) {
    c[1] = 1;
    cnt[0] = static_cast<uint8_t>(n - 1);
    cnt[1] = 1;
  }

  if (SIZERATEN < knotenBytes || !RATEPOOL_ANLEGEN(anzahl)) return false;

  // The node as it is written: links, then the relabelled code and its
  // counts; updated with every odometer step.
  uint8_t bild[64 + 16] = {};
  uint8_t* d = bild + (LINKBYTES_RATEN - 1);
  for (int p = 1; p <= n; ++p) d[PERMZTM[p]] = PERMFTM[c[p]];
  for (int s = lo; s <= fz; ++s) d[FARBEPL + PERMFTM[s]] = cnt[s];
  auto setze = [&](int p, uint8_t v) {
    --d[FARBEPL + PERMFTM[c[p]]];
    ++d[FARBEPL + PERMFTM[v]];
    d[PERMZTM[p]] = PERMFTM[v];
    c[p] = v;
  };

  const std::size_t groesse = SIZERATEN;
  Mischung mischung;
  if (!mischung.anlegen(anzahl)) return false;
  // Nodes per group of buckets, shifted by one: the first slots of the groups.
  Gruppenzahlen anfang{};
  for (int64_t pass = 0; pass < anzahl; ++pass) {
    if ((pass & 255) == 0) {
      f.erledigt.store(pass, std::memory_order_relaxed);
      if (f.halt()) return false;
    }
    const ptr q = NEUER_RATEKNOTEN();
    if (q == NIL) return false;
    const uint32_t b = RANDOM(MISCHGROESSE);
    mischung.vorholen(b);
    uint8_t* node = KNOTEN(q);
    // The node's size is a multiple of 16 up to 64: copied in whole words.
    switch (groesse) {
      case 32: std::memcpy(node, bild, 32); break;
      case 48: std::memcpy(node, bild, 48); break;
      case 64: std::memcpy(node, bild, 64); break;
      default: std::memcpy(node, bild, groesse); break;
    }
    RATELINK(q) = (b << PLATZBITS) | mischung.einfuegen(b);
    ++anfang[(b >> GRUPPENBITS) + 1];

    // Next code: position 1 is the fastest digit.
    int j = 1;
    while (j <= n && c[j] == fz) {
      setze(j, static_cast<uint8_t>(lo));
      ++j;
    }
    if (j <= n) setze(j, static_cast<uint8_t>(c[j] + 1));
  }
  VERSLOE = RATEKNOTEN;
  mischung.freigeben();
  for (int32_t g = 1; g <= GRUPPEN; ++g) anfang[g] += anfang[g - 1];

  f.erledigt.store(anzahl);
  f.phase.store(1);
  if (!gesamtliste({RATEKNOTEN, RATEPOOL, groesse}, anfang, f)) return false;
  if (f.halt()) return false;
  loesungsliste(vacant);
  return !f.halt();
}

}  // namespace qv
