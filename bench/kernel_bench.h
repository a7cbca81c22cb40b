// The scoring kernels on one core, each figure beside its reference in the
// same run, with the machine's load: guess scoring (pairs per second)
// against a scorer that recounts both codes per pair and a byte-counter
// scorer, the pruned search's outcome checked against a reconstruction of
// the former record scorer, and the variable code's first answer (codes
// per second) against the classic count.
#pragma once

namespace qv::bench {

// Prints the figures; false when a kernel disagrees with its reference.
bool kernelBench(bool quick);
// Only the variable code's first answer, the best of 2 rounds passes.
bool variableCodeBench(int rounds);

}  // namespace qv::bench
