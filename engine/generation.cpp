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

// The shuffle state: the head and the counter of each bucket. A large
// store keeps them in the direct tables MISCHFELD and MISCHZ; a small one
// in a hash table of its buckets in use, whose size follows the store.
struct Fach {
  uint32_t bucket;  // bucket + 1; 0: a free place
  ptr kopf;
  uint8_t zaehler;
};

class Mischung {
 public:
  bool anlegen(int64_t knoten) {
    if (knoten >= MISCHGROESSE / 16) {
      // A large store: while the nodes are made only the counters and
      // which buckets are in use are touched (small enough for the
      // cache); each node notes its bucket in its guess link, and the
      // buckets' chains are made afterwards (ketten()).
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
  ~Mischung() {
    BLOCK_FREIGEBEN(faecher_, plaetze_ * sizeof(Fach));
    BLOCK_FREIGEBEN(belegt_, BELEGT_BYTES);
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
  // Node q goes into bucket b; returns its place r among the bucket's
  // nodes, drawn when the bucket already has some.
  uint32_t einfuegen(ptr q, uint32_t b) {
    ptr* kopf;
    uint8_t* zaehler;
    bool leer;
    if (faecher_) {
      std::size_t i = platz(b);
      while (faecher_[i].bucket != 0 && faecher_[i].bucket != b + 1) i = (i + 1) & (plaetze_ - 1);
      faecher_[i].bucket = b + 1;
      kopf = &faecher_[i].kopf;
      zaehler = &faecher_[i].zaehler;
      leer = *kopf == NIL;
      RATELINK(q) = *kopf;
      *kopf = q;
    } else {
      uint64_t& wort = belegt_[b >> 6];
      const uint64_t bit = uint64_t{1} << (b & 63);
      zaehler = &MISCHZ[b];
      leer = (wort & bit) == 0;
      wort |= bit;
      RATELINK(q) = b;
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
  // A large store's chains, newest node first, from the buckets noted in
  // the nodes 1..knoten.
  void ketten(uint32_t knoten) {
    if (faecher_) return;
    constexpr uint32_t VORAUS = 16;
    for (ptr q = 1; q <= knoten; ++q) {
      if (q + VORAUS <= knoten) __builtin_prefetch(&MISCHFELD[RATELINK(q + VORAUS)], 1);
      const uint32_t b = RATELINK(q);
      RATELINK(q) = MISCHFELD[b];
      MISCHFELD[b] = q;
    }
  }
  // The heads of the buckets in use, in bucket order, to f(head).
  template <class F>
  void koepfe(F f) {
    if (!faecher_) {
      for (int32_t b = 0; b < MISCHGROESSE; ++b)
        if (MISCHFELD[b] != NIL) f(MISCHFELD[b]);
      return;
    }
    std::sort(faecher_, faecher_ + plaetze_, [](const Fach& a, const Fach& b) {
      return a.bucket - 1u < b.bucket - 1u;  // free places (0) last
    });
    for (std::size_t i = 0; i < plaetze_ && faecher_[i].bucket != 0; ++i) f(faecher_[i].kopf);
  }

 private:
  static constexpr std::size_t BELEGT_BYTES = MISCHGROESSE / 8;
  std::size_t platz(uint32_t b) const { return (b * 2654435761u) & (plaetze_ - 1); }
  Fach* faecher_ = nullptr;
  std::size_t plaetze_ = 0;
  uint64_t* belegt_ = nullptr;
};

// The guess list: the buckets in index order, each ordered by replaying
// the insertions of its nodes (oldest first) at their places. The chains
// of GRUPPE buckets are walked side by side, so that the memory accesses
// to their scattered nodes overlap.
bool gesamtliste(Mischung& mischung, Fortschritt& f) {
  constexpr int GRUPPE = 16;
  constexpr std::size_t KURZ = 128;  // a longer bucket is ordered in a vector
  uint8_t* const pool = RATEPOOL;
  const std::size_t groesse = SIZERATEN;
  auto link = [&](ptr q, int at) -> uint32_t& {
    return *reinterpret_cast<uint32_t*>(pool + (q - 1) * groesse + at);
  };
  ptr kette[GRUPPE][KURZ];
  std::size_t laenge[GRUPPE];
  std::vector<ptr> lang[GRUPPE], order;
  ptr first = NIL, last = NIL;
  uint32_t rang = 0;
  ptr cur[GRUPPE];
  int g = 0;
  // Appends the nodes of a bucket (its chain newest first) in the order of
  // inserting each, oldest first, at its place.
  auto anhaengen = [&](ptr* c, std::size_t m) {
    ptr ord[KURZ];
    ptr* o = ord;
    if (m > KURZ) {
      order.resize(m);
      o = order.data();
    }
    for (std::size_t j = 0; j < m; ++j) {
      const ptr q = c[m - 1 - j];
      std::size_t r = link(q, 8);
      if (r > j) r = j;
      std::memmove(o + r + 1, o + r, (j - r) * sizeof(ptr));
      o[r] = q;
    }
    if (last != NIL)
      link(last, 4) = o[0];
    else
      first = o[0];
    for (std::size_t j = 0; j + 1 < m; ++j) link(o[j], 4) = o[j + 1];
    for (std::size_t j = 0; j < m; ++j) {
      link(o[j], 0) = rang;
      rang += RANGABSTAND;
    }
    last = o[m - 1];
  };
  auto gruppe = [&]() {
    for (int k = 0; k < g; ++k) {
      laenge[k] = 0;
      lang[k].clear();
    }
    for (bool weiter = true; weiter;) {
      weiter = false;
      for (int k = 0; k < g; ++k) {
        if (cur[k] == NIL) continue;
        if (laenge[k] < KURZ) {
          kette[k][laenge[k]++] = cur[k];
        } else {
          if (lang[k].empty()) lang[k].assign(kette[k], kette[k] + KURZ);
          lang[k].push_back(cur[k]);
        }
        cur[k] = link(cur[k], 4);
        weiter = true;
      }
    }
    for (int k = 0; k < g; ++k) {
      if (lang[k].empty())
        anhaengen(kette[k], laenge[k]);
      else
        anhaengen(lang[k].data(), lang[k].size());
    }
    g = 0;
  };
  bool gestoppt = false;
  mischung.koepfe([&](ptr kopf) {
    if (gestoppt) return;
    cur[g++] = kopf;
    if (g == GRUPPE) {
      gruppe();
      gestoppt = f.halt();
    }
  });
  if (gestoppt) return false;
  gruppe();
  if (last != NIL) link(last, 4) = NIL;
  VERS = first;
  SCHLUSSLICHT = last;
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
    VERSLOE = q;

    LOESLINK(q) = mischung.einfuegen(q, b);

    // Next code: position 1 is the fastest digit.
    int j = 1;
    while (j <= n && c[j] == fz) {
      setze(j, static_cast<uint8_t>(lo));
      ++j;
    }
    if (j <= n) setze(j, static_cast<uint8_t>(c[j] + 1));
  }

  f.erledigt.store(anzahl);
  f.phase.store(1);
  mischung.ketten(static_cast<uint32_t>(anzahl));
  if (!gesamtliste(mischung, f)) return false;
  if (f.halt()) return false;
  loesungsliste(vacant);
  return !f.halt();
}

}  // namespace qv
