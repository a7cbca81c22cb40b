// The scoring kernels on one core beside their references, with fixed
// seeds: every figure is printed with the reference measured in the same
// run, and every kernel result is checked against the reference's.
#include "bench/kernel_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "bench/load.h"
#include "shell/current_game.h"
#include "engine/score_kernel.h"

namespace qv::bench {

namespace {

double seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Best-of counts rest on this: the scorers get this many rounds each, the variable code twice as
// many in a full run.
constexpr int kRounds = 3;

// Pairs per second of work(a, b), which returns the pairs it scored.
template <class Work>
double rate(Work& work, std::size_t a, std::size_t b) {
  const auto t0 = std::chrono::steady_clock::now();
  const uint64_t pairs = work(a, b);
  return pairs / seconds(t0);
}

// Codes as n bytes each, one after the other.
struct Codes {
  // Must be set before size() is called, which divides by it. Pointers from operator[] go into
  // bytes and do not survive its growth.
  int n = 0;
  std::vector<uint8_t> bytes;
  std::size_t size() const { return bytes.size() / static_cast<std::size_t>(n); }
  const uint8_t* operator[](std::size_t i) const { return bytes.data() + i * static_cast<std::size_t>(n); }
};

// The straightforward scorer: both codes recounted for every pair.
int recountClass(const uint8_t* g, const uint8_t* s, int n, int f) {
  // Symbols run from 1 to 36, so index 0 stays unused.
  int cg[37] = {}, cs[37] = {};
  int p = 0;
  for (int i = 0; i < n; ++i) {
    p += g[i] == s[i];
    ++cg[g[i]];
    ++cs[s[i]];
  }
  int t = 0;
  // t counts every symbol the codes share, those in the right place included. For 1 1 2 against 1
  // 2 2, p is 2 and t is 1 + 1 = 2, which gives class 16 * 2 + 2 = 34. The index keeps p and t
  // apart only while t stays below 16.
  for (int k = 1; k <= f; ++k) t += cg[k] < cs[k] ? cg[k] : cs[k];
  return t ? 16 * p + t : 0;
}

// Calls visit(code) for every code over f symbols with repetitions, in
// odometer order.
template <class Visit>
void eachCode(int n, int f, Visit visit) {
  // Starts at the code of all ones, the lowest one, as symbol 0 is not used.
  std::vector<uint8_t> code(static_cast<std::size_t>(n), 1);
  for (;;) {
    visit(code.data());
    // Counts up from the right: places already at f fall back to 1 and the next place to the left
    // goes up by one. With n = 2 and f = 3 the order is 11, 12, 13, 21 and so on up to 33, where j
    // runs off the left end and the walk stops.
    int j = n - 1;
    while (j >= 0 && code[j] == f) code[j--] = 1;
    if (j < 0) return;
    ++code[j];
  }
}

// Holds all f^n codes at once, so the size grows fast: 7 places over 9 symbols are 4,782,969 codes
// of 7 bytes.
Codes allCodes(int n, int f) {
  Codes c;
  c.n = n;
  eachCode(n, f, [&](const uint8_t* code) { c.bytes.insert(c.bytes.end(), code, code + n); });
  return c;
}

// ---- The record scorer the search used before, reconstructed -------------------
// A check of the kernel's classes and of the pruned search's outcome; it
// runs slower than the former engine's own scorer did, so its speed is no
// reference.
// One record of 16 W bytes per secret (its code, then its count of each
// symbol 1..f), one guess prepared once, one SSE2 pass per pair, one
// histogram and the pruning test after every count.
struct OldGuess {
  // The alignment is required by the aligned loads in oldClass. counts has the layout of a record,
  // with symbol s at byte n + s - 1, so the 36 possible symbols fit its 48 bytes only for n up to
  // 12.
  alignas(16) uint8_t code[16];
  alignas(16) uint8_t sixteen[16];
  alignas(16) uint8_t counts[48];
  int n;
};

// The first n bytes of counts stay 0. They lie opposite the record's code bytes, so the minimum
// taken there is 0 and the code does not leak into the symbol count.
OldGuess oldPrepare(const uint8_t* g, int n, int f) {
  OldGuess v{};
  v.n = n;
  // Places after the code are filled with a value that no symbol or count reaches, so they never
  // compare as equal.
  std::memset(v.code, 0xFF, sizeof v.code);
  std::memcpy(v.code, g, static_cast<std::size_t>(n));
  std::memset(v.sixteen, 16, static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) ++v.counts[n + g[i] - 1];
  for (int s = f + 1; s <= 36; ++s) v.counts[n + s - 1] = 0;
  return v;
}

// A record needs n + f bytes, rounded up to w blocks of 16: 5 of 8 takes 13 bytes and one block, 8
// of 9 takes 17 bytes and two.
std::vector<uint8_t> oldRecords(const Codes& secrets, int f, int w) {
  const int n = secrets.n;
  std::vector<uint8_t> r(secrets.size() * 16 * w + 64, 0);
  for (std::size_t k = 0; k < secrets.size(); ++k) {
    uint8_t* d = r.data() + k * 16 * w;
    std::memcpy(d, secrets[k], static_cast<std::size_t>(n));
    // Places the counts as oldPrepare does for the guess; with n = 5, symbol 1 is counted in byte
    // 5 and symbol 8 in byte 12. Both layouts must change together.
    for (int i = 0; i < n; ++i) ++d[n + secrets[k][i] - 1];
  }
  (void)f;
  return r;
}

// Adds up the whole class index in bytes: every matching place gives 16, every shared symbol gives
// 1 through the minimum of the two counts, and the sum over all bytes is 16 * p + t. W is the
// record's length in blocks, fixed at compile time so that the unused blocks cost nothing.
template <int W>
int oldClass(const OldGuess& v, const uint8_t* s) {
#if defined(__SSE2__)
  const __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i same = _mm_and_si128(_mm_cmpeq_epi8(w0, _mm_load_si128(reinterpret_cast<const __m128i*>(v.code))),
                                     _mm_load_si128(reinterpret_cast<const __m128i*>(v.sixteen)));
  // No byte can overflow: a byte in the code part holds at most 16 and one in the count part at
  // most n.
  __m128i mn = _mm_add_epi8(same, _mm_min_epu8(w0, _mm_load_si128(reinterpret_cast<const __m128i*>(v.counts))));
  if constexpr (W >= 2)
    mn = _mm_add_epi8(mn, _mm_min_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16)),
                                       _mm_load_si128(reinterpret_cast<const __m128i*>(v.counts + 16))));
  if constexpr (W >= 3)
    mn = _mm_add_epi8(mn, _mm_min_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32)),
                                       _mm_load_si128(reinterpret_cast<const __m128i*>(v.counts + 32))));
  // Sums the bytes of each 8-byte half separately; the next line adds the two halves.
  const __m128i sum = _mm_sad_epu8(mn, _mm_setzero_si128());
  const int idx = _mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_srli_si128(sum, 8));
  // The low four bits are t. Without a shared symbol no place can match either, and the class is
  // 0.
  return (idx & 15) ? idx : 0;
#else
  int p = 0, t = 0;
  for (int i = 0; i < v.n; ++i) p += s[i] == v.code[i];
  for (int i = 0; i < 16 * W; ++i) t += s[i] < v.counts[i] ? s[i] : v.counts[i];
  return t ? 16 * p + t : 0;
#endif
}

// Sorts the secrets into classes for one guess and gives up as soon as the guess cannot beat best.
// It returns false for a rejected guess and leaves out untouched then, so callers may read out
// only after true. pairs grows by the pairs really scored in both cases.
template <int W>
bool oldScore(const OldGuess& v, const uint8_t* rec, uint32_t count, const Measures& best, uint32_t* cnt,
              Measures& out, uint64_t& pairs) {
  std::memset(cnt, 0, sizeof(uint32_t) * kClassCount);
  bool track = false;
  int64_t sq = 0;
  for (uint32_t i = 0; i < count; ++i, rec += 16 * W) {
    const uint32_t val = ++cnt[oldClass<W>(v, rec)];
    // The sum of squares matters only once a class is as large as the best guess's largest, so
    // until then the loop does nothing but count.
    if (__builtin_expect(val >= best.largest || track, 0)) {
      // A larger largest class loses whatever the other measures are.
      if (val > best.largest) {
        pairs += i + 1;
        return false;
      }
      if (!track) {
        track = true;
        sq = 0;
        // Summed from scratch at this moment; cnt already contains the current secret.
        for (int j = 0; j < kClassCount; ++j) sq += int64_t{cnt[j]} * cnt[j];
      } else {
        // Raising a count from v - 1 to v adds 2v - 1 to the sum of squares: from 4 to 5 that is
        // 25 - 16 = 9.
        sq += 2 * int64_t{val} - 1;
      }
      // The largest class is level with best here, so the squares decide. An equal sum is already
      // lost while secrets remain, since each of them raises it; after the last secret a tie may
      // still win by its number of classes.
      if (sq > best.squares || (sq == best.squares && i + 1 < count)) {
        pairs += i + 1;
        return false;
      }
    }
  }
  pairs += count;
  // Worked out anew from the finished counts, as sq is not kept for a guess that never reached
  // best.largest.
  out = Measures{0, 0, 0};
  for (int j = 0; j < kClassCount; ++j) {
    out.largest = std::max(out.largest, cnt[j]);
    out.squares += int64_t{cnt[j]} * cnt[j];
    out.classes += cnt[j] != 0;
  }
  return true;
}

bool oldScoreW(int w, const OldGuess& v, const uint8_t* rec, uint32_t count, const Measures& best, uint32_t* cnt,
               Measures& out, uint64_t& pairs) {
  // w comes from (n + f + 15) / 16 and must be 1, 2 or 3; any other value would be read as records
  // of three blocks.
  switch (w) {
    case 1:
      return oldScore<1>(v, rec, count, best, cnt, out, pairs);
    case 2:
      return oldScore<2>(v, rec, count, best, cnt, out, pairs);
    default:
      return oldScore<3>(v, rec, count, best, cnt, out, pairs);
  }
}

// ---- The byte-counter reference -----------------------------------------------------
// A structure-of-arrays scorer written for the comparison: per block of
// 32 secrets one row per position and one per symbol (the secret's count
// of it), the class byte of each secret from a compare per position and a
// minimum per symbol of the guess, then per class one compare and one
// subtraction into a vector of 32 byte counters, added up every 255
// blocks. Class 0/0 is the rest. n <= 6 and the avx2 level only.
struct ByteTable {
  int n = 0, f = 0;
  uint32_t count = 0;
  std::size_t blockBytes = 0;
  std::vector<uint8_t> bytes;  // 32-byte aligned from `at`
  uint8_t* data = nullptr;
};

ByteTable byteTable(const Codes& secrets, int f) {
  ByteTable t;
  t.n = secrets.n;
  t.f = f;
  t.count = static_cast<uint32_t>(secrets.size());
  t.blockBytes = 32 * static_cast<std::size_t>(t.n + f);
  const std::size_t blocks = (t.count + 31) / 32;
  t.bytes.assign(blocks * t.blockBytes + 32, 0);
  t.data = t.bytes.data() + (32 - reinterpret_cast<uintptr_t>(t.bytes.data()) % 32) % 32;
  for (uint32_t k = 0; k < t.count; ++k) {
    uint8_t* blk = t.data + (k / 32) * t.blockBytes;
    for (int i = 0; i < t.n; ++i) {
      blk[32 * i + k % 32] = secrets[k][i];
      ++blk[32 * (t.n + secrets[k][i] - 1) + k % 32];
    }
  }
  return t;
}

#if defined(__x86_64__)
template <int N>
__attribute__((target("avx2"))) void byteCounterScore(const ByteTable& t, const uint8_t* guess, uint32_t* counts) {
  constexpr int kClasses = (N * (N + 3)) / 2 - 1;  // T = 1..N, P = 0..T, without N/N-1
  uint8_t cls[kClasses];
  int m = 0;
  for (int tt = 1; tt <= N; ++tt)
    for (int p = 0; p <= tt; ++p)
      if (!(tt == N && p == N - 1)) cls[m++] = static_cast<uint8_t>(16 * p + tt);
  int gc[37] = {};
  for (int i = 0; i < N; ++i) ++gc[guess[i]];
  int rows[N], terms = 0;
  uint8_t cnt[N];
  for (int s = 1; s <= t.f; ++s)
    if (gc[s]) {
      rows[terms] = 32 * (N + s - 1);
      cnt[terms++] = static_cast<uint8_t>(gc[s]);
    }
  __m256i code[N], want[kClasses], acc[kClasses];
  for (int i = 0; i < N; ++i) code[i] = _mm256_set1_epi8(static_cast<char>(guess[i]));
  for (int k = 0; k < kClasses; ++k) {
    want[k] = _mm256_set1_epi8(static_cast<char>(cls[k]));
    acc[k] = _mm256_setzero_si256();
  }
  uint64_t sums[kClasses] = {};
  const uint32_t blocks = (t.count + 31) / 32;
  const __m256i zero = _mm256_setzero_si256();
  auto flush = [&]() __attribute__((target("avx2"))) {
    for (int k = 0; k < kClasses; ++k) {
      alignas(32) uint64_t q[4];
      _mm256_store_si256(reinterpret_cast<__m256i*>(q), _mm256_sad_epu8(acc[k], zero));
      sums[k] += q[0] + q[1] + q[2] + q[3];
      acc[k] = zero;
    }
  };
  for (uint32_t b = 0; b < blocks; ++b) {
    const uint8_t* blk = t.data + b * t.blockBytes;
    __m256i p = zero, tt = zero;
    for (int i = 0; i < N; ++i)
      p = _mm256_sub_epi8(p, _mm256_cmpeq_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(blk + 32 * i)), code[i]));
    for (int j = 0; j < terms; ++j)
      tt = _mm256_add_epi8(tt, _mm256_min_epu8(_mm256_load_si256(reinterpret_cast<const __m256i*>(blk + rows[j])),
                                               _mm256_set1_epi8(static_cast<char>(cnt[j]))));
    const __m256i c = _mm256_andnot_si256(_mm256_cmpeq_epi8(tt, zero), _mm256_add_epi8(_mm256_slli_epi16(p, 4), tt));
#pragma GCC unroll 64
    for (int k = 0; k < kClasses; ++k) acc[k] = _mm256_sub_epi8(acc[k], _mm256_cmpeq_epi8(c, want[k]));
    if (b % 255 == 254) flush();
  }
  flush();
  std::memset(counts, 0, sizeof(uint32_t) * kClassCount);
  uint64_t rest = t.count;
  for (int k = 0; k < kClasses; ++k) {
    counts[cls[k]] = static_cast<uint32_t>(sums[k]);
    rest -= sums[k];
  }
  counts[0] = static_cast<uint32_t>(rest);
}
#endif

// false: not available here (n > 6, or no avx2).
bool byteCounterScoreAny(const ByteTable& t, const uint8_t* guess, uint32_t* counts) {
#if defined(__x86_64__)
  if (!__builtin_cpu_supports("avx2")) return false;
  switch (t.n) {
    case 2: byteCounterScore<2>(t, guess, counts); return true;
    case 3: byteCounterScore<3>(t, guess, counts); return true;
    case 4: byteCounterScore<4>(t, guess, counts); return true;
    case 5: byteCounterScore<5>(t, guess, counts); return true;
    case 6: byteCounterScore<6>(t, guess, counts); return true;
    default: return false;
  }
#else
  (void)t, (void)guess, (void)counts;
  return false;
#endif
}

// The order of the rule: smaller largest class, then smaller sum of squares, then more classes.
// Full equality gives false, so a search that replaces its best only on true keeps the earliest of
// equal guesses.
bool better(const Measures& a, const Measures& b) {
  if (a.largest != b.largest) return a.largest < b.largest;
  if (a.squares != b.squares) return a.squares < b.squares;
  return a.classes > b.classes;
}

// ---- Guess scoring ----------------------------------------------------------------

struct Scenario {
  // opening and secret hold n symbols each, as numbers from 1 to f.
  const char* name;
  int n, f;
  std::vector<uint8_t> opening, secret;
  uint32_t most = 0;  // as late in a game: at most this many secrets, spread over the rest
};

// The possible secrets after the opening was answered against the secret.
Codes secretsAfter(const Scenario& s) {
  // The secret itself gives this answer, so the list that follows is never empty.
  const int answer = recountClass(s.opening.data(), s.secret.data(), s.n, s.f);
  Codes left;
  left.n = s.n;
  eachCode(s.n, s.f, [&](const uint8_t* code) {
    if (recountClass(s.opening.data(), code, s.n, s.f) == answer) left.bytes.insert(left.bytes.end(), code, code + s.n);
  });
  if (s.most == 0 || left.size() <= s.most) return left;
  Codes few;
  few.n = s.n;
  // Rounded down, so the last index stays inside the list: 1000 secrets thinned to 40 give a step
  // of 25 and the indexes 0 to 975.
  const std::size_t step = left.size() / s.most;
  for (std::size_t k = 0; k < s.most; ++k) few.bytes.insert(few.bytes.end(), left[k * step], left[k * step] + s.n);
  return few;
}

// The standard fixes the output of mt19937 for a seed, and the plain remainder keeps it that way;
// a library distribution could give other guesses on another platform.
Codes randomGuesses(int n, int f, std::size_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  Codes g;
  g.n = n;
  for (std::size_t k = 0; k < count * static_cast<std::size_t>(n); ++k)
    g.bytes.push_back(static_cast<uint8_t>(1 + rng() % static_cast<uint32_t>(f)));
  return g;
}

bool scoring(const Scenario& s, bool quick) {
  const Codes secrets = secretsAfter(s);
  const uint32_t count = static_cast<uint32_t>(secrets.size());
  const SymbolSet counted = ((SymbolSet{1} << s.f) - 1) << 1;
  std::vector<unsigned char> buffer(secretTableBytes(count, s.n, counted, false));
  SecretTable table(buffer.data(), count, s.n, counted, false);
  for (std::size_t k = 0; k < count; ++k) table.add(secrets[k]);
  const int w = (s.n + s.f + 15) / 16;
  const std::vector<uint8_t> records = oldRecords(secrets, s.f, w);

  // Every guess scored in full (nothing to beat), by the kernel, by the
  // record scorer and, for the first guesses, by the recounting scorer.
  const double budget = quick ? 2e6 : s.most ? 3e8 : 1.5e9;
  const std::size_t guessCount = std::max<std::size_t>(1, static_cast<std::size_t>(budget / count));
  const Codes guesses = randomGuesses(s.n, s.f, guessCount, 1);
  uint32_t counts[kClassCount];
  Measures m;

  // The kernel's sums of squares, which the other scorers must match.
  std::vector<int64_t> squares(guessCount);
  bool ok = true;
  auto kernel = [&](std::size_t a, std::size_t b) {
    uint64_t pairs = 0;
    for (std::size_t k = a; k < b; ++k) {
      std::memset(counts, 0, sizeof counts);
      scoreGuess(table, guesses[k], 0, count, Measures{}, counts, m, pairs);
      squares[k] = m.squares;
    }
    return pairs;
  };
  // The same guesses 16 at a time, the table range by range.
  constexpr int kBatch = 16;
  std::vector<uint32_t> cs(kBatch * kClassCount);
  auto batched = [&](std::size_t a, std::size_t b) {
    uint64_t pairs = 0;
    Measures ms[kBatch];
    bool kept[kBatch];
    const uint8_t* batch[kBatch];
    for (std::size_t k = a; k < b; k += kBatch) {
      const int size = static_cast<int>(std::min<std::size_t>(kBatch, b - k));
      for (int i = 0; i < size; ++i) batch[i] = guesses[k + i];
      std::fill(cs.begin(), cs.end(), 0);
      scoreGuesses(table, batch, size, Measures{}, reinterpret_cast<uint32_t(*)[kClassCount]>(cs.data()), ms, kept,
                   pairs);
      for (int i = 0; i < size; ++i) ok &= ms[i].squares == squares[k + i];
    }
    return pairs;
  };
  auto recordScorer = [&](std::size_t a, std::size_t b) {
    uint64_t pairs = 0;
    for (std::size_t k = a; k < b; ++k) {
      oldScoreW(w, oldPrepare(guesses[k], s.n, s.f), records.data(), count, Measures{}, counts, m, pairs);
      ok &= m.squares == squares[k];
    }
    return pairs;
  };
  // The byte-counter reference (n <= 6, avx2): the last round's padding
  // secrets of its table are zero and fall in its class 0/0, which it
  // takes as the rest of the real secrets, so its counts are exact.
  const ByteTable bt = byteTable(secrets, s.f);
  std::vector<uint32_t> bc(kClassCount);
  const bool withBytes = byteCounterScoreAny(bt, guesses[0], bc.data());
  auto byteCounter = [&](std::size_t a, std::size_t b) {
    for (std::size_t k = a; k < b; ++k) {
      byteCounterScoreAny(bt, guesses[k], bc.data());
      int64_t sq = 0;
      for (uint32_t c : bc) sq += int64_t{c} * c;
      ok &= sq == squares[k];
    }
    return uint64_t{count} * (b - a);
  };
  auto recounting = [&](std::size_t a, std::size_t b) {
    for (std::size_t k = a; k < b; ++k) {
      std::memset(counts, 0, sizeof counts);
      for (uint32_t i = 0; i < count; ++i) ++counts[recountClass(guesses[k], secrets[i], s.n, s.f)];
      int64_t sq = 0;
      for (uint32_t c : counts) sq += int64_t{c} * c;
      ok &= sq == squares[k];
    }
    return uint64_t{count} * (b - a);
  };
  // Rounds in turn, so that a busy moment of the machine does not fall on
  // one scorer only; each figure is the best round.
  double kernelRate = 0, batchRate = 0, oldRate = 0, recountRate = 0, byteRate = 0;
  for (int r = 0; r < kRounds; ++r) {
    const std::size_t a = guessCount * r / kRounds, b = guessCount * (r + 1) / kRounds;
    if (a == b) continue;
    kernelRate = std::max(kernelRate, rate(kernel, a, b));
    batchRate = std::max(batchRate, rate(batched, a, b));
    if (withBytes) byteRate = std::max(byteRate, rate(byteCounter, a, b));
    oldRate = std::max(oldRate, rate(recordScorer, a, a + std::max<std::size_t>(1, (b - a) / 3)));
    recountRate = std::max(recountRate, rate(recounting, a, a + std::max<std::size_t>(1, (b - a) / 20)));
  }
  // The record scorer here is a reconstruction, slower than the former
  // engine was: it checks the kernel's classes, and its speed is no
  // reference.
  (void)oldRate;
  std::printf("  %-11s %8u secrets  kernel %5.2f G pairs/s (%d guesses at a time %5.2f G)   recounting %5.3f G"
              " (x%.0f)  load %.1f%s\n",
              s.name, count, kernelRate / 1e9, kBatch, batchRate / 1e9, recountRate / 1e9, kernelRate / recountRate,
              machine_load(), ok ? "" : "  MISMATCH");
  if (withBytes)
    std::printf("  %-11s byte-counter reference %5.2f G pairs/s: the kernel x%.2f  load %.1f\n", "", byteRate / 1e9,
                kernelRate / byteRate, machine_load());

  // The pruned search over the same guesses: the best by the rule, with
  // the early rejection; both scorers must keep the same guesses.
  const std::size_t searchCount =
      std::min({guessCount, quick ? std::size_t{200} : std::size_t{20000}, static_cast<std::size_t>(budget / 3 / count) + 1});
  Measures bestK, bestO;
  std::size_t chosenK = 0, chosenO = 0, keptK = 0, keptO = 0;
  uint64_t pairsK = 0, pairsO = 0;
  auto searchKernel = [&]() {
    bestK = Measures{};
    keptK = pairsK = 0;
    for (std::size_t k = 0; k < searchCount; ++k) {
      std::memset(counts, 0, sizeof counts);
      if (!scoreGuess(table, guesses[k], 0, count, bestK, counts, m, pairsK)) continue;
      ++keptK;
      if (better(m, bestK)) {
        bestK = m;
        chosenK = k;
      }
    }
  };
  auto searchOld = [&]() {
    bestO = Measures{};
    keptO = pairsO = 0;
    for (std::size_t k = 0; k < searchCount; ++k) {
      if (!oldScoreW(w, oldPrepare(guesses[k], s.n, s.f), records.data(), count, bestO, counts, m, pairsO)) continue;
      ++keptO;
      if (better(m, bestO)) {
        bestO = m;
        chosenO = k;
      }
    }
  };
  double searchK = 1e30, searchO = 1e30;
  for (int r = 0; r < kRounds; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    searchKernel();
    searchK = std::min(searchK, seconds(t0));
    t0 = std::chrono::steady_clock::now();
    searchOld();
    searchO = std::min(searchO, seconds(t0));
  }
  const bool same = chosenK == chosenO && keptK == keptO && bestK.squares == bestO.squares;
  ok &= same;
  std::printf("  %-11s pruned search of %zu guesses: kernel %.3f s (%llu pairs), %zu kept, the same as the"
              " reconstructed record scorer's%s  load %.1f\n",
              "", searchCount, searchK, static_cast<unsigned long long>(pairsK), keptK, same ? "" : ": MISMATCH",
              machine_load());
  (void)pairsO;
  (void)searchO;
  return ok;
}

// ---- The variable code's first answer ---------------------------------------------------

// The classic count: per record the positions compared and the trial's
// counts recounted.
uint32_t classicClassify(uint8_t* records, uint32_t count, const RecordLayout& l, const uint8_t* trial, int n,
                         uint32_t* counts) {
  uint8_t tc[37] = {};
  for (int i = 0; i < n; ++i) ++tc[trial[i]];
  for (uint32_t k = 0; k < count; ++k) {
    uint8_t* r = records + k * l.stride;
    const uint8_t* d = r + l.codeOffset;
    int p = 0;
    for (int i = 0; i < n; ++i) p += d[i] == trial[i];
    // A fresh copy for each record, because the loop below uses the counts up.
    uint8_t used[37];
    std::memcpy(used, tc, sizeof used);
    int t = 0;
    for (int i = 0; i < n; ++i)
      if (used[d[i]] > 0) {
        // Each trial symbol can be matched once. For trial 1 1 2 and code 1 2 2 the first 1 and
        // the first 2 find a partner and the second 2 does not, so t is 2, the same as the sum of
        // minima.
        --used[d[i]];
        ++t;
      }
    // The byte kept in the record has t in the high half and p in the low half, the reverse of the
    // counter's index: p = 1 and t = 3 store 49 but count in class 19.
    r[l.classOffset] = static_cast<uint8_t>(t * 16 + p);
    ++counts[16 * p + t];
  }
  return count;
}

bool variableCode(const char* name, int n, int f, bool quick, int rounds = kRounds) {
  const Codes all = allCodes(n, f);
  const uint32_t count = static_cast<uint32_t>(all.size());
  const std::size_t stride = (n + 9 + 15) / 16 * 16;  // as the memory budget counts a node
  const RecordLayout layout{stride, 8, static_cast<std::size_t>(8 + n)};
  std::vector<uint8_t> records(count * stride, 0), classic, touched;
  for (uint32_t k = 0; k < count; ++k) std::memcpy(records.data() + k * stride + 8, all[k], static_cast<std::size_t>(n));
  classic = touched = records;
  std::vector<uint8_t> trial;
  for (int i = 0; i < n; ++i) trial.push_back(static_cast<uint8_t>(1 + (i / 2) % f));  // 1 1 2 2 3 3 ..
  const SymbolSet counted = ((SymbolSet{1} << f) - 1) << 1;

  const int passes = quick ? 1 : 2 * rounds;
  uint32_t counts[kClassCount] = {}, want[kClassCount] = {};
  double kernelSeconds = 1e30, classicSeconds = 1e30, touchSeconds = 1e30;
  for (int k = 0; k < passes; ++k) {
    // The memory's share: every record's line read and its class byte written, nothing computed.
    auto t0 = std::chrono::steady_clock::now();
    for (uint8_t* r = touched.data(); r < touched.data() + touched.size(); r += stride) r[layout.classOffset] = r[8] ^ 1;
    touchSeconds = std::min(touchSeconds, seconds(t0));
    std::memset(counts, 0, sizeof counts);
    t0 = std::chrono::steady_clock::now();
    classifyRecords(records.data(), 0, count, layout, trial.data(), n, counted, -1, counts);
    kernelSeconds = std::min(kernelSeconds, seconds(t0));
    std::memset(want, 0, sizeof want);
    t0 = std::chrono::steady_clock::now();
    classicClassify(classic.data(), count, layout, trial.data(), n, want);
    classicSeconds = std::min(classicSeconds, seconds(t0));
  }
  const bool ok = std::memcmp(counts, want, sizeof counts) == 0 && records == classic;
  std::printf("  %-11s %8u codes    kernel %5.0f M codes/s   classic count %5.0f M (x%.1f)   the records only"
              " touched (a byte read, the class byte written) %5.0f M/s  load %.1f%s\n",
              name, count, count / kernelSeconds / 1e6, count / classicSeconds / 1e6, classicSeconds / kernelSeconds,
              count / touchSeconds / 1e6, machine_load(), ok ? "" : "  MISMATCH");
  return ok;
}

}  // namespace

bool variableCodeBench(int rounds) {
  std::printf("the variable code's first answer on one core (vector code: %s; all codes with repetitions, the best"
              " of %d passes)\n",
              simdLevelName(simdLevel()), 2 * rounds);
  bool ok = variableCode("6 of 9", 6, 9, false, rounds);
  ok &= variableCode("7 of 9", 7, 9, false, rounds);
  return ok;
}

bool kernelBench(bool quick) {
  std::printf("scoring kernels on one core (vector code: %s)\n", simdLevelName(simdLevel()));
  // In the first scenario the opening 1 1 2 2 3 against 2 1 8 7 7 has one matching place and
  // shares a 1 and a 2, class 16 * 1 + 2 = 18, and the table keeps the codes with that class.
  const Scenario scenarios[] = {
      {"5 of 8", 5, 8, {1, 1, 2, 2, 3}, {2, 1, 8, 7, 7}},
      {"6 of 9", 6, 9, {1, 1, 2, 2, 3, 3}, {4, 9, 1, 3, 5, 2}},
      {"8 of 9", 8, 9, {1, 1, 2, 2, 3, 3, 4, 4}, {5, 2, 9, 1, 4, 7, 3, 8}},
      {"5 of 8 late", 5, 8, {1, 1, 2, 2, 3}, {2, 1, 8, 7, 7}, 40},
      {"8 of 9 late", 8, 9, {1, 1, 2, 2, 3, 3, 4, 4}, {5, 2, 9, 1, 4, 7, 3, 8}, 40},
  };
  // Collected with &=, which still runs each later check after a mismatch, so one run prints all
  // the figures.
  bool ok = true;
  std::printf(" guess scoring after the opening (pairs per second, every guess in full; late: 40 of those secrets)\n");
  for (const Scenario& s : scenarios)
    if (!quick || s.n <= 5) ok &= scoring(s, quick);
  std::printf(" the variable code's first answer (all codes with repetitions)\n");
  ok &= quick ? variableCode("5 of 8", 5, 8, true) : variableCode("6 of 9", 6, 9, false);
  if (!quick) ok &= variableCode("7 of 9", 7, 9, false);
  return ok;
}

}  // namespace qv::bench
