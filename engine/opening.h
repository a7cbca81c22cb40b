// The opening patterns of the computer's first guess, and the hint the
// board shows from them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/game_types.h"
#include "engine/random.h"

namespace qv {

// The pattern for length n over f symbols ("AABB", '*' for the filler
// position); empty when there is none (f = 0, n = 0, n > 9). For n = 2,
// f = 2 with repetitions the pattern is drawn from `random`: AA when
// below(2) = 0, else AB. The caller that only shows the hint never draws
// (see INIT_MUSTER) and may give no stream.
std::string ANFANGSMUSTER(uint8_t n, uint8_t f, bool repetitions, bool filler, RandomStream* random);

// 12 characters: 9 - n blanks, "(", the pattern in the first symbols of
// the arc (symbols, a table like FARBARRAY), ") "; 12 blanks when there is
// no fixed pattern.
std::string INIT_MUSTER(uint8_t n, uint8_t f, bool repetitions, bool filler, const Arr<char, 0, 36>& symbols);

}  // namespace qv
