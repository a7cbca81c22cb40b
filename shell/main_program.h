// The whole run: start-up, language page, title-page loop, end.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The program file's own path as the system knows it (/proc/self/exe), not
// as the program was started; argv0 where the system does not say.
std::string EIGENER_PFAD(const char* argv0);
// A path as the farewell shows it: each byte that is not part of
// well-formed UTF-8, and each control character, becomes one "?"; the rest
// stays (UTF-8).
std::string ANZEIGBARER_PFAD(std::string_view pfad);

// programPath: the program file's path, where the conditions file is looked
// for first.
void QUORVANDELMIST(const std::string& programPath);
// Start-up: terminal and clock, defaults, the stored conditions and their
// repair, the memory budget, the colours in force; registers the end
// handler that saves the conditions when the program is ended from outside.
void ANFANGEN(const std::string& programPath);
// Gives the terminal back and writes the farewell text, with a line on a
// failed last save.
void NOTEXIT();

}  // namespace qv
