// Scoring one guess against many possible secrets: the guess is prepared
// once (its code, and its counts of the symbols that may still occur), and
// each secret's data entries (code, then counts) are read as 16-byte words:
// P by one byte-wise compare of the code, T by one byte-wise minimum of the
// counts and one horizontal sum. Answers are classes T/P, T = P + Z.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/score_kernel.h"
#include "engine/game_types.h"

namespace qv {

// Class index of the answer T/P: 16 P + T, which the scoring gets as one
// horizontal sum.
constexpr int KLASSE_INDEX(int t, int p) { return p * 16 + t; }
constexpr int KLASSE_T(int index) { return index & 15; }
// The kernel counts every class of a code of up to 9 positions.
static_assert(KLASSE_INDEX(9, 9) < kClassCount);

struct PreparedGuess {
  alignas(16) uint8_t code[16];      // the guess's code in bytes 0 .. n-1
  alignas(16) uint8_t sixteens[16];  // 16 in bytes 0 .. n-1, else 0
  alignas(16) uint8_t ones[16];      // 1 in bytes 0 .. n-1, else 0
  alignas(16) uint8_t counts[48];    // its counts where the secret keeps counts, else 0
  int words = 1;                     // 16-byte words to read: 1..3
  int n = 0;
};

// The scoring's view of the guess whose data entry 1 is at d, for length n
// and the data layout FARBEPL..ENDFARBE of the store: counts are kept only
// for the symbols s with possible[s] = 1 (never for the vacant sign).
inline void prepareGuess(const uint8_t* d, PreparedGuess& v, int n, int farbePl, int endFarbe, const farbfeld& possible) {
  v.n = n;
  std::memset(v.code, 0xFF, sizeof v.code);
  std::memset(v.counts, 0, sizeof v.counts);
  std::memcpy(v.code, d, static_cast<std::size_t>(n));
  std::memset(v.sixteens, 0, sizeof v.sixteens);
  std::memset(v.sixteens, 16, static_cast<std::size_t>(n));
  std::memset(v.ones, 0, sizeof v.ones);
  std::memset(v.ones, 1, static_cast<std::size_t>(n));
  for (int e = farbePl + 1; e <= endFarbe; ++e)
    if (possible[e - farbePl] == 1) v.counts[e - 1] = d[e - 1];
  const int w = (endFarbe + 15) / 16;
  v.words = w < 1 ? 1 : w;
}

// The answer class of the secret whose data entry 1 is at s; W words.
template <int W>
inline int KLASSE(const PreparedGuess& v, const uint8_t* s) {
#if defined(__SSE2__)
  // Bytes 0 .. n-1: 16 where the positions agree (the guess's counts are 0
  // there); the other bytes: the smaller of the two counts. The sum is
  // 16 P + T.
  const __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i equal = _mm_and_si128(
      _mm_cmpeq_epi8(w0, _mm_load_si128(reinterpret_cast<const __m128i*>(v.code))),
      _mm_load_si128(reinterpret_cast<const __m128i*>(v.sixteens)));
  __m128i mn = _mm_add_epi8(equal, _mm_min_epu8(w0, _mm_load_si128(reinterpret_cast<const __m128i*>(v.counts))));
  if constexpr (W >= 2)
    mn = _mm_add_epi8(mn, _mm_min_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16)),
                                       _mm_load_si128(reinterpret_cast<const __m128i*>(v.counts + 16))));
  if constexpr (W >= 3)
    mn = _mm_add_epi8(mn, _mm_min_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32)),
                                       _mm_load_si128(reinterpret_cast<const __m128i*>(v.counts + 32))));
  const __m128i sum = _mm_sad_epu8(mn, _mm_setzero_si128());
  const int idx = _mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_srli_si128(sum, 8));
  // No common symbol: no agreeing position is counted either.
  return (idx & 15) ? idx : 0;
#else
  int p = 0, t = 0;
  for (int i = 0; i < v.n; ++i) p += s[i] == v.code[i];
  for (int i = 0; i < 16 * W; ++i) t += s[i] < v.counts[i] ? s[i] : v.counts[i];
  return KLASSE_INDEX(t, t ? p : 0);
#endif
}

// Only P, for a known T (every secret has the same symbol counts).
inline int NUR_P(const PreparedGuess& v, const uint8_t* s) {
#if defined(__SSE2__)
  const __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i equal = _mm_and_si128(
      _mm_cmpeq_epi8(w0, _mm_load_si128(reinterpret_cast<const __m128i*>(v.code))),
      _mm_load_si128(reinterpret_cast<const __m128i*>(v.ones)));
  // Positions 1..8 are summed in the low half, position 9 in the high one.
  const __m128i sum = _mm_sad_epu8(equal, _mm_setzero_si128());
  return _mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_srli_si128(sum, 8));
#else
  int p = 0;
  for (int i = 0; i < v.n; ++i) p += s[i] == v.code[i];
  return p;
#endif
}

// Generic form for any W.
inline int KLASSE_W(const PreparedGuess& v, const uint8_t* s) {
  switch (v.words) {
    case 1:
      return KLASSE<1>(v, s);
    case 2:
      return KLASSE<2>(v, s);
    default:
      return KLASSE<3>(v, s);
  }
}

}  // namespace qv
