// Placeholder until the module is written.
#include "shell/conditions_screen.h"
namespace qv {
void BILDSCHIRM() {}
bool BEDINGUNGEN() { return false; }
}  // namespace qv
