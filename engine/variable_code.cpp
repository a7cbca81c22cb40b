// The variable answer code: every code consistent with the answers so far,
// one node each in the answer-code pool; each node's last data entry holds
// its class for the current trial, or kCodeOut once the code is out. The
// walks read the pool in order, split among threads; the answers do not
// depend on the order or on the number of threads.
#include "engine/codebreaker.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/pair_score.h"
#include "engine/score_kernel.h"
#include "engine/store.h"
#include "engine/threads.h"

namespace qv {

namespace {

// f(from, to) on threads parts of the pool's nodes 1..n.
template <class F>
void split(uint32_t n, int threads, F f) {
  const int t = std::max(1, std::min<int>(threads, static_cast<int>(n / 65536) + 1));
  onEveryThread(t, [&](int i) { f(1 + uint64_t{n} * i / t, uint64_t{n} * (i + 1) / t); });
}

}  // namespace

int64_t Codebreaker::ANTWORTCODES_ZAHL() const {
  int64_t codes = 1;
  for (int i = 0; i < X.laenge; ++i) codes *= X.wiederholung ? MAXFARBE : MAXFARBE - i;
  return codes < 0 ? 0 : codes;
}

bool Codebreaker::ANTWORTCODES_ERZEUGEN(Fortschritt& f) {
  const int n = X.laenge;
  const int symbols = MAXFARBE;
  const bool repeat = X.wiederholung != 0;
  const int64_t codes = ANTWORTCODES_ZAHL();
  f.total.store(codes);
  if (SIZEMOGELN < n + 9 || !reserveAnswerPool(codes)) return false;
  // Odometer over the codes; without repetitions codes with a repeated
  // symbol are passed over.
  uint8_t c[10];
  uint8_t used[37] = {};
  for (int p = 1; p <= n; ++p) c[p] = 1;
  used[1] = static_cast<uint8_t>(n);
  auto weiter = [&]() -> bool {
    int j = 1;
    while (j <= n && c[j] == symbols) {
      --used[c[j]];
      c[j] = 1;
      ++used[1];
      ++j;
    }
    if (j > n) return false;
    --used[c[j]];
    ++c[j];
    ++used[c[j]];
    return true;
  };
  auto valid = [&]() {
    if (repeat) return true;
    for (int p = 1; p <= n; ++p)
      if (used[c[p]] > 1) return false;
    return true;
  };
  bool mehr = codes > 0;
  while (mehr && !valid()) mehr = weiter();
  int64_t made = 0;
  while (mehr) {
    if ((made & 255) == 0) {
      f.done.store(made, std::memory_order_relaxed);
      if (f.halt()) return false;
    }
    const ptr_o_f q = newAnswerNode();
    if (q == NIL) return false;
    uint8_t* d = answerData(q);
    for (int p = 1; p <= n; ++p) d[p] = c[p];
    d[n + 1] = 0;
    ++made;
    do mehr = weiter();
    while (mehr && !valid());
  }
  f.done.store(made);
  return true;
}

bool Codebreaker::ANTWORTKLASSEN_ZAEHLEN(const zahlenfeld& trial, uint32_t* klassen, int threads, Fortschritt& f) {
  const int n = X.laenge;
  const SymbolSet counted = symbolSet(ERL_FARBE.v);
  uint8_t versuch[9] = {};
  for (int i = 1; i <= n; ++i) versuch[i - 1] = trial[i];
  // While the symbols are known T is the same for every code: from the first.
  int tFest = -1;
  if (KENNEALLEFARBEN)
    for (ptr_o_f q = 1; q <= MOGELKNOTEN && tFest < 0; ++q)
      if (answerData(q)[n + 1] != kCodeOut) tFest = commonSymbols(versuch, answerData(q) + 1, n, counted);
  const RecordLayout layout{SIZEMOGELN, LINKBYTES_MOGELN, static_cast<std::size_t>(LINKBYTES_MOGELN + n)};
  std::vector<std::vector<uint32_t>> parts;
  std::mutex m;
  split(MOGELKNOTEN, threads, [&](uint64_t from, uint64_t to) {
    std::vector<uint32_t> k(kClassCount, 0);
    // In pieces, so that a stop is seen soon.
    constexpr uint64_t STUECK = 1 << 16;
    for (uint64_t a = from; a <= to; a += STUECK) {
      if (f.halt()) return;
      const uint64_t e = std::min(to + 1, a + STUECK);
      classifyRecords(MOGELPOOL, static_cast<uint32_t>(a - 1), static_cast<uint32_t>(e - 1), layout, versuch, n,
                      counted, tFest, k.data());
    }
    std::lock_guard<std::mutex> lock(m);
    parts.push_back(std::move(k));
  });
  if (f.halt()) return false;
  std::fill(klassen, klassen + kClassCount, 0u);
  for (const auto& k : parts)
    for (int i = 0; i < kClassCount; ++i) klassen[i] += k[i];
  return true;
}

bool Codebreaker::ANTWORTCODES_EINGRENZEN(uint8_t want, int threads, int64_t& count, uint32_t& last, Fortschritt& f) {
  const int n = X.laenge;
  std::atomic<int64_t> kept{0};
  std::atomic<uint32_t> single{NIL};
  split(MOGELKNOTEN, threads, [&](uint64_t from, uint64_t to) {
    int64_t k = 0;
    for (uint64_t q = from; q <= to; ++q) {
      if ((q & 65535) == 0 && f.halt()) return;
      uint8_t* d = answerData(static_cast<ptr_o_f>(q));
      if (d[n + 1] == kCodeOut) continue;
      if (d[n + 1] != want) {
        d[n + 1] = kCodeOut;
      } else {
        ++k;
        single.store(static_cast<uint32_t>(q), std::memory_order_relaxed);
      }
    }
    kept.fetch_add(k);
  });
  count = kept.load();
  last = single.load();
  return !f.halt();
}

void Codebreaker::learnFromAnswer(const zahlenfeld& trial, uint8_t P, uint8_t T) {
  if (KENNEALLEFARBEN) return;
  const int n = X.laenge;
  if (T == n) {
    KENNEALLEFARBEN = true;
    for (int s = 0; s <= 36; ++s) ERL_FARBE[s] = 0;
    for (int i = 1; i <= n; ++i) ERL_FARBE[trial[i]] = 1;
  }
  if (P == 0 && T == 0)
    for (int i = 1; i <= n; ++i) ERL_FARBE[trial[i]] = 0;
  if (!X.wiederholung) {
    int m = 0;
    for (int s = 1; s <= MAXFARBE; ++s) m += ERL_FARBE[s] == 1;
    if (m <= n) KENNEALLEFARBEN = true;
  }
  ERL_FARBE[0] = 0;
}

}  // namespace qv
