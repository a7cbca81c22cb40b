// Answer and narrowing after the computer's guess.
#include "engine/narrowing.h"

#include <cstring>

#include "engine/answer_order.h"
#include "engine/clock.h"
#include "engine/opening_guess.h"
#include "engine/pair_score.h"
#include "engine/scoring.h"
#include "engine/search.h"
#include "engine/store.h"
#include "engine/typed_answer.h"
#include "platform/console.h"

namespace qv {

farbfeld VORH_FARBE{};

namespace {

// A waiting key: true for Ctrl-C or Esc (the game is then abandoned).
bool abbruch(char& key) {
  if (!ABBRUCHTASTE()) return false;
  AUFGEBEN(key);
  return true;
}

// Keeps the possible secrets for which keep(data entry 1) holds, in order.
template <class F>
void eingrenzen(F keep) {
  ptr neu = NIL, letzter = NIL;
  int32_t zahl = 0;
  for (ptr q = ERLAUBT; q != NIL;) {
    const ptr next = LOESLINK(q);
    if (keep(KNOTEN(q) + LINKBYTES_RATEN)) {
      if (letzter != NIL)
        LOESLINK(letzter) = q;
      else
        neu = q;
      letzter = q;
      ++zahl;
    }
    q = next;
  }
  if (letzter != NIL) LOESLINK(letzter) = NIL;
  ERLAUBT = neu;
  ZAHL_ERLAUBT = zahl;
  LOESTABELLE_GUELTIG = false;
}

}  // namespace

void ANTWORT_UND_EINGRENZUNG(code& guess, uint8_t& P, uint8_t& Z, char& key) {
  const int n = X.laenge;
  // The guess's data entries 1.. (a copy: the store may be released).
  uint8_t gd[64] = {};
  std::memcpy(gd, DATEN(AKTUELL) + 1, sizeof gd);
  auto g = [&](int e) { return gd[e - 1]; };

  if (X.pc_stellt) {
    if (X.fest) {
      BEWERTE_LOESUNG(guess, P, Z);
    } else if (ZAHL_ERLAUBT == 1) {
      const uint8_t* d = DATEN(ERLAUBT);
      zahlenfeld c{};
      farbfeld cnt{};
      for (int i = 1; i <= n; ++i) c[i] = d[i];
      for (int s = 1; s <= MAXFARBE; ++s) cnt[s] = d[FARBEPL + s];
      BEWERTE(NUMMERN(guess, n), c, cnt, n, MAXFARBE, P, Z);
    } else {
      uint32_t counts[54] = {};
      for (int k = 0; k < ZAHL_DER_GRUPPEN; ++k) counts[k] = KLASSEN[KLASSE_INDEX(ZEI_ORD[k], POS_ORD[k])];
      const int b = BESTE_ANTWORT(counts);
      P = POS_ORD[b];
      Z = static_cast<uint8_t>(ZEI_ORD[b] - POS_ORD[b]);
    }
    WO = static_cast<uint16_t>((WY - 1) * 160 + 2 * (WX - 1));
    GOTOXY(WX, WY);
    WRITE_INT(P);
    GOTOXY(WX + 2, WY);
    WRITE_INT(Z);
    GOTOXY(WX + 2, WY);
    if (P == n) SIGNALTON();
  } else {
    uint8_t t = 0;
    if (!GETIPPTE_ANTWORT(n, KLASSEN, WX, WX + 2, WY, P, t)) {
      key = KEY_ESC;
      RATENDRAN = true;
      return;
    }
    Z = static_cast<uint8_t>(t - P);
  }

  RATENDRAN = true;
  if (P > 0 || Z > 0) AEQUI_KLASSE = false;
  uint8_t weg[37];
  int zahlWeg = 0;
  bool ende = false;
  if (P == n) {
    for (int i = 1; i <= 9; ++i) LOESUNG[i] = guess[i];
    ende = true;
  }

  if (!ende) {
    if (P == 0 && Z == 0) {
      // Every still possible symbol of the guess is absent.
      for (int s = MAXFARBE; s >= 1; --s) {
        if (ERL_FARBE[s] != 1) continue;
        if (g(FARBEPL + s) > 0) {
          ERL_FARBE[s] = 0;
          weg[zahlWeg++] = static_cast<uint8_t>(s);
        } else {
          ++ZAEHLE_VORH_FARBE;
        }
      }
      if (zahlWeg > 0) {
        FEHLZEICHEN = weg[zahlWeg - 1];
        eingrenzen([&](const uint8_t* d) {
          for (int i = 0; i < zahlWeg; ++i)
            if (d[FARBEPL + weg[i] - 1] != 0) return false;
          return true;
        });
      }
    } else {
      Vorbereitet v;
      VORBEREITEN(gd, v);
      const int want = KLASSE_INDEX(P + Z, P);
      if (KENNEALLEFARBEN)
        eingrenzen([&](const uint8_t* d) { return NUR_P(v, d) == P; });
      else
        eingrenzen([&](const uint8_t* d) { return KLASSE_W(v, d) == want; });
    }

    if (ZAHL_ERLAUBT <= 2) {
      AEQUI_KLASSE = false;
      ZAHLGESAMTVERSUCHE = ZAHL_ERLAUBT;
      VERS = ERLAUBT;
      SCHLUSSLICHT = ERLAUBT;
      if (ZAHL_ERLAUBT == 2) {
        SCHLUSSLICHT = LOESLINK(ERLAUBT);
        RATELINK(VERS) = SCHLUSSLICHT;
      }
      if (SCHLUSSLICHT != NIL) RATELINK(SCHLUSSLICHT) = NIL;
      ende = true;
    }
  }

  if (!ende) {
    if (VOLLE_SUCHE) {
      // The chosen guess leaves the guess list.
      const ptr nx = RATELINK(AKTUELL);
      if (BESTER_VORGAENGER == NIL)
        VERS = nx;
      else
        RATELINK(BESTER_VORGAENGER) = nx;
      if (SCHLUSSLICHT == AKTUELL) SCHLUSSLICHT = BESTER_VORGAENGER;
      --ZAHLGESAMTVERSUCHE;
    }
    if (abbruch(key)) return;

    if (!KENNEALLEFARBEN && P + Z > 0) {
      int vorher = 0;
      for (int s = 1; s <= MAXFARBE; ++s) vorher += ERL_FARBE[s] == 1;
      std::memset(VORH_FARBE.v, 0, sizeof VORH_FARBE.v);
      ZAEHLE_VORH_FARBE = 0;
      if (P + Z == n) {
        KENNEALLEFARBEN = true;
        for (int i = 1; i <= n; ++i) VORH_FARBE[g(i)] = 1;
      } else {
        for (ptr q = ERLAUBT; q != NIL; q = LOESLINK(q)) {
          const uint8_t* d = DATEN(q);
          for (int s = 1; s <= MAXFARBE; ++s)
            if (d[FARBEPL + s] != 0) VORH_FARBE[s] = 1;
        }
      }
      VORH_FARBE[0] = 0;
      for (int s = 1; s <= MAXFARBE; ++s) ZAEHLE_VORH_FARBE += VORH_FARBE[s];
      if (ZAEHLE_VORH_FARBE < vorher)
        for (int s = MAXFARBE; s >= 1; --s)
          if (ERL_FARBE[s] == 1 && VORH_FARBE[s] == 0) {
            ERL_FARBE[s] = 0;
            weg[zahlWeg++] = static_cast<uint8_t>(s);
          }
    }
    if (abbruch(key)) return;

    if (zahlWeg > 0) {
      int moeglich = 0;
      for (int s = 1; s <= MAXFARBE; ++s) moeglich += ERL_FARBE[s] == 1;
      if (moeglich < 3 && n > 3 && !ALLE_F_LOESCHEN) {
        // One absent symbol stays in the guesses as a filler.
        ALLE_F_LOESCHEN = true;
        --zahlWeg;
      }
      if (zahlWeg > 0 && FEHLZ_BENUTZT) {
        // The absent symbol now serves as the filler instead of the vacant sign.
        weg[zahlWeg - 1] = 0;
        FEHLZ_BENUTZT = false;
      }
      if (zahlWeg > 0) {
        ptr pred = NIL;
        for (ptr q = VERS; q != NIL;) {
          const ptr next = RATELINK(q);
          const uint8_t* d = DATEN(q);
          bool raus = false;
          for (int i = 0; i < zahlWeg && !raus; ++i) raus = d[FARBEPL + weg[i]] > 0;
          if (raus) {
            if (pred == NIL)
              VERS = next;
            else
              RATELINK(pred) = next;
            if (SCHLUSSLICHT == q) SCHLUSSLICHT = pred;
            --ZAHLGESAMTVERSUCHE;
          } else {
            pred = q;
          }
          q = next;
        }
      }
    }
  }

  // Turn end.
  if (AEQUI_KLASSE) NEUER_ANFANG();
  if (ZAEHLE_VORH_FARBE == n && !X.wiederholung) KENNEALLEFARBEN = true;
  for (int i = 1; i <= n; ++i)
    if (g(i) >= 1) GESPIELT[g(i)] = 1;
  if (P == n) {
    LISTEN_FREIGEBEN(true);
    ZEITEIN = false;
  }
}

}  // namespace qv
