// The scoring kernels at every vector level against the scoring rule
// (BEWERTE) on tables of random codes: lengths 2..9, 2..36 symbols, with
// and without repetitions, guesses with the vacant sign and with symbols no
// secret holds, partial blocks, ranges in pieces, and the early rejection
// of the minimax rule.
#include "engine/score_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/scoring.h"

namespace qv {
namespace {

using Code = std::vector<uint8_t>;

// Finds the usable levels by switching to each in turn, so the last one accepted stays active.
// Callers therefore hold a LevelGuard and select the level again inside their loops.
std::vector<SimdLevel> levels() {
  std::vector<SimdLevel> l;
  for (SimdLevel s : {SimdLevel::scalar, SimdLevel::sse2, SimdLevel::avx2})
    if (useSimdLevel(s)) l.push_back(s);
  return l;
}

// Restores the level chosen at start when a test ends.
struct LevelGuard {
  // Read when the guard is constructed, so the guard must be declared before the first call that
  // switches levels. The destructor also runs when an ASSERT leaves the test early.
  SimdLevel saved = simdLevel();
  ~LevelGuard() { useSimdLevel(saved); }
};

// The class 16 P + T by the scoring rule, T over the counted symbols only.
int ruleClass(const Code& guess, const Code& secret, SymbolSet counted, bool zeroWithoutT) {
  const int n = static_cast<int>(guess.size());
  // The rule's arrays count positions from 1, hence the shift by one when the codes are copied.
  zahlenfeld g{}, s{};
  farbfeld sc{};
  for (int i = 0; i < n; ++i) {
    g[i + 1] = guess[i];
    s[i + 1] = secret[i];
    // Bit s of the set stands for symbol s. A symbol outside the set gets no count and so cannot
    // add to T, though it may still agree in position.
    if (counted >> secret[i] & 1) ++sc[secret[i]];
  }
  uint8_t P, Z;
  BEWERTE(g, s, sc, n, 36, P, Z);
  // Z is an unsigned byte, so if P is larger than T it wraps round, and cutting the sum to a byte
  // undoes that: P 2 and T 1 make Z 255, and 257 becomes 1.
  const int t = static_cast<uint8_t>(P + Z);
  // A pair may agree in position on an uncounted symbol alone, with P 1 and T 0. The secret
  // table's histograms put it in class 0, the variable code in class 16, so the caller chooses.
  return zeroWithoutT && t == 0 ? 0 : 16 * P + t;
}

struct Conditions {
  int n, symbols;
  bool repetitions;
};

// Every (length, symbols, repetitions) the kernels must handle, a few each.
std::vector<Conditions> conditionTable() {
  std::vector<Conditions> c;
  for (int n = 2; n <= 9; ++n)
    for (int f : {2, 3, 6, 9, 13, 36}) {
      c.push_back({n, f, true});
      // Without repetitions a code needs at least as many symbols as positions; otherwise
      // randomCode would never finish.
      if (f >= n) c.push_back({n, f, false});
    }
  return c;
}

// Draws symbols from lo to hi, where a negative hi means the last symbol of the conditions.
// Without repetitions a symbol already present is drawn again, so the range must hold at least n
// symbols.
Code randomCode(std::mt19937& rng, const Conditions& c, int lo = 1, int hi = -1) {
  if (hi < 0) hi = c.symbols;
  std::uniform_int_distribution<int> d(lo, hi);
  Code code;
  while (static_cast<int>(code.size()) < c.n) {
    const auto s = static_cast<uint8_t>(d(rng));
    if (!c.repetitions && std::find(code.begin(), code.end(), s) != code.end()) continue;
    code.push_back(s);
  }
  return code;
}

// A guess: vacant signs, symbols of the arc and two symbols beyond it.
Code randomGuess(std::mt19937& rng, const Conditions& c) {
  Conditions any = c;
  // Guesses may repeat symbols even where secrets may not. This also keeps the draw finite when
  // the range is shorter than the code, as with 9 positions over the five values 0 to 4.
  any.repetitions = true;
  return randomCode(rng, any, 0, std::min(36, c.symbols + 2));
}

// A secret table together with the memory it is built in. The buffer must stay declared before the
// table, because members are initialised in that order and the table takes the buffer's address.
// The flag same promises that all secrets hold the same symbols equally often.
struct Table {
  std::vector<unsigned char> buffer;
  SecretTable table;
  Table(const std::vector<Code>& secrets, int n, SymbolSet counted, bool same)
      : buffer(secretTableBytes(static_cast<uint32_t>(secrets.size()), n, counted, same) + 1),
        // one byte off any alignment the allocator gives
        table(buffer.data() + 1, static_cast<uint32_t>(secrets.size()), n, counted, same) {
    for (const Code& s : secrets) table.add(s.data());
  }
};

// The expected histogram, indexed by 16 P + T. The highest index used is 153, for nine of nine, so
// kClassCount has to be larger than that.
std::vector<uint32_t> ruleCounts(const Code& guess, const std::vector<Code>& secrets, SymbolSet counted) {
  std::vector<uint32_t> c(kClassCount, 0);
  for (const Code& s : secrets) ++c[ruleClass(guess, s, counted, true)];
  return c;
}

// Derives the measures from a finished histogram: classes of 3 and 1 secrets give largest 3,
// squares 10 and classes 2.
Measures measuresOf(const std::vector<uint32_t>& c) {
  Measures m{0, 0, 0};
  for (uint32_t v : c) {
    m.largest = std::max(m.largest, v);
    // Widened before multiplying, since the square of a class of 65536 or more no longer fits in
    // 32 bits.
    m.squares += int64_t{v} * v;
    m.classes += v != 0;
  }
  return m;
}

// Sets bits 1 to symbols and leaves bit 0, the vacant sign, clear: 3 symbols give 7 shifted by
// one, which is 14. With 36 symbols the top bit is 36, so the set needs more than 32 bits.
SymbolSet arcSet(int symbols) { return ((SymbolSet{1} << symbols) - 1) << 1; }

TEST(ScoreKernel, HistogramsAgreeWithTheRuleAtEveryLevel) {
  LevelGuard guard;
  std::mt19937 rng(7);
  for (const Conditions& c : conditionTable()) {
    // Secrets over the arc; the counted symbols: the arc, sometimes one more.
    // Small tables, and some beyond the size from which a table of up to
    // six positions is counted in byte counters.
    const int count = std::uniform_int_distribution<int>(1, rng() % 3 ? 150 : 900)(rng);
    std::vector<Code> secrets;
    for (int k = 0; k < count; ++k) secrets.push_back(randomCode(rng, c));
    SymbolSet counted = arcSet(c.symbols);
    if (c.symbols < 36 && rng() % 2) counted |= SymbolSet{1} << (c.symbols + 1);
    const Table t(secrets, c.n, counted, false);
    for (int k = 0; k < 6; ++k) {
      const Code guess = k == 0 ? secrets.back() : randomGuess(rng, c);
      const std::vector<uint32_t> want = ruleCounts(guess, secrets, counted);
      for (SimdLevel l : levels()) {
        useSimdLevel(l);
        std::vector<uint32_t> got(kClassCount, 0);
        Measures m;
        uint64_t pairs = 0;
        ASSERT_TRUE(scoreGuess(t.table, guess.data(), 0, t.table.size(), Measures{}, got.data(), m, pairs));
        EXPECT_EQ(got, want) << simdLevelName(l) << " n " << c.n << " f " << c.symbols;
        EXPECT_EQ(pairs, secrets.size());
        const Measures r = measuresOf(want);
        EXPECT_EQ(m.largest, r.largest);
        EXPECT_EQ(m.squares, r.squares);
        EXPECT_EQ(m.classes, r.classes);
      }
    }
  }
}

// Every secret holds the same symbols (all positions of the arc, or a
// fixed multiset): only P is computed; at length 9 position 9 counts too.
TEST(ScoreKernel, KnownSymbolCountsGiveTheSameClasses) {
  LevelGuard guard;
  std::mt19937 rng(11);
  struct Case {
    Code multiset;
  };
  const Case cases[] = {{{1, 2, 3, 4, 5, 6, 7, 8, 9}}, {{1, 1, 2, 2, 2, 3, 4, 5, 5}}, {{1, 2}}, {{2, 2, 7, 9, 9}},
                        {{1, 2, 3, 4, 5, 6, 7, 8}},    {{1, 1, 1, 1, 1, 1, 1, 1, 2}}, {{1, 2, 3, 4, 5, 6}},
                        {{3, 3, 4, 5, 6, 8}}};
  for (const Case& cs : cases) {
    const int n = static_cast<int>(cs.multiset.size());
    std::vector<Code> secrets;
    Code perm = cs.multiset;
    std::sort(perm.begin(), perm.end());
    do secrets.push_back(perm);
    while (std::next_permutation(perm.begin(), perm.end()) && secrets.size() < 700);
    std::shuffle(secrets.begin(), secrets.end(), rng);
    SymbolSet counted = 0;
    for (uint8_t s : cs.multiset) counted |= SymbolSet{1} << s;
    const Table t(secrets, n, counted, true);
    std::vector<Code> guesses = {secrets.front(), secrets.back(), Code(n, 0)};
    for (int k = 0; k < 8; ++k) guesses.push_back(randomGuess(rng, {n, 9, true}));
    for (const Code& g : guesses) {
      const std::vector<uint32_t> want = ruleCounts(g, secrets, counted);
      for (SimdLevel l : levels()) {
        useSimdLevel(l);
        std::vector<uint32_t> got(kClassCount, 0);
        Measures m;
        uint64_t pairs = 0;
        ASSERT_TRUE(scoreGuess(t.table, g.data(), 0, t.table.size(), Measures{}, got.data(), m, pairs));
        EXPECT_EQ(got, want) << simdLevelName(l) << " n " << n;
      }
    }
    // The secret itself is in class n/n.
    for (SimdLevel l : levels()) {
      useSimdLevel(l);
      std::vector<uint32_t> got(kClassCount, 0);
      Measures m;
      uint64_t pairs = 0;
      scoreGuess(t.table, secrets[3 % secrets.size()].data(), 0, t.table.size(), Measures{}, got.data(), m, pairs);
      EXPECT_GE(got[16 * n + n], 1u) << simdLevelName(l) << " n " << n;
    }
  }
}

TEST(ScoreKernel, RangesInPiecesAddUpToTheWhole) {
  LevelGuard guard;
  std::mt19937 rng(5);
  const Conditions c{6, 9, true};
  std::vector<Code> secrets;
  for (int k = 0; k < 1000; ++k) secrets.push_back(randomCode(rng, c));
  const Table t(secrets, c.n, arcSet(c.symbols), false);
  for (SimdLevel l : levels()) {
    useSimdLevel(l);
    for (int k = 0; k < 10; ++k) {
      const Code g = randomGuess(rng, c);
      std::vector<uint32_t> got(kClassCount, 0);
      uint32_t a = 0;
      while (a < t.table.size()) {
        const uint32_t b = std::min<uint32_t>(t.table.size(), a + 1 + rng() % (k % 2 ? 200 : 700));
        Measures m;
        uint64_t pairs = 0;
        ASSERT_TRUE(scoreGuess(t.table, g.data(), a, b, Measures{}, got.data(), m, pairs));
        EXPECT_EQ(pairs, b - a);
        a = b;
      }
      EXPECT_EQ(got, ruleCounts(g, secrets, arcSet(c.symbols))) << simdLevelName(l);
    }
  }
}

// A guess is rejected exactly when it cannot beat or tie the best: a larger
// largest class, or the same and a larger sum of squares.
TEST(ScoreKernel, RejectionHasTheOutcomeOfTheMinimaxRule) {
  LevelGuard guard;
  std::mt19937 rng(3);
  // Tables of one chunk of blocks, and of several, where the tests of the
  // bound fall between chunks and within them.
  struct Case {
    Conditions c;
    int secrets;
  };
  for (const Case& cs : {Case{{4, 6, true}, 600}, Case{{5, 8, true}, 600}, Case{{4, 10, false}, 600},
                         Case{{3, 3, true}, 600}, Case{{9, 2, true}, 600}, Case{{6, 9, true}, 5000},
                         Case{{5, 8, true}, 3000}}) {
    const Conditions& c = cs.c;
    std::vector<Code> secrets;
    for (int k = 0; k < cs.secrets; ++k) secrets.push_back(randomCode(rng, c));
    const SymbolSet counted = arcSet(c.symbols);
    const Table t(secrets, c.n, counted, false);
    for (int k = 0; k < 40; ++k) {
      const Code g = randomGuess(rng, c);
      const std::vector<uint32_t> want = ruleCounts(g, secrets, counted);
      const Measures r = measuresOf(want);
      struct Bound {
        Measures best;
        bool kept;
      };
      const Bound bounds[] = {
          {{r.largest, r.squares, 0}, true},          // a tie is kept
          {{r.largest, r.squares + 1, 0}, true},      // better by the squares
          {{r.largest, r.squares - 1, 0}, false},     // worse by the squares
          {{r.largest + 1, 0, 0}, true},              // better by the largest class
          {{r.largest - 1, INT64_MAX, 0}, false},     // worse by the largest class
          {{r.largest / 2, INT64_MAX, 0}, false},
      };
      for (SimdLevel l : levels()) {
        useSimdLevel(l);
        for (const Bound& b : bounds) {
          std::vector<uint32_t> got(kClassCount, 0);
          Measures m;
          uint64_t pairs = 0;
          // whole, and in two pieces
          const bool whole = scoreGuess(t.table, g.data(), 0, t.table.size(), b.best, got.data(), m, pairs);
          EXPECT_EQ(whole, b.kept) << simdLevelName(l) << " largest " << b.best.largest;
          EXPECT_LE(pairs, secrets.size());
          if (whole) {
            EXPECT_EQ(got, want);
          }
          std::fill(got.begin(), got.end(), 0);
          const uint32_t cut = 1 + rng() % (t.table.size() - 1);
          bool pieces = scoreGuess(t.table, g.data(), 0, cut, b.best, got.data(), m, pairs);
          if (pieces) pieces = scoreGuess(t.table, g.data(), cut, t.table.size(), b.best, got.data(), m, pairs);
          EXPECT_EQ(pieces, b.kept) << simdLevelName(l) << " cut " << cut;
        }
      }
    }
  }
}

// Several guesses range by range, over a table of more than one range,
// keep and count exactly as each guess alone does.
TEST(ScoreKernel, GuessesScoredTogetherAsEachAlone) {
  LevelGuard guard;
  std::mt19937 rng(17);
  const Conditions c{8, 9, true};
  std::vector<Code> secrets;
  for (int k = 0; k < 70000; ++k) secrets.push_back(randomCode(rng, c));
  const SymbolSet counted = arcSet(c.symbols);
  const Table t(secrets, c.n, counted, false);
  std::vector<Code> guesses;
  for (int k = 0; k < 6; ++k) guesses.push_back(randomGuess(rng, c));
  // The bound: the second guess's own measures, so that some guesses go
  // and some stay.
  std::vector<uint32_t> alone(kClassCount, 0);
  Measures bound;
  uint64_t pairs = 0;
  scoreGuess(t.table, guesses[1].data(), 0, t.table.size(), Measures{}, alone.data(), bound, pairs);
  for (SimdLevel l : levels()) {
    useSimdLevel(l);
    std::vector<const uint8_t*> batch;
    for (const Code& g : guesses) batch.push_back(g.data());
    // One row of kClassCount counters per guess in a single block, passed on as an array of rows;
    // the row of guess i starts at i * kClassCount.
    std::vector<uint32_t> together(guesses.size() * kClassCount, 0);
    std::vector<Measures> ms(guesses.size());
    bool kept[6];
    scoreGuesses(t.table, batch.data(), 6, bound, reinterpret_cast<uint32_t(*)[kClassCount]>(together.data()),
                 ms.data(), kept, pairs);
    int stayed = 0;
    for (std::size_t i = 0; i < guesses.size(); ++i) {
      // The counters are reused for each guess and have to start from zero, or the bound would be
      // tested against the sum of several guesses.
      std::fill(alone.begin(), alone.end(), 0);
      Measures m;
      const bool one = scoreGuess(t.table, guesses[i].data(), 0, t.table.size(), bound, alone.data(), m, pairs);
      EXPECT_EQ(kept[i], one) << simdLevelName(l) << " guess " << i;
      if (!one) continue;
      ++stayed;
      EXPECT_TRUE(std::equal(alone.begin(), alone.end(), together.begin() + i * kClassCount));
      EXPECT_EQ(ms[i].squares, m.squares);
    }
    // The second guess ties with a bound made of its own measures, and a tie is kept, so at least
    // one guess stays at every level.
    EXPECT_GE(stayed, 1);
  }
}

// ---- The variable code -------------------------------------------------------

struct Records {
  RecordLayout layout;
  int n;
  std::vector<uint8_t> bytes;
  uint32_t count() const { return static_cast<uint32_t>(bytes.size() / layout.stride); }
  uint8_t* at(uint32_t i) { return bytes.data() + i * layout.stride; }
  const uint8_t* at(uint32_t i) const { return bytes.data() + i * layout.stride; }
};

// Fills count records with random codes, or with the fixed codes in turn when some are given. The
// stride must be at least n + 9 to hold the class byte.
Records randomRecords(std::mt19937& rng, const Conditions& c, std::size_t stride, uint32_t count,
                      const std::vector<Code>& fixed = {}) {
  Records r{{stride, 8, static_cast<std::size_t>(8 + c.n)}, c.n, std::vector<uint8_t>(stride * count)};
  for (uint8_t& b : r.bytes) b = static_cast<uint8_t>(rng());  // links and the rest: anything
  for (uint32_t i = 0; i < count; ++i) {
    const Code code = fixed.empty() ? randomCode(rng, c) : fixed[i % fixed.size()];
    std::copy(code.begin(), code.end(), r.at(i) + 8);
    // About a quarter of the records are marked as dropped; classing has to pass over these and
    // keep their mark.
    r.at(i)[8 + c.n] = rng() % 4 == 0 ? kDropped : 0;
  }
  return r;
}

TEST(ScoreKernel, VariableCodeClassesAgreeWithTheRule) {
  LevelGuard guard;
  std::mt19937 rng(9);
  for (const Conditions& c : conditionTable()) {
    // The class byte is byte n + 9 of a record, so 16 bytes are enough up to length 7, while
    // length 8 needs 17 and gets 32.
    const std::size_t stride = c.n + 9 <= 16 ? 16 : 32;
    const uint32_t count = 1 + rng() % 300;
    Records recs = randomRecords(rng, c, stride, count);
    SymbolSet counted = arcSet(c.symbols);
    // Taking out a symbol that the records do hold makes pairs possible where P is larger than T.
    if (c.symbols > 2 && rng() % 2) counted &= ~(SymbolSet{1} << (1 + rng() % c.symbols));
    for (int k = 0; k < 3; ++k) {
      const Code trial = randomGuess(rng, c);
      for (SimdLevel l : levels()) {
        useSimdLevel(l);
        // Classing overwrites the class bytes, so each level works on its own copy and recs keeps
        // the marks from before.
        Records r = recs;
        std::vector<uint32_t> got(kClassCount, 0);
        const uint32_t first = rng() % std::min<uint32_t>(3, count);
        // Up to two records are left out at either end. The limit count - first + 1 keeps end from
        // falling below first, though the range may be empty: with one record, end is 1 or 0.
        const uint32_t end = count - rng() % std::min<uint32_t>(3, count - first + 1);
        // The -1 says that T is not known in advance and must be found for each record.
        const uint32_t live = classifyRecords(r.bytes.data(), first, end, r.layout, trial.data(), c.n, counted, -1,
                                              got.data());
        std::vector<uint32_t> want(kClassCount, 0);
        uint32_t wantLive = 0;
        for (uint32_t i = 0; i < count; ++i) {
          const uint8_t mark = recs.at(i)[8 + c.n];
          const bool inRange = i >= first && i < end && mark != kDropped;
          const Code code(recs.at(i) + 8, recs.at(i) + 8 + c.n);
          const int cls = ruleClass(trial, code, counted, false);
          // The class byte has its halves the other way round from the histogram index: P 2 and T
          // 3 are counted at 35 but stored as 50.
          const int classByte = (cls & 15) * 16 + (cls >> 4);  // 16 T + P
          EXPECT_EQ(r.at(i)[8 + c.n], inRange ? classByte : mark) << simdLevelName(l) << " record " << i;
          // nothing else of a record is written
          EXPECT_TRUE(std::equal(r.at(i), r.at(i) + 8 + c.n, recs.at(i)));
          // The bytes behind the class byte must survive as well; at length 7 with 16 bytes there
          // are none and the comparison is empty.
          EXPECT_TRUE(std::equal(r.at(i) + 9 + c.n, r.at(i) + stride, recs.at(i) + 9 + c.n));
          if (inRange) {
            ++want[cls];
            ++wantLive;
          }
        }
        EXPECT_EQ(got, want) << simdLevelName(l) << " n " << c.n << " f " << c.symbols;
        EXPECT_EQ(live, wantLive);
      }
    }
  }
}

// Later answers find most records dropped, in long runs: runs of every
// length around a batch of 32, with live records alone or in short runs
// between them, give the same classes and counts on every level, with T
// counted or known.
TEST(ScoreKernel, VariableCodeWithLongRunsOfDroppedRecords) {
  LevelGuard guard;
  std::mt19937 rng(29);
  for (const Conditions& c : {Conditions{4, 9, true}, Conditions{6, 9, true}, Conditions{7, 9, true},
                              Conditions{5, 20, true}, Conditions{7, 36, false}, Conditions{8, 9, true}})
    for (const bool known : {false, true}) {
      const std::size_t stride = c.n + 9 <= 16 ? 16 : 32;
      // With T known: every code a permutation of one.
      std::vector<Code> perms;
      for (Code p = randomCode(rng, c); known && perms.size() < 200; perms.push_back(p)) std::shuffle(p.begin(), p.end(), rng);
      Records recs = randomRecords(rng, c, stride, 1500, perms);
      // Alternating runs: dropped ones of 1..100, then 1..3 records of which some are live.
      for (uint32_t i = 0; i < recs.count();) {
        for (uint32_t d = 1 + rng() % 100; d > 0 && i < recs.count(); --d) recs.at(i++)[8 + c.n] = kDropped;
        for (uint32_t l = 1 + rng() % 3; l > 0 && i < recs.count(); --l)
          recs.at(i++)[8 + c.n] = rng() % 3 ? 0 : kDropped;
      }
      const SymbolSet counted = arcSet(c.symbols);
      const Code trial = randomGuess(rng, c);
      const int t = known ? commonSymbols(trial.data(), perms[0].data(), c.n, counted) : -1;
      for (SimdLevel l : levels()) {
        useSimdLevel(l);
        Records r = recs;
        std::vector<uint32_t> got(kClassCount, 0), want(kClassCount, 0);
        const uint32_t live =
            classifyRecords(r.bytes.data(), 0, r.count(), r.layout, trial.data(), c.n, counted, t, got.data());
        uint32_t wantLive = 0;
        for (uint32_t i = 0; i < recs.count(); ++i) {
          const bool dropped = recs.at(i)[8 + c.n] == kDropped;
          const int cls = ruleClass(trial, Code(recs.at(i) + 8, recs.at(i) + 8 + c.n), counted, false);
          const int classByte = known ? cls >> 4 : (cls & 15) * 16 + (cls >> 4);
          EXPECT_EQ(r.at(i)[8 + c.n], dropped ? kDropped : classByte)
              << simdLevelName(l) << " n " << c.n << (known ? " T known" : "") << " record " << i;
          if (!dropped) {
            ++want[cls];
            ++wantLive;
          }
        }
        EXPECT_EQ(got, want) << simdLevelName(l) << " n " << c.n << " f " << c.symbols << (known ? " T known" : "");
        EXPECT_EQ(live, wantLive);
      }
    }
}

// With T known every record gets P alone in its class byte and is counted
// at T/P; length 9 counts position 9.
TEST(ScoreKernel, VariableCodeWithKnownSymbols) {
  LevelGuard guard;
  std::mt19937 rng(13);
  for (const Code& multiset : {Code{1, 2, 3, 4, 5, 6, 7, 8, 9}, Code{1, 1, 2, 3}, Code{4, 4, 4, 5, 5, 6, 6, 6, 6}}) {
    const int n = static_cast<int>(multiset.size());
    std::vector<Code> perms;
    Code p = multiset;
    std::sort(p.begin(), p.end());
    do perms.push_back(p);
    while (std::next_permutation(p.begin(), p.end()) && perms.size() < 400);
    SymbolSet counted = 0;
    for (uint8_t s : multiset) counted |= SymbolSet{1} << s;
    // There are as many records as arrangements, so each arrangement occurs exactly once.
    const Records recs = randomRecords(rng, {n, 9, true}, 32, static_cast<uint32_t>(perms.size()), perms);
    for (const Code& trial : {perms.back(), randomGuess(rng, {n, 9, true}), multiset}) {
      // T does not depend on the order of a secret's symbols, so one comparison with the multiset
      // gives the value for every record.
      const int t = commonSymbols(trial.data(), multiset.data(), n, counted);
      for (SimdLevel l : levels()) {
        useSimdLevel(l);
        Records r = recs;
        std::vector<uint32_t> got(kClassCount, 0), want(kClassCount, 0);
        classifyRecords(r.bytes.data(), 0, r.count(), r.layout, trial.data(), n, counted, t, got.data());
        for (uint32_t i = 0; i < r.count(); ++i) {
          if (recs.at(i)[8 + n] == kDropped) {
            EXPECT_EQ(r.at(i)[8 + n], kDropped);
            continue;
          }
          const Code code(recs.at(i) + 8, recs.at(i) + 8 + n);
          const int cls = ruleClass(trial, code, counted, false);
          // Confirms that the T handed to the kernel holds for this record; otherwise the
          // comparisons after it would mean nothing.
          ASSERT_EQ(cls & 15, t);
          // The byte holds P alone here, but the histogram still uses the full class: P 2 and T 4
          // store 2 and are counted at 36.
          EXPECT_EQ(r.at(i)[8 + n], cls >> 4) << simdLevelName(l);
          ++want[cls];
        }
        EXPECT_EQ(got, want) << simdLevelName(l) << " n " << n;
      }
    }
  }
}

// Threads scoring guesses at once against one table get what one thread
// gets, and so do threads classing parts of one set of records.
TEST(ScoreKernel, ThreadsShareATableAndRecords) {
  std::mt19937 rng(19);
  const Conditions c{6, 9, true};
  std::vector<Code> secrets;
  for (int k = 0; k < 3000; ++k) secrets.push_back(randomCode(rng, c));
  const SymbolSet counted = arcSet(c.symbols);
  const Table t(secrets, c.n, counted, false);
  std::vector<Code> guesses;
  for (int k = 0; k < 64; ++k) guesses.push_back(randomGuess(rng, c));
  // Each call has its own counters and writes only to the vector it is given; the table and the
  // guesses are shared and only read.
  auto scoreAll = [&](std::vector<int64_t>& squares) {
    for (std::size_t k = 0; k < guesses.size(); ++k) {
      uint32_t counts[kClassCount] = {};
      Measures m;
      uint64_t pairs = 0;
      scoreGuess(t.table, guesses[k].data(), 0, t.table.size(), Measures{}, counts, m, pairs);
      squares[k] = m.squares;
    }
  };
  std::vector<int64_t> alone(guesses.size());
  scoreAll(alone);
  std::vector<std::vector<int64_t>> each(4, std::vector<int64_t>(guesses.size()));
  std::vector<std::thread> threads;
  // A thread copies its arguments, so std::ref is needed for the results to reach each. That
  // vector has its full size already, so the references stay valid.
  for (auto& e : each) threads.emplace_back(scoreAll, std::ref(e));
  for (std::thread& th : threads) th.join();
  for (const auto& e : each) EXPECT_EQ(e, alone);

  Records recs = randomRecords(rng, c, 16, 4000);
  // Copied before any classing, so the single run and the threads start from the same records.
  Records once = recs;
  const Code trial = randomGuess(rng, c);
  std::vector<uint32_t> want(kClassCount, 0);
  classifyRecords(once.bytes.data(), 0, once.count(), once.layout, trial.data(), c.n, counted, -1, want.data());
  std::vector<std::vector<uint32_t>> parts(4, std::vector<uint32_t>(kClassCount, 0));
  threads.clear();
  for (uint32_t k = 0; k < 4; ++k)
    threads.emplace_back([&, k] {
      // The four ranges of 1000 cover all 4000 records without overlap, so no class byte is
      // written by two threads, and each thread counts in a histogram of its own.
      classifyRecords(recs.bytes.data(), k * 1000, (k + 1) * 1000, recs.layout, trial.data(), c.n, counted, -1,
                      parts[k].data());
    });
  for (std::thread& th : threads) th.join();
  std::vector<uint32_t> got(kClassCount, 0);
  for (const auto& part : parts)
    for (int j = 0; j < kClassCount; ++j) got[j] += part[j];
  EXPECT_EQ(got, want);
  // Comparing all bytes shows that the split run left the same class bytes and disturbed nothing
  // else.
  EXPECT_EQ(recs.bytes, once.bytes);
}

TEST(ScoreKernel, CommonSymbolsAndSymbolSets) {
  struct Case {
    Code a, b;
    SymbolSet counted;
    int t;
  };
  const Case cases[] = {
      {{1, 0, 2}, {1, 3, 2}, arcSet(3), 2},        // the vacant sign never counts
      {{3, 1, 1, 2}, {1, 3, 1, 2}, arcSet(3), 4},
      {{1, 1, 1, 1}, {1, 2, 3, 1}, arcSet(3), 2},  // a repeated symbol counts as often as in both
      {{1, 2, 3}, {1, 2, 3}, arcSet(3) & ~SymbolSet{4}, 2},  // symbol 2 no longer counted
      {{36, 35, 1}, {1, 36, 35}, arcSet(36), 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(commonSymbols(c.a.data(), c.b.data(), static_cast<int>(c.a.size()), c.counted), c.t);
  uint8_t flags[37] = {};
  flags[1] = flags[36] = 1;
  flags[0] = 1;  // the vacant sign is never in a set
  // Only a flag of exactly 1 puts a symbol in the set, so symbol 5 with the value 2 must be
  // missing from the result.
  flags[5] = 2;
  EXPECT_EQ(symbolSet(flags), (SymbolSet{1} << 1) | (SymbolSet{1} << 36));
}

TEST(ScoreKernel, LevelsAreNamedAndTheScalarOneAlwaysRuns) {
  LevelGuard guard;
  EXPECT_TRUE(useSimdLevel(SimdLevel::scalar));
  EXPECT_EQ(simdLevel(), SimdLevel::scalar);
  // The names are asked for while the scalar level is active, so they must not depend on which
  // level is running.
  EXPECT_STREQ(simdLevelName(SimdLevel::avx2), "avx2");
  EXPECT_STREQ(simdLevelName(SimdLevel::sse2), "sse2");
  EXPECT_STREQ(simdLevelName(SimdLevel::scalar), "scalar");
}

}  // namespace
}  // namespace qv
