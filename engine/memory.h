// Every block of memory the engine takes comes from here and is charged to
// its game's memory budget MEMGES; a block past the budget, or one the
// system refuses, is null, and the caller ends the game like Esc (or, for a
// block it can do without, goes on without it). The blocks go back to the
// system on a thread of the process's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace qv {

// The budget's second account: the program's fixed part, which the shuffle
// state of the preparation, and a search's possible secrets in pieces (a
// bit per node of the pool and a small table per thread), may use when the
// store leaves no room in the budget (the largest stores fill it exactly;
// the bits of 7 of 13 take 7.5 MiB). It is one block of the program, not
// a share of the user's budget.
constexpr std::size_t kFixedPart = std::size_t{9} << 20;

// A game's account of the blocks it holds: the bytes charged to its
// budget (the game's MEMGES, given to each call) and to its fixed part.
// Every computation of the game takes its blocks here; safe on any thread.
class MemoryBudget {
 public:
  // A block of `bytes`, charged to the budget; with fromFixed to the fixed
  // part when the budget has no room. `margin` bytes more behind it are
  // readable (zero), charged to the fixed part, at most 4096: the scoring
  // loads whole words from the last node of a pool. Null: no room, or
  // refused. A block of 16 MiB or more starts on a large-page boundary and
  // uses large pages where the system gives them.
  void* take(std::size_t bytes, int64_t budget, bool fromFixed = false, std::size_t margin = 0);
  // Gives a block back (null is harmless); bytes as when it was taken.
  void release(void* block, std::size_t bytes);
  // Bytes of the budget charged now; their largest value since the last
  // reset.
  int64_t charged() const;
  int64_t peak() const;
  void resetPeak();

  // For tests: blocks larger than SYSTEMGRENZE bytes are refused (-1: no
  // limit of our own), and so is the block with the number VERWEIGERE_BLOCK
  // (counted from 1 since ZUTEILUNGEN was last set to 0; 0: none).
  int64_t SYSTEMGRENZE = -1;
  int64_t VERWEIGERE_BLOCK = 0;
  int64_t ZUTEILUNGEN = 0;

 private:
  static constexpr int kFixedPlaces = 4;  // blocks in the fixed part at a time
  mutable std::mutex lock_;
  int64_t charged_ = 0, peak_ = 0, fixedCharged_ = 0;
  void* fixedBlocks_[kFixedPlaces] = {};
};

// Makes the memory of bytes [from, to) of a block present at once, as a
// first write would, but in large steps: for a large block about five
// times faster than a fault per page where the system offers it (nothing
// where it does not). Meant for a block about to be written in
// full; takes about a millisecond per 8 MiB, so a long block is done in
// parts with a look at the stop flag between them.
void prefaultBlock(void* block, std::size_t from, std::size_t to);

}  // namespace qv
