// The backend for tests: scripted keys and pauses, a settable clock.
#include "platform/headless.h"

#include <chrono>

namespace qv {

Headless& Headless::keys(std::string_view bytes) {
  for (char c : bytes) script_.push_back({static_cast<unsigned char>(c), 0});
  return *this;
}

Headless& Headless::ext(int code) {
  script_.push_back({0, 0});
  script_.push_back({code, 0});
  return *this;
}

Headless& Headless::wait(unsigned ms) {
  script_.push_back({-1, ms});
  return *this;
}

bool Headless::keyWaiting(Screen&) { return !script_.empty() && script_.front().key >= 0; }

int Headless::readKey(Screen&) {
  while (!script_.empty() && script_.front().key < 0) {
    advance(script_.front().ms);
    script_.pop_front();
  }
  if (script_.empty()) throw ScriptEnd();
  int k = script_.front().key;
  script_.pop_front();
  return k;
}

// The script does not move on while another thread computes: the wait is
// real time, ended early by wakeWaiter().
void Headless::waitInput(Screen&, int maxMs) {
  std::unique_lock<std::mutex> lock(waker_.mutex);
  waker_.signal.wait_for(lock, std::chrono::milliseconds(maxMs), [this] { return waker_.woken; });
  waker_.woken = false;
}

void Headless::wakeWaiter() {
  {
    std::lock_guard<std::mutex> lock(waker_.mutex);
    waker_.woken = true;
  }
  waker_.signal.notify_all();
}

void Headless::idle(Screen&) {
  if (script_.empty()) throw ScriptEnd();
  if (script_.front().key < 0) {
    // A pause passes in steps of at most 10 ms, as a real wait would.
    Event& e = script_.front();
    unsigned step = e.ms < 10 ? e.ms : 10;
    advance(step);
    e.ms -= step;
    if (e.ms == 0) script_.pop_front();
  }
}

namespace {
// Division rounded down, also for the negative years before 1 March 0000.
long long floorDiv(long long a, long long b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
// Days from 1 March of year 0 to 1 March of year y (years counted from March).
long long daysBeforeYear(long long y) {
  return 365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400);
}
}  // namespace

// Days since 1 March of year 0 (proleptic Gregorian), and back.
long long Headless::dayNumber() const {
  long long y = clock_.year, m = clock_.month;
  if (m < 3) { y -= 1; m += 12; }
  return daysBeforeYear(y) + (153 * (m - 3) + 2) / 5 + clock_.day - 1;
}

void Headless::setFromDayNumber(long long n) {
  long long y = floorDiv(10000 * n + 14780, 3652425);
  long long ddd = n - daysBeforeYear(y);
  if (ddd < 0) {
    --y;
    ddd = n - daysBeforeYear(y);
  }
  long long mi = (100 * ddd + 52) / 3060;
  clock_.month = static_cast<int>((mi + 2) % 12 + 1);
  clock_.year = static_cast<int>(y + (mi + 2) / 12);
  clock_.day = static_cast<int>(ddd - (mi * 306 + 5) / 10 + 1);
  // day number 0 (1 March of year 0) was a Wednesday
  clock_.weekday = static_cast<int>((n % 7 + 7 + 3) % 7);
}

void Headless::setClock(const DateTime& t) {
  clock_ = t;
  subHundredth_ = 0;
  setFromDayNumber(dayNumber());  // makes the weekday right
}

void Headless::advance(unsigned ms) {
  subHundredth_ += ms % 10;
  long long cs = ((clock_.hour * 60LL + clock_.minute) * 60 + clock_.second) * 100 +
                 clock_.hundredths + ms / 10 + subHundredth_ / 10;
  subHundredth_ %= 10;
  long long days = cs / 8640000;
  cs %= 8640000;
  clock_.hundredths = static_cast<int>(cs % 100);
  clock_.second = static_cast<int>(cs / 100 % 60);
  clock_.minute = static_cast<int>(cs / 6000 % 60);
  clock_.hour = static_cast<int>(cs / 360000);
  if (days) setFromDayNumber(dayNumber() + days);
}

void Headless::setDate(int year, int month, int day) {
  if (!clockSettable) return;
  clock_.year = year;
  clock_.month = month;
  clock_.day = day;
  setFromDayNumber(dayNumber());
}

void Headless::setTime(int hour, int minute, int second, int hundredths) {
  if (!clockSettable) return;
  clock_.hour = hour;
  clock_.minute = minute;
  clock_.second = second;
  clock_.hundredths = hundredths;
}

}  // namespace qv
