// Placeholder until the module is written.
#include "extras/calendar.h"
namespace qv {
void KALENDER(bool, uint8_t, uint8_t, bool&, int&, int&, int&, int&) {}
}  // namespace qv
