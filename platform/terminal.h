// The backend for a real terminal: raw keyboard, alternate screen, a
// renderer that sends only the cells that changed, the system clock.
#pragma once

#include "platform/backend.h"

namespace qv {

class Terminal : public Backend {
 public:
  Terminal();
  ~Terminal() override;
  // Takes over the terminal on standard input and output; false (with a
  // message) when they are not a terminal.
  bool open();

  bool keyWaiting(Screen& screen) override;
  int readKey(Screen& screen) override;
  void idle(Screen& screen) override;
  void flush(Screen& screen) override;
  DateTime now() override;
  void setDate(int year, int month, int day) override;
  void setTime(int hour, int minute, int second, int hundredths) override;
  void delay(unsigned ms) override;
  void sound(unsigned hz) override;
  void noSound() override;
  uint64_t randomSeed() override;
  void restore() override;
  void printPlain(const char* cp850, std::size_t len) override;
  bool colours() override;
};

}  // namespace qv
