// How long it takes on this machine to wake a sleeping thread, against
// handing a word over between two threads that keep looking: the figure
// that bounds how long an idle worker of the engine's pool may look for
// its next job before it sleeps (looking longer than a wake-up costs
// costs more than the wake-up it saves).
#include "bench/wake_bench.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/load.h"

namespace qv::bench {

namespace {

using clock_type = std::chrono::steady_clock;

int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(clock_type::now().time_since_epoch()).count();
}

bool pin_to_core(int kern) {
  cpu_set_t s;
  CPU_ZERO(&s);
  CPU_SET(kern, &s);
  return pthread_setaffinity_np(pthread_self(), sizeof s, &s) == 0;
}

// The ways one thread can wait for a word another thread sets.
enum class wait_kind { futex, condition, looking, looking_yielding };

const char* kind_name(wait_kind a) {
  switch (a) {
    case wait_kind::futex: return "futex (atomic wait/notify)";
    case wait_kind::condition: return "condition variable";
    case wait_kind::looking: return "looking (a loop on the word)";
    case wait_kind::looking_yielding: return "looking, yielding each turn";
  }
  return "";
}

struct latencies {
  std::vector<int64_t> ns;  // one-way latencies, from the setting of the word to its sight
};

// `runden` hand-overs from A to B and back, with a pause between them so
// that the waiting thread is really asleep (and its core idle) when the
// word is set: each one-way latency from the time stamp the setter took
// just before to the one the waiter took just after it saw the word.
latencies measure_wake(wait_kind art, int kernA, int kernB, int runden, int pauseUs) {
  std::atomic<uint32_t> wort{0};
  std::atomic<int64_t> gesetzt{0};
  std::mutex m;
  std::condition_variable cv;
  latencies e;
  e.ns.reserve(static_cast<std::size_t>(runden));
  auto warten = [&](uint32_t alt) {
    switch (art) {
      case wait_kind::futex:
        while (wort.load(std::memory_order_acquire) == alt) wort.wait(alt, std::memory_order_acquire);
        break;
      case wait_kind::condition: {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return wort.load(std::memory_order_acquire) != alt; });
        break;
      }
      case wait_kind::looking:
        while (wort.load(std::memory_order_acquire) == alt) __builtin_ia32_pause();
        break;
      case wait_kind::looking_yielding:
        while (wort.load(std::memory_order_acquire) == alt) std::this_thread::yield();
        break;
    }
  };
  auto setzen = [&](uint32_t neu) {
    gesetzt.store(now_ns(), std::memory_order_relaxed);
    if (art == wait_kind::condition) {
      {
        std::lock_guard<std::mutex> l(m);
        wort.store(neu, std::memory_order_release);
      }
      cv.notify_one();
    } else {
      wort.store(neu, std::memory_order_release);
      if (art == wait_kind::futex) wort.notify_one();
    }
  };
  std::thread b([&] {
    pin_to_core(kernB);
    for (int i = 0; i < runden; ++i) {
      warten(static_cast<uint32_t>(2 * i));
      e.ns.push_back(now_ns() - gesetzt.load(std::memory_order_relaxed));
      setzen(static_cast<uint32_t>(2 * i + 2));
    }
  });
  pin_to_core(kernA);
  for (int i = 0; i < runden; ++i) {
    const int64_t bis = now_ns() + int64_t{pauseUs} * 1000;
    while (now_ns() < bis) {
    }
    setzen(static_cast<uint32_t>(2 * i + 1));
    warten(static_cast<uint32_t>(2 * i + 1));
  }
  b.join();
  return e;
}

int64_t percentile(std::vector<int64_t> v, double anteil) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(anteil * static_cast<double>(v.size() - 1))];
}

}  // namespace

void wake_bench(int kernA, int kernB, int runden) {
  const unsigned kerne = std::thread::hardware_concurrency();
  std::printf("waking a thread against looking for a word (one-way: from setting the word to its sight; %d rounds,"
              " cores %d and %d of %u; the waiter has waited 200 us)\n",
              runden, kernA, kernB, kerne);
  for (wait_kind art : {wait_kind::futex, wait_kind::condition, wait_kind::looking, wait_kind::looking_yielding}) {
    const latencies e = measure_wake(art, kernA, kernB, runden, 200);
    std::printf("  %-30s two cores: median %6.1f us  90 %% %6.1f us  99 %% %6.1f us  most %7.1f us  load %.1f\n",
                kind_name(art), percentile(e.ns, 0.5) / 1e3, percentile(e.ns, 0.9) / 1e3, percentile(e.ns, 0.99) / 1e3,
                percentile(e.ns, 1.0) / 1e3, machine_load());
  }
  for (wait_kind art : {wait_kind::futex, wait_kind::condition}) {
    const latencies e = measure_wake(art, kernA, kernA, runden, 0);
    std::printf("  %-30s one core (a switch): median %6.1f us  90 %% %6.1f us  99 %% %6.1f us  load %.1f\n",
                kind_name(art), percentile(e.ns, 0.5) / 1e3, percentile(e.ns, 0.9) / 1e3, percentile(e.ns, 0.99) / 1e3,
                machine_load());
  }
}

}  // namespace qv::bench
