// The ledger picker: lists the recorded ledgers by number and lets the user
// choose one, for the entry dialogue or for the view.
#pragma once

#include <string>
#include <system_error>

#include "platform/file_system.h"
#include "shell/dialogue.h"

namespace inkwick::shell {

enum class PickerVariant { entry, view };

enum class PickOutcome {
  picked,         ///< the chosen ledger's full address is in `full_address`
  no_ledger_yet,  ///< the file holds no record, or the one chosen is
                  ///< damaged; the user was told so
  cannot_read,    ///< the recent-logs file cannot be opened or read; the
                  ///< caller ends the program with the variant's numbered error
};

struct PickResult {
  PickOutcome outcome = PickOutcome::cannot_read;
  std::string full_address;
  std::error_code reason;  ///< why the file could not be read
};

/// Runs the picker in the given variant (the caller prints the heading): lists
/// every record by number and asks until one of the listed numbers is given.
/// The file is read twice, record by record: to list, and to find the one
/// chosen. A damaged record (see LedgerRecord) is listed as such; choosing it
/// says so and picks nothing.
PickResult pick_ledger(Dialogue& dialogue, platform::FileSystem& files,
                       const std::string& recent_logs_address, PickerVariant variant);

}  // namespace inkwick::shell
