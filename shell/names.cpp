// Placeholder until the module is written.
#include "shell/names.h"
namespace qv {
void CLEAR_NAME(namensfeld&) {}
void NAMEOK(bool) {}
void SCHREIBE_NAME(bool, bool, bool) {}
void SCHREIBE_PC(bool, bool) {}
}  // namespace qv
