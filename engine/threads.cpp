#include "engine/threads.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

namespace {
int vorgabe = 0;

int ausDerUmgebung() {
  int kerne = static_cast<int>(std::thread::hardware_concurrency());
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

// The pool of GLEICHZEITIG: threads made when first needed, kept for the
// rest of the run.
class Pool {
 public:
  void laufen(int threads, const std::function<void(int)>& job) {
    {
      std::unique_lock<std::mutex> lock(m_);
      while (static_cast<int>(faeden_.size()) < threads - 1) {
        const int nr = static_cast<int>(faeden_.size()) + 1;
        faeden_.emplace_back([this, nr] { faden(nr); });
        faeden_.back().detach();
      }
      job_ = &job;
      aktiv_ = threads;
      offen_ = threads - 1;
      ++runde_;
    }
    cv_.notify_all();
    job(0);
    std::unique_lock<std::mutex> lock(m_);
    fertig_.wait(lock, [&] { return offen_ == 0; });
    job_ = nullptr;
  }

 private:
  void faden(int nr) {
    uint64_t gesehen = 0;
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      cv_.wait(lock, [&] { return runde_ != gesehen; });
      gesehen = runde_;
      if (nr >= aktiv_) continue;
      const std::function<void(int)>* job = job_;
      lock.unlock();
      (*job)(nr);
      lock.lock();
      if (--offen_ == 0) fertig_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable cv_, fertig_;
  std::vector<std::thread> faeden_;
  const std::function<void(int)>* job_ = nullptr;
  int aktiv_ = 0, offen_ = 0;
  uint64_t runde_ = 0;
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
  std::mutex m;
  std::condition_variable cv;
  std::function<void()> job;
  bool laeuft = false;
};

Nebenfaden::Nebenfaden() : z_(new Zustand) {
  std::thread([z = z_] {
    std::unique_lock<std::mutex> lock(z->m);
    for (;;) {
      z->cv.wait(lock, [&] { return z->laeuft; });
      std::function<void()> job = std::move(z->job);
      lock.unlock();
      job();
      lock.lock();
      z->laeuft = false;
      z->cv.notify_all();
    }
  }).detach();
}

void Nebenfaden::starte(std::function<void()> job) {
  std::lock_guard<std::mutex> lock(z_->m);
  z_->job = std::move(job);
  z_->laeuft = true;
  z_->cv.notify_all();
}

void Nebenfaden::warte() {
  std::unique_lock<std::mutex> lock(z_->m);
  z_->cv.wait(lock, [&] { return !z_->laeuft; });
}

}  // namespace qv
