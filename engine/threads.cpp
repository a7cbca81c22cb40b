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

namespace qv {

namespace {
int vorgabe = 0;

// The cores this process may run on (a process confined to some of the
// machine's cores, by taskset or a container, uses those), else the
// machine's.
int kerneDesProzesses() {
#ifdef __linux__
  cpu_set_t erlaubt;
  if (sched_getaffinity(0, sizeof erlaubt, &erlaubt) == 0) {
    const int zahl = CPU_COUNT(&erlaubt);
    if (zahl >= 1) return zahl;
  }
#endif
  return static_cast<int>(std::thread::hardware_concurrency());
}

int ausDerUmgebung() {
  int kerne = kerneDesProzesses();
  if (kerne < 1) kerne = 1;
  // A number the user gives is taken only when it is a plain positive
  // number below the cores; anything else leaves the machine's choice.
  if (const char* e = std::getenv("QUORVANDELMIST_THREADS")) {
    char* end = nullptr;
    const long v = std::strtol(e, &end, 10);
    if (end != e && *end == '\0' && v >= 1 && v < kerne) kerne = static_cast<int>(v);
  }
  return kerne;
}

// How long a thread keeps looking for the next job before it sleeps: the
// steps of one computation follow each other within this time, so its
// threads are woken once, while a program that waits for a key has every
// thread asleep. Meanwhile it yields its core to any thread that is ready,
// so that looking costs nothing to a busy machine.
constexpr auto WACH = std::chrono::milliseconds(2);

// Waits until value != alt: looks for WACH (and on while beschaeftigt()
// holds, then WACH more), then sleeps. The new value.
template <class T, class B = bool (*)()>
T warteAuf(const std::atomic<T>& wert, T alt, B beschaeftigt = [] { return false; }) {
  T v = wert.load(std::memory_order_acquire);
  if (v != alt) return v;
  auto ende = std::chrono::steady_clock::now() + WACH;
  for (int i = 1;; ++i) {
    std::this_thread::yield();
    v = wert.load(std::memory_order_acquire);
    if (v != alt) return v;
    if ((i & 15) != 0) continue;
    const auto jetzt = std::chrono::steady_clock::now();
    if (beschaeftigt())
      ende = jetzt + WACH;
    else if (jetzt >= ende)
      break;
  }
  while ((v = wert.load(std::memory_order_acquire)) == alt) wert.wait(alt, std::memory_order_acquire);
  return v;
}

// The pool of GLEICHZEITIG: threads made when first needed, kept for the
// rest of the run. Each thread has a word of its own (on a cache line of
// its own) that counts the rounds it was given; only the threads a job
// needs are woken.
class Pool {
 public:
  void laufen(int threads, const std::function<void(int)>& job) {
    std::lock_guard<std::mutex> lock(m_);
    while (static_cast<int>(faeden_.size()) < threads - 1) {
      faeden_.push_back(std::make_unique<Faden>());
      std::thread([this, f = faeden_.back().get(), nr = static_cast<int>(faeden_.size())] { faden(*f, nr); })
          .detach();
    }
    job_ = &job;
    beteiligt_.store(threads - 1, std::memory_order_relaxed);
    offen_.store(threads - 1, std::memory_order_relaxed);
    for (int i = 0; i < threads - 1; ++i) {
      faeden_[static_cast<std::size_t>(i)]->runde.fetch_add(1, std::memory_order_release);
      faeden_[static_cast<std::size_t>(i)]->runde.notify_one();
    }
    job(0);
    for (int v; (v = offen_.load(std::memory_order_acquire)) != 0;) warteAuf(offen_, v);
    job_ = nullptr;
  }

 private:
  struct alignas(64) Faden {
    std::atomic<uint32_t> runde{0};
  };

  void faden(const Faden& f, int nr) {
    uint32_t gesehen = 0;
    for (;;) {
      // A thread done with its part keeps looking while the others of its
      // round are at theirs: the next part of the computation follows at
      // once, and a sleeping thread can take milliseconds to wake (a
      // virtual machine gives an idle core away).
      gesehen = warteAuf(f.runde, gesehen, [&] {
        return nr <= beteiligt_.load(std::memory_order_relaxed) && offen_.load(std::memory_order_relaxed) != 0;
      });
      (*job_)(nr);
      if (offen_.fetch_sub(1, std::memory_order_acq_rel) == 1) offen_.notify_one();
    }
  }

  std::mutex m_;  // one job at a time
  std::vector<std::unique_ptr<Faden>> faeden_;
  const std::function<void(int)>* job_ = nullptr;
  alignas(64) std::atomic<int> offen_{0};  // threads of the round still at work
  std::atomic<int> beteiligt_{0};         // the pool's threads 1 .. beteiligt_ have a part in it
};

}  // namespace

int RECHENKERNE() {
  static const int maschine = ausDerUmgebung();
  return vorgabe > 0 ? vorgabe : maschine;
}

void RECHENKERNE_SETZEN(int threads) { vorgabe = threads > 0 ? threads : 0; }

void GLEICHZEITIG(int threads, const std::function<void(int)>& job) {
  if (threads <= 1) {
    job(0);
    return;
  }
  // Made once and never destroyed: its threads wait for the next job
  // until the program ends.
  static Pool* pool = new Pool;
  pool->laufen(threads, job);
}

struct Nebenfaden::Zustand {
  std::function<void()> job;
  alignas(64) std::atomic<uint32_t> gestartet{0};
  alignas(64) std::atomic<uint32_t> gelaufen{0};
};

Nebenfaden::Nebenfaden() : z_(new Zustand) {
  std::thread([z = z_] {
    uint32_t gesehen = 0;
    for (;;) {
      gesehen = warteAuf(z->gestartet, gesehen);
      std::function<void()> job = std::move(z->job);
      job();
      z->gelaufen.store(gesehen, std::memory_order_release);
      z->gelaufen.notify_all();
    }
  }).detach();
}

void Nebenfaden::starte(std::function<void()> job) {
  z_->job = std::move(job);
  z_->gestartet.fetch_add(1, std::memory_order_release);
  z_->gestartet.notify_all();
}

void Nebenfaden::warte() {
  const uint32_t ziel = z_->gestartet.load(std::memory_order_relaxed);
  for (uint32_t v; (v = z_->gelaufen.load(std::memory_order_acquire)) != ziel;) warteAuf(z_->gelaufen, v);
}

}  // namespace qv
