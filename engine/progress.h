// What a long computation of the engine (the preparation, the search, the
// narrowing, the variable code) shares with whoever runs it: its progress,
// written by the computation, and the requests to stop, set from outside.
// The computation never touches the screen or the keyboard.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace qv {

// For tests: the computation waits after every unit of work (a candidate
// of the search) until the runner has looked at it once, so that a test
// clock that moves on per look sees the same sequence as a single loop.
class Pacer {
 public:
  // The computation: one unit done; wait for the look.
  void step();
  // The runner: wait for the next unit (or the end), then look.
  // false: the computation has ended.
  bool awaitStep();
  // The runner: the look is over.
  void resume();
  // The computation has ended (no more units).
  void finish();

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool ready_ = false, seen_ = false, over_ = false;
};

struct alignas(64) Fortschritt {
  std::atomic<int64_t> done{0};          // units done (nodes made, candidates scored)
  std::atomic<int64_t> total{0};         // units to do
  std::atomic<int> phase{0};             // the computation's own numbering of its steps
  std::atomic<uint32_t> best{0};         // the best candidate so far (a node), 0: none yet
  std::atomic<uint32_t> bestChanges{0};  // counts every change of best

  // The requests, read by every thread of the computation again and
  // again: on a cache line of their own (the record is aligned to one),
  // away from the counters the computation writes.
  // Esc or Ctrl-C: the computation ends at once and its result is void.
  alignas(64) std::atomic<bool> stop{false};
  // An early decision (F4/F6 or the time limit): the search ends after the
  // candidates in hand and keeps what it found.
  std::atomic<bool> decideNow{false};
  Pacer* pacer = nullptr;

  bool halt() const { return stop.load(std::memory_order_relaxed); }
  void setBest(uint32_t node) {
    best.store(node, std::memory_order_relaxed);
    bestChanges.fetch_add(1, std::memory_order_release);
  }
};

}  // namespace qv
