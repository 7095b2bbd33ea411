// Which ledger a command's LEDGER argument names: a number as `list` shows
// it, a recorded ledger's name (in any case), or a full address.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "storage/recent_logs.h"

namespace inkwick::cli {

/// The records of the recent-logs file, in file order; none when the file
/// does not exist yet. False when it exists but cannot be read.
bool read_recorded_ledgers(platform::FileSystem& files, std::vector<storage::LedgerRecord>& records);

struct LedgerChoice {
  std::string full_address;  ///< the ledger's full address; empty when none was found
  std::string problem;       ///< why none was found, for the user
};

/// Finds the ledger `argument` names. In this order: digits alone are a
/// number from 1 to the count of records; a name matches the records of that
/// name regardless of case, and is ambiguous (the candidates are listed) if
/// they have different addresses; anything with '\', '/' or ':' is a full
/// address, taken as it is.
LedgerChoice choose_ledger(std::string_view argument, const std::vector<storage::LedgerRecord>& records);

}  // namespace inkwick::cli
