// Typed answers, validated against the classes of the remaining codes.
#include "shell/typed_answer.h"

#include "shell/clock.h"
#include "shell/runner.h"
#include "shell/current_game.h"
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

void signalTone() {
  if (!X.ton) return;
  SOUND(TON_HZ);
  DELAY(TON_MS);
  NOSOUND();
}

namespace {

// The values filled in and not yet typed, oldest first: a P waits for the
// first digit of its answer; a Z waits from `since` on for at most
// CONFIRM_WINDOW. At most a P and a Z of two trials in a row.
struct filled_value {
  int value;
  bool timed;
  int32_t since;
};
struct filled_values {
  filled_value values[4];
  int count = 0;
} filled;
constinit filled_value (&awaited)[4] = filled.values;
constinit int& awaited_count = filled.count;

int32_t clock_now() {
  int h, m, s, hs;
  GETTIME(h, m, s, hs);
  return ((h * 60 + m) * 60 + s) * 100 + hs;
}

int32_t elapsed_since(int32_t since, int32_t now) {
  const int32_t d = now - since;
  return d < 0 ? d + HSEK_PRO_TAG : d;
}

void drop_oldest() {
  for (int i = 1; i < awaited_count; ++i) awaited[i - 1] = awaited[i];
  --awaited_count;
}

void await_filled(int value, bool timed) {
  if (awaited_count == 4) drop_oldest();
  awaited[awaited_count++] = {value, timed, timed ? clock_now() : 0};
}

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
      forget_filled_values();
      abandonTurn(A);
      return false;
    }
    if (k != KEY_EXT) {
      if (confirms_filled_value(k)) continue;
      return true;
    }
    READKEY();
  }
}


// What the classes leave of one value of the answer: the first that has a
// count, and whether another has one too, so that the person types it.
struct open_value {
  int first;
  bool typed;
};

// P: the first class with a count, in the order T = 0 .. n, P = 0 .. T.
open_value open_p(int n, const uint32_t* klassen) {
  int ersteP = -1;
  bool andereP = false;
  for (int t = 0; t <= n; ++t)
    for (int p = 0; p <= t; ++p) {
      if (klassen[KLASSE_INDEX(t, p)] == 0) continue;
      if (ersteP < 0)
        ersteP = p;
      else if (p != ersteP)
        andereP = true;
    }
  return {ersteP < 0 ? 0 : ersteP, andereP};
}

// Z after P = p; with n - 1 or n positions right Z is 0.
open_value open_z(int n, const uint32_t* klassen, int p) {
  if (p >= n - 1) return {0, false};
  int ersteT = -1;
  bool andereT = false;
  for (int t = p; t <= n; ++t) {
    if (klassen[KLASSE_INDEX(t, p)] == 0) continue;
    if (ersteT < 0)
      ersteT = t;
    else
      andereT = true;
  }
  return {ersteT < 0 ? 0 : ersteT - p, andereT};
}

// How the typing of a value ended.
enum class typing_end { value, back, abandoned };

// P typed: keys until a digit that some class allows.
bool read_p(int n, const uint32_t* klassen, int& p) {
  for (;;) {
    char k;
    if (!naechsteTaste(k)) return false;
    const int d = static_cast<unsigned char>(k) - '0';
    if (d >= 0 && d <= n && pMoeglich(n, klassen, d)) {
      p = d;
      return true;
    }
  }
}

// Z typed after P = p: a digit of a class with a count, or Backspace back
// to P when P was typed as well.
typing_end read_z(int n, const uint32_t* klassen, int p, bool pTyped, int& z) {
  for (;;) {
    char k;
    if (!naechsteTaste(k)) return typing_end::abandoned;
    if (k == KEY_BS) {
      if (!pTyped) continue;
      return typing_end::back;
    }
    const int d = static_cast<unsigned char>(k) - '0';
    if (d >= 0 && d <= n - p && klassen[KLASSE_INDEX(p + d, p)] != 0) {
      z = d;
      return typing_end::value;
    }
  }
}

void show_value(int col, int row, int value) {
  GOTOXY(col, row);
  WRITE_INT(value);
}

// The P field emptied again, the cursor on it.
void erase_value(int col, int row) {
  GOTOXY(col, row);
  WRITE(' ');
  GOTOXY(col, row);
}

}  // namespace

bool confirms_filled_value(char key) {
  if (awaited_count == 0 || key < '0' || key > '9') return false;
  const int32_t now = clock_now();
  while (awaited_count > 0) {
    const filled_value v = awaited[0];
    drop_oldest();
    if (v.timed && elapsed_since(v.since, now) > CONFIRM_WINDOW) continue;
    if (key - '0' != v.value) continue;
    // The next value filled in may follow this key as closely.
    if (awaited_count > 0 && awaited[0].timed) awaited[0].since = now;
    return true;
  }
  return false;
}

void forget_filled_values() { awaited_count = 0; }

bool GETIPPTE_ANTWORT(int n, const uint32_t* klassen, int pCol, int zCol, int row, uint8_t& P,
                      uint8_t& T) {
  signalTone();
  const open_value pOpen = open_p(n, klassen);
  for (;;) {
    int p = pOpen.first;
    GOTOXY(pCol, row);
    if (pOpen.typed) {
      if (!read_p(n, klassen, p)) return false;
    } else {
      await_filled(p, false);
    }
    show_value(pCol, row, p);
    GOTOXY(zCol, row);

    const open_value zOpen = open_z(n, klassen, p);
    int z = zOpen.first;
    if (zOpen.typed) {
      const typing_end z_key = read_z(n, klassen, p, pOpen.typed, z);
      if (z_key == typing_end::abandoned) return false;
      if (z_key == typing_end::back) {
        erase_value(pCol, row);
        continue;
      }
    } else {
      await_filled(z, true);
    }
    show_value(zCol, row, z);
    GOTOXY(zCol, row);
    P = static_cast<uint8_t>(p);
    T = static_cast<uint8_t>(p + z);
    return true;
  }
}

}  // namespace qv
