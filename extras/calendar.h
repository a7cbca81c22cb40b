// The weekday calendar for the years 0000 to 9999; its date becomes the
// virtual game date.
#pragma once

#include <cstdint>

namespace qv {

void KALENDER(bool deutsch, uint8_t normalattr, uint8_t hervorattr, bool& virtualdate, int& jahr,
              int& monat, int& tag, int& wochentag);

}  // namespace qv
