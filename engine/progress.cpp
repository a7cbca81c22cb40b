// The step-by-step mode of a computation for tests (Takt).
#include "engine/progress.h"

namespace qv {

void Takt::schritt() {
  std::unique_lock<std::mutex> lock(m_);
  bereit_ = true;
  gesehen_ = false;
  cv_.notify_all();
  cv_.wait(lock, [&] { return gesehen_; });
}

bool Takt::warte() {
  std::unique_lock<std::mutex> lock(m_);
  cv_.wait(lock, [&] { return bereit_ || fertig_; });
  return bereit_;
}

void Takt::weiter() {
  std::lock_guard<std::mutex> lock(m_);
  bereit_ = false;
  gesehen_ = true;
  cv_.notify_all();
}

void Takt::ende() {
  std::lock_guard<std::mutex> lock(m_);
  fertig_ = true;
  cv_.notify_all();
}

}  // namespace qv
