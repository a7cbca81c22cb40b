// The scoring kernels on one core, each figure beside its reference in the
// same run: guess scoring (pairs per second) against the record scorer the
// search used before and against a scorer that recounts both codes per
// pair, the pruned search's outcome by both, and the variable code's first
// answer (codes per second) against the classic count.
#pragma once

namespace qv::bench {

// Prints the figures; false when a kernel disagrees with its reference.
bool kernelBench(bool quick);

}  // namespace qv::bench
