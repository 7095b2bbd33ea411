// Writing a confirmed new ledger: its recent-logs record and its file with
// the ledger header. No ledger that already stands at the address loses its
// entries without the user's explicit word.
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"
#include "shell/dialogue.h"
#include "shell/run_state.h"

namespace inkwick::ledger {

/// What the create dialogue collected.
struct NewLedger {
  std::string name;          ///< as typed, or "Untitled"
  std::string folder;        ///< ending in '\'
  std::string full_address;  ///< folder, name and ".txt"
};

/// Records the ledger and writes its header into a new file. Where a ledger
/// already stands, asks whether to replace it; only a typed 'Y' does, and
/// otherwise it stays byte for byte as it was. A record written for a ledger
/// that then cannot be made is taken back. Returns how the dialogue ends
/// after a numbered error, or nothing when it goes on.
std::optional<shell::Outcome> create_ledger_files(shell::Dialogue& dialogue, platform::FileSystem& files,
                                                  const shell::RunState& state, const NewLedger& ledger);

}  // namespace inkwick::ledger
