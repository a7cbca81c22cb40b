// Placeholder until the module is written.
#include "shell/conditions_file.h"
namespace qv {
void BEDINGUNGENLESEN() {}
void BEDINGUNGENSPEICHERN() {}
}  // namespace qv
