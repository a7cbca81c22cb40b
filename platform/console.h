// Console, keyboard, clock and random services. Every screen, key, clock
// reading and random number of the program goes through these functions;
// behind them sits one backend (terminal or headless).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/cp850.h"
#include "platform/screen.h"

namespace qv {

// Key codes.
constexpr char KEY_EXT = 0;      // extended key prefix; the code follows
constexpr char KEY_CTRL_C = 3;
constexpr char KEY_BS = 8;
constexpr char KEY_ENTER = 13;
constexpr char KEY_ESC = 27;

// The attribute of later output: bits 0-3 foreground, 4-6 background,
// bit 7 blink.
extern uint8_t TEXTATTR;

void GOTOXY(int col, int row);
int WHEREX();
int WHEREY();
void CLRSCR();
void WRITE(std::string_view cp850);
void WRITE(char ch);
void WRITE_INT(long value);
void WRITELN(std::string_view cp850 = {});

char READKEY();
bool KEYPRESSED();
// For the computing loops: true when a waiting key is Esc or Ctrl-C; any
// other waiting key (an extended one with its code) is read and dropped.
bool stopKeyWaiting();
// For loops that wait for a key: sleeps until a key arrives or the clock
// may have moved on (tens of milliseconds at most).
void IDLE();

void DELAY(unsigned ms);
void SOUND(unsigned hz);
void NOSOUND();

void GETDATE(int& year, int& month, int& day, int& weekday);
void GETTIME(int& hour, int& minute, int& second, int& hundredths);
void SETDATE(int year, int month, int day);
void SETTIME(int hour, int minute, int second, int hundredths);

// A seed for the game's random stream: from the clock on a terminal, the
// backend's fixed seed in tests.
uint64_t clockSeed();

namespace con {
Screen& screen();
Backend& backend();
// The character set of the terminal (UTF-8, the VT100 form or code page
// 850), for texts that tell the user how to set the terminal up.
Charset charset();
// Makes b the active backend (not owned). Resets the screen.
void use(Backend& b);
// Gives the terminal back as it is (what the screen model holds and was
// not shown yet stays unshown); later writes with printLine go out as
// plain text.
void restore();
void printLine(std::string_view cp850);
// Called by the platform when the program has to end from outside (a
// signal, or Esc on the "terminal too small" notice); it ends with
// endProgram().
void setEndHandler(std::function<void()> handler);
// For the main thread while a worker computes: shows what changed, then
// waits at most maxMs for a key, a signal or wakeWaiter() (which any
// thread may call, for example when its computation is done).
void waitInput(int maxMs);
void wakeWaiter();
// Runs the end handler and ends the program; signal is the signal that
// asked for the end, 0 for none.
[[noreturn]] void requestEnd(int signal = 0);
// Gives the terminal back and ends the program: after an end asked for by
// a signal, by that signal with its default action (so the caller sees
// the conventional status), else with status 0.
[[noreturn]] void endProgram();
bool colours();
// The language the player chose, for what the platform says of its own
// (the notice of a window too small): both until one is chosen.
enum class Language { Both, German, English };
void setLanguage(Language language);
Language language();
}  // namespace con

}  // namespace qv
