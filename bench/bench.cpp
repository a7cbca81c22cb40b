// quorvandelmist-bench: fixed workloads with fixed seeds, for speed figures.
//   quorvandelmist-bench          full run
//   quorvandelmist-bench --quick  a short run (checks that it works)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/scoring.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "shell/game_state.h"

using namespace qv;

namespace {

// The straightforward scorer: recounts the symbols of both codes per pair.
void naiveScore(const zahlenfeld& p, const zahlenfeld& c, int n, int f, uint8_t& P, uint8_t& Z) {
  int cp[37] = {}, cc[37] = {};
  int pos = 0;
  for (int i = 1; i <= n; ++i) {
    if (p[i] == c[i]) ++pos;
    if (p[i]) ++cp[p[i]];
    ++cc[c[i]];
  }
  int common = 0;
  for (int s = 1; s <= f; ++s) common += cp[s] < cc[s] ? cp[s] : cc[s];
  P = static_cast<uint8_t>(pos);
  Z = static_cast<uint8_t>(common - pos);
}

double seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  Headless h;
  con::use(h);
  RANDSEED(42);

  // Scoring: every code of length 4 over 10 symbols with repetitions
  // against a fixed set of proposals.
  const int n = 4, f = 10;
  std::vector<zahlenfeld> codes;
  std::vector<farbfeld> counts;
  zahlenfeld z{};
  for (int v = 0; v < 10000; ++v) {
    int w = v;
    for (int i = 1; i <= n; ++i, w /= 10) z[i] = static_cast<uint8_t>(w % 10 + 1);
    farbfeld c{};
    for (int i = 1; i <= n; ++i) ++c[z[i]];
    codes.push_back(z);
    counts.push_back(c);
  }
  const int proposals = quick ? 20 : 2000;
  unsigned long checksum = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int p = 0; p < proposals; ++p) {
    const zahlenfeld& g = codes[RANDOM(10000)];
    for (size_t k = 0; k < codes.size(); ++k) {
      uint8_t P, Z;
      BEWERTE(g, codes[k], counts[k], n, f, P, Z);
      checksum += P * 8u + Z;
    }
  }
  double tRule = seconds(t0);
  RANDSEED(42);
  unsigned long checksum2 = 0;
  t0 = std::chrono::steady_clock::now();
  for (int p = 0; p < proposals; ++p) {
    const zahlenfeld& g = codes[RANDOM(10000)];
    for (size_t k = 0; k < codes.size(); ++k) {
      uint8_t P, Z;
      naiveScore(g, codes[k], n, f, P, Z);
      checksum2 += P * 8u + Z;
    }
  }
  double tNaive = seconds(t0);
  double pairs = static_cast<double>(proposals) * codes.size();
  std::printf("scoring rule: %.1f M pairs/s (straightforward recount: %.1f M pairs/s, ratio %.2f)%s\n",
              pairs / tRule / 1e6, pairs / tNaive / 1e6, tNaive / tRule,
              checksum == checksum2 ? "" : "  MISMATCH");
  return checksum == checksum2 ? 0 : 1;
}
