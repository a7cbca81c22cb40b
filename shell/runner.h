// Runs one of the engine's long computations on a worker thread while the
// main thread keeps the board alive: the clock every clock second, the
// progress stars and the best guess so far from the progress record, and
// the keys: Esc and Ctrl-C stop the computation, F4 and F6 ask a full
// search for an early decision. Between two looks the main thread waits
// at most 50 ms, less when the time limit of a full search falls due
// sooner; it wakes at once for a key, for the moment a lone Esc counts
// (the terminal's Esc wait after it) and for the computation's end, so
// that Esc takes effect after that wait and the computation's next look
// at its stop flag, whatever the size of the store.
#pragma once

#include <functional>

#include "shell/current_game.h"
#include "engine/progress.h"

namespace qv {

enum class Rechenart {
  Aufbau,      // a preparation: the stars count the units done
  Suche,       // the computer's full search: F4/F6, the early decision, the time limit
  Eroeffnung,  // the opening's search of one candidate: no early decision
  Rechnung,    // a step without a progress display
  Stille,      // the same, and its end is not looked at (keys stay for later)
};

// Runs arbeit(f); false when Esc or Ctrl-C stopped it (or arrived while it
// ran: the last look comes after its end, except for Stille).
bool runAlongside(Fortschritt& f, Rechenart art, const std::function<void(Fortschritt&)>& arbeit);

// The longest wait of the main thread between two looks at a computation.
constexpr int LOOK_MS = 50;

// How long the main thread may sleep before its next look at a computation
// of kind art: LOOK_MS, or less when the time limit of a full search whose
// end is not yet decided falls due sooner by the game clock's thinking
// time, so that the look that ends the search comes as the limit is
// reached rather than up to LOOK_MS after it.
int lookWait(Rechenart art, bool decided);

// The game is abandoned: key 27, the store released, the clock display off.
void abandonTurn(char& key);

// IM_TAKT (shell/game_state.h): for tests whose clock moves on with every
// look, the computation waits after every candidate of a search for one
// look, as one loop would poll once per candidate.

}  // namespace qv
