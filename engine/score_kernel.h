// The two hot loops of the engine as pure functions: scoring one guess
// against a compact table of the possible secrets (the class histogram,
// with the early rejection of the minimax rule), and the class count of the
// variable answer code over its records. Neither touches a game-wide
// variable, the console or the heap: memory comes from the caller, results
// go to the caller's arrays, and any number of threads may call them at
// once (each with its own counts). The vector code is chosen once at run
// time (AVX2, SSE2 or plain C++), so one binary runs on every processor.
//
// Codes are n symbol numbers (n = 2..9) in bytes 0..n-1: 1..36 for the
// symbols, 0 for the vacant sign (only a guess or a trial holds it). An
// answer is the class T/P (T = P + Z, the common symbols counted with
// multiplicity), counted at KLASSE_INDEX(T, P) = 16 P + T of a 160-entry
// array (kClassCount); a guess with T = 0 is in class 0/0.
//
// How the engine calls them (node layout of engine/store.h):
//
//   // After each narrowing: the table of the possible secrets, in list
//   // order; a secret's code is guessData(q) + 1.
//   const SymbolSet counted = symbolSet(ERL_FARBE.v);    // symbols that may still occur
//   const bool same = KENNEALLEFARBEN;                   // every secret holds the same symbols
//   void* buf = <the budget allocator>(secretTableBytes(ZAHL_ERLAUBT, n, counted, same));
//   // (null: end the game like Esc)
//   SecretTable table(buf, ZAHL_ERLAUBT, n, counted, same);
//   for (ptr q = ERLAUBT; q != NIL; q = secretLink(q)) table.add(guessData(q) + 1);
//
//   // Per guess g, on any thread (counts accumulate: clear them first).
//   // Measures{} is "nothing to beat"; otherwise the best so far's
//   // largest and squares.
//   uint32_t counts[kClassCount] = {};
//   Measures m;
//   if (scoreGuess(table, guessData(g) + 1, 0, table.size(), best, counts, m, PAARBEWERTUNGEN)) {
//     // the largest class m.largest, the sum of squares m.squares, the classes m.classes,
//     // maybeSecret = counts[KLASSE_INDEX(n, n)] == 1; counts is KLASSEN's content
//   }  // else: rejected, it cannot beat or tie best; counts are partial
//
// A guess may also be scored in pieces: call scoreGuess for consecutive
// ranges [0, a), [a, b), [b, c), ... with the same counts; a rejection
// after any piece is final. scoreGuesses scores several guesses this way,
// range by range, so that a table larger than the cache (secretTableBytes
// beyond about 1 MiB) is read from memory once for all of them rather than
// once per guess; one guess at a time such a table is as fast as memory
// (and the memory is shared by all threads):
//
//   const uint8_t* batch[16] = {...};  uint32_t cs[16][kClassCount] = {};
//   Measures ms[16];  bool kept[16];
//   scoreGuesses(table, batch, 16, best, cs, ms, kept, PAARBEWERTUNGEN);
//
// All guesses of a batch share the bound `best` of its start, so a batch
// keeps every guess that one-by-one scoring with the best updated after
// each guess would keep, and perhaps a few more: replaying the rule over
// the kept guesses in list order picks the same guess.
//
//   // The variable code's answer: the answer-code nodes as records of
//   // SIZEMOGELN bytes, the code at byte 8 (data entry 1), the class byte
//   // at byte 8 + n (entry n + 1); a class byte kDropped marks a node that
//   // has left the list (the narrowing sets it where the class byte is not
//   // the answer's). The records may be split among threads, each with
//   // counts of its own, summed afterwards.
//   const RecordLayout layout{SIZEMOGELN, 8, 8u + n};
//   uint32_t counts[kClassCount] = {};
//   const int t = KENNEALLEFARBEN ? commonSymbols(trial, firstLiveCode, n, counted) : -1;
//   classifyRecords(MOGELPOOL, 0, MOGELKNOTEN, layout, trial, n, counted, t, counts);
//   // each live record's class byte is now 16 T + P (P alone when t >= 0),
//   // and counts[KLASSE_INDEX(T, P)] its class table
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

// Entries of a class histogram: counts[16 P + T] (the engine's
// KLASSE_INDEX(T, P)) for 0 <= P <= T <= 9.
constexpr int kClassCount = 160;

// A set of symbol numbers 1..36: bit s for symbol s.
using SymbolSet = uint64_t;
SymbolSet symbolSet(const uint8_t flags[37]);  // the symbols s >= 1 with flags[s] == 1

// T between a code (or a guess) and a code: the sum over the symbols of
// `counted` of the smaller of their counts. The vacant sign never counts.
int commonSymbols(const uint8_t* a, const uint8_t* b, int n, SymbolSet counted);

// ---- Guess scoring ---------------------------------------------------------

// The measures of a class histogram under the minimax rule; as a bound,
// the best guess so far (the defaults: nothing to beat).
struct Measures {
  uint32_t largest = UINT32_MAX;  // largest class
  int64_t squares = INT64_MAX;    // sum of squared class sizes
  int classes = 0;                // non-empty classes
};

// Bytes the caller provides for a table of `count` secrets (any alignment).
std::size_t secretTableBytes(uint32_t count, int n, SymbolSet counted, bool sameCounts);

// The possible secrets in blocks of 32: per block one 32-byte row per
// position (each secret's symbol there), then, unless sameCounts, one row
// per symbol of `counted` (each secret's count of it). With sameCounts
// every secret holds the same symbols, so T is the same for all of them
// (taken from the first secret) and only P is computed per secret. The
// table does not own the buffer; it must outlive the table.
class SecretTable {
 public:
  SecretTable(void* buffer, uint32_t capacity, int n, SymbolSet counted, bool sameCounts);
  // Appends a secret (n symbols 1..36); at most `capacity` of them.
  void add(const uint8_t* code);
  // Or, filled by several threads at once: each puts secrets at indexes of
  // its own (below `capacity`; only that secret's bytes are written), and
  // once all are put, filled(count) makes the secrets 0..count-1 the table.
  void put(uint32_t index, const uint8_t* code);
  void filled(uint32_t count);
  uint32_t size() const { return count_; }

  // Layout, for the scoring.
  const uint8_t* block(uint32_t b) const { return data_ + static_cast<std::size_t>(b) * blockBytes_; }
  std::size_t blockBytes() const { return blockBytes_; }
  int length() const { return n_; }
  SymbolSet counted() const { return counted_; }
  bool sameCounts() const { return same_; }
  // Row of symbol s within a block, counted from the first count row; -1
  // when s is not counted.
  int countRow(int s) const { return s >= 1 && s <= 36 ? row_[s] : -1; }
  const uint8_t* firstCode() const { return first_; }

 private:
  uint8_t* data_;
  std::size_t blockBytes_;
  uint32_t capacity_, count_ = 0;
  int n_;
  SymbolSet counted_;
  bool same_;
  int8_t row_[37];
  uint8_t first_[9] = {};
};

// Scores the guess (n symbols, the vacant sign and symbols no secret holds
// allowed) against the secrets [begin, end) of the table, adding their
// classes to counts, which hold those of the secrets [0, begin) (all zero
// for begin 0). Returns false as soon as the guess cannot beat or tie
// `best` by the rule (a larger largest class, or the same largest class and
// a larger sum of squares) whatever the secrets from end on will add;
// otherwise true, with `out` the measures of counts. pairs grows by the
// secrets scored (when a guess is rejected: up to the end of a block).
bool scoreGuess(const SecretTable& table, const uint8_t* guess, uint32_t begin, uint32_t end,
                const Measures& best, uint32_t* counts, Measures& out, uint64_t& pairs);

// The same for k guesses at once (guesses[i] is guess i), each against the
// whole table with the same `best`: the table is read range by range, each
// range for every guess still in the race, so that a table larger than the
// cache comes from memory once rather than once per guess. For each guess
// kept[i], counts[i] (cleared by the caller) and out[i] are what
// scoreGuess over the whole table gives.
void scoreGuesses(const SecretTable& table, const uint8_t* const* guesses, int k, const Measures& best,
                  uint32_t (*counts)[kClassCount], Measures* out, bool* kept, uint64_t& pairs);

// ---- The variable code's class count ----------------------------------------

constexpr uint8_t kDropped = 0xFF;  // class byte of a record that left the list

struct RecordLayout {
  std::size_t stride;       // bytes from one record to the next
  std::size_t codeOffset;   // its code: n symbols 1..36
  std::size_t classOffset;  // its class byte
};

// For the records first..end-1 whose class byte is not kDropped: the class
// against the trial (n symbols, 0 = vacant) is written to the class byte,
// 16 T + P, or P alone when knownT >= 0 (then every record has T = knownT),
// and added to counts[KLASSE_INDEX(T, P)]. T counts only the symbols of
// `counted`. Returns the records counted. Up to 16 bytes from a code are
// read, never past the end of record end-1, and only class bytes are
// written, so threads may class disjoint ranges of one set of records.
uint32_t classifyRecords(uint8_t* records, uint32_t first, uint32_t end, const RecordLayout& layout,
                         const uint8_t* trial, int n, SymbolSet counted, int knownT, uint32_t* counts);

// ---- Vector code -------------------------------------------------------------

enum class SimdLevel { scalar, sse2, avx2 };  // scalar: plain C++, for any processor

// The level in use: the best the processor has, or the one named by the
// environment variable QUORVANDELMIST_SIMD (scalar, sse2, avx2) when the
// processor has it.
SimdLevel simdLevel();
const char* simdLevelName(SimdLevel level);
// For tests: use this level from now on; false (and no change) when the
// processor lacks it.
bool useSimdLevel(SimdLevel level);

}  // namespace qv
