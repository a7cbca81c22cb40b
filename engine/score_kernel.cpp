// The engine's two hot loops: guess scoring over the secret table and the
// variable code's class count, each in a plain version and in vector
// versions chosen at run time.
#include "engine/score_kernel.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/process_choices.h"

namespace qv {

namespace {

constexpr int kLanes = 32;          // secrets per block
constexpr uint32_t kChunkBlocks = 16;  // blocks classed before their counts are added
constexpr int kSubs = 8;            // sub-histograms: runs of one class do not wait on one store
constexpr std::size_t kPrefetchBytes = 2048;  // how far ahead a stream of records is fetched
constexpr std::size_t kPrefetchBlocks = 4;     // and a stream of blocks
constexpr std::size_t kPrefetchQuadBytes = 8192;  // records of 16 bytes classed in batches: further
constexpr uint32_t kManyPairs = 2048;  // from here on a guess's counts use eight sub-histograms
constexpr std::size_t kRangeBytes = std::size_t{512} << 10;  // of a table, scored for several guesses in turn

int classesUsed(int n) { return 16 * (n + 1); }  // entries 16 P + T with P <= n

// ---- Run-time choice of the vector code ----------------------------------------

bool supported(SimdLevel level) {
  switch (level) {
    case SimdLevel::scalar:
      return true;
#if defined(__x86_64__)
    case SimdLevel::sse2:
      return true;
    case SimdLevel::avx2:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2");
#endif
    default:
      return false;
  }
}

SimdLevel bestLevel() {
  if (supported(SimdLevel::avx2)) return SimdLevel::avx2;
  if (supported(SimdLevel::sse2)) return SimdLevel::sse2;
  return SimdLevel::scalar;
}

SimdLevel startLevel() {
  const SimdLevel best = bestLevel();
  const char* wanted = std::getenv("QUORVANDELMIST_SIMD");
  if (wanted == nullptr) return best;
  for (SimdLevel l : {SimdLevel::scalar, SimdLevel::sse2, SimdLevel::avx2})
    if (std::strcmp(wanted, simdLevelName(l)) == 0 && supported(l)) return l;
  return best;  // an unknown name, or a level this processor lacks
}

// ---- The guess, prepared for a table ---------------------------------------------

struct Prepared {
  int n = 0;
  uint8_t code[9] = {};
  int terms = 0;              // counted symbols of the guess
  uint32_t rowOffset[9] = {};  // their count rows: byte offsets within a block
  uint8_t count[9] = {};      // the guess's count of each
  int knownT = -1;            // same counts: T of every secret
};

Prepared prepare(const SecretTable& table, const uint8_t* guess) {
  Prepared g;
  g.n = table.length();
  uint8_t gc[37] = {};  // the guess's count of each symbol
  for (int i = 0; i < g.n; ++i) {
    g.code[i] = guess[i];
    if (guess[i] <= 36) ++gc[guess[i]];
  }
  if (table.sameCounts()) {
    g.knownT = table.size() > 0 ? commonSymbols(guess, table.firstCode(), g.n, table.counted()) : 0;
    return g;
  }
  for (int i = 0; i < g.n; ++i) {
    const uint8_t s = guess[i];
    const int r = table.countRow(s);
    if (r < 0 || gc[s] == 0) continue;
    g.rowOffset[g.terms] = static_cast<uint32_t>(kLanes * (g.n + r));
    g.count[g.terms] = gc[s];
    gc[s] = 0;  // taken
    ++g.terms;
  }
  return g;
}

// Writes the class index of every secret of `blocks` blocks from blk.
using ClassesFn = void (*)(const uint8_t* blk, std::size_t blockBytes, uint32_t blocks, const Prepared& g,
                           uint8_t* out);

// Row by row over the 32 secrets of a block, so that a compiler may turn
// each row into vector code of the processor at hand.
void classesScalar(const uint8_t* blk, std::size_t blockBytes, uint32_t blocks, const Prepared& g,
                   uint8_t* out) {
  const uint8_t t0 = static_cast<uint8_t>(g.knownT > 0 ? g.knownT : 0);
  for (uint32_t b = 0; b < blocks; ++b, blk += blockBytes, out += kLanes) {
    uint8_t p[kLanes] = {}, t[kLanes];
    for (int k = 0; k < kLanes; ++k) t[k] = t0;
    for (int i = 0; i < g.n; ++i) {
      const uint8_t* row = blk + kLanes * i;
      for (int k = 0; k < kLanes; ++k) p[k] = static_cast<uint8_t>(p[k] + (row[k] == g.code[i]));
    }
    for (int j = 0; j < g.terms; ++j) {
      const uint8_t* row = blk + g.rowOffset[j];
      const uint8_t c = g.count[j];
      for (int k = 0; k < kLanes; ++k) t[k] = static_cast<uint8_t>(t[k] + (row[k] < c ? row[k] : c));
    }
    for (int k = 0; k < kLanes; ++k) out[k] = static_cast<uint8_t>(t[k] ? 16 * p[k] + t[k] : 0);
  }
}

#if defined(__x86_64__)

// N positions, D counted symbols of the guess (none when T is known).
template <int N, int D>
void classesSse2(const uint8_t* blk, std::size_t blockBytes, uint32_t blocks, const Prepared& g,
                 uint8_t* out) {
  __m128i code[N], count[D + 1];
  uint32_t row[D + 1];
#pragma GCC unroll 9
  for (int i = 0; i < N; ++i) code[i] = _mm_set1_epi8(static_cast<char>(g.code[i]));
#pragma GCC unroll 9
  for (int j = 0; j < D; ++j) {
    count[j] = _mm_set1_epi8(static_cast<char>(g.count[j]));
    row[j] = g.rowOffset[j];
  }
  const __m128i t0 = _mm_set1_epi8(static_cast<char>(D == 0 && g.knownT > 0 ? g.knownT : 0));
  const __m128i zero = _mm_setzero_si128();
  for (uint32_t b = 0; b < blocks; ++b, blk += blockBytes) {
    for (std::size_t line = 0; line < blockBytes; line += 64)
      _mm_prefetch(reinterpret_cast<const char*>(blk + kPrefetchBlocks * blockBytes + line), _MM_HINT_T0);
    for (int h = 0; h < 2; ++h, out += 16) {
      const uint8_t* half = blk + 16 * h;
      __m128i p = zero;
#pragma GCC unroll 9
      for (int i = 0; i < N; ++i)
        p = _mm_sub_epi8(p, _mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(half + kLanes * i)),
                                           code[i]));
      __m128i t = t0;
#pragma GCC unroll 9
      for (int j = 0; j < D; ++j)
        t = _mm_add_epi8(t, _mm_min_epu8(_mm_load_si128(reinterpret_cast<const __m128i*>(half + row[j])), count[j]));
      const __m128i idx = _mm_andnot_si128(_mm_cmpeq_epi8(t, zero), _mm_add_epi8(_mm_slli_epi16(p, 4), t));
      _mm_store_si128(reinterpret_cast<__m128i*>(out), idx);
    }
  }
}

template <int N, int D>
__attribute__((target("avx2"))) void classesAvx2(const uint8_t* blk, std::size_t blockBytes, uint32_t blocks,
                                                 const Prepared& g, uint8_t* out) {
  __m256i code[N], count[D + 1];
  uint32_t row[D + 1];
#pragma GCC unroll 9
  for (int i = 0; i < N; ++i) code[i] = _mm256_set1_epi8(static_cast<char>(g.code[i]));
#pragma GCC unroll 9
  for (int j = 0; j < D; ++j) {
    count[j] = _mm256_set1_epi8(static_cast<char>(g.count[j]));
    row[j] = g.rowOffset[j];
  }
  const __m256i t0 = _mm256_set1_epi8(static_cast<char>(D == 0 && g.knownT > 0 ? g.knownT : 0));
  const __m256i zero = _mm256_setzero_si256();
  for (uint32_t b = 0; b < blocks; ++b, blk += blockBytes, out += kLanes) {
    for (std::size_t line = 0; line < blockBytes; line += 64)
      _mm_prefetch(reinterpret_cast<const char*>(blk + kPrefetchBlocks * blockBytes + line), _MM_HINT_T0);
    __m256i p = zero;
#pragma GCC unroll 9
    for (int i = 0; i < N; ++i)
      p = _mm256_sub_epi8(
          p, _mm256_cmpeq_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(blk + kLanes * i)), code[i]));
    __m256i t = t0;
#pragma GCC unroll 9
    for (int j = 0; j < D; ++j)
      t = _mm256_add_epi8(
          t, _mm256_min_epu8(_mm256_load_si256(reinterpret_cast<const __m256i*>(blk + row[j])), count[j]));
    const __m256i idx =
        _mm256_andnot_si256(_mm256_cmpeq_epi8(t, zero), _mm256_add_epi8(_mm256_slli_epi16(p, 4), t));
    _mm256_store_si256(reinterpret_cast<__m256i*>(out), idx);
  }
}

template <int N, int D>
struct PickSse2 {
  static constexpr ClassesFn fn = classesSse2<N, D>;
};
template <int N, int D>
struct PickAvx2 {
  static constexpr ClassesFn fn = classesAvx2<N, D>;
};

// The version for n positions and d counted symbols of the guess (d <= n).
template <template <int, int> class Pick, int N, int... D>
ClassesFn byTerms(int d, std::integer_sequence<int, D...>) {
  static constexpr ClassesFn fns[] = {Pick<N, D>::fn...};
  return fns[d];
}

template <template <int, int> class Pick>
ClassesFn byShape(int n, int d) {
  switch (n) {
    case 2: return byTerms<Pick, 2>(d, std::make_integer_sequence<int, 3>{});
    case 3: return byTerms<Pick, 3>(d, std::make_integer_sequence<int, 4>{});
    case 4: return byTerms<Pick, 4>(d, std::make_integer_sequence<int, 5>{});
    case 5: return byTerms<Pick, 5>(d, std::make_integer_sequence<int, 6>{});
    case 6: return byTerms<Pick, 6>(d, std::make_integer_sequence<int, 7>{});
    case 7: return byTerms<Pick, 7>(d, std::make_integer_sequence<int, 8>{});
    case 8: return byTerms<Pick, 8>(d, std::make_integer_sequence<int, 9>{});
    default: return byTerms<Pick, 9>(d, std::make_integer_sequence<int, 10>{});
  }
}

// The measures of counts[0 .. 16 rows) (entries T > n are 0), in
// vectors: the largest count, the sum of squares in 64-bit lanes and the
// non-empty entries.
__attribute__((target("avx2"))) Measures measureAvx2(const uint32_t* counts, int rows) {
  __m256i largest = _mm256_setzero_si256(), squares = _mm256_setzero_si256(), empty = _mm256_setzero_si256();
  const __m256i zero = _mm256_setzero_si256();
  for (int j = 0; j < 16 * rows; j += 8) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(counts + j));
    largest = _mm256_max_epu32(largest, c);
    empty = _mm256_sub_epi32(empty, _mm256_cmpeq_epi32(c, zero));
    squares = _mm256_add_epi64(squares, _mm256_mul_epu32(c, c));
    const __m256i odd = _mm256_srli_epi64(c, 32);
    squares = _mm256_add_epi64(squares, _mm256_mul_epu32(odd, odd));
  }
  alignas(32) uint32_t l[8], e[8];
  alignas(32) uint64_t q[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(l), largest);
  _mm256_store_si256(reinterpret_cast<__m256i*>(e), empty);
  _mm256_store_si256(reinterpret_cast<__m256i*>(q), squares);
  Measures m{0, 0, 16 * rows};
  for (int k = 0; k < 8; ++k) {
    m.largest = l[k] > m.largest ? l[k] : m.largest;
    m.classes -= static_cast<int>(e[k]);
  }
  m.squares = static_cast<int64_t>(q[0] + q[1] + q[2] + q[3]);
  return m;
}

#endif

Measures measurePlain(const uint32_t* counts, int rows) {
  uint32_t largest = 0;  // locals: counts might alias a Measures
  int64_t squares = 0;
  int nonEmpty = 0;
  for (int j = 0; j < 16 * rows; ++j) {
    const uint32_t c = counts[j];
    largest = c > largest ? c : largest;
    squares += int64_t{c} * c;
    nonEmpty += c != 0;
  }
  return Measures{largest, squares, nonEmpty};
}

Measures measureCounts(const uint32_t* counts, int rows) {
#if defined(__x86_64__)
  if (simdLevel() == SimdLevel::avx2) return measureAvx2(counts, rows);
#endif
  return measurePlain(counts, rows);
}

ClassesFn classesFor(const Prepared& g) {
#if defined(__x86_64__)
  switch (simdLevel()) {
    case SimdLevel::avx2:
      return byShape<PickAvx2>(g.n, g.terms);
    case SimdLevel::sse2:
      return byShape<PickSse2>(g.n, g.terms);
    default:
      break;
  }
#endif
  (void)g;
  return classesScalar;
}

// ---- Histograms ---------------------------------------------------------------------

// Class counts in sub-histograms. Sub-histogram 0 is the caller's counts;
// with many secrets to count seven more of our own, so that a run of one
// class does not wait on one store; with few, none, so that a guess costs
// little beyond its pairs. Entries 0 .. used-1 are counted.
class Histograms {
 public:
  Histograms(uint32_t* counts, int used, bool many) : used_(used), subs_(many ? kSubs : 1) {
    sub_[0] = counts;
    for (int k = 1; k < subs_; ++k) {
      sub_[k] = local_[k - 1];
      std::memset(sub_[k], 0, sizeof(uint32_t) * static_cast<std::size_t>(used));
    }
  }

  void add(const uint8_t* idx, uint32_t count) {
    uint32_t i = 0;
    if (subs_ == kSubs) {
      for (; i + kSubs <= count; i += kSubs) {
#pragma GCC unroll 8
        for (int k = 0; k < kSubs; ++k) ++sub_[k][idx[i + k]];
      }
    }
    for (; i < count; ++i) ++sub_[0][idx[i]];
  }
  // The k-th count of a run goes to sub-histogram k mod subs.
  void add(uint32_t k, uint32_t entry) { ++sub_[k & static_cast<uint32_t>(subs_ - 1)][entry]; }

  uint32_t total(int j) const {
    uint32_t c = sub_[0][j];
    for (int k = 1; k < subs_; ++k) c += sub_[k][j];
    return c;
  }
  // Everything into the caller's counts.
  void merge() {
    for (int k = 1; k < subs_; ++k)
      for (int j = 0; j < used_; ++j) sub_[0][j] += sub_[k][j];
    subs_ = 1;
  }

  // Largest class and sum of squares of the classes 16 P + T, P, T <= n.
  void measure(int n, uint32_t& largest, int64_t& squares) const {
    if (subs_ == 1) {
      const Measures m = measureCounts(sub_[0], n + 1);
      largest = m.largest;
      squares = m.squares;
      return;
    }
    largest = 0;
    squares = 0;
    for (int p = 0; p <= n; ++p)
      for (int t = 0; t <= n; ++t) {
        const uint32_t c = total(16 * p + t);
        largest = c > largest ? c : largest;
        squares += int64_t{c} * c;
      }
  }

 private:
  alignas(32) uint32_t local_[kSubs - 1][kClassCount];
  uint32_t* sub_[kSubs];
  int used_, subs_;
};

// Can the guess no longer beat or tie best, with `remaining` secrets to come?
bool beaten(uint32_t largest, int64_t squares, uint64_t remaining, const Measures& best) {
  if (largest != best.largest) return largest > best.largest;
  return squares > best.squares || (squares == best.squares && remaining > 0);
}

// Secrets to count, after a test that did not reject the guess, before
// the next test. The guess is rejected once a class passes best.largest,
// or once it has a class of best.largest and the sum of squares passes
// best's. While no class passes best.largest a secret adds at most
// 2 best.largest - 1 to the sum, so the second needs both best.largest -
// largest more secrets and (best.squares - squares) / (2 best.largest - 1)
// of them: no test before can reject by that rule. A class passing
// best.largest, which may come sooner, is looked for at most kPassCheck
// secrets late: a test every block once the largest class ties best's,
// as before, cost more than the secrets it spared.
constexpr uint64_t kPassCheck = 1024;

uint64_t untilDecided(uint32_t largest, int64_t squares, const Measures& best) {
  const uint64_t toPass = largest < best.largest ? uint64_t{best.largest} - largest + 1 : 1;
  const int64_t step = 2 * int64_t{best.largest} - 1;
  const uint64_t toSquares =
      squares < best.squares && step > 0 ? static_cast<uint64_t>((best.squares - squares - 1) / step) + 1 : 1;
  const uint64_t toTie = std::max<uint64_t>(toPass - 1, toSquares);
  return std::max<uint64_t>(1, std::min(toTie, std::max(toPass, kPassCheck)));
}

// ---- Byte counters -------------------------------------------------------------------

// With few classes (n up to kFewClassesN) a vector of 32 byte counters per
// class counts faster than a histogram: per block and class one compare of
// the 32 class bytes and one subtraction. The classes besides 0/0 get
// slots; class 0/0 is the rest of the secrets counted, so the bytes outside
// the counted range are set to 0 and count nowhere. A chunk has at most
// kFewChunkBlocks blocks, so no counter passes 255 before the chunk's counts
// are added to the slots' 32-bit counts.
constexpr int kFewClassesN = 6;
constexpr uint32_t kFewChunkBlocks = 64;
// Below about n + 2 blocks of secrets the histogram costs less than the
// counters' setup (measured at n = 5 and 6).
uint32_t fewMinPairs(int n) { return static_cast<uint32_t>(kLanes * (n + 2)); }
constexpr int kGroup = 8;                    // slots counted in one pass over a chunk
constexpr int kMaxSlots = 4 * kGroup;        // 26 classes at n = 6 besides 0/0
static_assert(kFewChunkBlocks <= 255);

// The classes the guess can give besides 0/0, as entries 16 P + T: with T
// known only those of that T; T = n with P = n - 1 never occurs.
struct Slots {
  int count = 0;
  alignas(32) uint8_t entry[kMaxSlots] = {};
};

Slots slotsFor(const Prepared& g) {
  Slots s;
  const int lo = g.knownT >= 0 ? g.knownT : 1, hi = g.knownT >= 0 ? g.knownT : g.n;
  for (int t = lo > 0 ? lo : 1; t <= hi; ++t)
    for (int p = 0; p <= t; ++p)
      if (!(t == g.n && p == g.n - 1)) s.entry[s.count++] = static_cast<uint8_t>(16 * p + t);
  return s;
}

// The measures of the slot counts and class 0/0.
struct SlotMeasures {
  uint32_t largest;
  int64_t squares;
  uint64_t sum;  // of the slots
};

#if defined(__x86_64__)

// The 32-bit sums of the 32 byte counters of a[0..7], in one vector.
__attribute__((target("avx2"))) inline __m256i sumCounters(const __m256i* a) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i x[4];
  for (int k = 0; k < 4; ++k)
    x[k] = _mm256_or_si256(_mm256_sad_epu8(a[2 * k], zero), _mm256_slli_epi64(_mm256_sad_epu8(a[2 * k + 1], zero), 32));
  // [a0 b0 a1 b1 | a2 b2 a3 b3] for each pair; then the four quarters added.
  const __m256i lo = _mm256_add_epi32(_mm256_unpacklo_epi64(x[0], x[1]), _mm256_unpackhi_epi64(x[0], x[1]));
  const __m256i hi = _mm256_add_epi32(_mm256_unpacklo_epi64(x[2], x[3]), _mm256_unpackhi_epi64(x[2], x[3]));
  return _mm256_add_epi32(_mm256_permute2x128_si256(lo, hi, 0x20), _mm256_permute2x128_si256(lo, hi, 0x31));
}

// Adds the chunk's counts of the classes entry[0 .. G) to counts[0 .. G).
template <int G>
__attribute__((target("avx2"))) void countSlotsAvx2(const uint8_t* idx, uint32_t blocks, const uint8_t* entry,
                                                    uint32_t* counts) {
  __m256i acc[kGroup], want[G];
#pragma GCC unroll 8
  for (int k = 0; k < kGroup; ++k) acc[k] = _mm256_setzero_si256();
#pragma GCC unroll 8
  for (int k = 0; k < G; ++k) want[k] = _mm256_set1_epi8(static_cast<char>(entry[k]));
  for (uint32_t b = 0; b < blocks; ++b) {
    const __m256i v = _mm256_load_si256(reinterpret_cast<const __m256i*>(idx + kLanes * b));
#pragma GCC unroll 8
    for (int k = 0; k < G; ++k) acc[k] = _mm256_sub_epi8(acc[k], _mm256_cmpeq_epi8(v, want[k]));
  }
  __m256i* c = reinterpret_cast<__m256i*>(counts);
  _mm256_store_si256(c, _mm256_add_epi32(_mm256_load_si256(c), sumCounters(acc)));
}

__attribute__((target("avx2"))) SlotMeasures measureSlotsAvx2(const uint32_t* counts, int groups) {
  __m256i largest = _mm256_setzero_si256(), squares = _mm256_setzero_si256(), sum = _mm256_setzero_si256();
  for (int k = 0; k < groups; ++k) {
    const __m256i c = _mm256_load_si256(reinterpret_cast<const __m256i*>(counts + kGroup * k));
    const __m256i odd = _mm256_srli_epi64(c, 32);
    largest = _mm256_max_epu32(largest, c);
    squares = _mm256_add_epi64(squares, _mm256_add_epi64(_mm256_mul_epu32(c, c), _mm256_mul_epu32(odd, odd)));
    sum = _mm256_add_epi64(sum, _mm256_add_epi64(_mm256_and_si256(c, _mm256_set1_epi64x(0xFFFFFFFF)), odd));
  }
  alignas(32) uint32_t l[8];
  alignas(32) uint64_t q[4], t[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(l), largest);
  _mm256_store_si256(reinterpret_cast<__m256i*>(q), squares);
  _mm256_store_si256(reinterpret_cast<__m256i*>(t), sum);
  SlotMeasures m{0, static_cast<int64_t>(q[0] + q[1] + q[2] + q[3]), t[0] + t[1] + t[2] + t[3]};
  for (uint32_t x : l) m.largest = x > m.largest ? x : m.largest;
  return m;
}

using CountSlotsFn = void (*)(const uint8_t* idx, uint32_t blocks, const uint8_t* entry, uint32_t* counts);

template <template <int> class Pick, int... G>
CountSlotsFn bySlots(int g, std::integer_sequence<int, G...>) {
  static constexpr CountSlotsFn fns[] = {Pick<G>::fn...};
  return fns[g];
}
template <int G>
struct SlotsAvx2 {
  static constexpr CountSlotsFn fn = countSlotsAvx2<G>;
};

#endif

// The byte-counter version of scoreGuess (avx2, n <= kFewClassesN). In
// 16-byte vectors the counters cost more than the histogram.
bool scoreFewClasses(const SecretTable& table, const Prepared& g, ClassesFn classes, uint32_t begin, uint32_t end,
                     const Measures& best, uint32_t* counts, Measures& out, uint64_t& pairs) {
#if defined(__x86_64__)
  const Slots slots = slotsFor(g);
  const int groups = (slots.count + kGroup - 1) / kGroup;
  // Each group's pass, the last one for the slots it has.
  CountSlotsFn pass[kMaxSlots / kGroup] = {};
  for (int k = 0; k < groups; ++k) {
    const int in = std::min(kGroup, slots.count - kGroup * k);
    pass[k] = bySlots<SlotsAvx2>(in, std::make_integer_sequence<int, kGroup + 1>{});
  }
  alignas(32) uint32_t slotCounts[kMaxSlots] = {};
  for (int k = 0; k < slots.count; ++k) slotCounts[k] = counts[slots.entry[k]];
  // Every secret counted so far, class 0/0 included.
  uint64_t counted = counts[0];
  for (int k = 0; k < slots.count; ++k) counted += slotCounts[k];
  auto measure = [&]() {
    SlotMeasures m = measureSlotsAvx2(slotCounts, groups);
    const uint32_t zero = static_cast<uint32_t>(counted - m.sum);
    m.largest = zero > m.largest ? zero : m.largest;
    m.squares += int64_t{zero} * zero;
    m.sum = zero;
    return m;
  };

  uint32_t pos = begin;
  uint64_t need = 0;
  auto test = [&]() {
    const SlotMeasures m = measure();
    if (beaten(m.largest, m.squares, table.size() - pos, best)) return false;
    need = untilDecided(m.largest, m.squares, best);
    return true;
  };
  if (begin == 0 && best.largest > 0)
    need = best.largest;  // nothing counted yet
  else if (!test())
    return false;

  alignas(32) uint8_t idx[kFewChunkBlocks * kLanes];
  while (pos < end) {
    const uint32_t b = pos / kLanes;
    uint64_t stop = uint64_t{b + kFewChunkBlocks} * kLanes;
    const uint64_t due = (pos + need + kLanes - 1) / kLanes * kLanes;
    if (due < stop) stop = due;
    if (end < stop) stop = end;
    const uint32_t blocks = static_cast<uint32_t>((stop + kLanes - 1) / kLanes - b);
    classes(table.block(b), table.blockBytes(), blocks, g, idx);
    // Outside [pos, stop) the bytes count as 0/0, which is counted as the rest.
    std::memset(idx, 0, pos - b * kLanes);
    std::memset(idx + (stop - uint64_t{b} * kLanes), 0, uint64_t{b + blocks} * kLanes - stop);
    for (int k = 0; k < groups; ++k) pass[k](idx, blocks, slots.entry + kGroup * k, slotCounts + kGroup * k);
    const uint32_t done = static_cast<uint32_t>(stop - pos);
    counted += done;
    pairs += done;
    pos = static_cast<uint32_t>(stop);
    need = need > done ? need - done : 0;
    if (need == 0 && !test()) return false;
  }

  const SlotMeasures m = measure();
  counts[0] = m.sum;
  int classes0 = m.sum != 0;
  for (int k = 0; k < slots.count; ++k) {
    counts[slots.entry[k]] = slotCounts[k];
    classes0 += slotCounts[k] != 0;
  }
  out = Measures{m.largest, m.squares, classes0};
  return !beaten(out.largest, out.squares, table.size() - end, best);
#else
  (void)table, (void)g, (void)classes, (void)begin, (void)end, (void)best, (void)counts, (void)out, (void)pairs;
  return false;
#endif
}

}  // namespace

// ---- Shared helpers -------------------------------------------------------------------

SymbolSet symbolSet(const uint8_t flags[37]) {
  SymbolSet s = 0;
  for (int k = 1; k <= 36; ++k)
    if (flags[k] == 1) s |= SymbolSet{1} << k;
  return s;
}

int commonSymbols(const uint8_t* a, const uint8_t* b, int n, SymbolSet counted) {
  uint8_t left[256] = {};
  for (int i = 0; i < n; ++i)
    if (a[i] <= 36 && (counted >> a[i] & 1)) ++left[a[i]];
  int t = 0;
  for (int i = 0; i < n; ++i)
    if (left[b[i]] > 0) {
      --left[b[i]];
      ++t;
    }
  return t;
}

const char* simdLevelName(SimdLevel level) {
  switch (level) {
    case SimdLevel::avx2:
      return "avx2";
    case SimdLevel::sse2:
      return "sse2";
    default:
      return "scalar";
  }
}

SimdLevel simdLevel() {
  int l = processChoices().simdLevel.load(std::memory_order_relaxed);
  if (l < 0) {
    l = static_cast<int>(startLevel());
    processChoices().simdLevel.store(l, std::memory_order_relaxed);
  }
  return static_cast<SimdLevel>(l);
}

bool useSimdLevel(SimdLevel level) {
  if (!supported(level)) return false;
  processChoices().simdLevel.store(static_cast<int>(level), std::memory_order_relaxed);
  return true;
}

// ---- The secret table ---------------------------------------------------------------------

namespace {

int countedRows(SymbolSet counted, bool sameCounts) {
  return sameCounts ? 0 : __builtin_popcountll(counted & 0x1FFFFFFFFEull);
}

std::size_t blockBytesFor(int n, SymbolSet counted, bool sameCounts) {
  return static_cast<std::size_t>(kLanes) * static_cast<std::size_t>(n + countedRows(counted, sameCounts));
}

}  // namespace

std::size_t secretTableBytes(uint32_t count, int n, SymbolSet counted, bool sameCounts) {
  const std::size_t blocks = (std::size_t{count} + kLanes - 1) / kLanes;
  return blocks * blockBytesFor(n, counted, sameCounts) + (kLanes - 1);
}

SecretTable::SecretTable(void* buffer, uint32_t capacity, int n, SymbolSet counted, bool sameCounts)
    : data_(reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buffer) + kLanes - 1) &
                                       ~uintptr_t{kLanes - 1})),
      blockBytes_(blockBytesFor(n, counted, sameCounts)),
      capacity_(capacity),
      n_(n),
      counted_(counted & 0x1FFFFFFFFEull),
      same_(sameCounts) {
  assert(n >= 2 && n <= 9);
  int r = 0;
  for (int s = 0; s <= 36; ++s) row_[s] = !sameCounts && (counted_ >> s & 1) ? static_cast<int8_t>(r++) : -1;
}

void SecretTable::add(const uint8_t* code) {
  assert(count_ < capacity_);
  if (count_ >= capacity_) return;
  const uint32_t k = count_ % kLanes;
  uint8_t* blk = data_ + static_cast<std::size_t>(count_ / kLanes) * blockBytes_;
  if (k == 0) std::memset(blk, 0, blockBytes_);
  for (int i = 0; i < n_; ++i) {
    blk[kLanes * i + k] = code[i];
    const int r = countRow(code[i]);
    if (r >= 0) ++blk[kLanes * (n_ + r) + k];
  }
  if (count_ == 0) std::memcpy(first_, code, static_cast<std::size_t>(n_));
  ++count_;
}

void SecretTable::put(uint32_t index, const uint8_t* code) {
  assert(index < capacity_);
  if (index >= capacity_) return;
  const uint32_t k = index % kLanes;
  uint8_t* blk = data_ + static_cast<std::size_t>(index / kLanes) * blockBytes_;
  const std::size_t rows = blockBytes_ / kLanes;
  for (std::size_t r = static_cast<std::size_t>(n_); r < rows; ++r) blk[kLanes * r + k] = 0;
  for (int i = 0; i < n_; ++i) {
    blk[kLanes * i + k] = code[i];
    const int r = countRow(code[i]);
    if (r >= 0) ++blk[kLanes * (n_ + r) + k];
  }
  if (index == 0) std::memcpy(first_, code, static_cast<std::size_t>(n_));
}

void SecretTable::filled(uint32_t count) {
  count_ = count < capacity_ ? count : capacity_;
  // The lanes behind the last secret hold zeros, as add leaves them.
  const std::size_t rows = blockBytes_ / kLanes;
  for (uint32_t i = count_; i % kLanes != 0; ++i) {
    uint8_t* blk = data_ + static_cast<std::size_t>(i / kLanes) * blockBytes_;
    for (std::size_t r = 0; r < rows; ++r) blk[kLanes * r + i % kLanes] = 0;
  }
}

// ---- Guess scoring ----------------------------------------------------------------------------

bool scoreGuess(const SecretTable& table, const uint8_t* guess, uint32_t begin, uint32_t end,
                const Measures& best, uint32_t* counts, Measures& out, uint64_t& pairs) {
  const int n = table.length();
  const int used = classesUsed(n);
  if (end > table.size()) end = table.size();
  if (begin > end) begin = end;
  const Prepared g = prepare(table, guess);
  const ClassesFn classes = classesFor(g);
  if (n <= kFewClassesN && end - begin >= fewMinPairs(n) && simdLevel() == SimdLevel::avx2)
    return scoreFewClasses(table, g, classes, begin, end, best, counts, out, pairs);

  // counts holds the classes of the secrets before begin; pos is the next
  // to count. need: secrets to count before the next test of the bound;
  // until a class could pass the best's largest class nothing can be decided.
  Histograms hs(counts, used, end - begin >= kManyPairs);
  uint32_t pos = begin;
  uint64_t need = 0;
  auto test = [&]() {
    uint32_t largest;
    int64_t squares;
    hs.measure(n, largest, squares);
    if (beaten(largest, squares, table.size() - pos, best)) return false;
    need = untilDecided(largest, squares, best);
    return true;
  };
  if (begin == 0 && best.largest > 0)
    need = best.largest;  // nothing counted yet
  else if (!test())
    return false;

  alignas(32) uint8_t idx[kChunkBlocks * kLanes];
  while (pos < end) {
    const uint32_t b = pos / kLanes;
    uint64_t stop = uint64_t{b + kChunkBlocks} * kLanes;
    const uint64_t due = (pos + need + kLanes - 1) / kLanes * kLanes;  // the block where a test is due
    if (due < stop) stop = due;
    if (end < stop) stop = end;
    const uint32_t blocks = static_cast<uint32_t>((stop + kLanes - 1) / kLanes - b);
    classes(table.block(b), table.blockBytes(), blocks, g, idx);
    const uint32_t done = static_cast<uint32_t>(stop - pos);
    hs.add(idx + (pos - b * kLanes), done);
    pairs += done;
    pos = static_cast<uint32_t>(stop);
    need = need > done ? need - done : 0;
    if (need == 0 && !test()) return false;
  }

  hs.merge();
  out = measureCounts(counts, n + 1);
  return !beaten(out.largest, out.squares, table.size() - end, best);
}

void scoreGuesses(const SecretTable& table, const uint8_t* const* guesses, int k, const Measures& best,
                  uint32_t (*counts)[kClassCount], Measures* out, bool* kept, uint64_t& pairs) {
  // Ranges of about kRangeBytes, whole blocks.
  const uint32_t blocks = static_cast<uint32_t>(std::max<std::size_t>(1, kRangeBytes / table.blockBytes()));
  const uint32_t range = blocks * kLanes;
  for (int i = 0; i < k; ++i) kept[i] = true;
  for (uint32_t a = 0; a < table.size(); a += range) {
    const uint32_t b = table.size() - a > range ? a + range : table.size();
    for (int i = 0; i < k; ++i)
      if (kept[i]) kept[i] = scoreGuess(table, guesses[i], a, b, best, counts[i], out[i], pairs);
  }
  if (table.size() == 0)
    for (int i = 0; i < k; ++i) kept[i] = scoreGuess(table, guesses[i], 0, 0, best, counts[i], out[i], pairs);
}

// ---- The variable code's class count --------------------------------------------------------------

namespace {

// The histogram entry 16 P + T of a class byte.
inline uint32_t entryOf(uint32_t classByte, int knownT) {
  return knownT >= 0 ? 16 * classByte + static_cast<uint32_t>(knownT) : (classByte & 15) << 4 | classByte >> 4;
}

// The trial with its counted symbols numbered in slots 0 .. slots-1.
constexpr uint8_t kNoSlot = 9;
struct Trial {
  const uint8_t* code = nullptr;
  int n = 0;
  int knownT = -1;
  int slots = 0;
  uint8_t slot[256];        // per symbol: its slot, kNoSlot when not counted in the trial
  uint8_t slotCount[9] = {};  // the trial's count of the slot's symbol

  Trial(const uint8_t* trial, int n_, SymbolSet counted, int known) : code(trial), n(n_), knownT(known) {
    std::memset(slot, kNoSlot, sizeof slot);
    for (int i = 0; i < n; ++i) {
      const uint8_t s = trial[i];
      if (s > 36 || !(counted >> s & 1)) continue;
      if (slot[s] == kNoSlot) slot[s] = static_cast<uint8_t>(slots++);
      ++slotCount[slot[s]];
    }
  }
};

// The class byte 16 T + P (P when T is known) of one code.
uint8_t recordClass(const uint8_t* code, const Trial& tr) {
  int p = 0;
  for (int i = 0; i < tr.n; ++i) p += code[i] == tr.code[i];
  if (tr.knownT >= 0) return static_cast<uint8_t>(p);
  uint8_t cnt[kNoSlot + 1] = {};
  for (int i = 0; i < tr.n; ++i) ++cnt[tr.slot[code[i]]];
  int t = 0;
  for (int j = 0; j < tr.slots; ++j) t += cnt[j] < tr.slotCount[j] ? cnt[j] : tr.slotCount[j];
  return static_cast<uint8_t>(16 * t + p);
}

uint32_t classifyPlain(uint8_t* records, uint32_t first, uint32_t end, const RecordLayout& layout,
                       const Trial& tr, Histograms& hs) {
  uint32_t live = 0;
  for (uint32_t i = first; i < end; ++i) {
    uint8_t* r = records + static_cast<std::size_t>(i) * layout.stride;
    if (r[layout.classOffset] == kDropped) continue;
    const uint8_t c = recordClass(r + layout.codeOffset, tr);
    r[layout.classOffset] = c;
    hs.add(live, entryOf(c, tr.knownT));
    ++live;
  }
  return live;
}

#if defined(__x86_64__)

// One record: the bytes of its code against the trial (1 where the
// positions agree), plus, unless T is known, 16 times the smaller of its
// count and the trial's count of each of the trial's symbols, each summed
// in the symbol's slot of a vector: the sum of all bytes is the class byte.
template <int N, bool KNOWN>
uint32_t classifySse2(uint8_t* records, uint32_t first, uint32_t end, const RecordLayout& layout,
                      const Trial& tr, Histograms& hs) {
  alignas(16) uint8_t slots[256][16] = {};  // symbol -> a one in its trial slot
  alignas(16) uint8_t trialBytes[16] = {}, agree[16] = {}, slotCounts[16] = {};
  for (int i = 0; i < N; ++i) {
    const uint8_t s = tr.code[i];
    trialBytes[i] = s;
    agree[i] = 1;
    if (tr.slot[s] != kNoSlot) slots[s][tr.slot[s]] = 1;
  }
  std::memcpy(slotCounts, tr.slotCount, sizeof tr.slotCount);
  const __m128i trialV = _mm_load_si128(reinterpret_cast<const __m128i*>(trialBytes));
  const __m128i agreeV = _mm_load_si128(reinterpret_cast<const __m128i*>(agree));
  const __m128i slotV = _mm_load_si128(reinterpret_cast<const __m128i*>(slotCounts));
  const __m128i zero = _mm_setzero_si128();
  const int tKnown = tr.knownT;
  // The 16 bytes from a code are read only where they lie inside the records.
  const std::size_t stride = layout.stride, co = layout.codeOffset, cl = layout.classOffset;
  const std::size_t limit = static_cast<std::size_t>(end) * stride;
  uint32_t wide = end;
  while (wide > first && static_cast<std::size_t>(wide - 1) * stride + co + 16 > limit) --wide;
  uint32_t live = 0;
  uint8_t* r = records + static_cast<std::size_t>(first) * stride;
  for (uint32_t i = first; i < wide; ++i, r += stride) {
    // Far enough ahead for the memory to keep up with the count.
    _mm_prefetch(reinterpret_cast<const char*>(r + kPrefetchBytes), _MM_HINT_T0);
    if (r[cl] == kDropped) continue;
    const uint8_t* c = r + co;
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    __m128i sum = _mm_and_si128(_mm_cmpeq_epi8(w, trialV), agreeV);
    if constexpr (!KNOWN) {
      __m128i cnt = zero;
#pragma GCC unroll 9
      for (int k = 0; k < N; ++k) cnt = _mm_add_epi8(cnt, _mm_load_si128(reinterpret_cast<const __m128i*>(slots[c[k]])));
      sum = _mm_add_epi8(sum, _mm_slli_epi16(_mm_min_epu8(cnt, slotV), 4));
    }
    const __m128i s = _mm_sad_epu8(sum, zero);
    const uint32_t v = static_cast<uint32_t>(_mm_cvtsi128_si32(s) + _mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
    r[cl] = static_cast<uint8_t>(v);
    hs.add(live, entryOf(v, tKnown));
    ++live;
  }
  return live + classifyPlain(records, wide, end, layout, tr, hs);
}

template <bool KNOWN>
uint32_t classifySse2Any(uint8_t* records, uint32_t first, uint32_t end, const RecordLayout& layout,
                         const Trial& tr, Histograms& hs) {
  switch (tr.n) {
    case 2: return classifySse2<2, KNOWN>(records, first, end, layout, tr, hs);
    case 3: return classifySse2<3, KNOWN>(records, first, end, layout, tr, hs);
    case 4: return classifySse2<4, KNOWN>(records, first, end, layout, tr, hs);
    case 5: return classifySse2<5, KNOWN>(records, first, end, layout, tr, hs);
    case 6: return classifySse2<6, KNOWN>(records, first, end, layout, tr, hs);
    case 7: return classifySse2<7, KNOWN>(records, first, end, layout, tr, hs);
    case 8: return classifySse2<8, KNOWN>(records, first, end, layout, tr, hs);
    default: return classifySse2<9, KNOWN>(records, first, end, layout, tr, hs);
  }
}

// Two records at a time, one in each half of a vector, and no table per
// position: T is the number of code positions k whose symbol occurs fewer
// times before k than in the trial (which is the sum over the trial's
// symbols of the smaller count). The earlier occurrences come from
// comparing the code with itself shifted by 1 .. N-1 bytes, the trial's
// count of each code symbol from one byte shuffle per 16 symbols. The
// counts are kept by class byte and moved to their entries at the end.
// Per byte of each half: how many of the bytes before it are equal to it,
// counting back 1 .. sizeof...(D) bytes.
template <int... D>
__attribute__((target("avx2"))) inline __m256i earlierSame(__m256i w, std::integer_sequence<int, D...>) {
  const __m256i fill = _mm256_set1_epi8(static_cast<char>(0xFF));  // shifted in: no symbol, never equal
  __m256i before = _mm256_setzero_si256();
  ((before = _mm256_sub_epi8(before, _mm256_cmpeq_epi8(w, _mm256_alignr_epi8(w, fill, 15 - D)))), ...);
  return before;
}

template <int N, bool KNOWN, bool WIDE>
__attribute__((target("avx2"))) uint32_t classifyAvx2(uint8_t* records, uint32_t first, uint32_t end,
                                                      const RecordLayout& layout, const Trial& tr,
                                                      uint32_t* counts) {
  alignas(32) uint8_t trialBytes[32] = {}, agree[32] = {}, tcBytes[48] = {};
  for (int h = 0; h < 2; ++h)
    for (int i = 0; i < N; ++i) {
      trialBytes[16 * h + i] = tr.code[i];
      agree[16 * h + i] = 1;
    }
  for (int s = 0; s < 48; ++s)
    if (tr.slot[s] != kNoSlot) tcBytes[s] = tr.slotCount[tr.slot[s]];
  const __m256i trialV = _mm256_load_si256(reinterpret_cast<const __m256i*>(trialBytes));
  const __m256i agreeV = _mm256_load_si256(reinterpret_cast<const __m256i*>(agree));
  const __m256i sixteenV = _mm256_slli_epi16(agreeV, 4);
  const __m256i tc0 = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tcBytes)));
  const __m256i tc1 = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tcBytes + 16)));
  const __m256i tc2 = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tcBytes + 32)));
  const __m256i fifteen = _mm256_set1_epi8(15), thirtyOne = _mm256_set1_epi8(31);
  const __m256i sixteen = _mm256_set1_epi8(16), thirtyTwo = _mm256_set1_epi8(32);
  const __m256i zero = _mm256_setzero_si256();

  uint32_t byClass[4][kClassCount] = {};  // four, so that a run of one class does not wait on one store
  const std::size_t stride = layout.stride, co = layout.codeOffset, cl = layout.classOffset;
  const std::size_t limit = static_cast<std::size_t>(end) * stride;
  // Pairs whose 16 bytes from the second code lie inside the records.
  uint32_t wide = end;
  while (wide > first && static_cast<std::size_t>(wide - 1) * stride + co + 16 > limit) --wide;
  if ((wide - first) % 2) --wide;
  uint32_t live = 0;
  uint8_t* r = records + static_cast<std::size_t>(first) * stride;
  for (uint32_t i = first; i < wide; i += 2, r += 2 * stride) {
    _mm_prefetch(reinterpret_cast<const char*>(r + kPrefetchBytes), _MM_HINT_T0);
    const bool keep0 = r[cl] != kDropped, keep1 = r[stride + cl] != kDropped;
    if (!keep0 && !keep1) continue;
    const __m256i w = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r + co))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + stride + co)), 1);
    __m256i sum = _mm256_and_si256(_mm256_cmpeq_epi8(w, trialV), agreeV);
    if constexpr (!KNOWN) {
      const __m256i before = earlierSame(w, std::make_integer_sequence<int, N - 1>{});
      // The trial's count of each code symbol; a shuffle gives 0 where an index has its top bit set.
      __m256i tc = _mm256_shuffle_epi8(tc0, _mm256_or_si256(w, _mm256_cmpgt_epi8(w, fifteen)));
      if constexpr (WIDE) {
        tc = _mm256_or_si256(tc, _mm256_shuffle_epi8(tc1, _mm256_or_si256(_mm256_sub_epi8(w, sixteen),
                                                                            _mm256_cmpgt_epi8(w, thirtyOne))));
        tc = _mm256_or_si256(tc, _mm256_shuffle_epi8(tc2, _mm256_sub_epi8(w, thirtyTwo)));
      }
      sum = _mm256_add_epi8(sum, _mm256_and_si256(_mm256_cmpgt_epi8(tc, before), sixteenV));
    }
    __m256i s = _mm256_sad_epu8(sum, zero);
    s = _mm256_add_epi64(s, _mm256_srli_si256(s, 8));
    const uint32_t v0 = static_cast<uint32_t>(_mm256_cvtsi256_si32(s));
    const uint32_t v1 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(s, 1)));
    const uint32_t sub = (i >> 1 & 1) * 2;
    if (keep0) {
      r[cl] = static_cast<uint8_t>(v0);
      ++byClass[sub][v0];
      ++live;
    }
    if (keep1) {
      r[stride + cl] = static_cast<uint8_t>(v1);
      ++byClass[sub + 1][v1];
      ++live;
    }
  }
  for (uint32_t v = 0; v < kClassCount; ++v) {
    const uint32_t c = byClass[0][v] + byClass[1][v] + byClass[2][v] + byClass[3][v];
    if (c) counts[entryOf(v, tr.knownT)] += c;
  }
  Histograms rest(counts, kClassCount, false);
  return live + classifyPlain(records, wide, end, layout, tr, rest);
}

// Records of 16 bytes whose code and class byte fill bytes 8..15 (n <= 7),
// in batches of 32 records (eight cache lines). Four records at a time
// their bytes 8..15 are packed into one vector, one 8-byte group per
// record. Per byte of a group: 1 where the code agrees with the trial; 16
// where the symbol occurs fewer times before it in the code than in the
// trial (the earlier occurrences from shifts within the group); 255 at the
// class byte of a dropped record (the trial's byte there is kDropped);
// nothing at the bytes beyond the code. One sum per group is the class
// byte, or passes 255 for a dropped record, so that the 32 sums of a batch
// packed into one vector of bytes (saturated) are its class bytes. They are
// stored, and plain code writes them to the records and counts them, which
// leaves the vector units to the classes.
struct PackedConstants {
  __m256i trial, agree, sixteen, dropped, lowSymbols, tc0, tc1, tc2, sixteenAll, thirtyOne, thirtyTwo;
};

// The sums of the four records of the 64 bytes at `line`, as four 64-bit
// values: records 0 and 2 in the low half, 1 and 3 in the high one.
template <int N, bool KNOWN, bool WIDE>
__attribute__((target("avx2"), always_inline)) inline __m256i packedSums(const uint8_t* line,
                                                                        const PackedConstants& k) {
  _mm_prefetch(reinterpret_cast<const char*>(line + kPrefetchQuadBytes), _MM_HINT_T0);
  // Groups: records 0, 2 | 1, 3.
  const __m256i w = _mm256_unpackhi_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(line)),
                                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + 32)));
  __m256i sum = _mm256_and_si256(_mm256_cmpeq_epi8(w, k.trial), k.agree);
  if constexpr (!KNOWN) {
    // Minus the occurrences of each byte's symbol before it in the group:
    // a byte meets only the bytes before it, so a code's byte meets only
    // the code.
    __m256i before = _mm256_setzero_si256();
#pragma GCC unroll 8
    for (int d = 1; d < N; ++d) before = _mm256_add_epi8(before, _mm256_cmpeq_epi8(w, _mm256_slli_epi64(w, 8 * d)));
    // Minus the trial's count of each code symbol: symbols 1..15 index
    // the first table, a larger one gets the top bit, for which a shuffle
    // gives 0.
    __m256i tc = _mm256_shuffle_epi8(k.tc0, _mm256_adds_epu8(w, k.lowSymbols));
    if constexpr (WIDE) {
      tc = _mm256_or_si256(tc, _mm256_shuffle_epi8(k.tc1, _mm256_or_si256(_mm256_sub_epi8(w, k.sixteenAll),
                                                                            _mm256_cmpgt_epi8(w, k.thirtyOne))));
      tc = _mm256_or_si256(tc, _mm256_shuffle_epi8(k.tc2, _mm256_sub_epi8(w, k.thirtyTwo)));
    }
    // Fewer earlier occurrences than the trial's count: 16 (none beyond the code).
    sum = _mm256_add_epi8(sum, _mm256_and_si256(_mm256_cmpgt_epi8(before, tc), k.sixteen));
  }
  return _mm256_sad_epu8(sum, _mm256_setzero_si256());
}

// Whether every record of the 32 at `batch` is dropped: their class bytes
// lie at CLASS and 16 + CLASS of each 32 bytes.
template <int CLASS>
__attribute__((target("avx2"), always_inline)) inline bool allDroppedAvx2(const uint8_t* batch, __m256i dropped) {
  __m256i all = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(batch));
#pragma GCC unroll 16
  for (int k = 1; k < 16; ++k)
    all = _mm256_and_si256(all, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(batch + 32 * k)));
  constexpr uint32_t classBits = 1u << CLASS | 1u << (16 + CLASS);
  return (static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(all, dropped))) & classBits) == classBits;
}

// Byte j of a batch's packed class vector: the record it belongs to.
constexpr uint32_t packedRecord(uint32_t j) {
  const uint32_t lane = j / 16, m = j % 16, t = m % 4;
  const uint32_t quad = 4 * (m / 8) + 2 * (m % 8 / 4) + (t & 1);
  return 4 * quad + 2 * (t >> 1) + lane;
}

template <int N, bool KNOWN, bool WIDE>
__attribute__((target("avx2"))) uint32_t classifyAvx2Packed(uint8_t* records, uint32_t first, uint32_t end,
                                                            const Trial& tr, uint32_t* counts) {
  alignas(32) uint8_t trialBytes[32] = {}, agree[32] = {}, sixteen[32] = {}, tcBytes[48] = {};
  for (int g = 0; g < 4; ++g)
    for (int i = 0; i < N; ++i) {
      trialBytes[8 * g + i] = tr.code[i];
      agree[8 * g + i] = 1;
      sixteen[8 * g + i] = 16;
    }
  for (int g = 0; g < 4; ++g) trialBytes[8 * g + N] = agree[8 * g + N] = kDropped;
  for (int s = 0; s < 48; ++s)
    if (tr.slot[s] != kNoSlot) tcBytes[s] = static_cast<uint8_t>(-tr.slotCount[tr.slot[s]]);
  PackedConstants k;
  k.trial = _mm256_load_si256(reinterpret_cast<const __m256i*>(trialBytes));
  k.agree = _mm256_load_si256(reinterpret_cast<const __m256i*>(agree));
  k.sixteen = _mm256_load_si256(reinterpret_cast<const __m256i*>(sixteen));
  k.dropped = _mm256_set1_epi8(static_cast<char>(kDropped));
  k.lowSymbols = _mm256_set1_epi8(0x70);  // 1..15 keep their low bits, 16 and more reach the top bit
  k.tc0 = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tcBytes)));
  k.tc1 = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tcBytes + 16)));
  k.tc2 = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tcBytes + 32)));
  k.sixteenAll = _mm256_set1_epi8(16);
  k.thirtyOne = _mm256_set1_epi8(31);
  k.thirtyTwo = _mm256_set1_epi8(32);
  constexpr int kStride = 16, kClass = 8 + N, kBatch = 32, kHists = 8;

  // Eight sub-histograms over every byte value (255: dropped), byte j of a
  // batch in sub-histogram j mod 8: in a run of one class an increment
  // waits on the store of the batch before, not on the one just made.
  alignas(32) uint32_t byClass[kHists][256] = {};
  // The class bytes of a batch are written and counted while the next
  // batch's are computed: two buffers.
  alignas(32) uint8_t cls[2][kBatch];
  auto put = [&byClass](uint8_t* batch, const uint8_t* c) {
#pragma GCC unroll 32
    for (uint32_t j = 0; j < kBatch; ++j) {
      const uint8_t v = c[j];
      batch[packedRecord(j) * kStride + kClass] = v;
      ++byClass[j % kHists][v];
    }
  };
  // Where most records have left the list a batch of them all is passed
  // over: once a batch was found all dropped, the next is looked at first.
  const uint32_t whole = first + (end - first) / kBatch * kBatch;
  uint8_t* r = records + static_cast<std::size_t>(first) * kStride;
  uint8_t* pending = nullptr;  // the batch whose class bytes wait in cls[buffer ^ 1]
  int buffer = 0;
  bool sparse = false;
  for (uint32_t i = first; i < whole; i += kBatch, r += kBatch * kStride) {
    if (sparse && allDroppedAvx2<kClass>(r, k.dropped)) continue;
    __m256i half[2];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      const uint8_t* line = r + 4 * 64 * h;
      const __m256i a = _mm256_or_si256(packedSums<N, KNOWN, WIDE>(line, k),
                                        _mm256_slli_epi64(packedSums<N, KNOWN, WIDE>(line + 64, k), 32));
      const __m256i b = _mm256_or_si256(packedSums<N, KNOWN, WIDE>(line + 128, k),
                                        _mm256_slli_epi64(packedSums<N, KNOWN, WIDE>(line + 192, k), 32));
      half[h] = _mm256_packus_epi32(a, b);
    }
    const __m256i v = _mm256_packus_epi16(half[0], half[1]);
    _mm256_store_si256(reinterpret_cast<__m256i*>(cls[buffer]), v);
    // Read back by plain loads, not taken out of the vector one by one.
    asm("" : : "r"(cls[buffer]) : "memory");
    sparse = _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, k.dropped)) == -1;
    if (pending != nullptr) put(pending, cls[buffer ^ 1]);
    pending = sparse ? nullptr : r;
    buffer ^= 1;
  }
  if (pending != nullptr) put(pending, cls[buffer ^ 1]);
  uint32_t live = 0;
  for (uint32_t c = 0; c < kClassCount; ++c) {
    uint32_t total = 0;
    for (const auto& h : byClass) total += h[c];
    if (total) counts[entryOf(c, tr.knownT)] += total;
    live += total;
  }
  Histograms rest(counts, kClassCount, false);
  const RecordLayout layout{kStride, 8, kClass};
  return live + classifyPlain(records, whole, end, layout, tr, rest);
}

template <bool KNOWN, bool WIDE>
uint32_t classifyAvx2Any(uint8_t* records, uint32_t first, uint32_t end, const RecordLayout& layout,
                         const Trial& tr, uint32_t* counts) {
  if (layout.stride == 16 && layout.codeOffset == 8 && layout.classOffset == 8u + static_cast<unsigned>(tr.n))
    switch (tr.n) {
      case 2: return classifyAvx2Packed<2, KNOWN, WIDE>(records, first, end, tr, counts);
      case 3: return classifyAvx2Packed<3, KNOWN, WIDE>(records, first, end, tr, counts);
      case 4: return classifyAvx2Packed<4, KNOWN, WIDE>(records, first, end, tr, counts);
      case 5: return classifyAvx2Packed<5, KNOWN, WIDE>(records, first, end, tr, counts);
      case 6: return classifyAvx2Packed<6, KNOWN, WIDE>(records, first, end, tr, counts);
      case 7: return classifyAvx2Packed<7, KNOWN, WIDE>(records, first, end, tr, counts);
      default: break;
    }
  switch (tr.n) {
    case 2: return classifyAvx2<2, KNOWN, WIDE>(records, first, end, layout, tr, counts);
    case 3: return classifyAvx2<3, KNOWN, WIDE>(records, first, end, layout, tr, counts);
    case 4: return classifyAvx2<4, KNOWN, WIDE>(records, first, end, layout, tr, counts);
    case 5: return classifyAvx2<5, KNOWN, WIDE>(records, first, end, layout, tr, counts);
    case 6: return classifyAvx2<6, KNOWN, WIDE>(records, first, end, layout, tr, counts);
    case 7: return classifyAvx2<7, KNOWN, WIDE>(records, first, end, layout, tr, counts);
    case 8: return classifyAvx2<8, KNOWN, WIDE>(records, first, end, layout, tr, counts);
    default: return classifyAvx2<9, KNOWN, WIDE>(records, first, end, layout, tr, counts);
  }
}

#endif

}  // namespace

uint32_t classifyRecords(uint8_t* records, uint32_t first, uint32_t end, const RecordLayout& layout,
                         const uint8_t* trial, int n, SymbolSet counted, int knownT, uint32_t* counts) {
  const Trial tr(trial, n, counted, knownT);
#if defined(__x86_64__)
  if (simdLevel() == SimdLevel::avx2 && n >= 2 && n <= 9) {
    if (knownT >= 0) return classifyAvx2Any<true, false>(records, first, end, layout, tr, counts);
    // Symbols from 16 on need the trial's counts of 16 .. 47 too.
    const bool wide = (counted >> 16) != 0;
    return wide ? classifyAvx2Any<false, true>(records, first, end, layout, tr, counts)
                : classifyAvx2Any<false, false>(records, first, end, layout, tr, counts);
  }
#endif
  Histograms hs(counts, kClassCount, true);
  uint32_t live;
#if defined(__x86_64__)
  if (simdLevel() != SimdLevel::scalar && n >= 2 && n <= 9)
    live = knownT >= 0 ? classifySse2Any<true>(records, first, end, layout, tr, hs)
                       : classifySse2Any<false>(records, first, end, layout, tr, hs);
  else
#endif
    live = classifyPlain(records, first, end, layout, tr, hs);
  hs.merge();
  return live;
}

}  // namespace qv
