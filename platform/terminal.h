// The backend for a real terminal: raw keyboard, alternate screen, a
// renderer that sends only the cells that changed, the system clock.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/charset.h"
#include "platform/console.h"
#include "platform/key_decoder.h"

namespace qv {

// Turns frames of the screen model into terminal output: the first frame
// (and every frame after invalidate()) clears the terminal and paints
// every cell, later ones only the cells that changed since the frame
// before, with absolute cursor moves and a colour change only where the
// attribute changes. The terminal cursor ends on the screen's cursor.
class Renderer {
 public:
  // colours: SGR colours, else bold and reverse video only.
  void setup(Charset charset, bool colours);
  // Where the picture's top-left cell stands on the terminal (0-based), so
  // that it can be centred in a larger window.
  void setOrigin(int row, int col);
  void invalidate() { full_ = true; }
  // Appends the bytes for the frame to out; nothing when nothing changed.
  void frame(const Screen& screen, std::string& out);
  // Appends text (code page 850) for plain output.
  void text(const char* cp850, std::size_t len, std::string& out) const;
  bool pending() const { return full_; }  // the next frame paints everything
  Charset charset() const { return charset_; }

 private:
  // What one cell of the terminal shows: for UTF-8 and code page 850 the
  // code page 850 byte, for the VT100 form the ASCII byte it is written as.
  struct Shown {
    unsigned char ch = ' ';
    uint8_t attr = 7;
    bool lineDrawing = false;
    bool operator==(const Shown&) const = default;
  };
  using Picture = Shown[SCREEN_ROWS][SCREEN_COLS];

  void layOut(const Screen& screen);  // into next_, nextX_, nextY_
  static void layOutVt100Row(const Cell* row, Shown* out, int* column);
  void cell(const Shown& s, std::string& out);
  void sgr(uint8_t attr, std::string& out) const;
  void move(int row, int col, std::string& out) const;  // 0-based picture cell

  Picture shown_{}, next_{};
  int shownX_ = 0, shownY_ = 0, nextX_ = 0, nextY_ = 0;  // cursor, 0-based
  int originRow_ = 0, originCol_ = 0;
  bool full_ = true;
  Charset charset_ = Charset::Utf8;
  bool colours_ = true;
  bool lineDrawing_ = false;  // the terminal is in its line-drawing set
  int attr_ = -1;             // attribute in force on the terminal, -1 unknown
};

// The notice for a window smaller than the screen: the size needed, the
// size now and what to do (enlarge the window; Esc ends), in the language
// chosen, in both before one is chosen. Lines of code page 850, as many
// as fit the window (one or two), none wider than the window as the
// character set shows it; shorter forms for narrow windows.
std::vector<std::string> tooSmallNotice(int cols, int rows, con::Language language,
                                        Charset charset = Charset::Utf8);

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
  void waitInput(Screen& screen, int maxMs) override;
  void wakeWaiter() override;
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
  Charset charset() override { return charset_; }

 private:
  // Acts on what the signal handlers and the keys noted: an end request,
  // a stop, a continue, a resize, a repaint. False while the terminal is
  // too small.
  bool attend(Screen& screen);
  void takeNotes();
  // Waits (keys other than Esc and Ctrl-C are dropped) until the terminal
  // is at least 80 x 25 again.
  void waitForSize(Screen& screen);
  // The notice that the window is too small, centred on the empty
  // terminal; the first time the terminal is also asked to grow.
  void showTooSmallNotice();
  void checkSize();
  void enterScreen();
  // Runs the end (the conditions saved, the terminal given back, the
  // farewell); does not return.
  [[noreturn]] void end();
  // Gives the terminal to the shell until the program is continued.
  void suspend();
  // Gives the terminal back and stops the program until SIGCONT.
  void stop();
  // After a continue: ends when an end was asked for meanwhile, else takes
  // the terminal again once the program is in the foreground.
  void takeBack();
  // Reads what input is there (waiting up to timeoutMs, -1 for ever, for
  // input or a signal) into the key queue.
  void pollInput(int timeoutMs);
  // Moves decoded keys to the queue; Ctrl-Z and Ctrl-L are acted on here
  // and never reach the program.
  void takeKeys();
  void render(Screen& screen);
  // Writes to the terminal, waiting a bounded time while it takes no
  // output; what it does not take by then is dropped.
  void send(const std::string& bytes);

  bool open_ = false;
  bool restored_ = false;
  bool onTerminal_ = false;  // the terminal is in raw mode on the alternate screen
  bool tooSmall_ = false;
  bool noticeShown_ = false;
  bool resizeAsked_ = false;  // the terminal was asked once to make itself 80 x 25
  bool repaint_ = false;
  bool blocked_ = false;  // output was dropped: the terminal took none
  bool colours_ = true;
  Charset charset_ = Charset::Utf8;  // chosen when the terminal is opened
  int cols_ = SCREEN_COLS, rows_ = SCREEN_ROWS;  // the window
  int outFd_ = STDOUT_FILENO;
  unsigned char erase_ = 127;
  struct termios saved_ {};
  struct termios raw_ {};
  KeyDecoder decoder_;
  std::deque<int> keys_;
  bool afterPrefix_ = false;  // the last key taken was the extended prefix
  Renderer renderer_;
  std::string out_;
  unsigned long sentChanges_ = 0;
  bool sentAny_ = false;
  uint64_t lastPollMs_ = 0;
  uint64_t lastFlushMs_ = 0;
};

}  // namespace qv
