// The weekday calendar for the years 0000 to 9999; its date becomes the
// virtual game date.
#pragma once

#include <cstdint>

namespace qv {

void KALENDER(bool deutsch, uint8_t normalattr, uint8_t hervorattr, bool& virtualdate, int& jahr,
              int& monat, int& tag, int& wochentag);

// The day after the virtual game date VIRJ1.. into VIRJ2.. (4 October 1582
// is followed by 15 October).
void ZWEITESDATUM();

}  // namespace qv
