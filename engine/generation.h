// The computer's preparation for a game in which it guesses: every code as
// a guess node, shuffled into the guess list, the possible secrets threaded
// into the possible-solution list, the permutations and the opening guess.
#pragma once

#include <cstdint>

#include "engine/progress.h"
#include "engine/store.h"

namespace qv {

}  // namespace qv
