// The step-by-step mode of a computation for tests (Pacer).
#include "engine/progress.h"

namespace qv {

void Pacer::step() {
  std::unique_lock<std::mutex> lock(m_);
  ready_ = true;
  seen_ = false;
  cv_.notify_all();
  cv_.wait(lock, [&] { return seen_; });
}

bool Pacer::awaitStep() {
  std::unique_lock<std::mutex> lock(m_);
  cv_.wait(lock, [&] { return ready_ || over_; });
  return ready_;
}

void Pacer::resume() {
  std::lock_guard<std::mutex> lock(m_);
  ready_ = false;
  seen_ = true;
  cv_.notify_all();
}

void Pacer::finish() {
  std::lock_guard<std::mutex> lock(m_);
  over_ = true;
  cv_.notify_all();
}

}  // namespace qv
