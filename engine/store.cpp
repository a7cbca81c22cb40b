// The candidate store's sizes and memory budget, the feasibility of the
// conditions, and the capacity table.
#include "engine/store.h"

#include "engine/codebreaker.h"

#include <cstdlib>
#include <cstring>

#include "engine/memory.h"

namespace qv {

namespace {

// Memory blocks come in steps of 16 bytes.
constexpr int64_t roundup16(int64_t size) { return (size + 15) / 16 * 16; }

constexpr int32_t LARGEST_BUDGET = 2007952544;  // 13^7 x 32: length 7 over 13 symbols

constexpr int32_t BUDGET[9] = {0,        673280,    5386240,   43089920, 86179840,
                               172359680, 344719360, 689438720, LARGEST_BUDGET};
constexpr const char* LABEL[9] = {"",        "  1 MiB", "  8 MiB", " 64 MiB", "128 MiB",
                                  "256 MiB", "512 MiB", "  1 GiB", "  2 GiB"};

// Any choice outside 1..8, 0 included, is taken as 8, the largest budget, so the empty entry 0 of
// both tables is never read.
int checkedChoice(int choice) { return (choice >= 1 && choice <= 8) ? choice : 8; }

int64_t power(int64_t base, int exp) {
  int64_t r = 1;
  for (int i = 0; i < exp; ++i) r *= base;
  return r;
}

// The fixed limits by code length n over f symbols, whatever the budget:
// may the computer devise a variable code at all, and (e symbols with the
// vacant sign where it counts) guess?
bool withinFixedLimits(int n, int f, bool repetitions) {
  switch (n) {
    case 6: return !((repetitions && f > 22) || f > 25);
    case 7: return !((repetitions && f > 14) || f > 17);
    case 8: return !((repetitions && f > 9) || f > 13);
    case 9: return !((repetitions && f > 7) || f > 11);
    default: return true;
  }
}
bool guessesWithinFixedLimits(int n, int e) {
  switch (n) {
    case 5: return e <= 31;
    case 6: return e <= 18;
    case 7: return e <= 13;
    case 8: return e <= 9;
    case 9: return e <= 7;
    default: return true;
  }
}

// The answer codes of length n over f symbols: every code with
// repetitions, else the arrangements of different symbols (0 when f < n).
int64_t answerCodes(int f, int n, bool repetitions) {
  if (repetitions) return power(f, n);
  int64_t codes = 1;
  for (int i = 0; i < n && codes != 0; ++i) codes *= (f - i);
  return codes;
}

}  // namespace

int32_t SPEICHER_BUDGET(int choice) { return BUDGET[checkedChoice(choice)]; }
const char* SPEICHER_LABEL(int choice) { return LABEL[checkedChoice(choice)]; }

namespace {

// One block for `count` nodes of `size` bytes, within the budget.
uint8_t* poolBlock(MemoryBudget& memory, int64_t count, int size, int64_t budget, uint32_t& capacity,
                   std::size_t& bytes) {
  capacity = 0;
  bytes = 0;
  if (count < 0 || count > 0xFFFFFFF0LL) return nullptr;
  const int64_t b = count * size;
  if (b > budget) return nullptr;
  auto* block = static_cast<uint8_t*>(memory.take(static_cast<std::size_t>(b), budget, false, kPoolMargin));
  if (block) {
    capacity = static_cast<uint32_t>(count);
    bytes = static_cast<std::size_t>(b);
  }
  return block;
}

void releasePool(MemoryBudget& memory, uint8_t*& pool, uint32_t& nodes, uint32_t& capacity, std::size_t& bytes) {
  memory.release(pool, bytes);
  pool = nullptr;
  nodes = capacity = 0;
  bytes = 0;
}

}  // namespace

bool Codebreaker::reserveGuessPool(int64_t count) {
  releasePool(memory, RATEPOOL, RATEKNOTEN, RATEKAPAZITAET, rateBytes);
  RATEPOOL = poolBlock(memory, count, SIZERATEN, MEMGES, RATEKAPAZITAET, rateBytes);
  return RATEPOOL != nullptr;
}

bool Codebreaker::reserveAnswerPool(int64_t count) {
  releasePool(memory, MOGELPOOL, MOGELKNOTEN, MOGELKAPAZITAET, mogelBytes);
  MOGELPOOL = poolBlock(memory, count, SIZEMOGELN, MEMGES, MOGELKAPAZITAET, mogelBytes);
  return MOGELPOOL != nullptr;
}

ptr Codebreaker::newGuessNode() { return RATEKNOTEN < RATEKAPAZITAET ? ++RATEKNOTEN : NIL; }
ptr_o_f Codebreaker::newAnswerNode() { return MOGELKNOTEN < MOGELKAPAZITAET ? ++MOGELKNOTEN : NIL; }

bool Codebreaker::storeIsEmpty() const { return RATEPOOL == nullptr && MOGELPOOL == nullptr; }

void Codebreaker::LISTEN_FREIGEBEN(bool release) {
  if (release) {
    // Every node of a kind lives in its one pool: the release is one free.
    releasePool(memory, RATEPOOL, RATEKNOTEN, RATEKAPAZITAET, rateBytes);
    releasePool(memory, MOGELPOOL, MOGELKNOTEN, MOGELKAPAZITAET, mogelBytes);
    VERS = VERSLOE = NIL;
    ERLAUBT = SCHLUSSLICHT = AKTUELL = NIL;
    ZAHLGESAMTVERSUCHE = ZAHL_ERLAUBT = 0;
    releaseBlock(LOESTABELLE_DATEN, LOESTABELLE_BYTES);
    LOESTABELLE_DATEN = nullptr;
    LOESTABELLE_BYTES = 0;
    LOESTABELLE_GUELTIG = false;
    INITFELD();
    NEUER_KANDIDAT = false;
    AKTUELL_CODE = nullptr;
  }
  GEAENDERT = (MERKEMEMAVAIL != MEMAVAIL);
  if (GEAENDERT) {
    MERKEMEMAVAIL = MEMAVAIL;
    int64_t total = static_cast<int64_t>(MEMAVAIL) / 16 * 16;
    if (total > LARGEST_BUDGET) total = LARGEST_BUDGET;
    if (total < 0) total = 0;
    MEMGES = static_cast<int32_t>(total);
    for (int i = 2; i <= 9; ++i) ZAEHLEFARBEN[i] = 0;
    // For every arc size the greatest length whose full enumeration fits.
    for (int f = 2; f <= 36; ++f) {
      int k = 0;
      int64_t t = MEMGES;
      while (t / f >= roundup16((k + 1) + f + 12) && k < 9) {
        ++k;
        t /= f;
      }
      if (k >= 1) ZAEHLEFARBEN[k] = static_cast<uint8_t>(f);
    }
    for (int i = 8; i >= 2; --i)
      if (ZAEHLEFARBEN[i + 1] > ZAEHLEFARBEN[i]) ZAEHLEFARBEN[i] = ZAEHLEFARBEN[i + 1];
  }
  constexpr uint8_t LIMIT[4] = {35, 21, 14, 10};  // lengths 5..8
  for (int i = 5; i <= 8; ++i)
    if (ZAEHLEFARBEN[i] > LIMIT[i - 5]) ZAEHLEFARBEN[i] = LIMIT[i - 5];
}

void Codebreaker::GROESSEN_PRUEFEN(uint8_t f, uint8_t n, bool repetitions, bool vacant, bool release) {
  // With two symbols and at least four positions the vacant sign counts as
  // a third symbol of the computer's guesses.
  const bool vacantCounts = vacant && f == 2 && n > 3;
  const int e = vacantCounts ? f + 1 : f;

  SIZERATEN = static_cast<uint16_t>(roundup16(n + 12 + e));
  SIZEMOGELN = static_cast<uint16_t>(roundup16(n + 9));
  SIZERATENPTR = SIZERATEN;
  SIZEMOGELNPTR = SIZEMOGELN;

  LISTEN_FREIGEBEN(release);

  KANN_MOGELN = withinFixedLimits(n, f, repetitions);
  KANN_RATEN = KANN_MOGELN && guessesWithinFixedLimits(n, e);
  if (!X.fest && !KANN_MOGELN) X.fest = 1;
  if (X.pc_raet && !KANN_RATEN) X.pc_raet = 0;

  if (KANN_MOGELN) {
    const int64_t codes = answerCodes(f, n, repetitions);
    MEMLOES = static_cast<int32_t>(codes);
    if (SIZEMOGELN * codes > MEMGES) {
      KANN_MOGELN = false;
      KANN_RATEN = false;
      X.pc_raet = 0;
      X.fest = 1;
    }
  }
  if (KANN_RATEN) {
    // The all-vacant code is never stored.
    const int64_t codes = power(e, n) - (vacantCounts ? 1 : 0);
    MEMRATE = static_cast<int32_t>(codes);
    if (SIZERATEN * codes > MEMGES) {
      KANN_RATEN = false;
      X.pc_raet = 0;
    }
  }
}

std::string KAPAZITAET_ZELLE(uint8_t value) {
  std::string cell;
  if (value <= 1) {
    cell = " -";
  } else if (value <= 9) {
    cell = {' ', static_cast<char>('0' + value)};
  } else {
    cell = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
  }
  return cell + "   ";
}

std::string KAPAZITAET_ZEILE(const Arr<uint8_t, 1, 10>& table) {
  std::string row;
  for (int i = 2; i <= 9; ++i) row += KAPAZITAET_ZELLE(table[i]);
  // Drops the three blanks after the last cell: eight cells of five characters leave a row of 37.
  row.resize(row.size() - 3);
  return row;
}

namespace {
constexpr std::size_t kShuffleBytes = std::size_t{kShuffleBuckets};
}  // namespace

bool Codebreaker::takeShuffleState() {
  INITFELD();
  auto* block = static_cast<uint8_t*>(takeBlock(kShuffleBytes, true));
  if (!block) return false;
  std::memset(block, 0, kShuffleBytes);
  MISCHZ = block;
  return true;
}

void Codebreaker::INITFELD() {
  releaseBlock(MISCHZ, kShuffleBytes);
  MISCHZ = nullptr;
}

}  // namespace qv
