// The ledger picker: lists the recorded ledgers by number and lets the user
// choose one, for the entry dialogue or for the view.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "shell/dialogue.h"

namespace inkwick::storage {

enum class PickerVariant { entry, view };

enum class PickOutcome {
  picked,         ///< the chosen ledger's full address is in `full_address`
  no_ledger_yet,  ///< the file holds no record; the user was told so
  cannot_read,    ///< the recent-logs file cannot be opened; the caller ends
                  ///< the program with the variant's numbered error
};

struct PickResult {
  PickOutcome outcome = PickOutcome::cannot_read;
  std::string full_address;
};

/// Runs the picker in the given variant (the caller prints the heading): lists
/// every record by number and asks until one of the listed numbers is given.
PickResult pick_ledger(shell::Dialogue& dialogue, platform::FileSystem& files,
                       const std::string& recent_logs_address, PickerVariant variant);

}  // namespace inkwick::storage
