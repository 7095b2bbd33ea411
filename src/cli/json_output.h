// The --json forms of `list` and `view`: the same facts as their text, with
// field names that stay (see the manual page). Streamed in bounded memory.
#pragma once

#include <string>
#include <system_error>

#include "platform/console.h"
#include "platform/file_system.h"

namespace inkwick::cli {

/// `list --json`: an array of the recorded ledgers in file order, one object
/// a line: {"number":1,"name":"Trip","address":"C:\\Ledgers\\Trip.txt"}; the
/// address of a damaged record is null. Returns why the recent-logs file
/// could not be read.
std::error_code list_as_json(platform::FileSystem& files, platform::Console& console);

/// `view --json`: {"address":..., "entries":[...], "subtotal":"1212.55",
/// "left_out":0}, one entry a line: {"date":"01/02/26","iso_date":
/// "2026-01-02","description":"Lunch","amount":"12.50","not_added":null}.
/// Returns why the ledger could not be read; then what was written is no
/// whole document.
std::error_code view_as_json(platform::FileSystem& files, platform::Console& console, const std::string& full_address);

}  // namespace inkwick::cli
