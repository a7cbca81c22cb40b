// How many threads the engine's computations use, and the threads that
// stay ready for them (made once, so that a short computation costs no
// thread start). A thread that has run a job looks for the next one for
// no longer than it takes to wake it, then sleeps: the steps of one
// computation that follow each other closely find their threads awake,
// and a program waiting for a key has them all asleep.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace qv {

// The cores the process may run on (all of the machine's unless it is
// confined to some), or fewer when the environment variable
// QUORVANDELMIST_THREADS names a smaller number (at least 1).
int computeThreads();
// Fixes the number for the rest of the run (tests, the benchmark);
// 0 goes back to the machine's choice.
void setComputeThreads(int threads);

// Threads for a job of `work` units of which each thread should have at
// least `per_thread` (a share that takes many times as long as waking a
// thread): at most `threads`, at least 1. A small job on more threads
// costs more in wake-ups and waits than it gains.
int threads_for_work(int threads, int64_t work, int64_t per_thread);

// Waits until word != seen: looks for no longer than waking a thread
// takes, then sleeps until the thread that changes it calls
// word.notify_all(). The new value.
uint32_t wait_for_change(const std::atomic<uint32_t>& word, uint32_t seen);

// Runs job(0) .. job(threads - 1) at the same time, job(0) on the calling
// thread, and returns when all are done. Not nested; callers on other
// threads (another game) wait for the job in hand.
void onEveryThread(int threads, const std::function<void(int)>& job);

// One thread that runs one job at a time beside the caller. It lives
// until the program ends (never destroyed: make it with new).
class SideThread {
 public:
  SideThread();
  SideThread(const SideThread&) = delete;
  SideThread& operator=(const SideThread&) = delete;
  // Starts job on the thread.
  void start(std::function<void()> job);
  void wait();  // until the job has run

 private:
  struct State;
  State* z_;
};

}  // namespace qv
