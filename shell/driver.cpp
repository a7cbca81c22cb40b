// Placeholder until the module is written.
#include "shell/driver.h"
namespace qv {
bool SPIEL() { return false; }
}  // namespace qv
