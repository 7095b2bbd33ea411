// The recent-logs file: the program's memory of every ledger it has started.
// Two lines per ledger, oldest first: the folder address (ending in '\'),
// then a tab and the ledger name as typed. It only ever grows, but for the
// record of a ledger that could not be made, taken back at once.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_system.h"
#include "storage/ledger_file.h"

namespace inkwick::storage {

/// Where the program remembers every ledger it has started.
inline constexpr std::string_view kRecentLogsAddress = "C:\\Program Files\\recentLogs.txt";

/// One recorded ledger.
struct LedgerRecord {
  std::string folder;  ///< the folder line: the folder address with its final '\'
  std::string name;    ///< the name line without its tab
  /// One of its lines is far longer than any line the program writes: only
  /// its beginning was kept, and the record names no ledger.
  bool damaged = false;

  /// Folder address, name and ".txt", with nothing in between.
  [[nodiscard]] std::string full_address() const;

  bool operator==(const LedgerRecord&) const = default;
};

/// The two lines of a record, "\n"-ended, as text.
std::string recent_logs_record(std::string_view folder, std::string_view name);

/// Lines longer than this hold no record the program wrote (it writes
/// folders of at most 40 characters and names of at most 29); only this
/// much of such a line is kept, and its record is damaged.
inline constexpr std::size_t kLongestKeptLine = 4096;

/// A record appended for a ledger that is still being made, which can be
/// taken back if the ledger cannot be made after all.
struct AppendedRecord {
  Written written;
  std::unique_ptr<platform::OutputFile> file;  ///< the file it was appended to, once it was
};

/// Appends one record in a single durable write (the file is created if it
/// is absent), keeping the file open to take the record back.
AppendedRecord append_record_of_new_ledger(platform::FileSystem& files, const std::string& recent_logs_address,
                                           std::string_view folder, std::string_view name);

/// Takes the record back off the end of the file, under the lock appends
/// take, so that the file holds what it held before. A record that another
/// copy of the program has appended after stays, and so does this one then
/// (FileProblem::appended_since): nothing else is ever taken off.
std::error_code take_back_record(AppendedRecord& record);

/// Called with each record in file order; returns whether to go on.
using RecordVisitor = std::function<bool(const LedgerRecord&)>;

/// Reads the records of an open recent-logs file one at a time, in file
/// order: one for every name line (a line that begins with a tab), whose
/// folder line is the line just before it. Holds no more than two lines of
/// the file at once, however large it is. Stops early when `visit` says so.
/// Returns why a read failed; nothing when the file was read to its end or
/// `visit` stopped it.
std::error_code read_records(platform::InputFile& file, const RecordVisitor& visit);

}  // namespace inkwick::storage
