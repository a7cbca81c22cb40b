// Runs one of the engine's long computations on a worker thread while the
// main thread keeps the board alive: the clock every clock second, the
// progress stars and the best guess so far from the progress record, and
// the keys: Esc and Ctrl-C stop the computation, F4 and F6 ask a full
// search for an early decision. Between two looks the main thread waits
// at most 20 ms (or until the computation ends): a lone Esc is known as
// such only at a look after the terminal's Esc wait, so that Esc takes
// effect within two looks and that wait, whatever the size of the store.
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

// The game is abandoned: key 27, the store released, the clock display off.
void abandonTurn(char& key);

// For tests whose clock moves on with every look: the computation waits
// after every candidate of a search for one look, as one loop would poll
// once per candidate.
extern bool IM_TAKT;

}  // namespace qv
