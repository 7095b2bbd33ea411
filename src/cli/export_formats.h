// The formats `inkwick export` writes: each turns the entries of a ledger,
// one at a time, into text for another program to read.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "storage/ledger_entries.h"

namespace inkwick::cli {

/// Copies `text` to `at` and returns where it ends. Most parts are short:
/// copied with two fixed-size moves that overlap, without a call.
inline char* put(char* at, std::string_view text) {
  const std::size_t n = text.size();
  const char* const from = text.data();
  const auto copy_fixed = [](char* to, const char* source, auto size) {
    char bytes[decltype(size)::value];
    std::memcpy(bytes, source, sizeof bytes);
    std::memcpy(to, bytes, sizeof bytes);
  };
  using Eight = std::integral_constant<std::size_t, 8>;
  using Sixteen = std::integral_constant<std::size_t, 16>;
  using Four = std::integral_constant<std::size_t, 4>;
  if (n >= 8 && n <= 16) {
    copy_fixed(at, from, Eight{});
    copy_fixed(at + n - 8, from + n - 8, Eight{});
  } else if (n > 16 && n <= 32) {
    copy_fixed(at, from, Sixteen{});
    copy_fixed(at + n - 16, from + n - 16, Sixteen{});
  } else if (n >= 4 && n < 8) {
    copy_fixed(at, from, Four{});
    copy_fixed(at + n - 4, from + n - 4, Four{});
  } else if (n > 32) {
    std::memcpy(at, from, n);
  } else {
    for (std::size_t i = 0; i < n; ++i) at[i] = from[i];
  }
  return at + n;
}

/// The text of an export as it is made, handed on in large pieces. Appending
/// is inline, so that the short, often fixed-length parts of an entry cost a
/// few moves each. A format writes the usual entry through a pointer of its
/// own: it asks for room once (room_for), puts the parts there (put), and
/// says where they end (end_at).
class ExportText {
 public:
  explicit ExportText(std::size_t capacity) : buffer_(capacity) {}

  void append(std::string_view text) { end_at(put(room_for(text.size()), text)); }
  void push_back(char c) {
    if (size_ == buffer_.size()) grow(1);
    buffer_[size_++] = c;
  }

  /// Where `most` more bytes can be written at the end of the text.
  char* room_for(std::size_t most) {
    if (most > buffer_.size() - size_) grow(most);
    return buffer_.data() + size_;
  }
  /// The text now ends at `end`, within the room last asked for.
  void end_at(const char* end) { size_ = static_cast<std::size_t>(end - buffer_.data()); }

  [[nodiscard]] std::string_view text() const { return {buffer_.data(), size_}; }
  [[nodiscard]] std::size_t size() const { return size_; }
  void clear() { size_ = 0; }

 private:
  void grow(std::size_t more) { buffer_.resize(2 * (size_ + more)); }

  std::vector<char> buffer_;
  std::size_t size_ = 0;
};

class ExportFormat {
 public:
  virtual ~ExportFormat() = default;
  /// What comes before the first entry of the ledger of that name.
  virtual void begin(ExportText& out, std::string_view ledger_name) = 0;
  /// Appends one entry to `out`.
  virtual void entry(const storage::LedgerEntry& entry, ExportText& out) = 0;
};

/// RFC 4180: a header row "date,description,amount", "\r\n" line ends,
/// ISO 8601 dates, fields quoted where needed.
std::unique_ptr<ExportFormat> csv_format();
/// Plain-text accounting journal: one transaction per entry, the amount in
/// dollars on the ledger's own account under expenses (journal_account_for),
/// balanced by assets:cash.
std::unique_ptr<ExportFormat> journal_format();
/// The same for the beancount tools: the ledger's own account under Expenses
/// (beancount_account_for) and Assets:Cash, opened first, amounts in USD.
std::unique_ptr<ExportFormat> beancount_format();

/// The format of that name ("csv", "journal", "beancount"); nothing for any
/// other name.
std::unique_ptr<ExportFormat> export_format_named(std::string_view name);

/// Appends `text` with each carriage return in it written as U+FFFD, the
/// replacement character: a line-based reader would take one for a line end.
void append_on_one_line(std::string_view text, ExportText& out);

/// The date field as the ledger holds it, "none" when there is none.
std::string_view date_as_written(const storage::LedgerEntry& entry);

/// For the formats in which every transaction needs an amount: an entry the
/// view adds no amount of is kept as a comment line,
/// "; no amount: DATE DESCRIPTION NA", with its date as written, all on one
/// line (append_on_one_line).
void append_no_amount_comment(const storage::LedgerEntry& entry, ExportText& out);

}  // namespace inkwick::cli
