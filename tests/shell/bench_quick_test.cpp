// The benchmark's quick workload, run as a test so that the benchmark
// keeps working (its figures are not checked: speed is measured by the
// benchmark itself, not here).
#include <gtest/gtest.h>

#include "bench/workload.h"

namespace qv {
namespace {

TEST(BenchQuick, TheQuickWorkloadRunsAndAgrees) {
  Headless h;
  con::use(h);
  const bench::Erzeugung e = bench::erzeugung({'0', '7', 5, true}, 1);
  EXPECT_EQ(e.knoten, 32768u);
  // The search's scorer and the straightforward one give the same classes.
  const bench::Suche s = bench::suche({'0', '9', 4, false}, 2, "3816");
  EXPECT_GT(s.paare, 0u);
  EXPECT_EQ(s.paare, s.paareEinfach);  // small enough to compare every pair
  EXPECT_EQ(s.pruefsumme, s.pruefsummeEinfach);
  EXPECT_GT(s.paareSuche, 0u);
  EXPECT_LE(s.paareSuche, s.paare);
  // The search on every core chooses what one thread chooses.
  const bench::Kerne k = bench::kerne({'0', '7', 5, true}, 2, "21077");
  EXPECT_TRUE(k.gleich);
  EXPECT_GE(k.threads, 1);
  for (const bench::Bedingungen& b :
       {bench::Bedingungen{'0', '9', 4, false}, bench::Bedingungen{'1', '6', 4, true, false}}) {
    const bench::Spiele g = bench::spiele(h, b, 2, 100);
    EXPECT_EQ(g.geloest, g.spiele) << g.was;
    EXPECT_LE(g.maxVersuche, g.tabelle) << g.was;
  }
  // Games against every k-th secret: the same guesses and answers on one
  // thread and on four, every game solved.
  const bench::every_secret_games eins = bench::play_every_secret({'1', '8', 5, true}, 5, 8192, 4, 1, 1);
  const bench::every_secret_games vier = bench::play_every_secret({'1', '8', 5, true}, 5, 8192, 4, 4, 1);
  EXPECT_EQ(eins.spiele, 4);
  EXPECT_EQ(eins.geloest, eins.spiele);
  EXPECT_EQ(vier.geloest, vier.spiele);
  EXPECT_EQ(eins.pruefsumme, vier.pruefsumme);
  EXPECT_GT(eins.nutzer + eins.system, 0.0);
  EXPECT_GT(bench::peakKiB(), 0);
  EXPECT_TRUE(storeIsEmpty());
}

}  // namespace
}  // namespace qv
