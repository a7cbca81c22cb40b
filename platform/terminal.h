// The backend for a real terminal: raw keyboard, alternate screen, a
// renderer that sends only the cells that changed, the system clock.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/key_decoder.h"

namespace qv {

// Turns frames of the screen model into terminal output: the first frame
// (and every frame after invalidate()) paints every cell, later ones only
// the cells that changed since the frame before, with absolute cursor
// moves and a colour change only where the attribute changes. The
// terminal cursor ends on the screen's cursor.
class Renderer {
 public:
  // utf8: translate code page 850 to UTF-8, else send its bytes as they
  // are. colours: SGR colours, else bold and reverse video only.
  void setup(bool utf8, bool colours);
  void invalidate() { full_ = true; }
  // Appends the bytes for the frame to out; nothing when nothing changed.
  void frame(const Screen& screen, std::string& out);
  // Appends text (code page 850) for plain output.
  void text(const char* cp850, std::size_t len, std::string& out) const;
  bool utf8() const { return utf8_; }
  bool pending() const { return full_; }  // the next frame paints everything

 private:
  void cell(const Cell& c, std::string& out);
  void sgr(uint8_t attr, std::string& out) const;

  Screen last_;
  bool full_ = true;
  bool utf8_ = true;
  bool colours_ = true;
  int attr_ = -1;  // attribute in force on the terminal, -1 unknown
};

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

 private:
  // Acts on what the signal handlers noted: an end request, a resize, a
  // continue after a stop. False while the terminal is too small.
  bool attend(Screen& screen);
  // Waits (keys other than Esc and Ctrl-C are dropped) until the terminal
  // is at least 80 x 25 again.
  void waitForSize(Screen& screen);
  bool checkSize();
  void enterScreen();
  // Reads what input is there (waiting up to timeoutMs, -1 for ever, for
  // input or a signal) into the decoder.
  void pollInput(int timeoutMs);
  void render(Screen& screen);
  void send(const std::string& bytes) const;

  bool open_ = false;
  bool restored_ = false;
  bool tooSmall_ = false;
  bool colours_ = true;
  unsigned char erase_ = 127;
  struct termios saved_ {};
  struct termios raw_ {};
  KeyDecoder decoder_;
  Renderer renderer_;
  std::string out_;
  unsigned long sentChanges_ = 0;
  bool sentAny_ = false;
  uint64_t lastPollMs_ = 0;
  uint64_t lastFlushMs_ = 0;
};

}  // namespace qv
