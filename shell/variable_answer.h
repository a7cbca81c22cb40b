// The variable answer code against a person's trials, on the board: the
// list of every code consistent with the answers so far (built and counted
// by the engine, engine/variable_code.h), and the answers that keep the
// largest class of codes open (or that the person who set the riddle
// types, validated against the classes).
#pragma once

#include <cstdint>

#include "shell/game_state.h"

namespace qv {

// Builds the list of every code for the conditions. ok false: Esc, Ctrl-C
// or no memory; then A is 27 and the store is released. On success row 25
// shows the result template.
void INIT_NICHT_FEST(bool& ok);

// The answer to a person's trial (proposal in characters, '*' the vacant
// sign). P and Z are written at (pCol, row) and (zCol, row), the cursor
// left on Z. false: abandoned (key 27, store released, clock off).
bool ANTWORT_NICHT_FEST(const code& proposal, int pCol, int zCol, int row, uint8_t& P, uint8_t& Z,
                        char& key);

}  // namespace qv
