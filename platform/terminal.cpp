#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/console.h"
#include "platform/cp850.h"

namespace qv {

namespace {

// The escape strings that take the terminal over and give it back. The
// second one is also written by the signal handlers, so it is a constant.
constexpr char ENTER_SCREEN[] = "\033[?1049h";
constexpr char LEAVE_SCREEN[] = "\033[0m\033(B\033[?1049l\033[?7h\033[?25h";

// How long output may wait for a terminal that takes none before the rest
// of it is dropped.
constexpr int OUTPUT_WAIT_MS = 1500;

// How often a program continued in the background looks whether it is in
// the foreground again (the shell's fg also sends SIGCONT, which wakes it
// at once).
constexpr int BACKGROUND_CHECK_MS = 500;

// What the signal handlers note for the program, which acts on it the
// next time it calls the terminal (never inside a handler).
volatile sig_atomic_t g_note = 0;  // any of the ones below
volatile sig_atomic_t g_endRequested = 0;
volatile sig_atomic_t g_endSignal = 0;  // the signal that asked for the end, 0 none
volatile sig_atomic_t g_stopRequested = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;
// The terminal is in raw mode and on the alternate screen: a crash has to
// give it back.
volatile sig_atomic_t g_active = 0;
struct termios g_savedForHandlers;
struct termios g_rawForHandlers;
int g_outFd = STDOUT_FILENO;
int g_wakeRead = -1, g_wakeWrite = -1;  // wakes a poll that waits for keys
bool g_ending = false;                  // the end handler runs

// Signals whose default action ends the program. Those that come from
// outside end it the ordinary way (the conditions saved, the farewell
// written); those of a fault give the terminal back at once. The
// realtime signals belong to the first group.
constexpr int END_SIGNALS[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGPIPE,
                               SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSTKFLT,
                               SIGIO,   SIGPWR};
constexpr int FAULT_SIGNALS[] = {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};

struct sigaction g_previous[NSIG];
bool g_installed[NSIG];

void wake() {
  if (g_wakeWrite >= 0) {
    char c = 0;
    ssize_t r = write(g_wakeWrite, &c, 1);
    (void)r;
  }
}

void note(volatile sig_atomic_t& flag) {
  int saved = errno;
  flag = 1;
  g_note = 1;
  wake();
  errno = saved;
}

void onEndSignal(int sig) {
  if (!g_endSignal) g_endSignal = sig;
  note(g_endRequested);
}
void onStop(int) { note(g_stopRequested); }
void onResize(int) { note(g_resized); }
void onContinue(int) { note(g_continued); }

// Whether the program's process group is the terminal's foreground group
// (or the terminal cannot tell, as when it is gone). Async-signal-safe.
bool inForeground() {
  const pid_t group = tcgetpgrp(STDIN_FILENO);
  return group < 0 || group == getpgrp();
}

bool sameModes(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Sets the terminal's modes to those found at the start. From the
// background (a stopped program continued to end it, as the shell's kill
// does) only while the terminal still holds the program's own modes:
// then nobody took it over, and SIGTTOU is blocked for the change, which
// would stop the program again. Modes a shell has set meanwhile stay.
// Async-signal-safe.
void setModesFoundAtStart(const struct termios& found, const struct termios& own) {
  if (inForeground()) {
    tcsetattr(STDIN_FILENO, TCSANOW, &found);
    return;
  }
  struct termios now;
  if (tcgetattr(STDIN_FILENO, &now) != 0 || !sameModes(now, own)) return;
  sigset_t ttou, before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &before);
  tcsetattr(STDIN_FILENO, TCSANOW, &found);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

// Async-signal-safe: writes of a constant (waiting a little for a slow
// terminal), tcsetattr and tcflush.
void giveTerminalBack() {
  if (!g_active) return;
  g_active = 0;
  // Neither the output nor the modes may stop a program that ends.
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, nullptr);
  const char* p = LEAVE_SCREEN;
  std::size_t left = sizeof LEAVE_SCREEN - 1;
  for (int tries = 0; left > 0 && tries < 10; ++tries) {
    ssize_t n = write(g_outFd, p, left);
    if (n > 0) {
      p += n;
      left -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      struct pollfd out = {g_outFd, POLLOUT, 0};
      poll(&out, 1, 50);
    } else if (n < 0 && errno != EINTR) {
      break;
    }
  }
  setModesFoundAtStart(g_savedForHandlers, g_rawForHandlers);
  if (inForeground()) tcflush(STDIN_FILENO, TCIFLUSH);
}

void onFault(int sig) {
  int saved = errno;
  giveTerminalBack();
  errno = saved;
  // The handler was installed to reset itself: the signal raised again now
  // takes its default action (a core dump or the end).
  raise(sig);
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;  // no SA_RESTART: a waiting poll or write wakes up
  sigemptyset(&sa.sa_mask);
  if (sigaction(sig, &sa, &g_previous[sig]) != 0) return;
  g_installed[sig] = true;
  if ((handler == onEndSignal || handler == onStop) && g_previous[sig].sa_handler == SIG_IGN) {
    // Started to ignore it (nohup, a shell without job control): keep that.
    sigaction(sig, &g_previous[sig], nullptr);
    g_installed[sig] = false;
  }
}

void installHandlers() {
  for (int sig : END_SIGNALS) install(sig, onEndSignal, 0);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) install(sig, onEndSignal, 0);
  for (int sig : FAULT_SIGNALS) install(sig, onFault, SA_RESETHAND | SA_NODEFER);
  install(SIGTSTP, onStop, 0);
  install(SIGCONT, onContinue, 0);
  install(SIGWINCH, onResize, 0);
  // A save past the user's file-size limit is an ordinary failed save.
  install(SIGXFSZ, SIG_IGN, 0);
}

void restoreHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (g_installed[sig]) sigaction(sig, &g_previous[sig], nullptr);
    g_installed[sig] = false;
  }
}

uint64_t monotonicMs(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}
uint64_t preciseMs() { return monotonicMs(CLOCK_MONOTONIC); }
uint64_t coarseMs() { return monotonicMs(CLOCK_MONOTONIC_COARSE); }

// What the PC screen shows for the control bytes stored in a cell.
constexpr char32_t CONTROL_GLYPHS[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t DEL_GLYPH = 0x2302;

// In code page 850, ø is the byte 0x9B, which a terminal that reads 8-bit
// controls (the text console outside UTF-8 mode) takes for CSI: it is
// written as '?'.
constexpr unsigned char CP850_CSI = 0x9B;
char cp850Shown(unsigned char b) { return static_cast<char>(b == CP850_CSI ? '?' : b); }

// PC colour number (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 grey) to the ANSI one (0 black, 1 red, 2 green, 3 yellow,
// 4 blue, 5 magenta, 6 cyan, 7 white).
constexpr int ANSI_OF_PC[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void appendNumber(std::string& out, int n) {
  char buf[12];
  int len = std::snprintf(buf, sizeof buf, "%d", n);
  out.append(buf, static_cast<std::size_t>(len));
}

void appendMove(std::string& out, int row, int col) {  // 1-based
  out += "\033[";
  appendNumber(out, row);
  out += ';';
  appendNumber(out, col);
  out += 'H';
}

}  // namespace

// ---------------------------------------------------------------- Renderer

void Renderer::setup(Charset charset, bool colours) {
  charset_ = charset;
  colours_ = colours;
  full_ = true;
}

void Renderer::setOrigin(int row, int col) {
  if (row == originRow_ && col == originCol_) return;
  originRow_ = row;
  originCol_ = col;
  full_ = true;
}

void Renderer::text(const char* cp850, std::size_t len, std::string& out) const {
  for (std::size_t i = 0; i < len; ++i) {
    unsigned char b = static_cast<unsigned char>(cp850[i]);
    if (b < 0x80) out += static_cast<char>(b);
    else if (charset_ == Charset::Cp850) out += cp850Shown(b);
    else if (charset_ == Charset::Utf8) appendUtf8(out, b);
    else out += asciiForm(b).spelling;
  }
}

void Renderer::sgr(uint8_t attr, std::string& out) const {
  int fg = attr & 15, bg = (attr >> 4) & 7;
  out += "\033[0";
  if (colours_) {
    out += ';';
    appendNumber(out, fg < 8 ? 30 + ANSI_OF_PC[fg] : 90 + ANSI_OF_PC[fg - 8]);
    out += ';';
    appendNumber(out, 40 + ANSI_OF_PC[bg]);
  } else {
    if (fg >= 8) out += ";1";
    if (bg != 0) out += ";7";
  }
  if (attr & 128) out += ";5";
  out += 'm';
}

void Renderer::move(int row, int col, std::string& out) const {
  appendMove(out, originRow_ + row + 1, originCol_ + col + 1);
}

void Renderer::cell(const Shown& s, std::string& out) {
  if (s.attr != attr_) {
    sgr(s.attr, out);
    attr_ = s.attr;
  }
  if (s.lineDrawing != lineDrawing_) {
    out += s.lineDrawing ? "\033(0" : "\033(B";
    lineDrawing_ = s.lineDrawing;
  }
  unsigned char b = s.ch;
  if (charset_ == Charset::Vt100 || (b >= 0x20 && b < 0x7F)) {
    out += static_cast<char>(b);
  } else if (charset_ == Charset::Cp850) {
    if (b >= 0x80) out += cp850Shown(b);
    else out += b == 0 ? ' ' : '?';  // a control byte would act on the terminal
  } else if (b >= 0x80) {
    appendUtf8(out, b);
  } else {
    appendCodePointUtf8(out, b == 0x7F ? DEL_GLYPH : CONTROL_GLYPHS[b]);
  }
}

// One row in the VT100 form: line-drawing characters where the set has
// them, else ASCII spellings. A letter spelt with two (ä as "ae") borrows
// the second cell from the next run of blanks further on: the text between
// moves one cell right and the run gets one blank shorter (a run between
// words keeps one), so frames and whatever follows the run stay in their
// columns. The blank right before a frame character gives its cell too,
// as the last one before that frame: the text then touches the frame
// rather than lose a letter. Where even that is taken, the first letter of
// the spelling stands alone. column[c] is where the screen's column c ends
// up.
void Renderer::layOutVt100Row(const Cell* row, Shown* out, int* column) {
  auto giving = [&](int k) {
    return row[k].ch == ' ' &&
           (k + 1 == SCREEN_COLS || row[k + 1].ch == ' ' || asciiForm(row[k + 1].ch).lineDrawing);
  };
  auto room = [&](int from, int need) {
    for (int k = from; k < SCREEN_COLS && need > 0; ++k) {
      if (giving(k)) --need;
      else if (asciiForm(row[k].ch).lineDrawing) return false;
    }
    return need == 0;
  };
  int n = 0, owed = 0;
  for (int c = 0; c < SCREEN_COLS; ++c) {
    column[c] = n;
    if (owed > 0 && giving(c)) {
      --owed;
      continue;
    }
    const AsciiForm f = asciiForm(row[c].ch);
    if (f.lineDrawing) {
      out[n++] = {static_cast<unsigned char>(f.lineDrawing), row[c].attr, true};
      continue;
    }
    out[n++] = {static_cast<unsigned char>(f.spelling[0]), row[c].attr, false};
    if (f.spelling[1] && room(c + 1, owed + 1)) {
      out[n++] = {static_cast<unsigned char>(f.spelling[1]), row[c].attr, false};
      ++owed;
    }
  }
}

void Renderer::layOut(const Screen& s) {
  nextX_ = s.x - 1;
  nextY_ = s.y - 1;
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    if (charset_ == Charset::Vt100) {
      int column[SCREEN_COLS];
      layOutVt100Row(s.cells[r], next_[r], column);
      if (r == nextY_) nextX_ = column[nextX_];
    } else {
      for (int c = 0; c < SCREEN_COLS; ++c) next_[r][c] = {s.cells[r][c].ch, s.cells[r][c].attr, false};
    }
  }
}

void Renderer::frame(const Screen& s, std::string& out) {
  layOut(s);
  const bool full = full_;
  std::string cells;
  if (full) {
    cells += "\033[0m\033(B\033[?7l\033[H\033[2J";  // the border of a larger window too
    attr_ = -1;
    lineDrawing_ = false;
  }
  int row = -1, col = -1;  // where the terminal cursor is (0-based), -1 unknown
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    for (int c = 0; c < SCREEN_COLS; ++c) {
      const Shown& now = next_[r][c];
      if (!full && now == shown_[r][c]) continue;
      if (row != r || col != c) {
        // A short run of unchanged cells in the colour in force is cheaper
        // to write again than to jump over.
        bool bridged = row == r && col >= 0 && col < c && c - col <= 3;
        for (int k = col; bridged && k < c; ++k) bridged = next_[r][k].attr == attr_;
        if (bridged) {
          for (int k = col; k < c; ++k) cell(next_[r][k], cells);
        } else {
          move(r, c, cells);
        }
      }
      cell(now, cells);
      row = r;
      col = c + 1 < SCREEN_COLS ? c + 1 : -1;  // no autowrap: it stays in the last column
    }
  }
  if (lineDrawing_) {
    cells += "\033(B";  // plain text may follow a frame
    lineDrawing_ = false;
  }
  if (!cells.empty()) {
    out += "\033[?25l";  // no cursor flicker while the cells are painted
    out += cells;
  }
  bool cursorThere = row == nextY_ && col == nextX_;
  bool cursorMoved = nextX_ != shownX_ || nextY_ != shownY_;
  if (cells.empty() ? cursorMoved : !cursorThere) move(nextY_, nextX_, out);
  if (!cells.empty()) out += "\033[?25h";
  std::memcpy(shown_, next_, sizeof shown_);
  shownX_ = nextX_;
  shownY_ = nextY_;
  full_ = false;
}

// ------------------------------------------------------------ size notice

namespace {
// How many cells a text of code page 850 takes on the terminal: in the
// VT100 form a letter may be spelt with two.
int shownWidth(const std::string& cp850, Charset charset) {
  int width = 0;
  for (char ch : cp850) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (charset != Charset::Vt100 || b < 0x80) {
      ++width;
    } else {
      const AsciiForm f = asciiForm(b);
      width += f.lineDrawing ? 1 : static_cast<int>(std::strlen(f.spelling));
    }
  }
  return width;
}
}  // namespace

std::vector<std::string> tooSmallNotice(int cols, int rows, con::Language language,
                                        Charset charset) {
  using Lines = std::vector<std::string>;
  const std::string now = std::to_string(cols) + " x " + std::to_string(rows);
  const std::string compact = std::to_string(cols) + "x" + std::to_string(rows);
  // The forms in UTF-8, the longest first; the first that fits is taken.
  const Lines german[] = {
      {"Das Fenster ist zu klein: nötig sind 80 x 25 Zeichen, jetzt sind es " + now + ".",
       "Bitte das Fenster vergrößern; Esc beendet das Programm."},
      {"Nötig 80 x 25, jetzt " + now + ": Fenster vergrößern; Esc beendet."},
      {"Nötig 80 x 25, jetzt " + now},
  };
  const Lines english[] = {
      {"The window is too small: 80 x 25 characters are needed, it has " + now + ".",
       "Please enlarge the window; Esc ends the program."},
      {"Needed 80 x 25, now " + now + ": enlarge the window; Esc ends."},
      {"Needed 80 x 25, now " + now},
  };
  const Lines both[] = {
      {"Nötig 80 x 25 Zeichen, jetzt " + now + ": bitte das Fenster vergrößern; Esc beendet.",
       "Needed 80 x 25 characters, now " + now + ": please enlarge the window; Esc ends."},
      {german[1][0], english[1][0]},
      {"Nötig 80 x 25, jetzt " + now + " / needed 80 x 25, now " + now},
  };
  const Lines* forms = language == con::Language::German    ? german
                       : language == con::Language::English ? english
                                                            : both;
  std::vector<Lines> tried(forms, forms + 3);
  tried.push_back({compact + " < 80x25"});
  tried.push_back({compact + "<80x25"});
  for (const Lines& form : tried) {
    if (static_cast<int>(form.size()) > rows) continue;
    Lines shown;
    for (const std::string& line : form) shown.push_back(utf8ToCp850(line));
    bool fits = true;
    for (const std::string& line : shown) fits = fits && shownWidth(line, charset) <= cols;
    if (fits) return shown;
  }
  return {std::string("80x25").substr(0, static_cast<std::size_t>(cols < 0 ? 0 : cols))};
}

// ---------------------------------------------------------------- Terminal

namespace {

bool noTerminal() {
  std::fputs("Quorvandelmist braucht ein Terminal / Quorvandelmist needs a terminal.\n", stderr);
  return false;
}

// The user's locale and environment decide the character set; the
// program itself goes on in the locale it had.
Charset userCharset() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  std::string previous = current ? current : "C";
  std::string codeset;
  if (std::setlocale(LC_CTYPE, "")) {
    const char* c = nl_langinfo(CODESET);
    if (c) codeset = c;
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return chooseCharset(std::getenv("QUORVANDELMIST_CHARSET"), std::getenv("LC_ALL"),
                       std::getenv("LC_CTYPE"), std::getenv("LANG"), codeset.c_str());
}

// The keyboard read raw, byte by byte, without echo and without signal
// keys; both modes kept for the signal handlers.
bool enterRawMode(const termios& saved, termios& raw) {
  raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                        ICRNL | IXON | IXOFF);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) != 0) return false;
  g_savedForHandlers = saved;
  g_rawForHandlers = raw;
  return true;
}

// Output goes through a descriptor of its own that does not block, so
// that a terminal that takes no output cannot hold the program; the
// shell's descriptor keeps its mode. -1 when the terminal has no name to
// open.
int ownOutput() {
  const char* tty = ttyname(STDOUT_FILENO);
  return tty ? ::open(tty, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
}

// The pipe that wakes a waiting read, no notes of signals yet, and the
// handlers in place.
void startSignalHandling() {
  int fds[2];
  if (g_wakeRead < 0 && pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    g_wakeRead = fds[0];
    g_wakeWrite = fds[1];
  }
  g_note = 0;
  g_endRequested = 0;
  g_endSignal = 0;
  g_stopRequested = 0;
  g_resized = 0;
  g_continued = 0;
  g_ending = false;
  installHandlers();
}

}  // namespace

Terminal::Terminal() = default;

Terminal::~Terminal() {
  if (open_ && !restored_) restore();
  if (g_wakeRead >= 0) {
    close(g_wakeRead);
    close(g_wakeWrite);
    g_wakeRead = g_wakeWrite = -1;
  }
  if (outFd_ != STDOUT_FILENO) close(outFd_);
}

bool Terminal::open() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || tcgetattr(STDIN_FILENO, &saved_) != 0)
    return noTerminal();
  erase_ = saved_.c_cc[VERASE];
  if (erase_ == _POSIX_VDISABLE) erase_ = 127;

  const Charset charset = userCharset();
  const char* term = std::getenv("TERM");
  const char* noColour = std::getenv("NO_COLOR");
  colours_ = term && *term && std::strcmp(term, "dumb") != 0 && !(noColour && *noColour);
  charset_ = charset;
  renderer_.setup(charset, colours_);
  decoder_.setErase(erase_);
  decoder_.setUtf8(charset == Charset::Utf8);
  decoder_.setEscTimeout(KeyDecoder::escDelayFromEnv(std::getenv("ESCDELAY")));

  if (!enterRawMode(saved_, raw_)) return noTerminal();
  if (const int fd = ownOutput(); fd >= 0) outFd_ = fd;
  g_outFd = outFd_;
  startSignalHandling();

  open_ = true;
  restored_ = false;
  g_active = 1;
  onTerminal_ = true;
  enterScreen();
  checkSize();
  return true;
}

void Terminal::send(const std::string& bytes) {
  struct pollfd out = {outFd_, POLLOUT, 0};
  if (blocked_) {
    if (poll(&out, 1, 0) <= 0 || !(out.revents & POLLOUT)) return;
    blocked_ = false;  // it takes output again: what was dropped is painted anew
    renderer_.invalidate();
  }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  const uint64_t deadline = preciseMs() + OUTPUT_WAIT_MS;
  while (left > 0) {
    ssize_t n = write(outFd_, p, left);
    if (n > 0) {
      p += n;
      left -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EINTR && errno != EAGAIN) return;  // the terminal is gone
    const uint64_t now = preciseMs();
    if ((g_endRequested && !g_ending) || now >= deadline) {
      blocked_ = true;  // an end request is not held up by output
      return;
    }
    if (!(n < 0 && errno == EINTR)) poll(&out, 1, static_cast<int>(deadline - now));
  }
}

void Terminal::enterScreen() {
  send(ENTER_SCREEN);
  renderer_.invalidate();
}

void Terminal::checkSize() {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols_ = ws.ws_col;
    rows_ = ws.ws_row;
  } else {
    cols_ = SCREEN_COLS;  // unknown: take the screen as fitting
    rows_ = SCREEN_ROWS;
  }
  tooSmall_ = cols_ < SCREEN_COLS || rows_ < SCREEN_ROWS;
  noticeShown_ = false;
  if (!tooSmall_) renderer_.setOrigin((rows_ - SCREEN_ROWS) / 2, (cols_ - SCREEN_COLS) / 2);
  renderer_.invalidate();
}

void Terminal::end() {
  g_ending = true;
  con::requestEnd(g_endSignal);  // saves, gives the terminal back, says goodbye; does not return
}

void Terminal::suspend() {
  if (!g_installed[SIGTSTP]) return;  // stops are ignored: nobody could continue the program
  stop();
  takeBack();
}

void Terminal::stop() {
  g_active = 0;
  if (onTerminal_) {
    onTerminal_ = false;
    send(LEAVE_SCREEN);
    setModesFoundAtStart(saved_, raw_);
  }
  struct sigaction dfl {}, mine{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &mine);
  raise(SIGTSTP);  // stops here until SIGCONT (the system drops it for an orphaned group)
  sigaction(SIGTSTP, &mine, nullptr);
}

void Terminal::takeBack() {
  // The shell's kill sends its signal and SIGCONT to a stopped program:
  // the end comes first. Continued in the background (the shell's bg),
  // the program leaves the terminal to the shell until it is in the
  // foreground again: any change to it from there would stop the program
  // again before an end could be seen.
  for (;;) {
    g_continued = 0;
    if (g_endRequested) end();
    if (inForeground()) break;
    if (g_stopRequested) {
      g_stopRequested = 0;
      if (g_installed[SIGTSTP]) stop();
      continue;
    }
    struct pollfd wake = {g_wakeRead, POLLIN, 0};
    poll(&wake, g_wakeRead >= 0 ? 1 : 0, BACKGROUND_CHECK_MS);
    char buf[64];
    while (g_wakeRead >= 0 && read(g_wakeRead, buf, sizeof buf) > 0) {
    }
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &raw_);
  g_active = 1;
  onTerminal_ = true;
  enterScreen();
  checkSize();
}

void Terminal::takeKeys() {
  while (decoder_.hasKey()) {
    int k = decoder_.take();
    if (afterPrefix_) {
      afterPrefix_ = false;
    } else if (k == KEY_EXT) {
      afterPrefix_ = true;
    } else if (k == 26) {  // Ctrl-Z
      g_stopRequested = 1;
      g_note = 1;
      continue;
    } else if (k == 12) {  // Ctrl-L
      repaint_ = true;
      g_note = 1;
      continue;
    }
    keys_.push_back(k);
  }
}

void Terminal::pollInput(int timeoutMs) {
  struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wakeRead, POLLIN, 0}};
  int r = poll(fds, g_wakeRead >= 0 ? 2 : 1, timeoutMs);
  if (r > 0) {
    if (g_wakeRead >= 0 && (fds[1].revents & POLLIN)) {
      char buf[64];
      while (read(g_wakeRead, buf, sizeof buf) > 0) {
      }
    }
    if (fds[0].revents & POLLIN) {
      char buf[512];
      ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), preciseMs());
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        onEndSignal(SIGHUP);  // the terminal is gone: as when it hangs up
      }
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      onEndSignal(SIGHUP);
    }
  }
  decoder_.tick(preciseMs());
  takeKeys();
}

void Terminal::takeNotes() {
  g_note = 0;
  if (g_endRequested) end();
  if (g_stopRequested) {
    g_stopRequested = 0;
    suspend();
  }
  if (g_continued) takeBack();
  if (g_resized) {
    g_resized = 0;
    checkSize();
  }
  if (repaint_) {
    repaint_ = false;
    noticeShown_ = false;
    renderer_.invalidate();
  }
}

bool Terminal::attend(Screen& screen) {
  if (g_ending || !open_ || restored_) return !tooSmall_;
  takeNotes();
  if (tooSmall_) waitForSize(screen);
  return !tooSmall_;
}

void Terminal::showTooSmallNotice() {
  std::string out;
  if (!resizeAsked_) {
    // Where the terminal can (xterm's window operation), it makes
    // itself large enough; never smaller than it is.
    resizeAsked_ = true;
    out += "\033[8;";
    appendNumber(out, rows_ > SCREEN_ROWS ? rows_ : SCREEN_ROWS);
    out += ';';
    appendNumber(out, cols_ > SCREEN_COLS ? cols_ : SCREEN_COLS);
    out += 't';
  }
  const std::vector<std::string> notice =
      tooSmallNotice(cols_, rows_, con::language(), renderer_.charset());
  out += "\033[0m\033(B\033[?7l\033[2J";
  int row = (rows_ - static_cast<int>(notice.size())) / 2 + 1;
  for (const std::string& line : notice) {
    const int width = shownWidth(line, renderer_.charset());
    appendMove(out, row++, (cols_ - width) / 2 + 1);
    renderer_.text(line.data(), line.size(), out);
  }
  send(out);
}

void Terminal::waitForSize(Screen& screen) {
  while (tooSmall_) {
    if (!noticeShown_) {
      showTooSmallNotice();
      noticeShown_ = true;
    }
    pollInput(decoder_.msUntilTimeout(preciseMs()));
    bool prefix = false;
    for (int k : keys_) {
      if (!prefix && (k == KEY_ESC || k == KEY_CTRL_C)) {
        g_ending = true;
        con::requestEnd();
      }
      prefix = !prefix && k == KEY_EXT;
    }
    keys_.clear();
    takeNotes();
  }
  renderer_.invalidate();
  render(screen);
}

void Terminal::render(Screen& screen) {
  if (!open_ || restored_ || tooSmall_) return;
  if (sentAny_ && screen.changes == sentChanges_ && !renderer_.pending()) return;
  out_.clear();
  renderer_.frame(screen, out_);
  if (!out_.empty()) send(out_);
  sentChanges_ = screen.changes;
  sentAny_ = true;
  lastFlushMs_ = coarseMs();
}

bool Terminal::keyWaiting(Screen& screen) {
  if (g_note || tooSmall_) attend(screen);
  if (!keys_.empty()) return true;
  // Called once per candidate in a search: look at the input at most once
  // per tick of the coarse clock.
  uint64_t ms = coarseMs();
  if (ms == lastPollMs_) return false;
  lastPollMs_ = ms;
  pollInput(0);
  if (g_note) attend(screen);
  if ((screen.changes != sentChanges_ || renderer_.pending()) && ms - lastFlushMs_ >= 30)
    render(screen);
  return !keys_.empty();
}

int Terminal::readKey(Screen& screen) {
  for (;;) {
    attend(screen);
    render(screen);
    if (!keys_.empty()) {
      int k = keys_.front();
      keys_.pop_front();
      return k;
    }
    pollInput(decoder_.msUntilTimeout(preciseMs()));
  }
}

void Terminal::idle(Screen& screen) {
  attend(screen);
  render(screen);
  if (!keys_.empty()) return;
  // The clock shows whole seconds: sleep until just after the next one
  // (or until a key, a signal or the decoder's timeout), so that a program
  // waiting at the board wakes about once a second.
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  const int toNextSecond = static_cast<int>(1000 - ts.tv_nsec / 1000000) + 2;
  const int t = decoder_.msUntilTimeout(preciseMs());
  pollInput(t < 0 || t > toNextSecond ? toNextSecond : t);
}

void Terminal::waitInput(Screen& screen, int maxMs) {
  attend(screen);
  render(screen);
  if (!keys_.empty()) return;
  const int t = decoder_.msUntilTimeout(preciseMs());
  pollInput(t < 0 || t > maxMs ? maxMs : t);
}

void Terminal::wakeWaiter() { wake(); }

void Terminal::flush(Screen& screen) {
  attend(screen);
  render(screen);
}

DateTime Terminal::now() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm t {};
  localtime_r(&ts.tv_sec, &t);
  DateTime d;
  d.year = t.tm_year + 1900;
  d.month = t.tm_mon + 1;
  d.day = t.tm_mday;
  d.weekday = t.tm_wday;
  d.hour = t.tm_hour;
  d.minute = t.tm_min;
  d.second = t.tm_sec > 59 ? 59 : t.tm_sec;
  d.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
  return d;
}

namespace {
// Sets the system clock to the local time t (fields as for mktime) with
// the given nanoseconds; nothing when the time does not exist or the
// change is refused.
void setClock(struct tm t, long nanoseconds) {
  struct tm wanted = t;
  t.tm_isdst = -1;
  time_t secs = mktime(&t);
  if (secs == static_cast<time_t>(-1)) return;
  if (t.tm_year != wanted.tm_year || t.tm_mon != wanted.tm_mon || t.tm_mday != wanted.tm_mday ||
      t.tm_hour != wanted.tm_hour || t.tm_min != wanted.tm_min)
    return;  // no such day or time (31 April, a skipped hour)
  struct timespec ts {secs, nanoseconds};
  clock_settime(CLOCK_REALTIME, &ts);
}
}  // namespace

void Terminal::setDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return;
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm t {};
  localtime_r(&ts.tv_sec, &t);
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  setClock(t, ts.tv_nsec);
}

void Terminal::setTime(int hour, int minute, int second, int hundredths) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      hundredths < 0 || hundredths > 99)
    return;
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm t {};
  localtime_r(&ts.tv_sec, &t);
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  setClock(t, hundredths * 10000000L);
}

void Terminal::delay(unsigned ms) {
  struct timespec left {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void Terminal::sound(unsigned) {
  if (open_ && !restored_) send("\a");
}

void Terminal::noSound() {}

uint64_t Terminal::randomSeed() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

void Terminal::restore() {
  if (!open_ || restored_) return;
  g_active = 0;
  // The program ends: neither the last output nor the modes may stop it,
  // also when it ends in the background.
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, nullptr);
  if (onTerminal_) {  // a stopped program gave the terminal back already
    onTerminal_ = false;
    send(LEAVE_SCREEN);
    // Not waiting for the output to drain (a hung terminal would hold the
    // end); keys typed ahead are not left for the shell (in the
    // background they are the shell's).
    setModesFoundAtStart(saved_, raw_);
    if (inForeground()) tcflush(STDIN_FILENO, TCIFLUSH);
  }
  restoreHandlers();
  restored_ = true;
}

void Terminal::printPlain(const char* cp850, std::size_t len) {
  std::string out;
  renderer_.text(cp850, len, out);
  send(out);
}

bool Terminal::colours() { return colours_; }

}  // namespace qv
