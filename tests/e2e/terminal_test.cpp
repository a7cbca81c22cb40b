// The terminal under every way out, stop and continue, repaint, window
// size and character set: the built program in a pseudo-terminal.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/cp850.h"
#include "tests/e2e/session.h"

namespace {

using namespace qv::e2e;

const std::string CONDITIONS = "Gewünschte Spielbedingungen:";

// Conditions for a long computation: the computer guesses (and devises)
// 7 positions over the 13 symbols 0..c with repetition, 10 s per trial.
const std::vector<unsigned char> LONG_COMPUTATION = {31, 30, 1, 7, 8, 10, '0', 'c', 0, 1, 0, 1, 1, 1};

void writeLongComputation(const Session& s) {
  std::vector<unsigned char> r = LONG_COMPUTATION;
  r.resize(80, ' ');
  std::ofstream(s.dir() + "/BEDINGUN.DAT", std::ios::binary)
      .write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
}

enum class Place { LanguagePage, TitlePage, Editor, Computing };

void goTo(Session& s, Place place) {
  if (place == Place::LanguagePage) return;
  s.type("d");
  ASSERT_TRUE(s.waitFor(GERMAN_TITLE)) << s.dump();
  if (place == Place::TitlePage) return;
  s.type("5");
  ASSERT_TRUE(s.waitFor(CONDITIONS)) << s.dump();
  if (place == Place::Editor) {
    s.type("3");  // the editor's first field, the time limit
    ASSERT_TRUE(s.waitUntil([&] { return s.cursor() == std::make_pair(71, 10); })) << s.dump();
  } else {
    s.type("1");
    ASSERT_TRUE(s.waitUntil([&] { return s.row(25).find("Aktueller Versuch") != std::string::npos; }))
        << s.dump();
  }
}

// The folder holds the program's link and one whole conditions record.
void expectOneWholeRecord(const Session& s) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(s.dir()))
    names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"BEDINGUN.DAT", "quorvandelmist"}));
  EXPECT_EQ(s.conditionsFile().size(), 80u);
}

bool isFault(int sig) {
  return sig == SIGILL || sig == SIGTRAP || sig == SIGABRT || sig == SIGBUS || sig == SIGFPE ||
         sig == SIGSEGV || sig == SIGSYS;
}

class WaysOut : public ::testing::TestWithParam<std::tuple<int, Place>> {};

// Every signal whose default action ends the program gives the terminal
// back, leaves one whole conditions record and ends by that signal. Those
// from outside end as the program ends, with the farewell; those of a
// fault at once.
void endBySignal(int sig, Place place) {
  Session s;
  if (place == Place::Computing) writeLongComputation(s);
  START(s);
  goTo(s, place);
  if (::testing::Test::HasFatalFailure()) return;
  kill(s.pid(), sig);
  int status;
  ASSERT_TRUE(s.waitExit(status)) << s.dump();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "wait status " << status;
  EXPECT_TRUE(sameTermios(s.current(), s.before())) << "terminal settings not given back";
  EXPECT_FALSE(s.altScreen());
  if (!isFault(sig)) {
    EXPECT_TRUE(s.waitFor("Bye-bye!", 1000)) << s.dump();
  }
  expectOneWholeRecord(s);
  if (place == Place::Computing) {
    // the user's conditions, from the time limit to the fixed code
    const std::vector<unsigned char> file = s.conditionsFile();
    ASSERT_EQ(file.size(), 80u);
    EXPECT_EQ(std::vector<unsigned char>(file.begin() + 2, file.begin() + 14),
              std::vector<unsigned char>(LONG_COMPUTATION.begin() + 2, LONG_COMPUTATION.end()));
  }
}

TEST_P(WaysOut, TheTerminalIsGivenBackAndTheSignalReported) {
  const auto [sig, place] = GetParam();
  endBySignal(sig, place);
}

TEST(Terminal, AnEndSignalOnTheLanguagePageEndsAsAtTheTitlePage) {
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(sig));
    endBySignal(sig, Place::LanguagePage);
  }
}

std::string signalName(const ::testing::TestParamInfo<std::tuple<int, Place>>& info) {
  const auto [sig, place] = info.param;
  const char* abbrev = sigabbrev_np(sig);
  std::string name = abbrev ? abbrev : "RT" + std::to_string(sig - SIGRTMIN);
  const char* places[] = {"OnTheLanguagePage", "AtTheTitlePage", "InTheEditor", "WhileComputing"};
  return name + places[static_cast<int>(place)];
}

INSTANTIATE_TEST_SUITE_P(
    EverySignal, WaysOut,
    ::testing::Combine(::testing::Values(SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS,
                                         SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,
                                         SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS, SIGRTMIN),
                       ::testing::Values(Place::TitlePage, Place::Editor, Place::Computing)),
    signalName);

TEST(Terminal, AFileSizeSignalIsIgnored) {
  Session s;
  START(s);
  goTo(s, Place::TitlePage);
  kill(s.pid(), SIGXFSZ);
  s.type("1");  // still there: the language page again
  ASSERT_TRUE(s.waitUntil([&] { return s.row(1).rfind(BANNER, 0) == 0; })) << s.dump();
  s.type("\x1b");
  int status;
  ASSERT_TRUE(s.waitExit(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

// Ctrl-Z and SIGTSTP from outside: the terminal given back, and after the
// continue raw again with the screen as it was; the clock and the
// computation go on.
TEST(Terminal, AStopGivesTheTerminalBackAndTheContinueRedrawsTheScreen) {
  struct Way {
    const char* name;
    Place place;
    bool key;  // Ctrl-Z, else SIGTSTP
  };
  for (const Way& way : {Way{"Ctrl-Z at the title page", Place::TitlePage, true},
                         Way{"SIGTSTP at the title page", Place::TitlePage, false},
                         Way{"Ctrl-Z in the editor", Place::Editor, true},
                         Way{"Ctrl-Z while computing", Place::Computing, true}}) {
    SCOPED_TRACE(way.name);
    Session s;
    if (way.place == Place::Computing) writeLongComputation(s);
    START(s);
    goTo(s, way.place);
    if (HasFatalFailure()) return;
    s.pump(100);
    const std::string before = s.dump();
    const auto cursor = s.cursor();
    const std::string clockRow = s.row(22);  // the thinking time on the board
    if (way.key) s.type("\x1a");
    else kill(s.pid(), SIGTSTP);
    ASSERT_TRUE(s.waitUntil([&] { return s.state() == 'T'; })) << "not stopped";
    s.pump(50);
    EXPECT_TRUE(sameTermios(s.current(), s.before()));
    EXPECT_FALSE(s.altScreen());

    kill(s.pid(), SIGCONT);  // what the shell's fg does
    if (way.place == Place::Computing) {
      ASSERT_TRUE(s.waitUntil([&] { return s.altScreen() && s.row(1) == before.substr(0, before.find('\n')); }))
          << s.dump();
      ASSERT_TRUE(s.waitUntil([&] { return s.row(22) != clockRow; })) << "the clock stands still";
    } else {
      ASSERT_TRUE(s.waitUntil([&] { return s.altScreen() && s.dump() == before; }))
          << "not redrawn as it was:\n" << s.dump() << "\nbefore:\n" << before;
      EXPECT_EQ(s.cursor(), cursor);
    }
    EXPECT_FALSE(sameTermios(s.current(), s.before()));  // raw again
    s.type("\x03");  // keys arrive one by one again
    if (way.place == Place::TitlePage) {
      int status;
      ASSERT_TRUE(s.waitExit(status)) << s.dump();
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      EXPECT_TRUE(sameTermios(s.current(), s.before()));
    } else {
      ASSERT_TRUE(s.waitFor(way.place == Place::Editor ? GERMAN_TITLE : "Neues Spiel?")) << s.dump();
    }
  }
}

// Stops under a shell with job control, which takes the terminal while
// the game is stopped.
Launch underAJobControlShell() {
  Launch l;
  l.jobControl = true;
  return l;
}

void stopAsABackgroundJob(Session& s, bool ctrlZ) {
  if (ctrlZ) s.type("\x1a");
  else kill(s.pid(), SIGSTOP);  // no handler: the terminal stays in the game's modes
  ASSERT_TRUE(s.waitUntil([&] { return s.state() == 'T' && s.foregroundGroup() != s.pid(); }))
      << "not stopped";
}

// The shell's kill on a stopped job sends its signal and then SIGCONT to
// the job, which is in the background: the game ends at once by that
// signal, with the farewell and the terminal as it was found, also after
// a SIGSTOP that left the terminal in the game's modes, and when it was
// continued in the background before (bg, then kill: no SIGCONT).
TEST(Terminal, AStoppedGameEndsByTheShellsKill) {
  const struct {
    const char* name;
    int sig;
    bool ctrlZ;
    bool bg = false;
  } ways[] = {
      {"Ctrl-Z, kill", SIGTERM, true},          {"Ctrl-Z, kill -HUP", SIGHUP, true},
      {"Ctrl-Z, kill -INT", SIGINT, true},      {"Ctrl-Z, kill -USR1", SIGUSR1, true},
      {"SIGSTOP, kill", SIGTERM, false},        {"SIGSTOP, kill -HUP", SIGHUP, false},
      {"Ctrl-Z, bg, kill", SIGTERM, true, true}, {"SIGSTOP, bg, kill", SIGTERM, false, true},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Session s(25, 80, underAJobControlShell());
    START(s);
    goTo(s, Place::TitlePage);
    if (HasFatalFailure()) return;
    stopAsABackgroundJob(s, way.ctrlZ);
    if (HasFatalFailure()) return;
    if (way.bg) {
      kill(-s.pid(), SIGCONT);
      ASSERT_TRUE(s.waitUntil([&] { return s.state() != 'T'; }));
      s.pump(100);
      kill(-s.pid(), way.sig);
    } else {
      kill(-s.pid(), way.sig);
      kill(-s.pid(), SIGCONT);
    }
    int status;
    ASSERT_TRUE(s.waitExit(status)) << "state " << s.state() << "\n" << s.dump();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == way.sig) << "wait status " << status;
    EXPECT_TRUE(sameTermios(s.current(), s.before())) << "terminal settings not given back";
    EXPECT_FALSE(s.altScreen());
    EXPECT_TRUE(s.waitFor("Bye-bye!", 1000)) << s.dump();
    expectOneWholeRecord(s);
  }
}

// Continued in the background (the shell's bg), the game leaves the
// terminal to the shell; fg brings it back as it was.
TEST(Terminal, AGameContinuedInTheBackgroundWaitsForTheForeground) {
  Session s(25, 80, underAJobControlShell());
  START(s);
  goTo(s, Place::TitlePage);
  if (HasFatalFailure()) return;
  s.pump(100);
  const std::string before = s.dump();
  stopAsABackgroundJob(s, true);
  if (HasFatalFailure()) return;
  kill(-s.pid(), SIGCONT);
  s.pump(300);
  EXPECT_NE(s.state(), 'T') << "stopped again";
  EXPECT_TRUE(sameTermios(s.current(), s.before()));
  EXPECT_FALSE(s.altScreen());
  EXPECT_EQ(s.dump().find("Bedienungsanleitung"), std::string::npos) << s.dump();
  s.foreground();
  ASSERT_TRUE(s.waitUntil([&] { return s.altScreen() && s.dump() == before; }))
      << "not redrawn as it was:\n" << s.dump();
  EXPECT_FALSE(sameTermios(s.current(), s.before()));  // raw again
  s.type("\x03");
  int status;
  ASSERT_TRUE(s.waitExit(status)) << s.dump();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  EXPECT_TRUE(sameTermios(s.current(), s.before()));
}

// What the terminal sends of its own (a colour or setting reply, a mouse
// report) is no key: on the language page, where d and e choose, none of
// the letters in them chooses anything.
TEST(Terminal, TheTerminalsRepliesAndMouseReportsAreNoKeys) {
  Session s;
  START(s);
  s.type("\x1b]11;rgb:dddd/eeee/dede\x07");
  s.type("\x1b]10;rgb:eeee/dddd/0000\x1b\\");
  s.type("\x1bP1$r0;1d\x1b\\");
  s.type("\x1b_de\x1b\\\x1b^ed\x1b\\");
  s.type("\x1b[M de");
  s.pump(300);
  EXPECT_EQ(s.row(1).rfind(BANNER, 0), 0u) << s.dump();
  EXPECT_EQ(s.flat().find(GERMAN_TITLE), std::string::npos) << s.dump();
  s.type("e");
  ASSERT_TRUE(s.waitFor(ENGLISH_TITLE)) << s.dump();
  s.type("\x03");
  int status;
  ASSERT_TRUE(s.waitExit(status)) << s.dump();
}

// Ctrl-L paints the whole screen again and does nothing else.
TEST(Terminal, CtrlLRedrawsTheWholeScreenAndDoesNothingElse) {
  for (Place place : {Place::TitlePage, Place::Editor}) {
    SCOPED_TRACE(place == Place::TitlePage ? "title page" : "editor");
    Session s;
    START(s);
    goTo(s, place);
    if (HasFatalFailure()) return;
    s.pump(100);
    const std::string before = s.dump();
    const auto cursor = s.cursor();
    s.scribble("\033[2J\033[5;7Hsomething else wrote here\033[1;1H");
    ASSERT_NE(s.dump(), before);
    s.type("\x0c");
    ASSERT_TRUE(s.waitUntil([&] { return s.dump() == before; }))
        << "not redrawn:\n" << s.dump() << "\nbefore:\n" << before;
    EXPECT_EQ(s.cursor(), cursor);
    s.pump(100);
    EXPECT_EQ(s.dump(), before);
  }
}

// Row r without the columns left of col (1-based), trailing blanks removed.
std::string from(const Session& s, int row, int col) {
  std::string r = s.row(row);
  // every cell of the rows compared here is one byte wide in UTF-8 up to col
  return r.size() < static_cast<std::size_t>(col - 1) ? "" : r.substr(static_cast<std::size_t>(col - 1));
}

TEST(Terminal, ALargerWindowShowsThePictureCentred) {
  Session s(40, 100);
  START(s);
  // rows (40 - 25) / 2 = 7 and columns (100 - 80) / 2 = 10 before it
  for (int r = 1; r <= 7; ++r) EXPECT_EQ(s.row(r), "") << r;
  EXPECT_EQ(s.row(8), std::string(10, ' ') + s.row(8).substr(10));
  EXPECT_EQ(from(s, 8, 11).rfind(BANNER, 0), 0u) << s.dump();
  for (int r = 33; r <= 40; ++r) EXPECT_EQ(s.row(r), "") << r;
  s.type("d");
  ASSERT_TRUE(s.waitFor(GERMAN_TITLE)) << s.dump();
  EXPECT_EQ(s.text(11, 8, 80).find("Bedienungsanleitung:"), 30u) << s.dump();
  const auto cursorBefore = s.cursor();
  EXPECT_GE(cursorBefore.first, 11);

  s.resize(30, 90);  // now 2 rows and 5 columns before it, the old border cleared
  ASSERT_TRUE(s.waitUntil([&] { return s.text(6, 3, 80).find("Bedienungsanleitung:") == 30u; }))
      << s.dump();
  for (int r : {1, 2, 28, 29, 30}) EXPECT_EQ(s.row(r), "") << r << "\n" << s.dump();
  for (int r = 3; r <= 27; ++r) EXPECT_EQ(s.text(1, r, 5), "     ") << r << "\n" << s.dump();
  s.type("9");
  int status;
  ASSERT_TRUE(s.waitExit(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The notice before a language is chosen, in a window of fewer than 80
// columns: both languages, a line each.
std::string notice(int cols, int rows) {
  std::string now = std::to_string(cols) + " x " + std::to_string(rows);
  return "Nötig 80 x 25, jetzt " + now + ": Fenster vergrößern; Esc beendet.";
}
std::string englishNotice(int cols, int rows) {
  std::string now = std::to_string(cols) + " x " + std::to_string(rows);
  return "Needed 80 x 25, now " + now + ": enlarge the window; Esc ends.";
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// The requests to resize the window (CSI 8 ; rows ; columns t) in text.
std::size_t resizeRequests(const std::string& text) {
  static const std::regex request("\033\\[8;[0-9]*;[0-9]*t");
  return static_cast<std::size_t>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), request), std::sregex_iterator()));
}

// A window too small asks the terminal once to make itself large enough
// (xterm's window operation), never smaller than it is; a window large
// enough is left alone.
TEST(Terminal, ASmallWindowAsksTheTerminalOnceToGrowToTheScreen) {
  const struct {
    int rows, cols;
    const char* request;  // null: none
  } cases[] = {
      {24, 80, "\033[8;25;80t"}, {24, 100, "\033[8;25;100t"}, {30, 70, "\033[8;30;80t"},
      {25, 80, nullptr},        {40, 100, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
    Session s(c.rows, c.cols);
    ASSERT_TRUE(s.start());
    if (c.request) {
      ASSERT_TRUE(s.waitFor("Esc")) << s.dump();
      EXPECT_EQ(count(s.output(), c.request), 1u);
      s.resize(c.rows - 1, c.cols);  // still too small: no second request
      ASSERT_TRUE(s.waitFor(" x " + std::to_string(c.rows - 1))) << s.dump();
      EXPECT_EQ(resizeRequests(s.output()), 1u);
      s.resize(25, 80);
    }
    ASSERT_TRUE(s.waitFor(BANNER)) << s.dump();
    EXPECT_EQ(resizeRequests(s.output()), c.request ? 1u : 0u);
    s.type("\x1b");
    int status;
    ASSERT_TRUE(s.waitExit(status));
  }
}

// At 80 x 24, the default window of most terminals, the notice says what
// to do: in both languages before one is chosen, then in the chosen one.
TEST(Terminal, TheNoticeAt80x24SaysWhatToDoInTheChosenLanguage) {
  Session s(24, 80);
  ASSERT_TRUE(s.start());
  ASSERT_TRUE(s.waitFor("Nötig 80 x 25 Zeichen, jetzt 80 x 24: bitte das Fenster vergrößern; Esc beendet."))
      << s.dump();
  EXPECT_TRUE(s.waitFor("Needed 80 x 25 characters, now 80 x 24: please enlarge the window; Esc ends."))
      << s.dump();
  s.resize(25, 80);
  ASSERT_TRUE(s.waitFor(BANNER)) << s.dump();
  for (const auto& [key, title, lines] :
       {std::tuple{"e", ENGLISH_TITLE,
                   std::vector<std::string>{
                       "The window is too small: 80 x 25 characters are needed, it has 80 x 24.",
                       "Please enlarge the window; Esc ends the program."}},
        std::tuple{"1d", GERMAN_TITLE,
                   std::vector<std::string>{
                       "Das Fenster ist zu klein: nötig sind 80 x 25 Zeichen, jetzt sind es 80 x 24.",
                       "Bitte das Fenster vergrößern; Esc beendet das Programm."}}}) {
    SCOPED_TRACE(key);
    s.type(key);
    ASSERT_TRUE(s.waitFor(title)) << s.dump();
    s.resize(24, 80);
    for (const std::string& line : lines) ASSERT_TRUE(s.waitFor(line)) << s.dump();
    EXPECT_EQ(s.flat().find("Needed"), std::string::npos);
    EXPECT_EQ(s.flat().find("Nötig"), std::string::npos);
    s.resize(25, 80);
    ASSERT_TRUE(s.waitFor(title)) << s.dump();
  }
  s.resize(24, 80);
  ASSERT_TRUE(s.waitFor("Esc beendet das Programm.")) << s.dump();
  s.type("\x1b");
  int status;
  ASSERT_TRUE(s.waitExit(status)) << s.dump();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(Terminal, ASmallWindowGetsANoticeWithBothSizesUntilItIsLargeEnough) {
  Session s(20, 70);
  ASSERT_TRUE(s.start());
  ASSERT_TRUE(s.waitFor(notice(70, 20))) << s.dump();
  EXPECT_TRUE(s.waitFor(englishNotice(70, 20))) << s.dump();
  s.type("d");  // not taken while the screen cannot be shown
  s.pump(100);
  s.resize(25, 79);
  ASSERT_TRUE(s.waitFor(notice(79, 25))) << s.dump();
  EXPECT_TRUE(s.waitFor(englishNotice(79, 25))) << s.dump();
  s.resize(8, 11);  // a very narrow window: a short form, still one line
  ASSERT_TRUE(s.waitFor("11x8<80x25")) << s.dump();
  s.resize(30, 100);
  ASSERT_TRUE(s.waitUntil([&] { return s.flat().find(BANNER) != std::string::npos; })) << s.dump();
  EXPECT_EQ(s.flat().find("80 x 25"), std::string::npos);
  s.resize(25, 80);
  ASSERT_TRUE(s.waitUntil([&] { return s.row(1).rfind(BANNER, 0) == 0; })) << s.dump();
  s.type("e");
  ASSERT_TRUE(s.waitFor("Operating instructions:")) << s.dump();
  s.type("\x03");
  int status;
  ASSERT_TRUE(s.waitExit(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(s.waitFor("Bye-bye!", 1000)) << s.dump();
}

// The notice never holds up an end: Esc and Ctrl-C on it end the program,
// and so does a signal, each with the farewell.
TEST(Terminal, AnEndWhileTheWindowIsTooSmallWritesTheFarewell) {
  struct Way {
    const char* name;
    const char* key;  // null: SIGTERM
  };
  for (const Way& way : {Way{"Esc", "\x1b"}, Way{"Ctrl-C", "\x03"}, Way{"SIGTERM", nullptr}}) {
    SCOPED_TRACE(way.name);
    Session s;
    START(s);
    s.type("d");
    ASSERT_TRUE(s.waitFor(GERMAN_TITLE)) << s.dump();
    s.resize(24, 80);
    ASSERT_TRUE(s.waitFor("jetzt sind es 80 x 24.")) << s.dump();
    if (way.key) s.type(way.key);
    else kill(s.pid(), SIGTERM);
    int status;
    ASSERT_TRUE(s.waitExit(status)) << s.dump();
    if (way.key) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    else EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(sameTermios(s.current(), s.before()));
    EXPECT_TRUE(s.waitFor("Bye-bye!", 1000)) << s.dump();
    expectOneWholeRecord(s);
  }
}

// A terminal that takes no output (a paused pane, a hung link) holds
// neither an end request nor a fault; keys typed meanwhile are not left
// for the shell.
TEST(Terminal, AnEndIsActedOnWhileTheTerminalTakesNoOutput) {
  for (int sig : {SIGTERM, SIGSEGV}) {
    SCOPED_TRACE(strsignal(sig));
    Session s;
    START(s);
    s.type("d");
    ASSERT_TRUE(s.waitFor(GERMAN_TITLE)) << s.dump();
    s.holdOutput(true);
    s.type("6");  // a whole page to write, which the terminal does not take
    s.pump(300);
    s.type("echo typed ahead\r");
    s.pump(100);
    kill(s.pid(), sig);
    int status;
    const bool ended = s.waitExit(status);
    s.holdOutput(false);
    ASSERT_TRUE(ended) << "still running";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "wait status " << status;
    EXPECT_TRUE(sameTermios(s.current(), s.before()));
    EXPECT_EQ(s.pendingInput(), 0);
    expectOneWholeRecord(s);
  }
}

// ------------------------------------------------------- character sets

// A terminal emulator for bytes decoded by hand.
class Emulator {
 public:
  Emulator() : vt_(vterm_new(25, 80)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  std::string row(int r) const {
    std::string s;
    for (int c = 0; c < 80; ++c) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen_, VTermPos{r - 1, c}, &cell);
      s += toUtf8(cell.chars[0] ? cell.chars[0] : ' ');
    }
    return s.erase(s.find_last_not_of(' ') + 1);
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

enum class Form { Utf8, Vt100, Cp850 };

TEST(Terminal, FramesAndUmlautsShowRightInEachCharacterSet) {
  // The conditions screen: the top of its frame, and a row whose umlaut
  // and sharp s the VT100 form spells out while the figures after them
  // keep their columns.
  const std::string utf8Top = "╔══════";
  const std::string utf8Row =
      "║ Größe des Zeichensatzes   :     36   36   36   31   18   13    9    7       ║";
  const std::string vt100Top = "┌──────";
  const std::string vt100Row =
      "│ Groesse des Zeichensatzes :     36   36   36   31   18   13    9    7       │";
  struct Case {
    const char* name;
    std::vector<std::string> env;
    Form form;
  };
  const std::vector<Case> cases = {
      {"a UTF-8 locale", {"LANG=C.UTF-8"}, Form::Utf8},
      {"a UTF-8 locale that is not installed", {"LC_ALL=xx_YY.UTF-8", "LANG=C"}, Form::Utf8},
      {"the C locale", {"LANG=C"}, Form::Vt100},
      {"LC_ALL before LANG", {"LC_ALL=C", "LANG=C.UTF-8"}, Form::Vt100},
      {"no locale at all", {}, Form::Vt100},
      {"forced VT100", {"LANG=C.UTF-8", "QUORVANDELMIST_CHARSET=vt100"}, Form::Vt100},
      {"forced UTF-8", {"LANG=C", "QUORVANDELMIST_CHARSET=utf8"}, Form::Utf8},
      {"forced code page 850", {"LANG=C.UTF-8", "QUORVANDELMIST_CHARSET=cp850"}, Form::Cp850},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch launch;
    launch.env = {"TERM=xterm", "PATH=/usr/bin:/bin"};
    launch.env.insert(launch.env.end(), c.env.begin(), c.env.end());
    launch.utf8 = c.form == Form::Utf8;
    Session s(25, 80, launch);
    ASSERT_TRUE(s.start());
    ASSERT_TRUE(s.waitFor("Quorvandelmist")) << s.dump();
    s.type("d");
    ASSERT_TRUE(s.waitFor("Bedienungsanleitung")) << s.dump();
    s.type("5");
    ASSERT_TRUE(s.waitFor("Zeichensatzes")) << s.dump();
    switch (c.form) {
      case Form::Utf8:
        EXPECT_EQ(s.row(1).rfind(utf8Top, 0), 0u) << s.dump();
        EXPECT_EQ(s.row(8), utf8Row) << s.dump();
        break;
      case Form::Vt100:
        EXPECT_EQ(s.row(1).rfind(vt100Top, 0), 0u) << s.dump();
        EXPECT_EQ(s.row(8), vt100Row) << s.dump();
        EXPECT_TRUE(std::none_of(s.output().begin(), s.output().end(),
                                 [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
            << "only ASCII goes to the terminal";
        break;
      case Form::Cp850: {
        EXPECT_NE(s.output().find("Gr\x94\xe1" "e des Zeichensatzes"), std::string::npos);
        Emulator em;  // decodes code page 850 as a terminal set to it would
        em.feed(qv::cp850ToUtf8(s.output()));
        EXPECT_EQ(em.row(1).rfind(utf8Top, 0), 0u) << em.row(1);
        EXPECT_EQ(em.row(8), utf8Row);
        break;
      }
    }
    s.type("4");
    ASSERT_TRUE(s.waitFor("Bedienungsanleitung")) << s.dump();
    s.type("9");
    int status;
    ASSERT_TRUE(s.waitExit(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

// In code page 850 the farewell never holds the byte 0x9B (ø), which a
// console reading 8-bit controls takes for CSI: a program folder named
// with ø is written with '?' there.
TEST(Terminal, TheFarewellInCodePage850HoldsNoByteOfCsi) {
  char tmpl[] = "/tmp/qv-e2e-s\xc3\xb8ren-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string folder = tmpl;
  std::error_code ec;
  ASSERT_TRUE(std::filesystem::copy_file(QV_BINARY, folder + "/quorvandelmist", ec));
  {
    Launch launch;
    launch.env = {"TERM=xterm", "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "QUORVANDELMIST_CHARSET=cp850"};
    launch.program = folder + "/quorvandelmist";
    launch.utf8 = false;
    Session s(25, 80, launch);
    START(s);
    s.type("\x1b");
    int status;
    ASSERT_TRUE(s.waitExit(status)) << s.dump();
    EXPECT_TRUE(s.waitFor("Bye-bye!", 1000)) << s.dump();
    const std::string farewell = s.output().substr(s.output().rfind("\033[?1049l"));
    EXPECT_NE(farewell.find("/tmp/qv-e2e-s?ren-"), std::string::npos) << farewell;
    EXPECT_EQ(s.output().find('\x9b'), std::string::npos);
  }
  std::filesystem::remove_all(folder, ec);
}

// Without colours (TERM=dumb, or NO_COLOR set) the screen shows none.
TEST(Terminal, NoColoursForADumbTerminalOrWithNoColorSet) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
    bool colours;
  };
  for (const Case& c : {Case{"xterm", {"TERM=xterm"}, true},
                        Case{"NO_COLOR set", {"TERM=xterm", "NO_COLOR=1"}, false},
                        Case{"NO_COLOR empty", {"TERM=xterm", "NO_COLOR="}, true},
                        Case{"TERM=dumb", {"TERM=dumb"}, false}}) {
    SCOPED_TRACE(c.name);
    Launch launch;
    launch.env = c.env;
    launch.env.insert(launch.env.end(), {"LANG=C.UTF-8", "PATH=/usr/bin:/bin"});
    Session s(25, 80, launch);
    START(s);
    VTermScreenCell banner = s.cell(10, 1);
    EXPECT_EQ(!VTERM_COLOR_IS_DEFAULT_FG(&banner.fg), c.colours);
    s.type("\x1b");
    int status;
    ASSERT_TRUE(s.waitExit(status));
  }
}

}  // namespace
