// The built program in a pseudo-terminal, its output read by a terminal
// emulator, keys typed as the bytes a terminal sends.
//
// Each session (tests/e2e/session.h) gets a fresh folder with a copy of
// the program in it, so the conditions file lands there.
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

#include "tests/e2e/session.h"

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
#include <vector>

namespace {

using namespace qv::e2e;

void expectEndedWell(Session& s, int status, const char* how) {
  SCOPED_TRACE(how);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  EXPECT_TRUE(sameTermios(s.current(), s.before())) << "terminal settings not given back";
  EXPECT_FALSE(s.altScreen());
  EXPECT_TRUE(s.waitFor("Bye-bye!", 1000)) << s.dump();
  std::vector<unsigned char> file = s.conditionsFile();
  ASSERT_EQ(file.size(), 80u);
  // the default conditions: colours 31 and 30, limit 1, length 4, memory
  // choice 8, reserve 10, symbols '0' to '9'
  EXPECT_EQ(std::vector<unsigned char>(file.begin(), file.begin() + 8),
            (std::vector<unsigned char>{31, 30, 1, 4, 8, 10, 48, 57}));
}

TEST(Program, LanguagePageAndTitlePagesInBothLanguages) {
  Session s;
  START(s);
  EXPECT_TRUE(s.altScreen());
  EXPECT_EQ(s.row(1).substr(0, BANNER.size()), BANNER);
  std::string page = s.dump();
  for (const char* line :
       {" Deutsch:\n",
        " Wollen Sie \"Deutsch\" als Sprache wählen, So drücken Sie bitte \"d\" oder \"D\".\n",
        " Wollen Sie das Programm beenden, So drücken Sie bitte \"Esc\"/\"Escape\".\n",
        " English:\n", " To choose 'English' as language, please press 'e' or 'E'.\n",
        " To leave the program, please press 'Esc'/'Escape'.\n"})
    EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;

  s.type("e");
  ASSERT_TRUE(s.waitFor(ENGLISH_TITLE)) << s.dump();
  EXPECT_EQ(s.row(1), "                             Operating instructions:");
  EXPECT_EQ(s.row(21), " 1 - Change the language.        5 - The game starts.");

  s.type("1");
  ASSERT_TRUE(s.waitUntil([&] { return s.row(1).rfind(BANNER, 0) == 0; })) << s.dump();

  s.type("D");
  ASSERT_TRUE(s.waitFor(GERMAN_TITLE)) << s.dump();
  EXPECT_EQ(s.row(3), "  Die Bedienung erfolgt ausschließlich über die Tastatur. Jeder widerspruchs-");
  EXPECT_EQ(s.row(10),
            " - Die Ziffern- und Buchstabentasten dienen der Auswahl, Eingabe und Änderung.");
  // The heading in the highlight colour (yellow on blue), the text in the
  // standard colour (white on blue): PC colours 14 and 15 on 1.
  VTermScreenCell heading = s.cell(31, 1), text = s.cell(3, 3);
  ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&heading.fg) && VTERM_COLOR_IS_INDEXED(&text.fg));
  EXPECT_EQ(heading.fg.indexed.idx, 11);
  EXPECT_EQ(heading.bg.indexed.idx, 4);
  EXPECT_EQ(text.fg.indexed.idx, 15);
  EXPECT_EQ(text.bg.indexed.idx, 4);

  // A cursor key and a function key in the menu are ignored as a whole:
  // none of their bytes is taken for a menu choice.
  s.type("\x1b[1;5A\x1bOP\x1b[17;2~\x1b[5~");
  s.pump(200);
  EXPECT_NE(s.flat().find(GERMAN_TITLE), std::string::npos) << s.dump();

  s.type("\x03");
  int status;
  ASSERT_TRUE(s.waitExit(status));
  expectEndedWell(s, status, "Ctrl-C");
}

TEST(Program, EveryWayOutByKeyGivesTheTerminalBackAndSavesTheConditions) {
  // The endings by a signal are in the table of terminal_test.cpp.
  struct Way {
    const char* name;
    bool onLanguagePage;
    std::function<void(Session&)> act;
  };
  const std::vector<Way> ways = {
      {"Ctrl-C in the main menu", false, [](Session& s) { s.type("\x03"); }},
      {"menu 9", false, [](Session& s) { s.type("9"); }},
      {"Esc on the language page", true, [](Session& s) { s.type("\x1b"); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Session s;
    START(s);
    if (!way.onLanguagePage) {
      s.type("d");
      ASSERT_TRUE(s.waitFor(GERMAN_TITLE)) << s.dump();
    }
    way.act(s);
    int status;
    ASSERT_TRUE(s.waitExit(status)) << s.dump();
    expectEndedWell(s, status, way.name);
  }
}

// The German board: trial rows 9 to 23, left half code at columns 48 to
// 51, P at 56 and Z at 58 (four symbols from 0 to 9 without repetition).
struct Board {
  static constexpr int CODE = 48, P = 56, Z = 58;
};

int digitAt(const Session& s, int col, int row) {
  uint32_t c = s.cell(col, row).chars[0];
  return c >= '0' && c <= '9' ? static_cast<int>(c - '0') : -1;
}

void score(const std::string& guess, const std::string& secret, int& p, int& z) {
  p = z = 0;
  for (int i = 0; i < 4; ++i) {
    if (guess[i] == secret[i]) ++p;
    else if (secret.find(guess[i]) != std::string::npos) ++z;
  }
}

// From the title page to a new board.
void openBoard(Session& s) {
  s.type("5");
  ASSERT_TRUE(s.waitFor("Gewünschte Spielbedingungen:")) << s.dump();
  s.type("1");
  ASSERT_TRUE(s.waitFor("Spielbeginn:")) << s.dump();
  ASSERT_TRUE(s.waitUntil([&] { return s.text(Board::CODE, 9, 4) == "...."; })) << s.dump();
}

TEST(Program, AWholeGameSolvedOnTheBoard) {
  Session s;
  START(s);
  s.type("d");
  ASSERT_TRUE(s.waitFor(GERMAN_TITLE));
  openBoard(s);

  std::vector<std::string> candidates;
  for (int a = 0; a < 10000; ++a) {
    std::string c = std::to_string(10000 + a).substr(1);
    if (c[0] != c[1] && c[0] != c[2] && c[0] != c[3] && c[1] != c[2] && c[1] != c[3] &&
        c[2] != c[3])
      candidates.push_back(c);
  }
  // The first guess, 0123, typed with the cursor keys and a correction:
  // 5, Left, Del (empties it, moves right), Right twice (SS3 and CSI) to
  // the last position, 3, which wraps to the first, then 0 1 2.
  const std::string firstKeys = "5\x1b[D\x1b[3~\x1bOC\x1b[C" "3012";
  int trial = 0;
  bool solved = false;
  while (!solved && trial < 12 && !candidates.empty()) {
    ++trial;
    int row = 8 + trial;
    std::string guess = candidates.front();
    s.type(trial == 1 ? firstKeys : guess);
    ASSERT_TRUE(s.waitUntil([&] {
      return digitAt(s, Board::P, row) >= 0 && digitAt(s, Board::Z, row) >= 0;
    })) << "no answer to trial " << trial << "\n" << s.dump();
    std::string shown = s.text(Board::CODE, row, 4);
    ASSERT_EQ(shown, trial == 1 ? "0123" : guess) << s.dump();
    int p = digitAt(s, Board::P, row), z = digitAt(s, Board::Z, row);
    if (p == 4) {
      solved = true;
      break;
    }
    std::vector<std::string> left;
    for (const std::string& c : candidates) {
      int cp, cz;
      score(shown, c, cp, cz);
      if (cp == p && cz == z) left.push_back(c);
    }
    candidates.swap(left);
  }
  ASSERT_TRUE(solved) << s.dump();
  // Row 19 now labels the end of the game; row 25 asks for a new one.
  ASSERT_TRUE(s.waitUntil([&] {
    return s.text(3, 19, 9) == "Spielende" && s.row(25).find("Neues Spiel?") != std::string::npos;
  })) << s.dump();
  // The secret at column 10, the number of trials at column 45.
  EXPECT_EQ(s.text(10, 25, 4), candidates.front()) << s.row(25);
  EXPECT_EQ(s.text(45, 25, 3), std::to_string(trial) + "  ") << s.row(25);

  s.type("n");
  ASSERT_TRUE(s.waitFor(GERMAN_TITLE)) << s.dump();
  s.type("\x03");
  int st;
  ASSERT_TRUE(s.waitExit(st));
  expectEndedWell(s, st, "Ctrl-C after a game");
}

TEST(Program, AGameAbandonedWithEsc) {
  Session s;
  START(s);
  s.type("d");
  ASSERT_TRUE(s.waitFor(GERMAN_TITLE));
  openBoard(s);
  // The erase character the terminal sends for Backspace (127) arrives as
  // Backspace: it empties the position under the cursor and moves left
  // (127 itself would move right, and the 9 would land in position 3).
  s.type("12\x1b[D\x7f" "9");
  ASSERT_TRUE(s.waitUntil([&] { return s.text(Board::CODE, 9, 4) == "9..."; })) << s.dump();
  s.type("\x1b");  // a lone Esc
  // Row 19 now labels the end of the game; row 25 asks for a new one.
  ASSERT_TRUE(s.waitUntil([&] {
    return s.text(3, 19, 9) == "Spielende" && s.row(25).find("Neues Spiel?") != std::string::npos;
  })) << s.dump();
  // The secret is shown at column 10, no count of trials at column 45.
  std::string secret = s.text(10, 25, 4);
  for (char c : secret) EXPECT_TRUE(c >= '0' && c <= '9') << s.row(25);
  EXPECT_EQ(s.text(45, 25, 3), "   ") << s.row(25);
  s.type("n");
  ASSERT_TRUE(s.waitFor(GERMAN_TITLE)) << s.dump();
  s.type("9");
  int st;
  ASSERT_TRUE(s.waitExit(st));
  expectEndedWell(s, st, "menu 9 after an abandoned game");
}

TEST(Program, WithoutATerminalItSaysSoInOneLineAndEnds) {
  char tmpl[] = "/tmp/qv-e2e-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl, link = dir + "/quorvandelmist";
  ASSERT_EQ(symlink(QV_BINARY, link.c_str()), 0);
  int err[2];
  ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err[1], 2);
    if (chdir(dir.c_str()) != 0) _exit(122);
    const char* argv[] = {"setpriv", "--bounding-set=-sys_time", "--inh-caps=-sys_time",
                          link.c_str(), nullptr};
    const char* envp[] = {"TERM=xterm", "LANG=C.UTF-8", "PATH=/usr/bin:/bin", nullptr};
    execve("/usr/bin/setpriv", const_cast<char* const*>(argv), const_cast<char* const*>(envp));
    _exit(123);
  }
  close(err[1]);
  std::string message;
  pollfd p{err[0], POLLIN, 0};
  char buf[512];
  ssize_t n;
  while (poll(&p, 1, WAIT_MS) > 0 && (n = read(err[0], buf, sizeof buf)) > 0)
    message.append(buf, static_cast<std::size_t>(n));
  close(err[0]);
  int status = 0;
  auto end = Clock::now() + std::chrono::milliseconds(WAIT_MS);
  while (waitpid(pid, &status, WNOHANG) == 0 && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "still running";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "wait status " << status;
  EXPECT_NE(message.find("Terminal"), std::string::npos) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_FALSE(std::filesystem::exists(dir + "/BEDINGUN.DAT"));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
