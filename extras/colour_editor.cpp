// Placeholder until the module is written.
#include "extras/colour_editor.h"
namespace qv {
void TEXTFARBE(bool, bool, uint8_t&, uint8_t&) {}
}  // namespace qv
