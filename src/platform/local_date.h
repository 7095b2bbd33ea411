// The day it is where the program runs.
#pragma once

namespace inkwick::platform {

/// A day of the Gregorian calendar.
struct CalendarDay {
  int year = 1969;
  int month = 1;  ///< 1 to 12
  int day = 1;    ///< 1 to the length of the month

  bool operator==(const CalendarDay&) const = default;
};

/// Today, by the host's clock and time zone.
CalendarDay local_today();

}  // namespace inkwick::platform
