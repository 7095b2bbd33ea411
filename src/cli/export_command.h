// `inkwick export LEDGER [--format csv|journal|beancount]`.
#pragma once

#include <string>

#include "cli/command_line.h"
#include "cli/export_formats.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace inkwick::cli {

/// Writes every entry of the ledger at `full_address` to the console in
/// `format`, streaming; returns the exit status.
int export_ledger(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
                  ExportFormat& format);

const CommandShape& export_command();

}  // namespace inkwick::cli
