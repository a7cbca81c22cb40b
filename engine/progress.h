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
class Takt {
 public:
  // The computation: one unit done; wait for the look.
  void schritt();
  // The runner: wait for the next unit (or the end), then look.
  // false: the computation has ended.
  bool warte();
  // The runner: the look is over.
  void weiter();
  // The computation has ended (no more units).
  void ende();

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool bereit_ = false, gesehen_ = false, fertig_ = false;
};

struct alignas(64) Fortschritt {
  std::atomic<int64_t> erledigt{0};  // units done (nodes made, candidates scored)
  std::atomic<int64_t> gesamt{0};    // units to do
  std::atomic<int> phase{0};         // the computation's own numbering of its steps
  std::atomic<uint32_t> bester{0};   // the best candidate so far (a node), 0: none yet
  std::atomic<uint32_t> besterStand{0};  // counts every change of bester

  // The requests, read by every thread of the computation again and
  // again: on a cache line of their own (the record is aligned to one),
  // away from the counters the computation writes.
  // Esc or Ctrl-C: the computation ends at once and its result is void.
  alignas(64) std::atomic<bool> stop{false};
  // An early decision (F4/F6 or the time limit): the search ends after the
  // candidates in hand and keeps what it found.
  std::atomic<bool> entscheiden{false};
  Takt* takt = nullptr;

  bool halt() const { return stop.load(std::memory_order_relaxed); }
  void neuerBester(uint32_t node) {
    bester.store(node, std::memory_order_relaxed);
    besterStand.fetch_add(1, std::memory_order_release);
  }
};

}  // namespace qv
