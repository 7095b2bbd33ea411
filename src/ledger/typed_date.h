// Dates as people type them for an entry given at once (on the command line,
// from a file), made into the date answer of the entry dialogue: MM/DD/YY.
#pragma once

#include <string>
#include <string_view>

#include "platform/local_date.h"

namespace inkwick::ledger {

struct TypedDate {
  /// The date answer to check and write as the dialogue does: MM/DD/YY for
  /// the forms below, else the text as typed.
  std::string answer;
  /// Why the text can be no entry's date; empty when it can.
  std::string refusal;
  /// Why the answer, though the dialogue's check would pass it, is no day of
  /// the calendar (a day-first habit such as 13/11/26, or 02/30/26): the
  /// dialogue lets the user see it, a script has no one to; empty when it is
  /// a day.
  std::string doubt;
};

/// Reads a typed date relative to `today`:
///  - "today" and "yesterday", in any case, are that day;
///  - YYYY-MM-DD is that day when it is one, with a year from 1969 to 2068
///    (the years that MM/DD/YY tells apart); otherwise it is refused;
///  - anything else is the dialogue's answer as typed, with a doubt when its
///    first eight characters are in the form MM/DD/YY but name no day.
TypedDate typed_date(std::string_view typed, platform::CalendarDay today);

/// `day` as MM/DD/YY.
std::string as_entry_date(platform::CalendarDay day);

/// How many days `month` (1 to 12) of `year` has.
int days_in_month(int year, int month);

}  // namespace inkwick::ledger
