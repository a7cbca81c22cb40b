// What the process chooses once for every game it plays: the vector code
// of the scoring and the number of threads of the computations. Either is
// set by the environment at the start, or by a test or the benchmark.
#pragma once

#include <atomic>

namespace qv {

struct ProcessChoices {
  std::atomic<int> simdLevel{-1};  // a SimdLevel; -1: not chosen yet
  std::atomic<int> threads{0};     // 0: the cores the process may use
};

// The process's one set of choices (made at compile time: no guard to look
// at on a call).
inline ProcessChoices& processChoices() {
  static constinit ProcessChoices choices;
  return choices;
}

}  // namespace qv
