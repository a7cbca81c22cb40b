// The machine's load, printed beside every figure of the benchmark: the
// machine is shared, and a figure means little without the work that ran
// beside it.
#pragma once

#include <cstdio>

namespace qv::bench {

// The load average over the last minute (/proc/loadavg), -1 where the
// system does not give it.
inline double machine_load() {
  double one = -1;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &one) != 1) one = -1;
    std::fclose(f);
  }
  return one;
}

}  // namespace qv::bench
