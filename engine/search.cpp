// The guess search: every admissible candidate of the guess list is scored
// against the possible secrets; the best by the minimax rule is kept.
#include "engine/search.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/answer_order.h"
#include "engine/clock.h"
#include "engine/memory.h"
#include "engine/generation.h"
#include "engine/narrowing.h"
#include "engine/store.h"
#include "engine/typed_answer.h"
#include "platform/console.h"
#include "shell/game_state.h"

namespace qv {

int ZAEHLE_VORH_FARBE = 0;
uint32_t KLASSEN[KLASSEN_ZAHL] = {};
ptr BESTER_VORGAENGER = NIL;
bool VOLLE_SUCHE = false;
uint64_t PAARBEWERTUNGEN = 0;

namespace {

// The compact table takes at most 256 MiB, and only what the budget
// leaves; beyond that the search walks the list itself.
constexpr std::size_t TABELLE_MAX = std::size_t{256} << 20;

template <int W, bool TAB, bool KONST>
bool bewerte(const Vorbereitet& v, int tKonst, const Bewertet& best, uint32_t* cnt, Bewertet& out,
             uint64_t& pairs) {
  std::memset(cnt, 0, sizeof(uint32_t) * KLASSEN_ZAHL);
  const uint32_t bestL = best.groesste;
  const int64_t bestS = best.quadrate;
  const uint32_t N = static_cast<uint32_t>(ZAHL_ERLAUBT);
  const uint8_t* rec = TAB ? LOESTABELLE_DATEN : nullptr;
  ptr q = ERLAUBT;
  bool track = false;
  int64_t sq = 0;
  for (uint32_t i = 0; i < N; ++i) {
    const uint8_t* s;
    if constexpr (TAB) {
      s = rec;
      rec += 16 * W;
    } else {
      s = KNOTEN(q) + LINKBYTES_RATEN;
      q = LOESLINK(q);
    }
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

template <bool TAB, bool KONST>
bool bewerteW(const Vorbereitet& v, int tKonst, const Bewertet& best, uint32_t* cnt, Bewertet& out,
              uint64_t& pairs) {
  switch (v.worte) {
    case 1:
      return bewerte<1, TAB, KONST>(v, tKonst, best, cnt, out, pairs);
    case 2:
      return bewerte<2, TAB, KONST>(v, tKonst, best, cnt, out, pairs);
    default:
      return bewerte<3, TAB, KONST>(v, tKonst, best, cnt, out, pairs);
  }
}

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

std::string codeText(const uint8_t* d) {
  std::string s;
  for (int i = 1; i <= X.laenge; ++i) s += FARBARRAY[d[i]];
  return s;
}

void zeigeCode(const uint8_t* d) {
  GOTOXY(WX, WY);
  WRITE(codeText(d));
  GOTOXY(WX, WY);
}

// Relabelling of the never-played symbols: excluded symbols and the
// admitted order (rank 1..; 0 = not admitted).
struct Umbenennung {
  bool ausgeschlossen[37] = {};
  uint8_t rang[37] = {};
  bool zulaessig(const uint8_t* d) const {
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
};

bool f4oderF6(unsigned char sc) {
  switch (sc) {
    case 62: case 87: case 97: case 107:  // F4 with none, Shift, Ctrl, Alt
    case 64: case 89: case 99: case 109:  // F6 likewise
      return true;
    default:
      return false;
  }
}

}  // namespace

void LOESTABELLE_AUFFRISCHEN() {
  if (LOESTABELLE_GUELTIG) return;
  const int w = DATENWORTE();
  const std::size_t bytes = static_cast<std::size_t>(ZAHL_ERLAUBT) * 16 * w;
  if (bytes > LOESTABELLE_BYTES) {
    // A larger block: the old one goes back first, so that the budget
    // holds the new one.
    BLOCK_FREIGEBEN(LOESTABELLE_DATEN, LOESTABELLE_BYTES);
    LOESTABELLE_DATEN = nullptr;
    LOESTABELLE_BYTES = 0;
    if (bytes > TABELLE_MAX || ZAHL_ERLAUBT <= 0) return;
    LOESTABELLE_DATEN = static_cast<uint8_t*>(BLOCK_HOLEN(bytes, false, POOLRAND));
    if (!LOESTABELLE_DATEN) return;  // no room: the search reads the list
    LOESTABELLE_BYTES = bytes;
  }
  uint8_t* out = LOESTABELLE_DATEN;
  uint8_t* const ende = out + bytes;
  for (ptr q = ERLAUBT; q != NIL && out < ende; q = LOESLINK(q)) {
    std::memcpy(out, KNOTEN(q) + LINKBYTES_RATEN, static_cast<std::size_t>(16 * w));
    out += 16 * w;
  }
  LOESTABELLE_WORTE = w;
  LOESTABELLE_GUELTIG = true;
}

bool BEWERTE_KANDIDAT(const uint8_t* g, const Bewertet& best, uint32_t* klassen, Bewertet& out,
                      uint64_t& pairs) {
  Vorbereitet v;
  VORBEREITEN(g, v);
  const bool tab = LOESTABELLE_GUELTIG && LOESTABELLE_WORTE == v.worte;
  if (KENNEALLEFARBEN && ZAHL_ERLAUBT > 0) {
    const uint8_t* first = tab ? LOESTABELLE_DATEN : KNOTEN(ERLAUBT) + LINKBYTES_RATEN;
    const int t = KLASSE_T(KLASSE_W(v, first));
    return tab ? bewerteW<true, true>(v, t, best, klassen, out, pairs)
               : bewerteW<false, true>(v, t, best, klassen, out, pairs);
  }
  return tab ? bewerteW<true, false>(v, 0, best, klassen, out, pairs)
             : bewerteW<false, false>(v, 0, best, klassen, out, pairs);
}

void RATE_CODE(code& guess, uint8_t& P, uint8_t& Z, char& key) {
  const int n = X.laenge;
  key = 0;  // no key read yet in this turn (an earlier game may have left 27)
  F6_GEDR = false;
  RATENDRAN = true;
  bool reduce = ZAEHLE_VORH_FARBE > 2;
  ZAEHLE_VORH_FARBE = 0;
  ZAHL_DER_VERSUCHE = ZAHLGESAMTVERSUCHE;
  SPIELZEIT = RESTZEIT = 0;
  ZEIT_GERATEN_KL100 = true;
  P = 0;
  NUMMER_PLUS = NUMMER + 6;

  if (ZAHL_ERLAUBT <= 0 || (VERS == NIL && !AEQUI_KLASSE)) {
    // Nothing left to guess (cannot happen with consistent answers).
    RATEN_ZEITANZEIGE = false;
    AUFGEBEN(key);
    return;
  }

  // One secret left: it is played at once.
  if (ZAHLGESAMTVERSUCHE == 1 || ZAHL_ERLAUBT == 1) {
    const ptr q = ZAHL_ERLAUBT == 1 ? ERLAUBT : VERS;
    AEQUI_KLASSE = false;
    const std::string text = codeText(DATEN(q));
    for (int i = 1; i <= 9; ++i) guess[i] = LOESUNG[i] = i <= n ? text[i - 1] : ' ';
    RATEN_ZEITANZEIGE = false;
    GOTOXY(WX, WY);
    WRITE(text);
    const int pCol = WX + 6 + n / 2;
    GOTOXY(pCol, WY);
    WRITE_INT(n);
    GOTOXY(pCol + 2, WY);
    WRITE_INT(0);
    SIGNALTON();
    LISTEN_FREIGEBEN(true);
    ZEITEIN = false;
    P = static_cast<uint8_t>(n);
    Z = 0;
    return;
  }
  if (ZAHLGESAMTVERSUCHE == 2 || ZAHL_ERLAUBT == 2) {
    AEQUI_KLASSE = false;
    reduce = false;
  }
  const bool full = !AEQUI_KLASSE;
  if (!full) {
    reduce = false;
    ZAHL_DER_VERSUCHE = 1;
  }

  Umbenennung um;
  const uint8_t* gezeigt = nullptr;
  uint8_t uCode[10] = {};
  if (reduce) {
    uint8_t u[36];
    int k = 0;
    for (int s = 1; s <= MAXFARBE; ++s)
      if (GESPIELT[s] == 0) u[k++] = static_cast<uint8_t>(s);
    if (k < 2) {
      reduce = false;
    } else {
      uint8_t q[36];
      ZIEHE_ANORDNUNG(q, &FARBENREIHENFOLGE[1], u, k);
      const int o = k > n ? k - n : 0;
      for (int i = 0; i < o; ++i) um.ausgeschlossen[q[i]] = true;
      for (int i = o; i < k; ++i) um.rang[q[i]] = static_cast<uint8_t>(i - o + 1);
      if (k >= n) {
        for (int i = 1; i <= n; ++i) uCode[i] = q[o + i - 1];
        gezeigt = uCode;
      }
      // Pre-pass: the admissible nodes, counted and marked; U to the front.
      int32_t zahl = 0;
      bool uGefunden = k < n;
      ptr pr = NIL;
      ptr g = VERS;
      while (g != NIL) {
        const uint8_t* d = DATEN(g);
        const bool a = um.zulaessig(d);
        if (GENUGPLATZ) DATEN(g)[ENDFARBEPL1] = a ? 1 : 0;
        if (a) {
          ++zahl;
          if (k < n && gezeigt == nullptr) gezeigt = d;
        }
        ptr next = RATELINK(g);
        if (!uGefunden && a && std::memcmp(d + 1, uCode + 1, static_cast<std::size_t>(n)) == 0) {
          uGefunden = true;
          if (pr != NIL) {
            RATELINK(pr) = next;
            if (SCHLUSSLICHT == g) SCHLUSSLICHT = pr;
            RATELINK(g) = VERS;
            VERS = g;
            g = next;
            continue;  // pr stays the predecessor of next
          }
        }
        pr = g;
        g = next;
      }
      ZAHL_DER_VERSUCHE = zahl;
      NUMMER_PLUS = std::min(NUMMER_PLUS, zahl);
    }
  }
  const ptr start = full ? VERS : ANFANG_PTR;
  zeigeCode(gezeigt ? gezeigt : DATEN(start));

  GERATENE_VERSUCHE = 0;
  ZAHL_DER_STERNE = 0;
  SETZE_RATE_ZEIT_AKT = SETZEZEITLETZTERVERSUCH = true;
  RATEN_ZEITANZEIGE = full;
  LOESTABELLE_AUFFRISCHEN();

  Bewertet best;
  best.quadrate = OBERGRENZE;
  ptr bestNode = NIL, bestPred = NIL, lastScored = NIL;
  uint32_t m = 2;
  bool frueh = false;
  uint32_t cnt[KLASSEN_ZAHL];

  auto suche = [&]() -> bool {
    ptr pred = NIL;
    for (ptr g = start; g != NIL; pred = g, g = RATELINK(g)) {
      if (reduce && !(GENUGPLATZ ? DATEN(g)[ENDFARBEPL1] != 0 : um.zulaessig(DATEN(g)))) continue;
      const uint8_t* d = DATEN(g);
      Bewertet r;
      if (BEWERTE_KANDIDAT(d + 1, best, cnt, r, PAARBEWERTUNGEN)) {
        bool gewonnen = false;
        if (gleich(r, best)) {
          gewonnen = RANDOM(m) == 0;
          ++m;
        }
        const bool neu = besser(r, best);
        if (neu || gewonnen) {
          if (!gewonnen) m = 2;
          best = r;
          bestNode = g;
          bestPred = pred;
          std::memcpy(KLASSEN, cnt, sizeof KLASSEN);
          AKTUELL = g;
          AKTUELL_CODE = d + 1;
          NEUER_KANDIDAT = true;
        }
      }
      lastScored = g;
      ++GERATENE_VERSUCHE;
      SETZEZEITLETZTERVERSUCH = true;
      STERNE_ZEIGEN(GERATENE_VERSUCHE, ZAHL_DER_VERSUCHE);
      SCHREIBE_ZEIT();
      if (KEYPRESSED()) {
        const char k = READKEY();
        if (k == KEY_CTRL_C || k == KEY_ESC) {
          RATEN_ZEITANZEIGE = false;
          AUFGEBEN(key);
          return false;
        }
        if (k == KEY_EXT) {
          const unsigned char sc = static_cast<unsigned char>(READKEY());
          if (full && f4oderF6(sc)) F6_GEDR = true;
        }
      }
      bool stop = false;
      if (F6_GEDR && GERATENE_VERSUCHE > NUMMER_PLUS && SPIELZEIT > 500 &&
          (RESTZEIT < 0 || (RESTZEIT > 500 && int64_t{SPIELZEIT} + RESTZEIT > 1300))) {
        stop = true;
        if (UNTERBR != 999) {
          ++UNTERBR;
          if (UNTERBR == 1) {
            GOTOXY(3, 15);
            WRITE(SP_D ? "Zahl der Unterbrechungen: 1." : "Number of breaks: 1.");
          } else {
            GOTOXY(SP_D ? 29 : 21, 15);
            WRITE(std::to_string(UNTERBR) + ".");
          }
          GOTOXY(WX, WY);
        }
      }
      if (ZEITLIMIT_GR_0 && SPIELZEIT >= ZEITLIMIT && GERATENE_VERSUCHE > NUMMER_PLUS) {
        stop = true;
        if (ALLESTERNEDRUCKEN) {
          ALLESTERNEDRUCKEN = false;
          GOTOXY(1, 11);
          const std::string z = std::to_string(X.zeitlimit);
          if (SP_D)
            WRITE(std::string("║"_cp) + " Zeit begrenzt auf " + z + "0 Sek./Versuch.  " + std::string("║"_cp));
          else
            WRITE(std::string("║"_cp) + " The timelimit is " + z + "0 seconds/trial.  " + std::string("║"_cp));
          GOTOXY(WX, WY);
        }
      }
      if (stop) {
        frueh = true;
        break;
      }
    }
    return true;
  };
  if (!suche()) return;
  if (bestNode == NIL && reduce) {
    // No admissible candidate: the whole list once more.
    reduce = false;
    if (!suche()) return;
  }
  if (bestNode == NIL) {
    RATEN_ZEITANZEIGE = false;
    AUFGEBEN(key);
    return;
  }

  // Rotation: the next turn starts with the candidates not reached.
  if (frueh && full && ZAHLGESAMTVERSUCHE > 2 && lastScored != SCHLUSSLICHT) {
    const ptr alterErster = VERS, alterLetzter = SCHLUSSLICHT;
    VERS = RATELINK(lastScored);
    RATELINK(alterLetzter) = alterErster;
    RATELINK(lastScored) = NIL;
    SCHLUSSLICHT = lastScored;
    if (bestPred == NIL) bestPred = alterLetzter;
  }

  RATEN_ZEITANZEIGE = false;
  const std::string text = codeText(DATEN(AKTUELL));
  for (int i = 1; i <= 9; ++i) guess[i] = i <= n ? text[i - 1] : ' ';
  GOTOXY(WX, WY);
  WRITE(text);
  GOTOXY(35, 25);
  WRITE(SP_D ? "00.00.00 .......... benötigte Zeit:  00.00.00"_cp
             : "00.00.00 .......... time yet needed: 00.00.00"_cp);
  WX = static_cast<uint8_t>(WX + 6 + n / 2);
  GOTOXY(WX, WY);
  RATENDRAN = false;
  BESTER_VORGAENGER = bestPred;
  VOLLE_SUCHE = full;
  ANTWORT_UND_EINGRENZUNG(guess, P, Z, key);
}

}  // namespace qv
