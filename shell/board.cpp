// Placeholder until the module is written.
#include "shell/board.h"
namespace qv {
void ZEICHNE_BRETT() {}
void SCHREIBE_STARTZEIT() {}
}  // namespace qv
