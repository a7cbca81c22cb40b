#include "engine/random.h"

namespace qv {

namespace {
// The game's stream, drawn from once per node in the preparation: a plain
// object, with no guard to look at on every draw.
RandomStream stream;
}  // namespace

uint32_t RANDOM(uint32_t n) { return stream.below(n); }
void RANDSEED(uint64_t seed) { stream.seed(seed); }

}  // namespace qv
