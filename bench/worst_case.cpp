// quorvandelmist-bench --worst-case: every cell of the trial table that the
// computer can play both sides of (largest memory choice), each game the
// computer's search against its own variable code to the end, with no
// time limit. A cell is stated as exact on the board only where every
// game took the same number of trials; the run prints what each cell saw.
#include "bench/worst_case.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/workload.h"
#include "shell/current_game.h"
#include "engine/trial_table.h"

namespace qv::bench {

namespace {

struct Zelle {
  int n, f;
  bool rep, vacant;
  double codes;  // the size of the larger of the two stores
};

char symbol(int number) {  // 1 -> '0', ..., 11 -> 'a'
  const int r = number - 1;
  return static_cast<char>(r < 10 ? '0' + r : 'a' + r - 10);
}

// The conditions of the cell in X as the driver sizes them; false when
// the computer cannot play both sides there.
bool einrichten(const Zelle& z) {
  bedingungen({'0', symbol(z.f), z.n, z.rep, false});
  if (z.vacant) {
    X.leerzeichen = 1;
    LEER_WAHL = true;
    wieDerTreiber();
  } else {
    LEER_WAHL = false;
  }
  return KANN_RATEN && KANN_MOGELN && X.pc_raet && !X.fest && X.wiederholung == z.rep &&
         MAXFARBE == z.f;
}

}  // namespace

int worstCaseRuns(int argc, char** argv) {
  int seeds = 5;
  uint64_t erster = 1000;  // --first-seed: the seed of the first game of a cell
  double largest = 2e7;
  int teil = 0, teile = 1;  // --part k/m: every m-th cell from the k-th (0-based)
  std::vector<Zelle> zellen;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seeds") == 0 && i + 1 < argc) {
      seeds = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--first-seed") == 0 && i + 1 < argc) {
      erster = std::strtoull(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--largest") == 0 && i + 1 < argc) {
      largest = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--part") == 0 && i + 1 < argc) {
      std::sscanf(argv[++i], "%d/%d", &teil, &teile);
    } else if (i + 2 < argc) {
      Zelle z{std::atoi(argv[i]), std::atoi(argv[i + 1]), std::strcmp(argv[i + 2], "yes") == 0, false, 0};
      i += 2;
      if (i + 1 < argc && std::strcmp(argv[i + 1], "vacant") == 0) {
        z.vacant = true;
        ++i;
      }
      zellen.push_back(z);
    }
  }
  if (zellen.empty()) {
    for (int n = 2; n <= 9; ++n)
      for (int f = 2; f <= 36; ++f)
        for (int rep = 0; rep < 2; ++rep) {
          if (!rep && f < n) continue;
          double codes = 1;
          for (int k = 0; k < n; ++k) codes *= rep ? f : f - k;
          zellen.push_back({n, f, rep == 1, false, codes});
          if (f == 2 && n >= 4 && rep) zellen.push_back({n, f, true, true, codes});
        }
    std::stable_sort(zellen.begin(), zellen.end(),
                     [](const Zelle& a, const Zelle& b) { return a.codes < b.codes; });
    std::vector<Zelle> klein;
    for (std::size_t k = 0; k < zellen.size(); ++k)
      if (zellen[k].codes <= largest && static_cast<int>(k % teile) == teil) klein.push_back(zellen[k]);
    zellen = klein;
  }
  Headless h;
  con::use(h);
  char tmpl[] = "/tmp/qv-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  DATEINAME = std::string(tmpl) + "/BEDINGUN.DAT";
  ALT.assign(DATEINAME);
  int falsch = 0;
  std::printf("worst case: the computer against its own variable code, no time limit, %d seeds a cell\n", seeds);
  for (const Zelle& z : zellen) {
    if (!einrichten(z)) continue;
    const int tabelle = WIEVIELE(static_cast<uint8_t>(z.n), static_cast<uint8_t>(z.f), z.rep, z.vacant);
    const bool genau = WIEVIELE_GENAU(static_cast<uint8_t>(z.n), static_cast<uint8_t>(z.f), z.rep, z.vacant);
    std::printf("  %d of %2d %-3s%s table %2d %-8s seen", z.n, z.f, z.rep ? "rep" : "no",
                z.vacant ? " vacant" : "", tabelle, genau ? "exact" : "at most");
    std::fflush(stdout);
    const auto t0 = std::chrono::steady_clock::now();
    int lo = 99, hi = 0;
    for (int k = 0; k < seeds; ++k) {
      einrichten(z);
      RANDSEED(erster + static_cast<uint64_t>(k));
      h.wait(1).keys("j");
      SPIEL();
      const int versuche = ABBRUCH ? 0 : NUMMER;
      lo = std::min(lo, versuche);
      hi = std::max(hi, versuche);
      std::printf(" %d", versuche);
      std::fflush(stdout);
    }
    const bool ok = genau ? lo == tabelle && hi == tabelle : lo > 0 && hi <= tabelle;
    falsch += !ok;
    std::printf("  (%.1f s, load %.1f)%s\n", since(t0), machine_load(), ok ? "" : "  DIFFERS");
  }
  std::filesystem::remove_all(tmpl);
  std::printf("%d cells differ from the table\n", falsch);
  return falsch ? 1 : 0;
}

}  // namespace qv::bench
