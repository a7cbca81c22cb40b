// Placeholder until the module is written.
#include "shell/main_program.h"
namespace qv {
void QUORVANDELMIST(const std::string&) {}
void ANFANGEN(const std::string&) {}
void NOTEXIT() {}
}  // namespace qv
