// quorvandelmist-bench: fixed workloads with fixed seeds, for speed figures.
//   quorvandelmist-bench          full run
//   quorvandelmist-bench --quick  a short run (checks that it works)
//   quorvandelmist-bench --limit  only the time limit, Esc and memory at the largest stores
//   quorvandelmist-bench --cores  only the search on every core
//   quorvandelmist-bench --large  only the search against a large table (8 of 9)
//   quorvandelmist-bench --walked [7|5]  only trial 2 at 7 of 13 and 5 of 31 (or the one length), limit 10 s
//   quorvandelmist-bench --generation  only the candidate generation
//   quorvandelmist-bench --kernels  only the scoring kernels on one core
//   quorvandelmist-bench --second [rounds]  only the second trial's search on one thread beside full scoring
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
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
                  "  charged at most %.1f of %.1f MiB\n",
                  g.was.c_str(), g.vorbereitung, g.zuege, g.laengsterZug, esc, g.spitze / 1048576.0,
                  g.budget / 1048576.0);
    }
    con::use(h);
  }
  return fehler;
}

// The second trial's search with one thread and with all. true: a
// different guess.
bool aufAllenKernen(bool quick) {
  std::printf("the search on every core (trial 2, one thread against all, the best of %d rounds)\n", quick ? 1 : 5);
  const Bedingungen b = quick ? Bedingungen{'0', '7', 5, true} : Bedingungen{'0', '8', 6, true};
  const Kerne k = kerne(b, 2, quick ? "21077" : "210773", quick ? 1 : 5);
  const double ratio = k.sekundenEins / k.sekundenAlle;
  std::printf("  %-22s %d threads  one %.3f s  all %.3f s  speed-up %.2f (%.2f x the threads; target 0.6, 2 threads 0.9)%s\n",
              k.was.c_str(), k.threads, k.sekundenEins, k.sekundenAlle, ratio, ratio / k.threads,
              k.gleich ? "" : "  DIFFERENT GUESS");
  const double decke = k.deckeAlle > 0 ? k.deckeEins / k.deckeAlle : 0;
  std::printf("  %-22s the machine's ceiling: the scoring alone, guesses in full, nothing shared: one %.3f s"
              "  all %.3f s  speed-up %.2f (%.2f x the threads); the search reaches %.2f of it\n",
              "", k.deckeEins, k.deckeAlle, decke, decke / k.threads, decke > 0 ? ratio / decke : 0);
  return !k.gleich;
}

// The search against the table of 3.55 M secrets at 8 of 9. true: a
// different guess.
bool grosseTabelle() {
  std::printf("the search against a large table (after the opening, the first candidates; target 0.8 G pairs/s on one core)\n");
  const Gross g = grosseSuche({'0', '8', 8, true}, 2, "21077345", 512);
  std::printf("  %-22s %u secrets, %u candidates  one at a time %.3f G pairs/s  the search on one thread %.3f G pairs/s"
              " (ratio %.2f)  on %d threads %.3f G pairs/s (speed-up %.2f)%s\n",
              g.was.c_str(), g.geheim, g.kandidaten, g.paareEinzeln / g.sekundenEinzeln / 1e9,
              g.paareEins / g.sekundenEins / 1e9,
              (g.paareEins / g.sekundenEins) / (g.paareEinzeln / g.sekundenEinzeln), g.threads,
              g.paareAlle / g.sekundenAlle / 1e9, g.sekundenEins / g.sekundenAlle, g.gleich ? "" : "  DIFFERENT GUESS");
  return !g.gleich;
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
              "  %.3f x wall  %.4f trials/game (most %d)  check sum %016llx\n",
              r.was.c_str(), r.threads, r.spiele, r.wand * 1000 / std::max(r.spiele, 1), r.wand, cpu, r.nutzer,
              r.system, r.wand > 0 ? cpu / r.wand : 0, r.versuche, r.maxVersuche,
              static_cast<unsigned long long>(r.pruefsumme));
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
                  "  %.2f of the secrets a candidate  (trial 1 %.2f s)  charged at most %.1f of %.1f MiB%s\n",
                  z.was.c_str(), z.antwort.c_str(), z.geheim, z.bewertet, z.gesamt, z.sekunden,
                  z.sekunden > 0 ? z.bewertet / z.sekunden : 0.0,
                  z.bewertet > 0 && z.geheim > 0 ? static_cast<double>(z.paare) / z.bewertet / z.geheim : 0.0, z.erster, z.spitze / 1048576.0, z.budget / 1048576.0,
                  z.ok ? "" : "  NOT RUN");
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
                " guess %s)  ratio %.2f   SUCHE alone (without the turn's collection of the candidates, its look-up of the choice's predecessor and the narrowing after the answer) %.4f s,"
                " ratio %.2f%s\n",
                z.was.c_str(), z.geheim, voll / 1e9, suche / 1e9, static_cast<unsigned long long>(z.paareSuche),
                z.sekundenSuche, z.zug.c_str(), suche / voll, z.sekundenAllein, allein / voll,
                z.gleich ? "" : "  DIFFERENT GUESS");
    ok &= z.gleich;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  Headless h;
  con::use(h);
  if (argc > 1 && std::strcmp(argv[1], "--limit") == 0) return grenzen(false, h) ? 1 : 0;
  if (argc > 1 && std::strcmp(argv[1], "--cores") == 0) return aufAllenKernen(false) ? 1 : 0;
  if (argc > 1 && std::strcmp(argv[1], "--large") == 0) return grosseTabelle() ? 1 : 0;
  if (argc > 1 && std::strcmp(argv[1], "--walked") == 0) return zweiterZug(h, argc > 2 ? std::atoi(argv[2]) : 0) ? 1 : 0;
  if (argc > 1 && std::strcmp(argv[1], "--kernels") == 0) return kernelBench(false) && zweiterAufEinem(false) ? 0 : 1;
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

  std::printf("candidate generation (%d threads; the largest: the best of 2)\n", RECHENKERNE());
  const Bedingungen gen[] = {{'0', '7', 5, true}, {'0', 'b', 6, true}, {'0', '8', 8, true}};
  for (const Bedingungen& b : gen) {
    if (quick && b.n > 5) break;
    const Erzeugung e = erzeugung(b, 1, quick || b.n < 8 ? 1 : 2);
    fehler |= e.knoten == 0;
    std::printf("  %-22s %9u nodes  %7.3f s  %6.2f M nodes/s  memset of the same bytes %.3f s (ratio %.1f)\n",
                e.was.c_str(), e.knoten, e.sekunden, e.knoten / e.sekunden / 1e6, e.memsetSekunden,
                e.sekunden / e.memsetSekunden);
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
    std::printf("  %-22s %11llu pairs  %7.1f M pairs/s  straightforward %6.1f M pairs/s  (ratio %.1f)%s\n",
                r.was.c_str(), static_cast<unsigned long long>(r.paare), r.paare / r.sekunden / 1e6,
                r.paareEinfach / r.sekundenEinfach / 1e6, (r.paare / r.sekunden) / (r.paareEinfach / r.sekundenEinfach),
                r.pruefsumme == r.pruefsummeEinfach ? "" : "  MISMATCH");
    std::printf("  %-22s the pruned search of trial 2: %llu pairs in %.3f s\n", "",
                static_cast<unsigned long long>(r.paareSuche), r.sekundenSuche);
  }

  if (!quick) fehler |= grosseTabelle();
  fehler |= aufAllenKernen(quick);

  fehler |= grenzen(quick, h);

  std::printf("whole games, the computer against itself (no time limit)\n");
  struct G {
    Bedingungen b;
    int games;
  };
  const G games[] = {{{'0', '9', 4, false}, 50},        {{'1', '6', 4, true}, 50},
                     {{'0', '9', 4, false, false}, 20}, {{'1', '6', 4, true, false}, 20},
                     {{'0', '7', 5, true}, 10},         {{'0', '9', 5, false, false}, 4},
                     {{'0', '5', 6, true}, 10}};
  for (const G& g : games) {
    const int zahl = quick ? 2 : g.games;
    if (quick && g.b.n > 4) break;
    const Spiele r = spiele(h, g.b, zahl, 100);
    fehler |= r.geloest != r.spiele || r.maxVersuche > r.tabelle;
    std::printf("  %-22s %3d games  %8.1f ms/game  %.2f trials/game (most %d, table %d)\n", r.was.c_str(),
                r.spiele, r.sekunden * 1000 / r.spiele, r.versuche, r.maxVersuche, r.tabelle);
  }
  fehler |= !kernelBench(quick);
  std::printf("peak memory %ld KiB\n", peakKiB());
  return fehler ? 1 : 0;
}
