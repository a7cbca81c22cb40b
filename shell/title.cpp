// Placeholder until the module is written.
#include "shell/title.h"
namespace qv {
void WAEHLE_SPRACHE() {}
void TITELD() {}
void TITELE() {}
}  // namespace qv
