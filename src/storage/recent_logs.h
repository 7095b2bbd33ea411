// The recent-logs file: the program's memory of every ledger it has started.
// Two lines per ledger, oldest first: the folder address (ending in '\'),
// then a tab and the ledger name as typed. It only ever grows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "storage/ledger_file.h"

namespace inkwick::storage {

/// One recorded ledger.
struct LedgerRecord {
  std::string folder;  ///< the folder line: the folder address with its final '\'
  std::string name;    ///< the name line without its tab

  /// Folder address, name and ".txt", with nothing in between.
  [[nodiscard]] std::string full_address() const;

  bool operator==(const LedgerRecord&) const = default;
};

/// The two lines of a record, "\n"-ended, as text.
std::string recent_logs_record(std::string_view folder, std::string_view name);

/// Appends one record in a single durable write (the file is created if it is
/// absent).
WriteResult append_recent_logs_record(platform::FileSystem& files, const std::string& recent_logs_address,
                                      std::string_view folder, std::string_view name);

/// The records of a loaded recent-logs text, in file order: one for every
/// name line (a line that begins with a tab), whose folder line is the line
/// just before it.
std::vector<LedgerRecord> parse_recent_logs(std::string_view loaded_text);

}  // namespace inkwick::storage
