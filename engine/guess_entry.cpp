// Placeholder until the module is written.
#include "engine/guess_entry.h"
namespace qv {
void LESE_CODE(int, code&, uint8_t&, uint8_t&, char& key) { key = 27; }
}  // namespace qv
