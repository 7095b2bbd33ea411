// The ledger file: a four-line header written once when the ledger is
// created, then one entry line per accepted entry, appended.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
};

/// Creates a new ledger file holding only its header, durably. Never replaces
/// an existing file unless `replace_existing` is set. A header that cannot be
/// written whole is cut back off, which leaves the new file empty.
WriteResult write_new_ledger(platform::FileSystem& files, const std::string& full_address,
                             std::string_view ledger_name, bool replace_existing);

/// Appends one entry line and its line end in a single durable write. A file
/// that does not exist is created, without a header.
WriteResult append_entry_line(platform::FileSystem& files, const std::string& full_address,
                              std::string_view entry_line);

}  // namespace inkwick::storage
