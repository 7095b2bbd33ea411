// `inkwick add LEDGER DATE DESCRIPTION AMOUNT [--yes]`: one entry, checked
// by the entry dialogue's rules, appended as the dialogue appends it.
#pragma once

#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/local_date.h"

namespace inkwick::cli {

struct CheckedEntry {
  std::string line;     ///< the entry line the dialogue would write; empty when refused
  std::string problem;  ///< why it is refused, for the user; empty when accepted
};

/// Applies the entry dialogue's checks to the answers given at once: the
/// date check, the description rule, the amount step. Where the dialogue
/// would ask to confirm, the entry is accepted only with `yes`; where it
/// would report errors, the entry is refused. Empty answers stand for what
/// Enter alone gives in the dialogue. The date may also be typed as
/// ledger/typed_date.h reads it, relative to `today`; one in the dialogue's
/// form that is no day of the calendar is accepted only with `yes`.
CheckedEntry check_entry(std::string_view date, std::string_view description, std::string_view amount, bool yes,
                         platform::CalendarDay today);

/// Appends the checked entry to the ledger at `full_address` and prints its
/// line; returns the exit status.
int add_entry(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
              std::string_view date, std::string_view description, std::string_view amount, bool yes);

const CommandShape& add_command();

}  // namespace inkwick::cli
