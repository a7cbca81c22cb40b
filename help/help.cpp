// Placeholder until the module is written.
#include "help/help.h"
namespace qv {
void KURZANLEITUNGD(uint8_t, uint8_t) {}
void KURZANLEITUNGE(uint8_t, uint8_t) {}
void SPIELANLEITUNGD(uint8_t, uint8_t) {}
void SPIELANLEITUNGE(uint8_t, uint8_t) {}
}  // namespace qv
