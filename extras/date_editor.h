// The date and time editor: the system clock shown running, set digit by digit.
#pragma once

#include <cstdint>

namespace qv {

void KORRIGIERE_ZEIT(bool deutsch, uint8_t normalattr, uint8_t hervorattr);

}  // namespace qv
