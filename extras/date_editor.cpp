// Placeholder until the module is written.
#include "extras/date_editor.h"
namespace qv {
void KORRIGIERE_ZEIT(bool, uint8_t, uint8_t) {}
}  // namespace qv
