// The guess search. Workers take blocks of the guess list in list order;
// each scores its block against the best known when it took the block and
// keeps, in order, the candidates that could still matter (those not worse
// than the best it knows); the blocks are merged in list order by
// replaying the rule over these records, the random tie draws included,
// so that the choice and the random stream are those of one thread.
#include "engine/search.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <deque>
#include <vector>

#include "engine/memory.h"
#include "engine/score_kernel.h"
#include "engine/store.h"
#include "engine/threads.h"
#include "engine/random.h"

namespace qv {

int ZAEHLE_VORH_FARBE = 0;
uint32_t KLASSEN[KLASSEN_ZAHL] = {};
std::atomic<uint64_t> PAARBEWERTUNGEN{0};

namespace {

// The compact table takes at most 256 MiB, and only what the budget
// leaves; beyond that the search walks the list itself.
constexpr std::size_t TABELLE_MAX = std::size_t{256} << 20;

// The classes of the guess against the possible-solution list itself (when
// the budget has no room for the kernel's table), with the same pruning.
template <int W, bool KONST>
bool bewerte(const Vorbereitet& v, int tKonst, const Bewertet& best, uint32_t* cnt, Bewertet& out,
             uint64_t& pairs) {
  std::memset(cnt, 0, sizeof(uint32_t) * KLASSEN_ZAHL);
  const uint32_t bestL = best.groesste;
  const int64_t bestS = best.quadrate;
  const uint32_t N = static_cast<uint32_t>(ZAHL_ERLAUBT);
  ptr q = ERLAUBT;
  bool track = false;
  int64_t sq = 0;
  for (uint32_t i = 0; i < N; ++i) {
    const uint8_t* s = KNOTEN(q) + LINKBYTES_RATEN;
    q = LOESLINK(q);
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
        for (int j = 0; j < KLASSEN_ZAHL; ++j) sq += int64_t{cnt[j]} * cnt[j];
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
  out.groesste = 0;
  out.quadrate = 0;
  out.gruppen = 0;
  for (int j = 0; j < KLASSEN_ZAHL; ++j) {
    const uint32_t c = cnt[j];
    if (c == 0) continue;
    out.groesste = std::max(out.groesste, c);
    out.quadrate += int64_t{c} * c;
    ++out.gruppen;
  }
  out.selbst = cnt[KLASSE_INDEX(X.laenge, X.laenge)] == 1;
  return true;
}

template <bool KONST>
bool bewerteW(const Vorbereitet& v, int tKonst, const Bewertet& best, uint32_t* cnt, Bewertet& out,
              uint64_t& pairs) {
  switch (v.worte) {
    case 1:
      return bewerte<1, KONST>(v, tKonst, best, cnt, out, pairs);
    case 2:
      return bewerte<2, KONST>(v, tKonst, best, cnt, out, pairs);
    default:
      return bewerte<3, KONST>(v, tKonst, best, cnt, out, pairs);
  }
}

// The kernel's table of the possible secrets, over LOESTABELLE_DATEN, and
// what it was made for.
std::optional<SecretTable> tabelle;

bool gleich(const Bewertet& a, const Bewertet& b) {
  return a.groesste == b.groesste && a.quadrate == b.quadrate && a.gruppen == b.gruppen &&
         a.selbst == b.selbst;
}

bool besser(const Bewertet& a, const Bewertet& b) {
  if (a.groesste != b.groesste) return a.groesste < b.groesste;
  if (a.quadrate != b.quadrate) return a.quadrate < b.quadrate;
  if (a.gruppen != b.gruppen) return a.gruppen > b.gruppen;
  return a.selbst && !b.selbst;
}

// What the pruning rejects against best: a larger largest class, or an
// equal one with a larger sum of squares.
bool verworfen(const Bewertet& r, const Bewertet& best) {
  return r.groesste > best.groesste || (r.groesste == best.groesste && r.quadrate > best.quadrate);
}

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
  bool fertig = false;
};

class Suche {
 public:
  Suche(const Suchauftrag& a, Fortschritt& f) : a_(a), f_(f), naechster_(a.start) {
    best_.quadrate = OBERGRENZE;
  }

  void arbeiten() {
    uint32_t cnt[KLASSEN_ZAHL];
    uint64_t pairs = 0;
    std::size_t nr;
    std::vector<Kandidat> kandidaten;
    while (!anhalten() && holen(nr, kandidaten)) {
      Bewertet lokal;
      {
        std::lock_guard<std::mutex> lock(merge_);
        lokal = best_;
      }
      bool verlassen = false;
      std::vector<Eintrag> eintraege;
      for (const Kandidat& k : kandidaten) {
        if (anhalten()) {
          verlassen = true;
          break;
        }
        Bewertet r;
        if (BEWERTE_KANDIDAT(DATEN(k.knoten) + 1, lokal, cnt, r, pairs)) {
          eintraege.push_back({k.knoten, k.vorgaenger, r});
          if (besser(r, lokal)) lokal = r;
        }
      }
      if (verlassen) break;
      abgeben(nr, eintraege);
      if (f_.takt) f_.takt->schritt();
    }
    PAARBEWERTUNGEN.fetch_add(pairs, std::memory_order_relaxed);
  }

  Suchergebnis ergebnis() {
    std::lock_guard<std::mutex> lock(merge_);
    Suchergebnis e;
    e.ok = !f_.halt() && bestNode_ != NIL;
    e.best = bestNode_;
    e.bestPred = bestPred_;
    e.lastScored = letzter_;
    e.bewertet = static_cast<int32_t>(bewertet_);
    e.frueh = gemischt_ < bloecke_.size() || !listeEnde_;
    return e;
  }

 private:
  bool anhalten() const { return f_.halt() || f_.entscheiden.load(std::memory_order_relaxed); }

  // The next block of admissible candidates in list order. The first
  // blocks are short, so that the merged prefix grows from the start (an
  // early decision waits for the first candidates), later ones up to 64.
  bool holen(std::size_t& nr, std::vector<Kandidat>& k) {
    std::lock_guard<std::mutex> lock(quelle_);
    k.clear();
    const std::size_t groesse = f_.takt ? 1 : std::min<std::size_t>(64, 1 + bloecke_.size() / 4);
    if (a_.kandidaten) {
      // The candidates in list order, found in the pool beforehand.
      while (platz_ < a_.zahl && k.size() < groesse) {
        k.push_back({a_.kandidaten[platz_], NIL});
        ++platz_;
      }
      if (platz_ == a_.zahl) listeEnde_ = true;
      if (k.empty()) return false;
      neuerBlock(nr, k);
      return true;
    }
    int schritte = 0;
    while (naechster_ != NIL && k.size() < groesse) {
      if (++schritte == 4096) {
        schritte = 0;
        if (anhalten()) break;
      }
      const ptr g = naechster_;
      naechster_ = g == ANFANG_PTR ? NIL : RATELINK(g);
      if (!a_.um || a_.um->zulaessig(DATEN(g))) k.push_back({g, pred_});
      pred_ = g;
    }
    if (naechster_ == NIL) listeEnde_ = true;
    if (k.empty()) return false;
    neuerBlock(nr, k);
    return true;
  }

  void neuerBlock(std::size_t& nr, const std::vector<Kandidat>& k) {
    std::lock_guard<std::mutex> m(merge_);
    nr = bloecke_.size();
    bloecke_.emplace_back();
    bloecke_.back().letzter = k.back().knoten;
    bloecke_.back().zahl = k.size();
  }

  void abgeben(std::size_t nr, std::vector<Eintrag>& eintraege) {
    std::lock_guard<std::mutex> lock(merge_);
    Block& b = bloecke_[nr];
    b.eintraege = std::move(eintraege);
    b.fertig = true;
    zusammenfuehren();
  }

  // Merges the finished blocks that follow the merged prefix, in order.
  void zusammenfuehren() {
    while (gemischt_ < bloecke_.size() && bloecke_[gemischt_].fertig) {
      Block& b = bloecke_[gemischt_];
      for (const Eintrag& e : b.eintraege) {
        if (verworfen(e.mass, best_)) continue;
        bool gewonnen = false;
        if (gleich(e.mass, best_)) {
          gewonnen = RANDOM(m_) == 0;
          ++m_;
        }
        if (besser(e.mass, best_) || gewonnen) {
          if (!gewonnen) m_ = 2;
          best_ = e.mass;
          bestNode_ = e.knoten;
          bestPred_ = e.vorgaenger;
          f_.neuerBester(e.knoten);
        }
      }
      if (b.zahl > 0) letzter_ = b.letzter;
      bewertet_ += b.zahl;
      f_.erledigt.store(static_cast<int64_t>(bewertet_), std::memory_order_relaxed);
      std::vector<Eintrag>().swap(b.eintraege);
      ++gemischt_;
    }
  }

  const Suchauftrag& a_;
  Fortschritt& f_;
  std::mutex quelle_, merge_;
  std::deque<Block> bloecke_;
  ptr naechster_, pred_ = NIL;
  uint32_t platz_ = 0;
  bool listeEnde_ = false;
  std::size_t gemischt_ = 0, bewertet_ = 0;
  Bewertet best_;
  ptr bestNode_ = NIL, bestPred_ = NIL, letzter_ = NIL;
  uint32_t m_ = 2;
};

}  // namespace

bool Umbenennung::zulaessig(const uint8_t* d) const {
  int naechster = 1;
  for (int i = 1; i <= X.laenge; ++i) {
    const uint8_t s = d[i];
    if (ausgeschlossen[s]) return false;
    const int r = rang[s];
    if (r == 0) continue;
    if (r > naechster) return false;
    if (r == naechster) ++naechster;
  }
  return true;
}

void LOESTABELLE_AUFFRISCHEN() {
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
    BLOCK_FREIGEBEN(LOESTABELLE_DATEN, LOESTABELLE_BYTES);
    LOESTABELLE_DATEN = nullptr;
    LOESTABELLE_BYTES = 0;
    if (bytes > TABELLE_MAX) return;
    LOESTABELLE_DATEN = static_cast<uint8_t*>(BLOCK_HOLEN(bytes));
    if (!LOESTABELLE_DATEN) return;  // no room: the search reads the list
    LOESTABELLE_BYTES = bytes;
  }
  tabelle.emplace(LOESTABELLE_DATEN, static_cast<uint32_t>(ZAHL_ERLAUBT), n, gezaehlt, gleich);
  for (ptr q = ERLAUBT; q != NIL; q = LOESLINK(q)) tabelle->add(DATEN(q) + 1);
  LOESTABELLE_GUELTIG = true;
}

bool BEWERTE_KANDIDAT(const uint8_t* g, const Bewertet& best, uint32_t* klassen, Bewertet& out,
                      uint64_t& pairs) {
  if (LOESTABELLE_GUELTIG && tabelle) {
    std::memset(klassen, 0, sizeof(uint32_t) * KLASSEN_ZAHL);
    Measures schranke, m;
    schranke.largest = best.groesste;
    schranke.squares = best.quadrate;
    if (!scoreGuess(*tabelle, g, 0, tabelle->size(), schranke, klassen, m, pairs)) return false;
    out.groesste = m.largest;
    out.quadrate = m.squares;
    out.gruppen = m.classes;
    out.selbst = klassen[KLASSE_INDEX(X.laenge, X.laenge)] == 1;
    return true;
  }
  Vorbereitet v;
  VORBEREITEN(g, v);
  if (KENNEALLEFARBEN && ZAHL_ERLAUBT > 0) {
    const int t = KLASSE_T(KLASSE_W(v, KNOTEN(ERLAUBT) + LINKBYTES_RATEN));
    return bewerteW<true>(v, t, best, klassen, out, pairs);
  }
  return bewerteW<false>(v, 0, best, klassen, out, pairs);
}

namespace {

// f(q) for every node of the pool, split among threads; stops early when
// the stop flag is set.
template <class F>
void poolweise(int threads, Fortschritt& fs, F f) {
  const uint32_t knoten = RATEKNOTEN;
  const int t = std::max(1, std::min<int>(threads, static_cast<int>(knoten / 65536) + 1));
  GLEICHZEITIG(t, [&](int i) {
    const uint32_t von = 1 + static_cast<uint32_t>(uint64_t{knoten} * i / t);
    const uint32_t bis = static_cast<uint32_t>(uint64_t{knoten} * (i + 1) / t);
    for (uint32_t q = von; q <= bis; ++q) {
      if ((q & 65535) == 0 && fs.halt()) return;
      f(i, q);
    }
  });
}

}  // namespace

ptr RATE_VORGAENGER(ptr node, int threads, Fortschritt& f) {
  if (node == VERS) return NIL;
  std::atomic<uint32_t> vor{NIL};
  poolweise(threads, f, [&](int, ptr q) {
    if (RATELINK(q) == node && IN_RATELISTE(q)) vor.store(q, std::memory_order_relaxed);
  });
  return vor.load();
}

void NACH_VORN(ptr node, int threads, Fortschritt& f) {
  if (node == VERS || !IN_RATELISTE(node)) return;
  const ptr vor = RATE_VORGAENGER(node, threads, f);
  if (vor == NIL) return;  // stopped
  RATELINK(vor) = RATELINK(node);
  if (SCHLUSSLICHT == node) SCHLUSSLICHT = vor;
  const uint32_t rang = (RANG(VERS) - 1) & RANGMASKE;
  RATELINK(node) = VERS;
  VERS = node;
  if (RANG(SCHLUSSLICHT) != rang) {
    RANG_SETZEN(node, rang);
    return;
  }
  // No rank left before the first: the list is numbered afresh.
  uint32_t r = 0;
  for (ptr q = VERS; q != NIL; q = RATELINK(q), r += RANGABSTAND) RANG_SETZEN(q, r);
}

uint32_t* ZULAESSIGE_SAMMELN(const Umbenennung& um, int threads, uint32_t grenze, uint32_t& zahl,
                             Fortschritt& f) {
  // Counted per part of the pool, then written at each part's offset.
  std::vector<uint32_t> teile(static_cast<std::size_t>(std::max(threads, 1)) + 1, 0);
  poolweise(threads, f, [&](int i, ptr q) {
    if (IN_RATELISTE(q) && um.zulaessig(DATEN(q))) ++teile[static_cast<std::size_t>(i) + 1];
  });
  uint64_t summe = 0;
  for (std::size_t i = 1; i < teile.size(); ++i) summe += teile[i];
  zahl = 0;
  if (f.halt() || summe > grenze) return nullptr;
  for (std::size_t i = 1; i < teile.size(); ++i) teile[i] += teile[i - 1];
  auto* block = static_cast<uint32_t*>(BLOCK_HOLEN(summe * sizeof(uint32_t)));
  if (!block) return nullptr;
  poolweise(threads, f, [&](int i, ptr q) {
    if (IN_RATELISTE(q) && um.zulaessig(DATEN(q))) block[teile[static_cast<std::size_t>(i)]++] = q;
  });
  if (f.halt()) {
    BLOCK_FREIGEBEN(block, summe * sizeof(uint32_t));
    return nullptr;
  }
  std::sort(block, block + summe, [](uint32_t a, uint32_t b) { return LISTENPLATZ(a) < LISTENPLATZ(b); });
  zahl = static_cast<uint32_t>(summe);
  return block;
}

Suchergebnis SUCHE(const Suchauftrag& auftrag, Fortschritt& f) {
  LOESTABELLE_AUFFRISCHEN();
  Suche suche(auftrag, f);
  // One thread for a short search (a few million pairs at most); the
  // blocks are what the threads share.
  const int32_t bloecke = ZAHLGESAMTVERSUCHE / 64 + 1;
  const bool kurz = int64_t{ZAHLGESAMTVERSUCHE} * ZAHL_ERLAUBT < (int64_t{1} << 22);
  const int threads = f.takt || kurz ? 1 : std::max(1, std::min(auftrag.threads, bloecke));
  GLEICHZEITIG(threads, [&](int) { suche.arbeiten(); });
  Suchergebnis e = suche.ergebnis();
  if (e.ok) {
    // The chosen guess's classes, scored once more in full.
    Bewertet ohne, r;
    ohne.quadrate = OBERGRENZE;
    uint64_t pairs = 0;
    BEWERTE_KANDIDAT(DATEN(e.best) + 1, ohne, KLASSEN, r, pairs);
  }
  return e;
}

}  // namespace qv
