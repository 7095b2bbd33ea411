// Correcting a ledger from the command line: `entries` numbers its entries,
// `delete` and `edit` change one, `undo` takes the last change back. Each
// change is one step under the ledger's append lock (see
// storage/ledger_change.h); at a terminal it is shown and asked for first,
// and from a script it is made only with --yes.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/file_system.h"

namespace inkwick::cli {

/// Prints one line per entry of the ledger: its number, a tab and the line
/// as stored. Returns the exit status.
int list_entries(platform::Console& console, platform::FileSystem& files, const std::string& full_address);

/// Deletes entry `number`; every other byte of the ledger stays.
int delete_entry(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
                 std::size_t number, bool yes);

/// Replaces entry `number` by the line `add` would write for these answers,
/// after the same checks; its line end and every other byte stay.
int edit_entry(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
               std::size_t number, std::string_view date, std::string_view description, std::string_view amount,
               bool yes);

/// Puts back what the ledger held before its last change, keeping the
/// entries added since. A second undo in a row finds nothing to undo.
int undo_last_change(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
                     bool yes);

}  // namespace inkwick::cli
