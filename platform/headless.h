// The backend for tests: the same screen model, a script of keys and
// pauses, a settable clock and a fixed random seed; no terminal.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/backend.h"

namespace qv {

// Thrown when the program waits for a key and the script has none left.
struct ScriptEnd : std::runtime_error {
  ScriptEnd() : std::runtime_error("key script exhausted") {}
};

class Headless : public Backend {
 public:
  // Each byte is one key (use '\x1b' for Esc, '\r' for Enter, '\x03' ...).
  Headless& keys(std::string_view bytes);
  // An extended key: 0, then code.
  Headless& ext(int code);
  // Time that passes before the next scripted key.
  Headless& wait(unsigned ms);
  bool scriptEmpty() const { return script_.empty(); }

  void setClock(const DateTime& t);
  // Moves the clock on (also across midnight; the date follows).
  void advance(unsigned ms);
  DateTime clock() const { return clock_; }
  bool clockSettable = true;  // false: setDate/setTime are refused
  uint64_t seed = 12345;
  bool colour = true;
  Charset shownIn = Charset::Utf8;  // what charset() reports
  bool restored = false;
  int soundCalls = 0;
  std::string plain;  // text printed after restore()

  bool keyWaiting(Screen&) override;
  int readKey(Screen&) override;
  void idle(Screen&) override;
  void waitInput(Screen&, int maxMs) override;
  void wakeWaiter() override;
  void flush(Screen&) override {}
  DateTime now() override { return clock_; }
  void setDate(int year, int month, int day) override;
  void setTime(int hour, int minute, int second, int hundredths) override;
  void delay(unsigned ms) override { advance(ms); }
  void sound(unsigned) override { ++soundCalls; }
  void noSound() override {}
  uint64_t randomSeed() override { return seed; }
  void restore() override { restored = true; }
  void printPlain(const char* text, std::size_t len) override { plain.append(text, len); }
  bool colours() override { return colour; }
  Charset charset() override { return shownIn; }

 private:
  struct Event {
    int key;        // -1 for a pause
    unsigned ms;
  };
  std::deque<Event> script_;
  // What waitInput() waits on; a copied or assigned backend gets its own.
  struct Waker {
    std::mutex mutex;
    std::condition_variable signal;
    bool woken = false;
    Waker() = default;
    Waker(const Waker&) {}
    Waker& operator=(const Waker&) { return *this; }
  };
  Waker waker_;
  DateTime clock_{2026, 12, 18, 5, 10, 0, 0, 0};
  unsigned subHundredth_ = 0;  // milliseconds not yet a whole hundredth
  long long dayNumber() const;
  void setFromDayNumber(long long n);
};

}  // namespace qv
