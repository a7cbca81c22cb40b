// The process's one game and its random stream, for the code that does
// not yet hold a game of its own.
#include "engine/codebreaker.h"

namespace qv {

namespace {
RandomStream gameStream;
}  // namespace

Codebreaker gameCodebreaker(gameStream);

void RANDSEED(uint64_t seed) { gameStream.seed(seed); }

}  // namespace qv
