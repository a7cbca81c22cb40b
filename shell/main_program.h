// The whole run: start-up, language page, title-page loop, end.
#pragma once

#include <string>

namespace qv {

// programPath: the program's own path (first argument).
void QUORVANDELMIST(const std::string& programPath);
// Start-up: terminal and clock, defaults, the stored conditions and their
// repair, the memory budget, the colours in force; registers the end
// handler that saves the conditions when the program is ended from outside.
void ANFANGEN(const std::string& programPath);
// Gives the terminal back and writes the farewell text.
void NOTEXIT();

}  // namespace qv
