// Which ledger a command's LEDGER argument names: a number as `list` shows
// it, a recorded ledger's name, or a full address.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "storage/recent_logs.h"

namespace inkwick::cli {

/// Calls `visit` with each record of the recent-logs file, in file order,
/// reading it record by record; none when the file does not exist yet.
/// Returns why the file could not be read.
std::error_code read_recorded_ledgers(platform::FileSystem& files, const storage::RecordVisitor& visit);

/// Finds the ledger `argument` names and gives its full address, or why none
/// was found. In this order: digits alone are a number from 1 to the count
/// of records; a name matches the records of that name in the case typed
/// or, when there are none, in any case (letters of the alphabets of
/// text/case_folding.h), and is ambiguous if they have different addresses:
/// then up to a screenful of candidates are listed, and how many more there
/// are; anything with '\', '/' or ':' is a full address, taken as it is. The
/// recent-logs file is read record by record, so memory does not grow with
/// it, nor with the candidates.
platform::Result<std::string> choose_ledger(platform::FileSystem& files, std::string_view argument);

/// Why the recent-logs file could not be read.
platform::Failure recent_logs_unreadable(std::error_code reason);

}  // namespace inkwick::cli
