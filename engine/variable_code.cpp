// The variable answer code.
#include "engine/variable_code.h"

#include <cstring>
#include <string>

#include "engine/answer_order.h"
#include "engine/clock.h"
#include "engine/generation.h"
#include "engine/pair_score.h"
#include "engine/scoring.h"
#include "engine/store.h"
#include "engine/typed_answer.h"
#include "platform/console.h"

namespace qv {

namespace {

void abbrechen(bool& ok) {
  RATEN_ZEITANZEIGE = false;
  AUFGEBEN(A);
  ok = false;
}

void schreibeAntwort(int pCol, int zCol, int row, int p, int z) {
  GOTOXY(pCol, row);
  WRITE_INT(p);
  GOTOXY(zCol, row);
  WRITE_INT(z);
  GOTOXY(zCol, row);
}

}  // namespace

void INIT_NICHT_FEST(bool& ok) {
  ok = true;
  const int n = X.laenge;
  const int f = MAXFARBE;
  const bool wdh = X.wiederholung != 0;
  LISTEN_FREIGEBEN(true);
  ENDFARBEPL1 = static_cast<uint8_t>(n + 1);
  for (int s = 0; s <= 36; ++s) ERL_FARBE[s] = (s >= 1 && s <= f) ? 1 : 0;
  ERL = ERLLOE = NIL;
  ZAHL_DER_STERNE = 0;
  GERATENE_VERSUCHE = 0;
  int64_t anzahl = 1;
  for (int i = 0; i < n; ++i) anzahl *= wdh ? f : f - i;
  if (anzahl < 0) anzahl = 0;
  ZAHL_DER_VERSUCHE = NUMMER_PLUS = static_cast<int32_t>(anzahl);
  ZEITLIMIT_GR_0 = false;
  ZEIT_GERATEN_KL100 = true;
  NEUER_KANDIDAT = false;
  SETZE_RATE_ZEIT_AKT = SETZEZEITLETZTERVERSUCH = RATEN_ZEITANZEIGE = true;

  if (SIZEMOGELN < n + 9 || !MOGELPOOL_ANLEGEN(anzahl)) {
    abbrechen(ok);
    return;
  }
  // Odometer over the codes; without repetitions codes with a repeated
  // symbol are passed over.
  uint8_t c[10];
  uint8_t used[37] = {};
  for (int p = 1; p <= n; ++p) c[p] = 1;
  used[1] = static_cast<uint8_t>(n);
  auto weiter = [&]() -> bool {
    int j = 1;
    while (j <= n && c[j] == f) {
      --used[c[j]];
      c[j] = 1;
      ++used[1];
      ++j;
    }
    if (j > n) return false;
    --used[c[j]];
    ++c[j];
    ++used[c[j]];
    return true;
  };
  auto gueltig = [&]() {
    if (wdh) return true;
    for (int p = 1; p <= n; ++p)
      if (used[c[p]] > 1) return false;
    return true;
  };
  bool mehr = anzahl > 0;
  while (mehr && !gueltig()) mehr = weiter();
  while (mehr) {
    if ((GERATENE_VERSUCHE & 255) == 0) SCHREIBE_ZEIT();
    if (ABBRUCHTASTE()) {
      abbrechen(ok);
      return;
    }
    const ptr_o_f q = NEUER_MOGELKNOTEN();
    if (q == NIL) {
      abbrechen(ok);
      return;
    }
    uint8_t* d = MDATEN(q);
    for (int p = 1; p <= n; ++p) d[p] = c[p];
    d[n + 1] = 0;
    MALLOKLINK(q) = ERLLOE;
    ERLLOE = q;
    MLISTLINK(q) = ERL;
    ERL = q;
    ++GERATENE_VERSUCHE;
    SETZEZEITLETZTERVERSUCH = true;
    STERNE_ZEIGEN(GERATENE_VERSUCHE, ZAHL_DER_VERSUCHE);
    do mehr = weiter();
    while (mehr && !gueltig());
  }
  const int x = WHEREX(), y = WHEREY();
  GOTOXY(1, 25);
  WRITE(SP_D ? "Lösung:                 Benötigte Versuche:             Neues Spiel? Ja.       "_cp
             : "Answer:                       Trials made:                 New Game? Yes.      "_cp);
  GOTOXY(x, y);
  RATEN_ZEITANZEIGE = false;
}

bool ANTWORT_NICHT_FEST(const code& proposal, int pCol, int zCol, int row, uint8_t& P, uint8_t& Z,
                        char& key) {
  const int n = X.laenge;
  const zahlenfeld trial = NUMMERN(proposal, n);

  // Only symbols known to be absent (or vacant signs): 0/0 at once.
  bool moeglich = false;
  for (int i = 1; i <= n; ++i) moeglich |= trial[i] != 0 && ERL_FARBE[trial[i]] == 1;
  if (!moeglich) {
    P = Z = 0;
    schreibeAntwort(pCol, zCol, row, 0, 0);
    return true;
  }
  // A trial made before gets its answer again.
  const int bis = NUMMER - 1 < 30 ? NUMMER - 1 : 30;
  for (int k = 1; k <= bis; ++k) {
    const versuch& v = V30[k];
    if (&v.code_ == &proposal) continue;  // the entry being made
    if (std::memcmp(&v.code_[1], &proposal[1], static_cast<std::size_t>(n)) != 0) continue;
    P = v.P;
    Z = v.Z;
    schreibeAntwort(pCol, zCol, row, P, Z);
    return true;
  }

  // The classes of the remaining codes.
  uint8_t tcount[37] = {};
  for (int i = 1; i <= n; ++i)
    if (trial[i] != 0 && ERL_FARBE[trial[i]] == 1) ++tcount[trial[i]];
  uint32_t klassen[KLASSEN_ZAHL] = {};
  const int stelle = n + 1;  // the node's class entry
  int tFest = -1;
  for (ptr_o_f q = ERL; q != NIL; q = MLISTLINK(q)) {
    uint8_t* d = MDATEN(q);
    int p = 0;
    for (int i = 1; i <= n; ++i) p += d[i] == trial[i];
    int t = tFest;
    if (t < 0) {
      uint8_t used[37];
      std::memcpy(used, tcount, sizeof used);
      t = 0;
      for (int i = 1; i <= n; ++i)
        if (used[d[i]] > 0) {
          --used[d[i]];
          ++t;
        }
      if (KENNEALLEFARBEN) tFest = t;
    }
    d[stelle] = static_cast<uint8_t>(KENNEALLEFARBEN ? p : t * 16 + p);
    ++klassen[KLASSE_INDEX(t, p)];
  }

  uint8_t t = 0;
  if (X.pc_stellt) {
    uint32_t counts[54] = {};
    for (int k = 0; k < ZAHL_DER_GRUPPEN; ++k) counts[k] = klassen[KLASSE_INDEX(ZEI_ORD[k], POS_ORD[k])];
    const int b = BESTE_ANTWORT(counts);
    P = POS_ORD[b];
    t = ZEI_ORD[b];
    if (P == n) {
      Z = 0;
      LOESUNG = proposal;
      schreibeAntwort(pCol, zCol, row, P, 0);
      LISTEN_FREIGEBEN(true);
      ZEITEIN = false;
      return true;
    }
  } else {
    if (!GETIPPTE_ANTWORT(n, klassen, pCol, zCol, row, P, t)) {
      key = KEY_ESC;
      return false;
    }
  }
  if (ABBRUCHTASTE()) {
    AUFGEBEN(key);
    return false;
  }

  // Only the codes of the answer's class stay.
  const uint8_t want = static_cast<uint8_t>(KENNEALLEFARBEN ? P : t * 16 + P);
  ptr_o_f neu = NIL, letzter = NIL;
  int zahl = 0;
  for (ptr_o_f q = ERL; q != NIL;) {
    const ptr_o_f next = MLISTLINK(q);
    if (MDATEN(q)[stelle] == want) {
      if (letzter != NIL)
        MLISTLINK(letzter) = q;
      else
        neu = q;
      letzter = q;
      ++zahl;
    }
    q = next;
  }
  if (letzter != NIL) MLISTLINK(letzter) = NIL;
  ERL = neu;
  if (zahl == 1) {
    const uint8_t* d = MDATEN(ERL);
    for (int i = 1; i <= 9; ++i) LOESUNG[i] = i <= n ? FARBARRAY[d[i]] : ' ';
  }
  if (P == n) LOESUNG = proposal;

  if (!KENNEALLEFARBEN) {
    if (t == n) {
      KENNEALLEFARBEN = true;
      for (int s = 0; s <= 36; ++s) ERL_FARBE[s] = 0;
      for (int i = 1; i <= n; ++i) ERL_FARBE[trial[i]] = 1;
    }
    if (P == 0 && t == 0)
      for (int i = 1; i <= n; ++i) ERL_FARBE[trial[i]] = 0;
    if (!X.wiederholung) {
      int m = 0;
      for (int s = 1; s <= MAXFARBE; ++s) m += ERL_FARBE[s] == 1;
      if (m <= n) KENNEALLEFARBEN = true;
    }
    ERL_FARBE[0] = 0;
  }
  Z = static_cast<uint8_t>(t - P);
  if (X.pc_stellt) schreibeAntwort(pCol, zCol, row, P, Z);
  if (P == n) {
    LISTEN_FREIGEBEN(true);
    ZEITEIN = false;
  }
  return true;
}

}  // namespace qv
