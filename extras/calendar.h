// The weekday calendar for the years 0000 to 9999; its date becomes the
// virtual game date.
#pragma once

#include <cstdint>

namespace qv {

void KALENDER(bool deutsch, uint8_t normalattr, uint8_t hervorattr, bool& virtualdate, int& jahr,
              int& monat, int& tag, int& wochentag);

// A day of the calendar with its weekday (0 = Sunday).
struct CalendarDay {
  int year, month, day, weekday;
};

// The day after `d` (4 October 1582 is followed by 15 October); the game
// clock's ZWEITESDATUM takes it as the day after the virtual game date.
CalendarDay dayAfter(const CalendarDay& d);

}  // namespace qv
