// The console services over the active backend, and the screen model they
// write.
#include "platform/console.h"

#include <csignal>
#include <cstdlib>

namespace qv {

uint8_t TEXTATTR = 7;

namespace {
Screen g_screen;
Backend* g_backend = nullptr;
std::function<void()> g_endHandler;
bool g_restored = false;
int g_endSignal = 0;
con::Language g_language = con::Language::Both;
}  // namespace

namespace con {
Screen& screen() { return g_screen; }
Backend& backend() { return *g_backend; }
Charset charset() { return g_backend->charset(); }
void use(Backend& b) {
  g_backend = &b;
  g_screen = Screen{};
  g_restored = false;
  g_language = Language::Both;
  TEXTATTR = 7;
}
void restore() {
  if (g_restored) return;
  g_backend->restore();
  g_restored = true;
}
void printLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  g_backend->printPlain(line.data(), line.size());
}
void waitInput(int maxMs) { g_backend->waitInput(g_screen, maxMs); }
void wakeWaiter() { g_backend->wakeWaiter(); }

void setEndHandler(std::function<void()> handler) { g_endHandler = std::move(handler); }
void requestEnd(int signal) {
  g_endSignal = signal;
  if (g_endHandler) g_endHandler();
  endProgram();
}
void endProgram() {
  restore();
  if (g_endSignal != 0) {
    std::signal(g_endSignal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, g_endSignal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(g_endSignal);
    std::_Exit(128 + g_endSignal);  // a signal whose default action does not end the program
  }
  std::exit(0);
}
bool colours() { return g_backend->colours(); }
void setLanguage(Language language) { g_language = language; }
Language language() { return g_language; }
}  // namespace con

void GOTOXY(int col, int row) { g_screen.gotoXY(col, row); }
int WHEREX() { return g_screen.x; }
int WHEREY() { return g_screen.y; }
void CLRSCR() {
  g_screen.attr = TEXTATTR;
  g_screen.clear();
}
void WRITE(std::string_view text) {
  g_screen.attr = TEXTATTR;
  g_screen.write(text);
}
void WRITE(char ch) {
  g_screen.attr = TEXTATTR;
  g_screen.put(static_cast<unsigned char>(ch));
}
void WRITE_INT(long value) { WRITE(std::to_string(value)); }
void WRITELN(std::string_view text) {
  WRITE(text);
  g_screen.lineEnd();
}

char READKEY() { return static_cast<char>(g_backend->readKey(g_screen)); }
bool KEYPRESSED() { return g_backend->keyWaiting(g_screen); }
void IDLE() { g_backend->idle(g_screen); }

bool stopKeyWaiting() {
  if (!KEYPRESSED()) return false;
  const char k = READKEY();
  if (k == KEY_EXT) {
    READKEY();
    return false;
  }
  return k == KEY_CTRL_C || k == KEY_ESC;
}

void DELAY(unsigned ms) {
  g_backend->flush(g_screen);
  g_backend->delay(ms);
}
void SOUND(unsigned hz) { g_backend->sound(hz); }
void NOSOUND() { g_backend->noSound(); }

void GETDATE(int& year, int& month, int& day, int& weekday) {
  DateTime t = g_backend->now();
  year = t.year;
  month = t.month;
  day = t.day;
  weekday = t.weekday;
}
void GETTIME(int& hour, int& minute, int& second, int& hundredths) {
  DateTime t = g_backend->now();
  hour = t.hour;
  minute = t.minute;
  second = t.second;
  hundredths = t.hundredths;
}
void SETDATE(int year, int month, int day) { g_backend->setDate(year, month, day); }
void SETTIME(int hour, int minute, int second, int hundredths) {
  g_backend->setTime(hour, minute, second, hundredths);
}

uint64_t clockSeed() { return g_backend->randomSeed(); }

}  // namespace qv
