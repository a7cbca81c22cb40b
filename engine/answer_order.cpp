// The answer order per code length and the random arrangements.
#include "engine/answer_order.h"
#include "engine/codebreaker.h"

#include <cassert>

#include "engine/pair_score.h"
#include "engine/random.h"

namespace qv {


namespace {

// The order of the answers T/P for each code length, index 0 first. The
// order within the blocks of partial hits decides ties, so the rows are
// data and not computed.
constexpr const char* ORDER[10] = {
    "",
    "0/0, 1/1",
    "1/0, 1/1, 0/0, 2/0, 2/2",
    "2/1, 1/0, 2/0, 1/1, 2/2, 0/0, 3/0, 3/1, 3/3",
    "2/1, 3/1, 3/2, 2/0, 1/0, 3/0, 1/1, 2/2, 3/3, 0/0, 4/0, 4/1, 4/2, 4/4",
    "2/1, 3/1, 4/1, 3/2, 4/2, 4/3, 2/0, 3/0, 1/0, 4/0, 1/1, 2/2, 3/3, 4/4, 0/0, 5/0, 5/1, 5/2, "
    "5/3, 5/5",
    "3/1, 2/1, 4/1, 3/2, 5/1, 4/2, 5/2, 4/3, 5/3, 5/4, 3/0, 2/0, 4/0, 1/0, 5/0, 1/1, 2/2, 3/3, "
    "4/4, 5/5, 0/0, 6/0, 6/1, 6/2, 6/3, 6/4, 6/6",
    "3/1, 4/1, 2/1, 5/1, 3/2, 4/2, 5/2, 4/3, 6/1, 6/2, 5/3, 6/3, 5/4, 6/4, 6/5, 3/0, 4/0, 2/0, "
    "5/0, 1/0, 6/0, 1/1, 2/2, 3/3, 4/4, 5/5, 6/6, 0/0, 7/0, 7/1, 7/2, 7/3, 7/4, 7/5, 7/7",
    "4/1, 3/1, 5/1, 4/2, 3/2, 5/2, 4/3, 2/1, 6/1, 6/2, 5/3, 7/1, 6/3, 5/4, 7/2, 7/3, 6/4, 7/4, "
    "6/5, 7/5, 7/6, 4/0, 3/0, 5/0, 2/0, 6/0, 1/0, 7/0, 1/1, 2/2, 3/3, 4/4, 5/5, 6/6, 7/7, 0/0, "
    "8/0, 8/1, 8/2, 8/3, 8/4, 8/5, 8/6, 8/8",
    "4/1, 5/1, 4/2, 3/1, 5/2, 6/1, 3/2, 2/1, 7/1, 6/2, 4/3, 5/3, 8/1, 7/2, 6/3, 8/2, 5/4, 7/3, "
    "6/4, 8/3, 7/4, 6/5, 8/4, 7/5, 8/5, 7/6, 8/6, 8/7, 4/0, 5/0, 3/0, 6/0, 2/0, 7/0, 1/0, 8/0, "
    "1/1, 2/2, 3/3, 4/4, 5/5, 6/6, 7/7, 8/8, 0/0, 9/0, 9/1, 9/2, 9/3, 9/4, 9/5, 9/6, 9/7, 9/9",
};

}  // namespace

void Codebreaker::REIHENFOLGE() {
  const uint8_t n = X.laenge;
  if (n == LETZTEZAHL) return;
  LETZTEZAHL = n;
  ZAHL_DER_GRUPPEN = 0;
  if (n < 1 || n > 9) return;
  // Digits alternate T, P.
  int k = 0;
  bool t = true;
  for (const char* c = ORDER[n]; *c; ++c) {
    if (*c < '0' || *c > '9') continue;
    if (t) {
      ZEI_ORD[k] = static_cast<uint8_t>(*c - '0');
    } else {
      POS_ORD[k] = static_cast<uint8_t>(*c - '0');
      ++k;
    }
    t = !t;
  }
  ZAHL_DER_GRUPPEN = static_cast<uint8_t>(k);
}

int Codebreaker::BESTE_ANTWORT(const uint32_t* counts) const {
  int best = 0;
  for (int k = 1; k < ZAHL_DER_GRUPPEN; ++k)
    if (counts[k] > counts[best]) best = k;
  return best;
}

TrialAnswer Codebreaker::largestClassAnswer(const uint32_t* klassen) const {
  uint32_t counts[54] = {};
  for (int k = 0; k < ZAHL_DER_GRUPPEN; ++k) counts[k] = klassen[KLASSE_INDEX(ZEI_ORD[k], POS_ORD[k])];
  const int b = BESTE_ANTWORT(counts);
  return {POS_ORD[b], ZEI_ORD[b]};
}

void Codebreaker::ZIEHE_ANORDNUNG(uint8_t* target1, uint8_t* work1, const uint8_t* values1, int k) {
  assert(k >= 0 && k <= 36);
  if (k <= 0) return;
  if (k > 36) k = 36;
  // The values may live in the work list itself: take them first.
  uint8_t vals[36];
  for (int i = 0; i < k; ++i) vals[i] = values1 ? values1[i] : static_cast<uint8_t>(i + 1);
  for (int i = 0; i < k; ++i) work1[i] = vals[i];
  for (int i = 1; i <= k; ++i) {
    const int left = k + 1 - i;  // entries still in the work list
    const int h = static_cast<int>(RANDOM(static_cast<uint32_t>(left))) + 1;
    target1[i - 1] = work1[h - 1];
    for (int j = h; j < left; ++j) work1[j - 1] = work1[j];
  }
}

}  // namespace qv
