// Typed answers, validated against the classes of the remaining codes.
#include "shell/typed_answer.h"

#include "shell/clock.h"
#include "shell/runner.h"
#include "engine/pair_score.h"
#include "engine/store.h"
#include "platform/console.h"
#include "shell/game_state.h"

namespace qv {

// Polls instead of calling READKEY at once, which would block and stop the clock display; READKEY
// runs only when a key is waiting.
char WARTE_AUF_TASTE() {
  for (;;) {
    SCHREIBE_ZEIT();
    if (KEYPRESSED()) break;
    IDLE();
  }
  return READKEY();
}

void SIGNALTON() {
  if (!X.ton) return;
  SOUND(TON_HZ);
  DELAY(TON_MS);
  NOSOUND();
}

namespace {

// T counts P and Z together, so classes with this P start at T = p.
bool pMoeglich(int n, const uint32_t* k, int p) {
  for (int t = p; t <= n; ++t)
    if (k[KLASSE_INDEX(t, p)] != 0) return true;
  return false;
}

// The next key that is not an extended one; false when the person
// abandoned with Esc or Ctrl-C.
bool naechsteTaste(char& k) {
  for (;;) {
    k = WARTE_AUF_TASTE();
    if (k == KEY_CTRL_C || k == KEY_ESC) {
      AUFGEBEN(A);
      return false;
    }
    if (k != KEY_EXT) return true;
    READKEY();
  }
}

}  // namespace

bool GETIPPTE_ANTWORT(int n, const uint32_t* klassen, int pCol, int zCol, int row, uint8_t& P,
                      uint8_t& T) {
  SIGNALTON();
  // The first class with a count, in the order T = 0 .. n, P = 0 .. T.
  int ersteP = -1;
  // Set when a second value of P occurs. With counts only at (T, P) = (2, 1) and (3, 1) it stays
  // false: P = 1 is filled in and only Z is asked.
  bool andereP = false;
  for (int t = 0; t <= n; ++t)
    for (int p = 0; p <= t; ++p) {
      if (klassen[KLASSE_INDEX(t, p)] == 0) continue;
      if (ersteP < 0)
        ersteP = p;
      else if (p != ersteP)
        andereP = true;
    }
  // With no counts at all, P falls back to 0.
  if (ersteP < 0) ersteP = 0;

  for (;;) {
    // P
    int p = ersteP;
    const bool pGetippt = andereP;
    GOTOXY(pCol, row);
    if (pGetippt) {
      for (;;) {
        char k;
        if (!naechsteTaste(k)) return false;
        const int d = static_cast<unsigned char>(k) - '0';
        if (d >= 0 && d <= n && pMoeglich(n, klassen, d)) {
          p = d;
          break;
        }
      }
    }
    GOTOXY(pCol, row);
    WRITE_INT(p);
    GOTOXY(zCol, row);

    // Z
    int z = 0;
    bool zurueck = false;
    // With P = n - 1 a single position is left, which cannot hold a right symbol in the wrong
    // place, so Z stays 0 without a key.
    if (p < n - 1) {
      int ersteT = -1;
      bool andereT = false;
      for (int t = p; t <= n; ++t) {
        if (klassen[KLASSE_INDEX(t, p)] == 0) continue;
        if (ersteT < 0)
          ersteT = t;
        else
          andereT = true;
      }
      z = ersteT < 0 ? 0 : ersteT - p;
      if (andereT) {
        for (;;) {
          char k;
          if (!naechsteTaste(k)) return false;
          if (k == KEY_BS) {
            // A filled-in P would only be filled in again, so Backspace is ignored then.
            if (!pGetippt) continue;
            GOTOXY(pCol, row);
            WRITE(' ');
            GOTOXY(pCol, row);
            zurueck = true;
            break;
          }
          const int d = static_cast<unsigned char>(k) - '0';
          // The key is Z, but the class is looked up by T: for p = 1, '2' tests (3, 1).
          if (d >= 0 && d <= n - p && klassen[KLASSE_INDEX(p + d, p)] != 0) {
            z = d;
            break;
          }
        }
      }
    }
    // Starts again at P; ersteP and andereP still hold, as klassen is unchanged.
    if (zurueck) continue;
    GOTOXY(zCol, row);
    WRITE_INT(z);
    GOTOXY(zCol, row);
    // P and T are written only here, so an abandoned entry leaves them untouched.
    P = static_cast<uint8_t>(p);
    T = static_cast<uint8_t>(p + z);
    return true;
  }
}

}  // namespace qv
