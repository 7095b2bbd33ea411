// The formats `inkwick export` writes: each turns the entries of a ledger,
// one at a time, into text for another program to read.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/ledger_entries.h"

namespace inkwick::cli {

/// The text of an export as it is made, handed on in large pieces. Appending
/// is inline, so that the short, often fixed-length parts of an entry cost a
/// few moves each.
class ExportText {
 public:
  explicit ExportText(std::size_t capacity) : buffer_(capacity) {}

  void append(std::string_view text) {
    if (text.size() > buffer_.size() - size_) grow(text.size());
    copy(buffer_.data() + size_, text);
    size_ += text.size();
  }
  void push_back(char c) {
    if (size_ == buffer_.size()) grow(1);
    buffer_[size_++] = c;
  }

  [[nodiscard]] std::string_view text() const { return {buffer_.data(), size_}; }
  [[nodiscard]] std::size_t size() const { return size_; }
  void clear() { size_ = 0; }

 private:
  void grow(std::size_t more) { buffer_.resize(2 * (size_ + more)); }

  template <std::size_t kSize>
  static void copy_fixed(char* to, const char* from) {
    char bytes[kSize];
    std::memcpy(bytes, from, kSize);
    std::memcpy(to, bytes, kSize);
  }
  /// Most parts are short: copied with two fixed-size moves that overlap,
  /// without a call.
  static void copy(char* to, std::string_view text) {
    const std::size_t n = text.size();
    const char* const from = text.data();
    if (n >= 8 && n <= 16) {
      copy_fixed<8>(to, from);
      copy_fixed<8>(to + n - 8, from + n - 8);
    } else if (n > 16 && n <= 32) {
      copy_fixed<16>(to, from);
      copy_fixed<16>(to + n - 16, from + n - 16);
    } else if (n >= 4 && n < 8) {
      copy_fixed<4>(to, from);
      copy_fixed<4>(to + n - 4, from + n - 4);
    } else if (n > 32) {
      std::memcpy(to, from, n);
    } else {
      for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    }
  }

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
