// The whole run: start-up, language page, title-page loop, end.
#pragma once

#include <string>

namespace qv {

// programPath: the program's own path (first argument).
void QUORVANDELMIST(const std::string& programPath);
void ANFANGEN(const std::string& programPath);
void NOTEXIT();

}  // namespace qv
