// quorvandelmist-bench: fixed workloads with fixed seeds, for speed figures.
//   quorvandelmist-bench          full run
//   quorvandelmist-bench --quick  a short run (checks that it works)
//   quorvandelmist-bench --limit  only the time limit, Esc and memory at the largest stores
//   quorvandelmist-bench --cores  only the search on every core
//   quorvandelmist-bench --large  only the search against a large table (8 of 9)
//   quorvandelmist-bench --walked [7|5]  only trial 2 at 7 of 13 and 5 of 31 (or the one length), limit 10 s
//   quorvandelmist-bench --generation  only the candidate generation
//   quorvandelmist-bench --kernels  only the scoring kernels on one core
//   quorvandelmist-bench --variable [rounds]  only the variable code's first answer on one core
//   quorvandelmist-bench --second [rounds]  only the second trial's search on one thread beside full scoring
//   quorvandelmist-bench --pairs [S]  whether two processors slow each other, for every pair (S s of work each)
//   quorvandelmist-bench --strength  only the whole games (every secret, or a stated sample)
//   quorvandelmist-bench --signature  one hash over the recorded games
//   quorvandelmist-bench --record   the recorded games' records, as the tests keep them
//   quorvandelmist-bench --worst-case  the trial table's cells played out (bench/worst_case.h)
//   quorvandelmist-bench --games LofS [--threads T] [--every K] [--count C]
//                                  the computer against every secret of L of
//                                  symbols 1..S with repetitions (or every
//                                  K-th, at most C games), on T threads
//                                  (default 1): ms/game and processor time
//   quorvandelmist-bench --wake [A B]  the time to wake a thread on core B
//                                  from core A (default 0 and 1) against looking
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/kernel_bench.h"
#include "bench/recorded_games.h"
#include "bench/worst_case.h"
#include "bench/wake_bench.h"
#include "bench/workload.h"

using namespace qv;
using namespace qv::bench;

namespace {

// The time limit, the keys and the memory at the largest stores, on the
// machine's clock. true: a figure out of bounds.
bool grenzen(bool quick, Headless& h) {
  bool fehler = false;
  std::printf("time limit 10 s, an Esc, and the memory charged (the machine's clock)\n");
  {
    Echtzeit e;
    con::use(e);
    struct L {
      Bedingungen b;
      const char* secret;
      int zuege;
    };
    const L laeufe[] = {{{'0', '7', 5, true}, "21077", 3}, {{'0', '8', 8, true}, "21077345", 3},
                        {{'0', 'c', 7, true}, "21077ab", 3}};
    for (const L& l : laeufe) {
      if (quick && l.b.n > 5) break;
      const Grenze g = mitZeitlimit(e, l.b, 3, l.secret, 1, l.zuege, quick ? 0.05 : 3.0);
      fehler |= g.zuege == 0 || g.spitze > g.budget;
      char esc[48];
      // A game solved before the Esc was due has no Esc to time.
      if (g.escNach < 0)
        std::snprintf(esc, sizeof esc, "solved before the Esc");
      else
        std::snprintf(esc, sizeof esc, "Esc took %.3f s", g.escNach);
      std::printf("  %-22s preparation %.2f s  longest of %d trials %.2f s (limit 10 s + 1 s)  %s"
                  "  charged at most %.1f of %.1f MiB  load %.1f\n",
                  g.was.c_str(), g.vorbereitung, g.zuege, g.laengsterZug, esc, g.spitze / 1048576.0,
                  g.budget / 1048576.0, machine_load());
    }
    con::use(h);
  }
  return fehler;
}

// The second trial's search with one thread and with all, and the
// machine's ceiling beside it. true: a different guess.
bool aufAllenKernen(bool quick) {
  std::printf("the search on every core (trial 2, one thread against all, the best of %d rounds; the ceiling the best"
              " of %d rounds between them)\n", quick ? 1 : 5, quick ? 1 : 3);
  const Bedingungen b = quick ? Bedingungen{'0', '7', 5, true} : Bedingungen{'0', '8', 6, true};
  const Kerne k = kerne(b, 2, quick ? "21077" : "210773", quick ? 1 : 5, quick ? 0.02 : 1.0);
  const double ratio = k.sekundenEins / k.sekundenAlle;
  std::printf("  %-22s %d threads  one %.3f s  all %.3f s  speed-up %.2f (%.2f x the threads)  load %.1f%s\n",
              k.was.c_str(), k.threads, k.sekundenEins, k.sekundenAlle, ratio, ratio / k.threads, k.lastSuche,
              k.gleich ? "" : "  DIFFERENT GUESS");
  const double decke = k.deckeAlle > 0 ? k.threads * k.deckeEins / k.deckeAlle : 0;
  std::printf("  %-22s the machine's ceiling: %d threads started together, each scoring %.2f G pairs of its own"
              " (its own table and guesses, nothing shared):\n  %-22s one alone %.3f s  all %.3f s  speed-up %.2f"
              " (%.2f x the threads)  load %.1f; the search reaches %.2f of it\n",
              "", k.threads, k.deckePaare / 1e9, "", k.deckeEins, k.deckeAlle, decke, decke / k.threads, k.lastDecke,
              decke > 0 ? ratio / decke : 0);
  return !k.gleich;
}

// The search against the table of 3.55 M secrets at 8 of 9. true: a
// different guess.
bool grosseTabelle() {
  std::printf("the search against a large table (after the opening, the first candidates; target 0.8 G pairs/s on one core)\n");
  const Gross g = grosseSuche({'0', '8', 8, true}, 2, "21077345", 512);
  std::printf("  %-22s %u secrets, %u candidates  one at a time %.3f G pairs/s  the search on one thread %.3f G pairs/s"
              " (ratio %.2f)  on %d threads %.3f G pairs/s (speed-up %.2f)  load %.1f%s\n",
              g.was.c_str(), g.geheim, g.candidates, g.paareEinzeln / g.sekundenEinzeln / 1e9,
              g.paareEins / g.sekundenEins / 1e9,
              (g.paareEins / g.sekundenEins) / (g.paareEinzeln / g.sekundenEinzeln), g.threads,
              g.paareAlle / g.sekundenAlle / 1e9, g.sekundenEins / g.sekundenAlle, machine_load(),
              g.gleich ? "" : "  DIFFERENT GUESS");
  return !g.gleich;
}

// "t:games" for every number of trials from 1 to the most.
std::string verteilungText(const std::vector<int>& v) {
  std::string t;
  for (std::size_t i = 1; i < v.size(); ++i) t += (t.empty() ? "" : " ") + std::to_string(i) + ":" + std::to_string(v[i]);
  return t;
}

// The computer against every secret (or every k-th) of conditions given as
// "4of6": symbols 1..6 (0..9 and a..z past 9), with repetitions.
int every_secret_mode(int argc, char** argv) {
  int laenge = 0, symbole = 0, threads = 1;
  long long jedes = 1, hoechstens = -1;
  if (argc < 3 || std::sscanf(argv[2], "%dof%d", &laenge, &symbole) != 2 || laenge < 2 || laenge > 9 ||
      symbole < 2 || symbole > 35) {
    std::fprintf(stderr, "usage: quorvandelmist-bench --games LofS [--threads T] [--every K] [--count C]\n");
    return 2;
  }
  for (int i = 3; i + 1 < argc; i += 2) {
    const long long v = std::atoll(argv[i + 1]);
    if (std::strcmp(argv[i], "--threads") == 0 && v >= 1 && v <= 1024)
      threads = static_cast<int>(v);
    else if (std::strcmp(argv[i], "--every") == 0 && v >= 1)
      jedes = v;
    else if (std::strcmp(argv[i], "--count") == 0 && v >= 1)
      hoechstens = v;
    else {
      std::fprintf(stderr, "quorvandelmist-bench: %s %s is not understood\n", argv[i], argv[i + 1]);
      return 2;
    }
  }
  const char letztes = static_cast<char>(symbole <= 9 ? '0' + symbole : 'a' + symbole - 10);
  const Bedingungen b{'1', letztes, laenge, true};
  const every_secret_games r = play_every_secret(b, 0, jedes, hoechstens < 0 ? INT64_MAX : hoechstens, threads, 1);
  const double cpu = r.nutzer + r.system;
  std::printf("every secret (every %lld-th of %lld), the computer from seed 1, no time limit\n", jedes,
              static_cast<long long>(r.secrets));
  std::printf("  %-22s %d threads  %d games  %.3f ms/game  wall %.3f s  processor %.3f s (user %.3f, system %.3f)"
              "  %.3f x wall  %.4f trials/game (most %d)  [%s]  check sum %016llx  load %.1f\n",
              r.was.c_str(), r.threads, r.spiele, r.wand * 1000 / std::max(r.spiele, 1), r.wand, cpu, r.nutzer,
              r.system, r.wand > 0 ? cpu / r.wand : 0, r.versuche, r.maxVersuche, verteilungText(r.verteilung).c_str(),
              static_cast<unsigned long long>(r.pruefsumme), machine_load());
  return r.geloest == r.spiele ? 0 : 1;
}

// Trial 2 at the two stores too large for the compact table, after an
// opening answered 0/1 and 1/0, with the time limit of 10 s on the
// machine's clock: the candidates it scores. true: a run that did not
// come about.
bool zweiterZug(Headless& h, int nur) {
  bool fehler = false;
  std::printf("trial 2 at the largest stores, limit 10 s (the machine's clock): candidates scored\n");
  Echtzeit e;
  con::use(e);
  const Bedingungen laeufe[] = {{'0', 'c', 7, true}, {'0', 'u', 5, true}};
  for (const Bedingungen& b : laeufe)
    for (int a = 0; a < 2 && (nur == 0 || nur == b.n || nur == 10 * b.n + a); ++a) {
      const ZweiterZug z = zweiterZugImLimit(b, 3, a, 1 - a, 1);
      fehler |= !z.ok;
      std::printf("  %-22s opening %s  %9d possible secrets  %7d of %9d candidates in %.2f s (%.1f a second)"
                  "  %.2f of the secrets a candidate  (trial 1 %.2f s)  charged at most %.1f of %.1f MiB  load %.1f%s\n",
                  z.was.c_str(), z.antwort.c_str(), z.geheim, z.bewertet, z.gesamt, z.sekunden,
                  z.sekunden > 0 ? z.bewertet / z.sekunden : 0.0,
                  z.bewertet > 0 && z.geheim > 0 ? static_cast<double>(z.paare) / z.bewertet / z.geheim : 0.0, z.erster, z.spitze / 1048576.0, z.budget / 1048576.0,
                  machine_load(), z.ok ? "" : "  NOT RUN");
    }
  con::use(h);
  return fehler;
}

// The second trial's search on one thread against full scoring in the
// same state. false: the rounds chose different guesses.
bool zweiterAufEinem(bool quick, int runden = 0) {
  std::printf(" the second trial's search on one thread (as a game runs it) against full scoring of the list's first "
              "guesses in the same state (the best of 15 rounds at 5 positions, of 3 at 6)\n");
  struct T {
    Bedingungen b;
    const char* secret;
  };
  const T faelle[] = {{{'0', '7', 5, true}, "21077"}, {{'0', '8', 6, true}, "210773"}};
  bool ok = true;
  for (const T& t : faelle) {
    if (quick && t.b.n > 5) break;
    // The short search at 5 of 8 takes a few milliseconds: more rounds.
    const ZweiterVersuch z = zweiterGegenVoll(t.b, 2, t.secret, quick ? 1 : runden > 0 ? runden : t.b.n == 5 ? 15 : 3);
    const double voll = z.paareVoll / z.sekundenVoll, suche = z.paareSuche / z.sekundenSuche;
    const double allein = z.paareSuche / z.sekundenAllein;
    std::printf("  %-22s %7u secrets  full scoring %5.2f G pairs/s   the search %5.2f G pairs/s (%llu pairs in %.4f s,"
                " guess %s)  ratio %.2f   searchGuesses alone (without the turn's collection of the candidates, its look-up of the choice's predecessor and the narrowing after the answer) %.4f s,"
                " ratio %.2f  load %.1f%s\n",
                z.was.c_str(), z.geheim, voll / 1e9, suche / 1e9, static_cast<unsigned long long>(z.paareSuche),
                z.sekundenSuche, z.zug.c_str(), suche / voll, z.sekundenAllein, allein / voll, machine_load(),
                z.gleich ? "" : "  DIFFERENT GUESS");
    ok &= z.gleich;
  }
  return ok;
}


// Whole games of the computer against itself, no time limit: with a
// fixed secret every secret of the conditions (or every k-th, k prime, a
// stated sample where all would take too long), every game from seed 1;
// with the variable answer code, which has no secret, games from seeds
// 100, 101, .. through the driver. The average, the most and the
// distribution of the trials. true: a game unsolved or over the table.
bool ganzeSpiele(Headless& h, bool quick) {
  bool fehler = false;
  std::printf("whole games, the computer against itself (no time limit; trials per game: average, most, and how many"
              " games took 1, 2, .. trials)\n");
  struct F {
    Bedingungen b;
    int64_t jedes;
  };
  const F fest[] = {{{'0', '9', 4, false}, 1}, {{'1', '6', 4, true}, 1}, {{'0', '7', 5, true}, 17},
                    {{'0', '5', 6, true}, 47}};
  for (const F& g : fest) {
    if (quick && g.b.n > 4) break;
    const int64_t jedes = quick ? 1000 : g.jedes;
    const every_secret_games r = play_every_secret(g.b, 0, jedes, INT64_MAX, computeThreads(), 1);
    fehler |= r.geloest != r.spiele || r.maxVersuche > r.tabelle;
    char welche[64];
    if (jedes == 1)
      std::snprintf(welche, sizeof welche, "every secret (%lld)", static_cast<long long>(r.secrets));
    else
      std::snprintf(welche, sizeof welche, "every %lld-th of %lld secrets", static_cast<long long>(jedes),
                    static_cast<long long>(r.secrets));
    std::printf("  %-22s %s: %d games  %.2f ms/game (engine only, %d threads)  %.4f trials/game (most %d, table %d)"
                "  [%s]  load %.1f\n",
                r.was.c_str(), welche, r.spiele, r.wand * 1000 / std::max(r.spiele, 1), r.threads, r.versuche,
                r.maxVersuche, r.tabelle, verteilungText(r.verteilung).c_str(), r.last);
  }
  struct V {
    Bedingungen b;
    int games;
  };
  const V variabel[] = {{{'0', '9', 4, false, false}, 100}, {{'1', '6', 4, true, false}, 100},
                        {{'0', '9', 5, false, false}, 10}};
  for (const V& g : variabel) {
    if (quick && g.b.n > 4) break;
    const Spiele r = spiele(h, g.b, quick ? 2 : g.games, 100);
    fehler |= r.geloest != r.spiele || r.maxVersuche > r.tabelle;
    std::printf("  %-22s the variable answer code, seeds 100..%d: %d games  %.1f ms/game (through the driver)"
                "  %.4f trials/game (most %d, table %d)  [%s]  load %.1f\n",
                r.was.c_str(), 100 + r.spiele - 1, r.spiele, r.sekunden * 1000 / std::max(r.spiele, 1), r.versuche,
                r.maxVersuche, r.tabelle, verteilungText(r.verteilung).c_str(), r.last);
  }
  return fehler;
}

// Whether any two of the processors slow each other: one pinned thread
// alone on each, then two at once on every pair, each scoring the same
// work of its own (a table and guesses of its own, nothing shared), the
// best of three runs alone and of two together.
// Prints, for every pair, how much longer the two took together than
// alone (in per cent, the mean of the two), and the pairs that slowed the
// most. Processors that share a core show as pairs far above the rest.
void paare(double sekunden) {
  cpu_set_t erlaubt;
  CPU_ZERO(&erlaubt);
  sched_getaffinity(0, sizeof erlaubt, &erlaubt);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &erlaubt)) cpus.push_back(c);
  const Bedingungen b{'0', '8', 6, true};
  std::vector<uint8_t> geheim, versuche;
  int f = 0;
  const uint64_t zahl = unabhaengigeArbeit(b, 2, "210773", sekunden, geheim, versuche, f);
  if (zahl == 0) return;
  const std::size_t m = cpus.size();
  std::printf("pairs of processors (%zu; work of about %.2f s each, 6 of 9 after the opening): extra time of two"
              " at once against each alone, per cent  load %.1f\n",
              m, sekunden, machine_load());
  uint64_t paare = 0;
  std::vector<double> allein(m), je;
  // Each time the best of three runs alone and of two runs together, so
  // that other work on the machine disturbs the figures less.
  for (std::size_t i = 0; i < m; ++i) {
    allein[i] = 1e30;
    for (int r = 0; r < 3; ++r) {
      unabhaengig(geheim, versuche, b.n, f, 1, zahl, paare, {cpus[i]}, &je);
      allein[i] = std::min(allein[i], je[0]);
    }
  }
  std::vector<std::vector<double>> mehr(m, std::vector<double>(m, 0));
  std::vector<double> alle;
  for (std::size_t i = 0; i < m; ++i)
    for (std::size_t j = i + 1; j < m; ++j) {
      double a = 1e30, c = 1e30;
      for (int r = 0; r < 2; ++r) {
        unabhaengig(geheim, versuche, b.n, f, 2, zahl, paare, {cpus[i], cpus[j]}, &je);
        a = std::min(a, je[0]);
        c = std::min(c, je[1]);
      }
      mehr[i][j] = mehr[j][i] = 50 * (a / allein[i] + c / allein[j]) - 100;
      alle.push_back(mehr[i][j]);
    }
  std::printf("      ");
  for (std::size_t j = 0; j < m; ++j) std::printf("%4d", cpus[j]);
  std::printf("\n");
  for (std::size_t i = 0; i < m; ++i) {
    std::printf("  %3d ", cpus[i]);
    for (std::size_t j = 0; j < m; ++j)
      if (i == j)
        std::printf("   .");
      else
        std::printf("%4.0f", mehr[i][j]);
    std::printf("\n");
  }
  if (alle.empty()) return;
  std::vector<double> sortiert = alle;
  std::sort(sortiert.begin(), sortiert.end());
  std::printf("  alone: %.3f to %.3f s; two at once: median %+.0f %%, least %+.0f %%, most %+.0f %%  load %.1f\n",
              *std::min_element(allein.begin(), allein.end()), *std::max_element(allein.begin(), allein.end()),
              sortiert[sortiert.size() / 2], sortiert.front(), sortiert.back(), machine_load());
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  Headless h;
  con::use(h);
  if (argc > 1 && std::strcmp(argv[1], "--limit") == 0) return grenzen(false, h) ? 1 : 0;
  if (argc > 1 && std::strcmp(argv[1], "--cores") == 0) return aufAllenKernen(false) ? 1 : 0;
  if (argc > 1 && std::strcmp(argv[1], "--large") == 0) return grosseTabelle() ? 1 : 0;
  if (argc > 1 && std::strcmp(argv[1], "--pairs") == 0) {
    paare(argc > 2 ? std::atof(argv[2]) : 0.2);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--strength") == 0) return ganzeSpiele(h, false) ? 1 : 0;
  if (argc > 1 && std::strcmp(argv[1], "--walked") == 0) return zweiterZug(h, argc > 2 ? std::atoi(argv[2]) : 0) ? 1 : 0;
  if (argc > 1 && std::strcmp(argv[1], "--kernels") == 0) return kernelBench(false) && zweiterAufEinem(false) ? 0 : 1;
  if (argc > 1 && std::strcmp(argv[1], "--variable") == 0)
    return variableCodeBench(argc > 2 ? std::max(1, std::atoi(argv[2])) : 3) ? 0 : 1;
  if (argc > 1 && std::strcmp(argv[1], "--second") == 0)
    return zweiterAufEinem(false, argc > 2 ? std::max(1, std::atoi(argv[2])) : 0) ? 0 : 1;
  if (argc > 1 && std::strcmp(argv[1], "--games") == 0) return every_secret_mode(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--wake") == 0) {
    wake_bench(argc > 3 ? std::atoi(argv[2]) : 0, argc > 3 ? std::atoi(argv[3]) : 1, 2000);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--signature") == 0) {
    const auto records = recorded::playAll();
    std::printf("%016llx\n", static_cast<unsigned long long>(recorded::signature(records)));
    return records.empty() ? 1 : 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--record") == 0) {
    for (const std::string& r : recorded::playAll()) std::fputs(r.c_str(), stdout);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--worst-case") == 0) return worstCaseRuns(argc, argv);
  bool fehler = false;

  std::printf("candidate generation on 1, 2 and %d threads (the best of 2 rounds) against a memset of the same\n"
              " bytes in a block of the engine's own, made present the same way, on the same threads\n",
              computeThreads());
  const Bedingungen gen[] = {{'0', '7', 5, true}, {'0', 'b', 6, true}, {'0', '8', 8, true}};
  for (const Bedingungen& b : gen) {
    if (quick && b.n > 5) break;
    const int alle = computeThreads();
    std::vector<int> faeden{alle};
    if (!quick) faeden = alle > 2 ? std::vector<int>{1, 2, alle} : alle > 1 ? std::vector<int>{1, alle} : faeden;
    for (int t : faeden) {
      const Erzeugung e = erzeugung(b, 1, quick ? 1 : 2, t);
      fehler |= e.knoten == 0;
      std::printf("  %-22s %2d threads %9u nodes  %7.3f s  %6.2f M nodes/s   memset of %.0f MiB %.4f s (%.1f GB/s),"
                  " generation x %.1f; made present first in %.4f s  load %.1f\n",
                  e.was.c_str(), e.threads, e.knoten, e.sekunden, e.knoten / e.sekunden / 1e6, e.bytes / 1048576.0,
                  e.memsetSekunden, e.bytes / e.memsetSekunden / 1e9, e.sekunden / e.memsetSekunden,
                  e.vorbelegenSekunden, e.last);
    }
  }
  if (argc > 1 && std::strcmp(argv[1], "--generation") == 0) return fehler ? 1 : 0;

  std::printf("guess search (after the opening; every guess against every possible secret)\n");
  struct S {
    Bedingungen b;
    const char* secret;
  };
  const S such[] = {{{'0', '9', 4, false}, "3816"}, {{'0', '7', 5, true}, "21077"}, {{'0', '9', 5, true}, "40913"}};
  for (const S& s : such) {
    if (quick && s.b.n > 4) break;
    const Suche r = suche(s.b, 2, s.secret);
    fehler |= r.pruefsumme != r.pruefsummeEinfach;
    std::printf("  %-22s %11llu pairs  %7.1f M pairs/s  straightforward %6.1f M pairs/s  (ratio %.1f)  load %.1f%s\n",
                r.was.c_str(), static_cast<unsigned long long>(r.paare), r.paare / r.sekunden / 1e6,
                r.paareEinfach / r.sekundenEinfach / 1e6, (r.paare / r.sekunden) / (r.paareEinfach / r.sekundenEinfach),
                machine_load(), r.pruefsumme == r.pruefsummeEinfach ? "" : "  MISMATCH");
    std::printf("  %-22s the pruned search of trial 2: %llu pairs in %.3f s  load %.1f\n", "",
                static_cast<unsigned long long>(r.paareSuche), r.sekundenSuche, machine_load());
  }

  if (!quick) fehler |= grosseTabelle();
  fehler |= aufAllenKernen(quick);

  fehler |= grenzen(quick, h);

  fehler |= ganzeSpiele(h, quick);
  fehler |= !kernelBench(quick);
  std::printf("peak memory %ld KiB  load %.1f\n", peakKiB(), machine_load());
  return fehler ? 1 : 0;
}
