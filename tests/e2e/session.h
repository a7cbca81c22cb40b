// The built program in a pseudo-terminal, its output read by a terminal
// emulator, keys typed as the bytes a terminal sends.
//
// Each session gets a fresh folder with a copy of the program in it, so
// the conditions file lands there (the program finds its own file through
// the system, so a link would not do). The program runs without the right to
// set the clock, in a process group of its own in the foreground of the
// pseudo-terminal, below a small keeper process that plays the part of
// the shell (it reports the program's id and, at the end, its status).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qv::e2e {

using Clock = std::chrono::steady_clock;
constexpr int WAIT_MS = 5000;  // the longest any single wait may take

inline std::string toUtf8(uint32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

inline bool sameTermios(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// How a session starts the program.
struct Launch {
  std::vector<std::string> args;  // after the program's name
  std::vector<std::string> env = {"TERM=xterm", "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
  std::string program;  // the file to run; empty: a copy of the built program in dir()
  std::string workdir;  // the working folder; empty: dir()
  uid_t uid = 0;        // not 0: run as this user and group, with no other groups
  gid_t gid = 0;
  bool utf8 = true;  // the emulator decodes the output as UTF-8 (else byte by byte)
  // The keeper acts as a shell with job control: when the program stops,
  // it takes the terminal for itself (leaving its modes as they are), and
  // foreground() gives it back.
  bool jobControl = false;
};

class Session {
 public:
  explicit Session(int rows = 25, int cols = 80, Launch launch = {})
      : rows_(rows), cols_(cols), launch_(std::move(launch)) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, launch_.utf8 ? 1 : 0);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    callbacks_.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
      if (prop == VTERM_PROP_ALTSCREEN) static_cast<Session*>(user)->altScreen_ = val->boolean;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
    char tmpl[] = "/tmp/qv-e2e-XXXXXX";
    char* d = mkdtemp(tmpl);
    if (d) dir_ = d;
  }

  ~Session() {
    // End what this session started, by id; the keeper goes last.
    if (program_ > 0 && !programGone()) kill(program_, SIGKILL);
    if (keeper_ > 0 && !keeperDone_) {
      kill(keeper_, SIGKILL);
      int st;
      waitpid(keeper_, &st, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    if (report_ >= 0) close(report_);
    if (jobs_ >= 0) close(jobs_);
    vterm_free(vt_);
    if (!dir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }

  const std::string& dir() const { return dir_; }
  pid_t pid() const { return program_; }
  const termios& before() const { return before_; }
  termios current() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }
  bool altScreen() const { return altScreen_; }

  // Starts the program; false (with a failure) when it could not.
  bool start() {
    if (dir_.empty()) {
      ADD_FAILURE() << "no temporary folder";
      return false;
    }
    std::string link = launch_.program;
    if (link.empty()) {
      link = dir_ + "/quorvandelmist";
      std::error_code ec;
      if (!std::filesystem::copy_file(QV_BINARY, link, ec)) {
        ADD_FAILURE() << "cannot copy the program";
        return false;
      }
    }
    const std::string workdir = launch_.workdir.empty() ? dir_ : launch_.workdir;
    std::vector<std::string> argStrings = {"setpriv", "--bounding-set=-sys_time",
                                           "--inh-caps=-sys_time"};
    if (launch_.uid != 0) {
      argStrings.push_back("--reuid=" + std::to_string(launch_.uid));
      argStrings.push_back("--regid=" + std::to_string(launch_.gid));
      argStrings.push_back("--clear-groups");
    }
    argStrings.push_back(link);
    for (const auto& a : launch_.args) argStrings.push_back(a);
    std::vector<const char*> argv, envp;
    for (const auto& a : argStrings) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    for (const auto& e : launch_.env) envp.push_back(e.c_str());
    envp.push_back(nullptr);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(cols_);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return false;
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    tcgetattr(slave_, &before_);
    int report[2], go[2], jobs[2];
    if (pipe2(report, O_CLOEXEC) != 0 || pipe2(go, O_CLOEXEC) != 0 || pipe2(jobs, O_CLOEXEC) != 0)
      return false;

    keeper_ = fork();
    if (keeper_ == 0) {
      // The keeper: leader of a new session on the pseudo-terminal.
      int tty = dup(slave_);
      if (login_tty(tty) != 0) _exit(120);
      rlimit none{0, 0};
      setrlimit(RLIMIT_CORE, &none);  // a crash test leaves no core behind
      pid_t child = fork();
      if (child == 0) {
        setpgid(0, 0);
        char c;
        if (read(go[0], &c, 1) != 1) _exit(121);
        if (chdir(workdir.c_str()) != 0) _exit(122);
        execve("/usr/bin/setpriv", const_cast<char* const*>(argv.data()),
               const_cast<char* const*>(envp.data()));
        _exit(123);
      }
      setpgid(child, child);
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(STDIN_FILENO, child);
      if (write(go[1], "g", 1) != 1) _exit(124);
      if (write(report[1], &child, sizeof child) != sizeof child) _exit(125);
      int status = 0;
      if (launch_.jobControl) {
        // As a shell: a stopped program loses the terminal; 'f' on the
        // pipe is fg (the terminal given back, then SIGCONT).
        int commands = jobs[0];
        for (;;) {
          pollfd p{commands, POLLIN, 0};
          if (poll(&p, commands >= 0 ? 1 : 0, 5) > 0) {
            char c = 0;
            if (read(commands, &c, 1) != 1) {
              commands = -1;
            } else if (c == 'f') {
              tcsetpgrp(STDIN_FILENO, child);
              kill(-child, SIGCONT);
            }
          }
          pid_t r = waitpid(child, &status, WNOHANG | WUNTRACED);
          if (r == child && WIFSTOPPED(status)) tcsetpgrp(STDIN_FILENO, getpgrp());
          else if (r == child || (r < 0 && errno != EINTR)) break;
        }
      } else {
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
      }
      if (write(report[1], &status, sizeof status) != sizeof status) _exit(126);
      _exit(0);
    }
    close(report[1]);
    close(go[0]);
    close(go[1]);
    close(jobs[0]);
    jobs_ = jobs[1];
    report_ = report[0];
    if (keeper_ < 0 || read(report_, &program_, sizeof program_) != sizeof program_) {
      ADD_FAILURE() << "the program did not start";
      return false;
    }
    return true;
  }

  void type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Reads what the program wrote for up to ms milliseconds.
  void pump(int ms) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    do {
      int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, left < 0 ? 0 : left) <= 0) break;
      char buf[4096];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      output_.append(buf, static_cast<std::size_t>(n));
      vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
    } while (Clock::now() < end);
  }

  // Waits until cond holds for the screen (reading output meanwhile).
  bool waitUntil(const std::function<bool()>& cond, int ms = WAIT_MS) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (cond()) return true;
      if (Clock::now() >= end) return false;
      pump(20);
    }
  }
  bool waitFor(const std::string& text, int ms = WAIT_MS) {
    return waitUntil([&] { return flat().find(text) != std::string::npos; }, ms);
  }

  // Row r (1-based) as UTF-8, trailing blanks removed.
  std::string row(int r) const {
    std::string s;
    for (int c = 0; c < cols_; ++c) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen_, VTermPos{r - 1, c}, &cell);
      s += toUtf8(cell.chars[0] ? cell.chars[0] : ' ');
    }
    return s.erase(s.find_last_not_of(' ') + 1);
  }
  // len cells from (col, row) as UTF-8.
  std::string text(int col, int row, int len) const {
    std::string s;
    for (int c = col; c < col + len; ++c) {
      uint32_t ch = cell(c, row).chars[0];
      s += toUtf8(ch ? ch : ' ');
    }
    return s;
  }
  // The whole screen as one line of all rows in full (wrapped text stays whole).
  std::string flat() const {
    std::string s;
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < cols_; ++c) {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
        s += toUtf8(cell.chars[0] ? cell.chars[0] : ' ');
      }
    }
    return s;
  }
  std::string dump() const {
    std::string s;
    for (int r = 1; r <= rows_; ++r) s += row(r) + "\n";
    return s;
  }
  VTermScreenCell cell(int col, int row) const {
    VTermScreenCell c;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
    return c;
  }

  // The terminal's foreground process group.
  pid_t foregroundGroup() const {
    pid_t group = -1;
    return ioctl(master_, TIOCGPGRP, &group) == 0 ? group : -1;
  }
  // With job control: the shell's fg.
  void foreground() { ASSERT_EQ(write(jobs_, "f", 1), 1); }

  void resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);  // the foreground group gets SIGWINCH
  }

  // Waits for the program to end; its wait status in status.
  bool waitExit(int& status, int ms = WAIT_MS) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      pump(20);
      int st;
      if (waitpid(keeper_, &st, WNOHANG) == keeper_) {
        keeperDone_ = true;
        pump(50);
        return read(report_, &status, sizeof status) == sizeof status;
      }
    }
    return false;
  }

  // Whether the program is stopped (state T in /proc).
  char state() const {
    std::ifstream f("/proc/" + std::to_string(program_) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::size_t p = s.rfind(')');
    return p == std::string::npos || p + 2 >= s.size() ? '?' : s[p + 2];
  }

  // Every byte the program wrote so far.
  const std::string& output() const { return output_; }

  // The emulator's cursor, 1-based (column, row).
  std::pair<int, int> cursor() const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return {p.col + 1, p.row + 1};
  }
  // Bytes shown as if something else wrote to the terminal.
  void scribble(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  // Stops or restarts the terminal's output, as Ctrl-S and Ctrl-Q do.
  void holdOutput(bool hold) { tcflow(slave_, hold ? TCOOFF : TCOON); }
  // Bytes typed but not read by anyone yet.
  int pendingInput() const {
    int n = 0;
    return ioctl(slave_, FIONREAD, &n) == 0 ? n : -1;
  }

  std::vector<unsigned char> conditionsFile() const {
    std::ifstream f(dir_ + "/BEDINGUN.DAT", std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

 private:
  bool programGone() const { return keeperDone_; }

  int rows_, cols_;
  Launch launch_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool altScreen_ = false;
  std::string dir_;
  std::string output_;
  int master_ = -1, slave_ = -1, report_ = -1, jobs_ = -1;
  pid_t keeper_ = -1, program_ = -1;
  bool keeperDone_ = false;
  termios before_{};
};

// The first line of the language page, and the title pages' headings.
const std::string BANNER = " ********  Quorvandelmist  ***";
const std::string GERMAN_TITLE = "Bedienungsanleitung:";
const std::string ENGLISH_TITLE = "Operating instructions:";

}  // namespace qv::e2e

// Starts the program and waits for the language page.
#define START(s)                                                          \
  ASSERT_TRUE((s).start());                                               \
  ASSERT_TRUE((s).waitFor(qv::e2e::BANNER)) << "no language page:\n" << (s).dump()
