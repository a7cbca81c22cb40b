// What the console layer needs of the machine it runs on. One backend is
// active at a time: the terminal for a real run, the headless one in tests.
#pragma once

#include <cstdint>

#include "platform/charset.h"
#include "platform/screen.h"

namespace qv {

struct DateTime {
  int year = 2000, month = 1, day = 1, weekday = 6;  // weekday 0 = Sunday
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // A key byte is waiting (never blocks). Extended keys arrive as 0 and
  // then their code.
  virtual bool keyWaiting(Screen& screen) = 0;
  // The next key byte; blocks until there is one.
  virtual int readKey(Screen& screen) = 0;
  // Nothing to do until a key arrives or the next clock tick is due.
  virtual void idle(Screen& screen) = 0;
  // While another thread computes: waits at most maxMs for a key (or the
  // moment a held Esc counts), a signal or wakeWaiter().
  virtual void waitInput(Screen& screen, int maxMs) = 0;
  // Ends a waitInput() now or, when none waits, the next one at once. May
  // be called from any thread.
  virtual void wakeWaiter() = 0;
  // Output may be shown now (the terminal flushes what changed).
  virtual void flush(Screen& screen) = 0;
  virtual DateTime now() = 0;
  // Both may be refused; they then change nothing.
  virtual void setDate(int year, int month, int day) = 0;
  virtual void setTime(int hour, int minute, int second, int hundredths) = 0;
  virtual void delay(unsigned ms) = 0;
  virtual void sound(unsigned hz) = 0;
  virtual void noSound() = 0;
  virtual uint64_t randomSeed() = 0;
  // Gives the terminal back as it was found; later output is plain text.
  virtual void restore() = 0;
  // Plain text after restore() (code page 850; the terminal translates it).
  virtual void printPlain(const char* cp850, std::size_t len) = 0;
  virtual bool colours() = 0;
  // The character set the screens reach the user's eyes in.
  virtual Charset charset() = 0;
};

}  // namespace qv
