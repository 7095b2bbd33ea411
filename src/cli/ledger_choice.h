// Which ledger a command's LEDGER argument names: a number as `list` shows
// it, a recorded ledger's name, or a full address.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_system.h"
#include "storage/recent_logs.h"

namespace inkwick::cli {

/// Calls `visit` with each record of the recent-logs file, in file order,
/// reading it record by record; none when the file does not exist yet.
/// Returns why the file could not be read.
std::error_code read_recorded_ledgers(platform::FileSystem& files, const storage::RecordVisitor& visit);

struct LedgerChoice {
  std::string full_address;  ///< the ledger's full address; empty when none was found
  std::string problem;       ///< why none was found, for the user
  std::error_code reason;    ///< set when the recent-logs file could not be read
};

/// Finds the ledger `argument` names. In this order: digits alone are a
/// number from 1 to the count of records; a name matches the records of that
/// name in the case typed or, when there are none, in any case (letters of
/// the alphabets of text/case_folding.h), and is ambiguous if they have
/// different addresses: then up to a screenful of candidates are listed, and
/// how many more there are; anything with '\', '/' or ':' is a full address,
/// taken as it is. The recent-logs file is read record by record, so memory
/// does not grow with it, nor with the candidates.
LedgerChoice choose_ledger(platform::FileSystem& files, std::string_view argument);

/// The full address of the ledger `argument` names (see choose_ledger); when
/// none is found, says why on standard error and gives nothing.
std::optional<std::string> ledger_named(platform::FileSystem& files, std::string_view argument);

}  // namespace inkwick::cli
