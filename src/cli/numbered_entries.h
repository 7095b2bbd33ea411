// The entries of a ledger by number, as `entries` shows them and `delete`
// and `edit` name them: a line is an entry when the export counts it as one,
// so a line written by hand is one, and heading and empty lines are not.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace inkwick::cli {

/// One line of a ledger's stored bytes.
struct StoredLine {
  std::size_t start = 0;   ///< where the line begins
  std::size_t length = 0;  ///< its text, without its line end
  std::size_t end = 0;     ///< where the next line begins, after the line end
};

/// The entry lines of the stored bytes of a ledger, in file order: entry N is
/// element N - 1. A line's text is what text mode reads of it: a "\r\n" line
/// end is not part of it, nor is a "\n".
std::vector<StoredLine> numbered_entries(std::string_view stored);

/// The text of `line` in `stored`.
std::string_view text_of(std::string_view stored, const StoredLine& line);

/// `stored` less the whole of `line`, its line end included.
std::string without_line(std::string_view stored, const StoredLine& line);

/// `stored` with the text of `line` replaced by `text`; its line end stays.
std::string with_line_replaced(std::string_view stored, const StoredLine& line, std::string_view text);

/// The number N as given on the command line: digits only; false when it is
/// no whole number. One too large for any ledger reads as the largest.
bool read_entry_number(std::string_view text, std::size_t& number);

/// Why `text` cannot be an entry's number, for a usage error.
std::string not_an_entry_number(std::string_view text);

}  // namespace inkwick::cli
