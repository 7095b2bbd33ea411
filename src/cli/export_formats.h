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

#include "cli/ledger_entries.h"

namespace inkwick::cli {

/// The text of an export as it is made, handed on in large pieces. Appending
/// is inline, so that the short, often fixed-length parts of an entry cost a
/// few moves each.
class ExportText {
 public:
  explicit ExportText(std::size_t capacity) : buffer_(capacity) {}

  void append(std::string_view text) {
    if (text.empty()) return;  // an empty view may hold no pointer at all
    if (text.size() > buffer_.size() - size_) grow(text.size());
    std::memcpy(buffer_.data() + size_, text.data(), text.size());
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

  std::vector<char> buffer_;
  std::size_t size_ = 0;
};

class ExportFormat {
 public:
  virtual ~ExportFormat() = default;
  /// What comes before the first entry.
  virtual void begin(ExportText& out) = 0;
  /// Appends one entry to `out`.
  virtual void entry(const LedgerEntry& entry, ExportText& out) = 0;
};

/// RFC 4180: a header row "date,description,amount", "\r\n" line ends,
/// ISO 8601 dates, fields quoted where needed.
std::unique_ptr<ExportFormat> csv_format();
/// Plain-text accounting journal: one transaction per entry, the amount in
/// dollars on expenses:inkwick, balanced by assets:cash.
std::unique_ptr<ExportFormat> journal_format();
/// The same for the beancount tools: Expenses:Inkwick and Assets:Cash,
/// opened first, amounts in USD.
std::unique_ptr<ExportFormat> beancount_format();

/// The format of that name ("csv", "journal", "beancount"); nothing for any
/// other name.
std::unique_ptr<ExportFormat> export_format_named(std::string_view name);

/// The date field as the ledger holds it, "none" when there is none.
std::string_view date_as_written(const LedgerEntry& entry);

/// For the formats in which every transaction needs an amount: an entry the
/// view adds no amount of is kept as a comment line,
/// "; no amount: DATE DESCRIPTION NA", with its date as written.
void append_no_amount_comment(const LedgerEntry& entry, ExportText& out);

}  // namespace inkwick::cli
