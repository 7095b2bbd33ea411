// The ledger file written: a four-line header written once when the ledger
// is created, then one entry line per accepted entry, appended. Its format
// is in ledger_format.h; ledger_entries.h reads it back.
#pragma once

#include <cstddef>
#include <span>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_system.h"

namespace inkwick::storage {

/// The header lines of a new ledger: the title line with the name's first
/// letter upper-cased, an empty line, the column header, an empty line.
std::string ledger_header(std::string_view ledger_name);

/// The answers one entry line is composed of.
struct EntryFields {
  std::string_view date;         ///< date field, "...NA..." when none was given
  std::string_view description;  ///< never empty, never holds '$'
  std::string_view amount;       ///< amount field as the amount step left it
  bool dollar = true;            ///< write "$" before the amount
  std::size_t overflow = 0;      ///< characters by which the amount outgrows 6
};

/// Date, dot leader, description, dot fill, "$" and amount, with nothing
/// after them (no line end).
std::string compose_entry_line(const EntryFields& fields);

enum class WriteResult {
  done,
  already_exists,  ///< create only: a file stands at the address; untouched
  cannot_open,
  cannot_write,    ///< opened, but the write or flush failed; nothing partial stays
  done_but_folder_not_flushed,  ///< the new file stands at its address, but its folder could not be flushed
};

/// How a write went, and the system's reason where it failed.
struct Written {
  WriteResult result = WriteResult::done;
  std::error_code reason;

  friend bool operator==(const Written& written, WriteResult expected) { return written.result == expected; }
};

/// The header of a new ledger, written and flushed into a file of its own
/// that is not yet at the ledger's address; or why it could not be.
struct PreparedLedger {
  std::unique_ptr<platform::NewFile> file;  ///< null when it could not be written
  Written written;                          ///< cannot_open or cannot_write then
};

/// Writes the header of a new ledger for the address, to be placed there
/// only where no file stands.
PreparedLedger prepare_ledger_file(platform::FileSystem& files, const std::string& full_address,
                                   std::string_view ledger_name);

/// Writes the header of a new ledger that replaces the file at the address
/// when placed. Only on the user's explicit word.
PreparedLedger prepare_replacement_ledger_file(platform::FileSystem& files, const std::string& full_address,
                                               std::string_view ledger_name);

/// Puts a prepared ledger at its address in one step (already_exists where
/// a new one finds a file there). done_but_folder_not_flushed: it is there,
/// and `reason` says why its folder could not be flushed.
Written place_ledger_file(const PreparedLedger& prepared);

/// Removes a placed new ledger from its address again, while it still holds
/// only its header: nothing appended to it is ever lost.
std::error_code take_back_ledger_file(const PreparedLedger& prepared);

/// Writes the header into the empty file at the address, under the lock
/// that appends take, so that no entry appended meanwhile is overwritten.
/// A file that is no longer empty by then is left as it is (already_exists).
Written fill_empty_ledger_file(platform::FileSystem& files, const std::string& full_address,
                               std::string_view ledger_name);

/// Appends one entry line and its line end in a single durable write. A file
/// that does not exist is created, without a header.
Written append_entry_line(platform::FileSystem& files, const std::string& full_address,
                          std::string_view entry_line);

/// Files that are no ledger and take no entry line.
enum class NotALedger {
  recent_logs = 1,  ///< the recent-logs file, by whatever spelling
  other_text,       ///< its first line is neither a title line nor an entry line
};

const std::error_category& not_a_ledger_category();
std::error_code make_error_code(NotALedger problem);

/// Whether `line` may be the first line of a ledger: a title line as the
/// ledger header has it, or an entry line (a ledger whose header is gone):
/// a date of at most 9 characters, then the dot leader.
bool is_ledger_first_line(std::string_view line);

/// Why the file at `full_address` is no ledger to append to: its first line
/// is not one a ledger has (NotALedger::other_text), or it cannot be read.
/// An empty file is a ledger being made, and passes.
std::error_code ledger_start_problem(platform::FileSystem& files, const std::string& full_address);
/// Appends entry lines, each with its line end, in a single durable write:
/// the file gets all of them or none.
Written append_entry_lines(platform::FileSystem& files, const std::string& full_address,
                           std::span<const std::string> entry_lines);

}  // namespace inkwick::storage

namespace std {
template <>
struct is_error_code_enum<inkwick::storage::NotALedger> : true_type {};
}  // namespace std
