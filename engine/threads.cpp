// The engine's threads: how many, the pool that runs a job on them, and
// the thread beside the caller.
#include "engine/threads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/process_choices.h"

namespace qv {

namespace {

// The cores this process may run on (a process confined to some of the
// machine's cores, by taskset or a container, uses those), else the
// machine's.
int processCores() {
#ifdef __linux__
  cpu_set_t erlaubt;
  if (sched_getaffinity(0, sizeof erlaubt, &erlaubt) == 0) {
    const int count = CPU_COUNT(&erlaubt);
    if (count >= 1) return count;
  }
#endif
  return static_cast<int>(std::thread::hardware_concurrency());
}

int threadsFromEnvironment() {
  int cores = processCores();
  if (cores < 1) cores = 1;
  // A number the user gives is taken only when it is a plain positive
  // number below the cores; anything else leaves the machine's choice.
  if (const char* e = std::getenv("QUORVANDELMIST_THREADS")) {
    char* end = nullptr;
    const long v = std::strtol(e, &end, 10);
    if (end != e && *end == '\0' && v >= 1 && v < cores) cores = static_cast<int>(v);
  }
  return cores;
}

// How long a thread keeps looking for the next job (or for the end of a
// job it waits for) before it sleeps: no longer than waking it would take.
// Waking a sleeping thread on another core takes about 20 to 50 us on
// this machine (`quorvandelmist-bench --wake`: a futex wake-up, median
// 18-28 us, nine in ten within 22-54 us, against 0.1-0.6 us for a thread
// that keeps looking): a thread looks for about the median wake-up (at
// 5 of 8 on every core 25 us cost some 5 % less processor time than 50 us
// at the same wall time). A thread that looks that long and then sleeps
// costs at most twice what the best choice would have cost, whatever
// comes next; the steps of one computation that follow each other within
// it find their threads awake, and a program waiting for a key has every
// thread asleep.
constexpr auto look_time = std::chrono::microseconds(25);

// Looking is of use only beside a thread on another core: a process
// confined to one core sleeps at once and leaves the core to the thread
// it waits for.
bool looking_helps() {
  static const bool several = processCores() > 1;
  return several;
}

// A short rest between two looks, that leaves the core's other work and
// the memory the word is on alone.
inline void rest_a_moment() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Waits until value != old: looks for look_time, then sleeps. The new value.
// Looking pauses the core between looks and yields it now and then, so
// that a thread ready on the same core is not held up.
template <class T>
T awaitChange(const std::atomic<T>& value, T old) {
  T v = value.load(std::memory_order_acquire);
  if (v != old) return v;
  if (looking_helps()) {
    const auto deadline = std::chrono::steady_clock::now() + look_time;
    for (int i = 1;; ++i) {
      if ((i & 7) == 0)
        std::this_thread::yield();
      else
        rest_a_moment();
      v = value.load(std::memory_order_acquire);
      if (v != old) return v;
      if ((i & 7) == 0 && std::chrono::steady_clock::now() >= deadline) break;
    }
  }
  while ((v = value.load(std::memory_order_acquire)) == old) value.wait(old, std::memory_order_acquire);
  return v;
}

// The pool of onEveryThread: threads made when first needed, kept for the
// rest of the run. Each thread has a word of its own (on a cache line of
// its own) that counts the rounds it was given; only the threads a job
// needs are woken.
class Pool {
 public:
  void run(int threads, const std::function<void(int)>& job) {
    std::lock_guard<std::mutex> lock(m_);
    while (static_cast<int>(workers_.size()) < threads - 1) {
      workers_.push_back(std::make_unique<Worker>());
      std::thread([this, f = workers_.back().get(), nr = static_cast<int>(workers_.size())] { workerLoop(*f, nr); })
          .detach();
    }
    job_ = &job;
    pending_.store(threads - 1, std::memory_order_relaxed);
    for (int i = 0; i < threads - 1; ++i) {
      workers_[static_cast<std::size_t>(i)]->round.fetch_add(1, std::memory_order_release);
      workers_[static_cast<std::size_t>(i)]->round.notify_one();
    }
    job(0);
    for (int v; (v = pending_.load(std::memory_order_acquire)) != 0;) awaitChange(pending_, v);
    job_ = nullptr;
  }

 private:
  struct alignas(64) Worker {
    std::atomic<uint32_t> round{0};
  };

  void workerLoop(const Worker& f, int nr) {
    uint32_t seen = 0;
    for (;;) {
      seen = awaitChange(f.round, seen);
      (*job_)(nr);
      if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
    }
  }

  std::mutex m_;  // one job at a time
  std::vector<std::unique_ptr<Worker>> workers_;
  const std::function<void(int)>* job_ = nullptr;
  alignas(64) std::atomic<int> pending_{0};  // threads of the round still at work
};

}  // namespace

int computeThreads() {
  static const int machine = threadsFromEnvironment();
  const int chosen = processChoices().threads.load(std::memory_order_relaxed);
  return chosen > 0 ? chosen : machine;
}

void setComputeThreads(int threads) {
  processChoices().threads.store(threads > 0 ? threads : 0, std::memory_order_relaxed);
}

int threads_for_work(int threads, int64_t work, int64_t per_thread) {
  if (threads <= 1 || per_thread <= 0 || work < 2 * per_thread) return 1;
  const int64_t shares = work / per_thread;
  return shares < threads ? static_cast<int>(shares) : threads;
}

uint32_t wait_for_change(const std::atomic<uint32_t>& word, uint32_t seen) { return awaitChange(word, seen); }

void onEveryThread(int threads, const std::function<void(int)>& job) {
  if (threads <= 1) {
    job(0);
    return;
  }
  // Made once and never destroyed: its threads wait for the next job
  // until the program deadline.
  static Pool* pool = new Pool;
  // One job at a time: a second game's job waits for the first's threads.
  static std::mutex oneJob;
  std::lock_guard<std::mutex> lock(oneJob);
  pool->run(threads, job);
}

struct SideThread::State {
  std::function<void()> job;
  alignas(64) std::atomic<uint32_t> started{0};
  alignas(64) std::atomic<uint32_t> finished{0};
};

SideThread::SideThread() : z_(new State) {
  std::thread([z = z_] {
    uint32_t seen = 0;
    for (;;) {
      seen = awaitChange(z->started, seen);
      std::function<void()> job = std::move(z->job);
      job();
      z->finished.store(seen, std::memory_order_release);
      z->finished.notify_all();
    }
  }).detach();
}

void SideThread::start(std::function<void()> job) {
  z_->job = std::move(job);
  z_->started.fetch_add(1, std::memory_order_release);
  z_->started.notify_all();
}

void SideThread::wait() {
  const uint32_t target = z_->started.load(std::memory_order_relaxed);
  for (uint32_t v; (v = z_->finished.load(std::memory_order_acquire)) != target;) awaitChange(z_->finished, v);
}

}  // namespace qv
