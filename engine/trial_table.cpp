// Placeholder until the module is written.
#include "engine/trial_table.h"
namespace qv {
uint8_t WIEVIELE(uint8_t, uint8_t, bool, bool) { return 0; }
}  // namespace qv
