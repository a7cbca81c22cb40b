// Placeholder until the module is written.
#include "shell/config_screen.h"
namespace qv {
void KONFIGURATION() {}
}  // namespace qv
