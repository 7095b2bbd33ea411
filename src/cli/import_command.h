// `inkwick import LEDGER FILE`: a bank's statement (CSV) read as money out,
// each row made the entry line `add` would write, and those the ledger does
// not hold yet appended in one write.
#pragma once

#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "cli/statement.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace inkwick::cli {

struct ImportRequest {
  std::string_view statement{};  ///< the statement file's address
  StatementOptions options{};
  bool dry_run = false;  ///< show what would be written; write nothing
  bool yes = false;      ///< write without asking
};

/// Imports the statement into the ledger at `full_address`; returns the exit
/// status. Nothing is written unless every row can be read and made an entry.
int import_statement(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
                     const ImportRequest& request);

const CommandShape& import_command();

}  // namespace inkwick::cli
