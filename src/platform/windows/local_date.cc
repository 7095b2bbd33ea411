/*
 * Reads today's date from the system clock, in the local time zone.
 */
#include "platform/local_date.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace inkwick::platform {

CalendarDay local_today() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return {local.wYear, local.wMonth, local.wDay};
}

}  // namespace inkwick::platform
