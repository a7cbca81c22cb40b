#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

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
constexpr char LEAVE_SCREEN[] = "\033[0m\033[?1049l\033[?7h\033[?25h";

// What the signal handlers note for the program, which acts on it the
// next time it calls the terminal (never inside a handler).
volatile sig_atomic_t g_note = 0;  // any of the three below
volatile sig_atomic_t g_endRequested = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;
// The terminal is in raw mode and on the alternate screen: a crash or a
// stop has to give it back.
volatile sig_atomic_t g_active = 0;
struct termios g_savedForHandlers;
int g_wakeRead = -1, g_wakeWrite = -1;  // wakes a poll that waits for keys
bool g_ending = false;                  // the end handler runs

constexpr int END_SIGNALS[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int OTHER_SIGNALS[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr int ALL_SIGNALS[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGINT,  SIGSEGV, SIGBUS,
                               SIGFPE,  SIGILL,  SIGABRT, SIGTSTP, SIGCONT, SIGWINCH};
struct sigaction g_previous[sizeof ALL_SIGNALS / sizeof ALL_SIGNALS[0]];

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

void onEndSignal(int) { note(g_endRequested); }
void onResize(int) { note(g_resized); }
void onContinue(int) { note(g_continued); }

// Async-signal-safe: one write of a constant and tcsetattr.
void giveTerminalBack() {
  if (!g_active) return;
  ssize_t r = write(STDOUT_FILENO, LEAVE_SCREEN, sizeof LEAVE_SCREEN - 1);
  (void)r;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_savedForHandlers);
}

void onCrash(int sig) {
  giveTerminalBack();
  // The handler was installed to reset itself: the signal raised again now
  // takes its default action (a core dump or the end).
  raise(sig);
}

void onStop(int) {
  int saved = errno;
  giveTerminalBack();
  struct sigaction dfl {}, mine{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigaction(SIGTSTP, &mine, nullptr);
  g_continued = 1;
  g_note = 1;
  wake();
  errno = saved;
}

void install(int sig, void (*handler)(int), int flags) {
  int i = 0;
  while (ALL_SIGNALS[i] != sig) ++i;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;  // no SA_RESTART: a waiting poll wakes up
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, &g_previous[i]);
  if (handler == onEndSignal && g_previous[i].sa_handler == SIG_IGN)
    sigaction(sig, &g_previous[i], nullptr);  // started to ignore it (nohup): keep that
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

void Renderer::setup(bool utf8, bool colours) {
  utf8_ = utf8;
  colours_ = colours;
  full_ = true;
}

void Renderer::text(const char* cp850, std::size_t len, std::string& out) const {
  for (std::size_t i = 0; i < len; ++i) {
    unsigned char b = static_cast<unsigned char>(cp850[i]);
    if (utf8_ && b >= 0x80) appendUtf8(out, b);
    else out += static_cast<char>(b);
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

void Renderer::cell(const Cell& c, std::string& out) {
  if (c.attr != attr_) {
    sgr(c.attr, out);
    attr_ = c.attr;
  }
  unsigned char b = c.ch;
  if (b >= 0x20 && b != 0x7F) {
    if (utf8_ && b >= 0x80) appendUtf8(out, b);
    else out += static_cast<char>(b);
  } else if (utf8_) {
    appendCodePointUtf8(out, b == 0x7F ? DEL_GLYPH : CONTROL_GLYPHS[b]);
  } else {
    out += b == 0 ? ' ' : '?';  // a control byte would act on the terminal
  }
}

void Renderer::frame(const Screen& s, std::string& out) {
  const bool full = full_;
  std::string cells;
  if (full) {
    cells += "\033[0m\033[?7l\033[H\033[2J";
    attr_ = -1;
  }
  int row = -1, col = -1;  // where the terminal cursor is (0-based), -1 unknown
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    for (int c = 0; c < SCREEN_COLS; ++c) {
      const Cell& now = s.cells[r][c];
      if (!full && now == last_.cells[r][c]) continue;
      if (row != r || col != c) {
        // A short run of unchanged cells in the colour in force is cheaper
        // to write again than to jump over.
        bool bridged = row == r && col >= 0 && col < c && c - col <= 3;
        for (int k = col; bridged && k < c; ++k) bridged = s.cells[r][k].attr == attr_;
        if (bridged) {
          for (int k = col; k < c; ++k) cell(s.cells[r][k], cells);
        } else {
          appendMove(cells, r + 1, c + 1);
        }
      }
      cell(now, cells);
      row = r;
      col = c + 1 < SCREEN_COLS ? c + 1 : -1;  // no autowrap: it stays in the last column
    }
  }
  if (!cells.empty()) {
    out += "\033[?25l";  // no cursor flicker while the cells are painted
    out += cells;
  }
  bool cursorThere = row == s.y - 1 && col == s.x - 1;
  if (cells.empty() ? (s.x != last_.x || s.y != last_.y) : !cursorThere) appendMove(out, s.y, s.x);
  if (!cells.empty()) out += "\033[?25h";
  last_ = s;
  full_ = false;
}

// ---------------------------------------------------------------- Terminal

Terminal::Terminal() = default;

Terminal::~Terminal() {
  if (open_ && !restored_) restore();
  if (g_wakeRead >= 0) {
    close(g_wakeRead);
    close(g_wakeWrite);
    g_wakeRead = g_wakeWrite = -1;
  }
}

bool Terminal::open() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || tcgetattr(STDIN_FILENO, &saved_) != 0) {
    std::fputs("Quorvandelmist braucht ein Terminal / Quorvandelmist needs a terminal.\n", stderr);
    return false;
  }
  erase_ = saved_.c_cc[VERASE];
  if (erase_ == _POSIX_VDISABLE) erase_ = 127;

  // The character set of the user's locale decides the output encoding;
  // the program itself goes on in the locale it had.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  std::string previous = current ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "")) {
    const char* codeset = nl_langinfo(CODESET);
    utf8 = codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
  }
  std::setlocale(LC_CTYPE, previous.c_str());

  const char* term = std::getenv("TERM");
  colours_ = term && *term && std::strcmp(term, "dumb") != 0;
  renderer_.setup(utf8, colours_);
  decoder_.setErase(erase_);
  decoder_.setUtf8(utf8);
  decoder_.setEscTimeout(KeyDecoder::escDelayFromEnv(std::getenv("ESCDELAY")));

  raw_ = saved_;
  raw_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                         ICRNL | IXON | IXOFF);
  raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw_) != 0) {
    std::fputs("Quorvandelmist braucht ein Terminal / Quorvandelmist needs a terminal.\n", stderr);
    return false;
  }
  g_savedForHandlers = saved_;

  int fds[2];
  if (g_wakeRead < 0 && pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    g_wakeRead = fds[0];
    g_wakeWrite = fds[1];
  }
  g_note = 0;
  g_endRequested = 0;
  g_resized = 0;
  g_continued = 0;
  g_ending = false;
  for (int sig : END_SIGNALS) install(sig, onEndSignal, 0);
  for (int sig : CRASH_SIGNALS) install(sig, onCrash, SA_RESETHAND | SA_NODEFER);
  install(OTHER_SIGNALS[0], onStop, 0);
  install(OTHER_SIGNALS[1], onContinue, 0);
  install(OTHER_SIGNALS[2], onResize, 0);

  open_ = true;
  restored_ = false;
  g_active = 1;
  enterScreen();
  checkSize();
  return true;
}

void Terminal::send(const std::string& bytes) const {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(STDOUT_FILENO, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal is gone; the input side will notice
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void Terminal::enterScreen() {
  send(ENTER_SCREEN);
  renderer_.invalidate();
}

bool Terminal::checkSize() {
  struct winsize ws {};
  bool small = false;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
    small = ws.ws_col < SCREEN_COLS || ws.ws_row < SCREEN_ROWS;
  tooSmall_ = small;
  renderer_.invalidate();
  return !small;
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
        note(g_endRequested);  // the terminal is gone
      }
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      note(g_endRequested);
    }
  }
  decoder_.tick(preciseMs());
}

bool Terminal::attend(Screen& screen) {
  if (g_ending || !open_ || restored_) return !tooSmall_;
  g_note = 0;
  if (g_endRequested) {
    g_ending = true;
    con::requestEnd();  // saves, gives the terminal back, says goodbye; does not return
  }
  if (g_continued) {
    g_continued = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw_);
    g_active = 1;
    enterScreen();
    checkSize();
  }
  if (g_resized) {
    g_resized = 0;
    checkSize();
  }
  if (tooSmall_) waitForSize(screen);
  return !tooSmall_;
}

void Terminal::waitForSize(Screen& screen) {
  static constexpr std::string_view NOTICE =
      "Bitte auf 80 x 25 Zeichen vergrößern / Please enlarge to 80 x 25 characters."_cp;
  bool shown = false;
  while (tooSmall_) {
    if (!shown) {
      std::string out = "\033[0m\033[?7h\033[H\033[2J";  // the notice may wrap
      renderer_.text(NOTICE.data(), NOTICE.size(), out);
      send(out);
      shown = true;
    }
    int t = decoder_.msUntilTimeout(preciseMs());
    pollInput(t);
    while (decoder_.hasKey()) {
      int k = decoder_.take();
      if (k == 0) {
        decoder_.take();
      } else if (k == KEY_ESC || k == KEY_CTRL_C) {
        g_ending = true;
        con::requestEnd();
      }
    }
    g_note = 0;
    if (g_endRequested) {
      g_ending = true;
      con::requestEnd();
    }
    if (g_continued) {
      g_continued = 0;
      tcsetattr(STDIN_FILENO, TCSADRAIN, &raw_);
      g_active = 1;
      send(ENTER_SCREEN);
      shown = false;
      checkSize();
    }
    if (g_resized) {
      g_resized = 0;
      checkSize();
      shown = false;
    }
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
  if (decoder_.hasKey()) return true;
  // Called once per candidate in a search: look at the input at most once
  // per tick of the coarse clock.
  uint64_t ms = coarseMs();
  if (ms == lastPollMs_) return false;
  lastPollMs_ = ms;
  pollInput(0);
  if ((screen.changes != sentChanges_ || renderer_.pending()) && ms - lastFlushMs_ >= 30)
    render(screen);
  return decoder_.hasKey();
}

int Terminal::readKey(Screen& screen) {
  for (;;) {
    attend(screen);
    render(screen);
    if (decoder_.hasKey()) return decoder_.take();
    pollInput(decoder_.msUntilTimeout(preciseMs()));
  }
}

void Terminal::idle(Screen& screen) {
  attend(screen);
  render(screen);
  if (decoder_.hasKey()) return;
  int t = decoder_.msUntilTimeout(preciseMs());
  pollInput(t < 0 || t > 50 ? 50 : t);
}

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
  send(LEAVE_SCREEN);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
  for (std::size_t i = 0; i < sizeof ALL_SIGNALS / sizeof ALL_SIGNALS[0]; ++i)
    sigaction(ALL_SIGNALS[i], &g_previous[i], nullptr);
  restored_ = true;
}

void Terminal::printPlain(const char* cp850, std::size_t len) {
  std::string out;
  renderer_.text(cp850, len, out);
  send(out);
}

bool Terminal::colours() { return colours_; }

}  // namespace qv
