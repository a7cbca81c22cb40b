// Placeholder until the module is written.
#include "engine/opening.h"
namespace qv {
std::string ANFANGSMUSTER(uint8_t, uint8_t, bool, bool) { return {}; }
std::string INIT_MUSTER(uint8_t, uint8_t, bool, bool) { return std::string(12, ' '); }
}  // namespace qv
