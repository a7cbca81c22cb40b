// Placeholder until the module is written.
#include "platform/terminal.h"
namespace qv {
Terminal::Terminal() = default;
Terminal::~Terminal() = default;
bool Terminal::open() { return false; }
bool Terminal::keyWaiting(Screen&) { return false; }
int Terminal::readKey(Screen&) { return 27; }
void Terminal::idle(Screen&) {}
void Terminal::flush(Screen&) {}
DateTime Terminal::now() { return {}; }
void Terminal::setDate(int, int, int) {}
void Terminal::setTime(int, int, int, int) {}
void Terminal::delay(unsigned) {}
void Terminal::sound(unsigned) {}
void Terminal::noSound() {}
uint64_t Terminal::randomSeed() { return 1; }
void Terminal::restore() {}
void Terminal::printPlain(const char*, std::size_t) {}
bool Terminal::colours() { return true; }
}  // namespace qv
