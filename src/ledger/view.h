#pragma once

#include <string>
#include <system_error>

#include "platform/file_system.h"
#include "shell/dialogue.h"
#include "shell/run_state.h"

namespace inkwick::ledger {

/// The view from the main menu: the heading, the picker (unless chained),
/// then the ledger with its subtotal; Error #5 or #6 when a file cannot be
/// read.
shell::Outcome view_ledger(shell::Dialogue& dialogue, platform::FileSystem& files, shell::RunState& state);

/// What the view shows once it knows the ledger: the ledger text, its
/// subtotal and its full address. The reason when the file cannot be opened
/// (nothing is shown then) or a read fails part-way (no subtotal is shown).
std::error_code show_ledger_with_subtotal(shell::Dialogue& dialogue, platform::FileSystem& files,
                                          const std::string& full_address);

}  // namespace inkwick::ledger
