/*
 * Composes a ledger's header and entry lines as text, writes them through a platform::FileSystem,
 * and judges from a file's first line whether it is a ledger. A new ledger takes two steps: its
 * header is first written into a file of its own, which is then placed at the address and can be
 * taken back from there. Appending entries and filling an empty file share one path that opens the
 * file, writes, and turns the error into a WriteResult. Failures come back as return values, with
 * the system's reason beside the result.
 */
#include "storage/ledger_file.h"

#include <array>
#include <memory>
#include <span>
#include <string>

#include "storage/ledger_format.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace inkwick::storage {
namespace {

/// The header's line ends: each line is followed by an empty one.
constexpr std::string_view kHeaderLineEnd = "\n\n";
constexpr std::string_view kDollarSign = "$";
/// Enough of a file's start to hold any title line the program writes and
/// the beginning of any entry line.
constexpr std::size_t kStartLooked = 512;

class NotALedgerCategory final : public std::error_category {
 public:
  [[nodiscard]] const char* name() const noexcept override { return "inkwick ledger"; }

  [[nodiscard]] std::string message(int value) const override {
    switch (static_cast<NotALedger>(value)) {
      case NotALedger::recent_logs:
        return "It holds the list of the ledgers, not a ledger";
      case NotALedger::other_text:
        return "Its first line is neither a ledger's title line nor an entry line";
    }
    return "Not a ledger";
  }
};

// Both lengths are in characters. Three letters with an overflow of 1 leave 40 - 4 = 36 dots. 39
// letters with an overflow of 5 take 44, and the comparison then gives 0, where the unsigned
// subtraction alone would wrap round to a huge count.
std::size_t dot_fill_count(std::size_t description_length, std::size_t overflow) {
  const std::size_t taken = description_length + overflow;
  return taken < kDescriptionColumnWidth ? kDescriptionColumnWidth - taken : 0;
}

Written failed(WriteResult result, std::error_code reason) { return Written{result, reason}; }

/// Appends `text` through `opened`, with the reason of whatever fails.
Written append_through(platform::Opened<platform::OutputFile> opened, std::string_view text, bool only_when_empty) {
  if (!opened.file) return failed(WriteResult::cannot_open, opened.error);
  const std::error_code error = only_when_empty ? opened.file->append_to_empty(text) : opened.file->append(text);
  // Must come before the general check below, which would report a file that filled up meanwhile
  // as cannot_write.
  if (error == platform::FileProblem::no_longer_empty) return failed(WriteResult::already_exists, error);
  if (error) return failed(WriteResult::cannot_write, error);
  return {};
}

/// A whole-file write: the file stood there or it did not.
Written put_in_place(std::error_code error) {
  if (!error) return {};
  if (error == std::errc::file_exists) return failed(WriteResult::already_exists, error);
  // A missing folder shows up only as this error, so it is reported as an address that cannot be
  // opened, as an append there is.
  if (error == std::errc::no_such_file_or_directory) return failed(WriteResult::cannot_open, error);
  return failed(WriteResult::cannot_write, error);
}

PreparedLedger prepared_from(platform::Opened<platform::NewFile> opened) {
  if (!opened.file) return {nullptr, put_in_place(opened.error)};
  return {std::move(opened.file), {}};
}

}  // namespace

std::string ledger_header(std::string_view ledger_name) {
  std::string header(kTitleIndent);
  header.append(ledger_name);
  // The name starts right after the indent, so that index is its first letter. An empty name has
  // no front() to read and leaves the title as indent and end alone.
  if (!ledger_name.empty()) header[kTitleIndent.size()] = text::to_upper(ledger_name.front());
  header.append(kTitleEnd);
  header.append(kHeaderLineEnd);
  header.append(kColumnHeader);
  header.append(kHeaderLineEnd);
  return header;
}

std::string compose_entry_line(const EntryFields& fields) {
  const std::size_t fill = dot_fill_count(text::character_count(fields.description), fields.overflow);
  std::string line;
  line.reserve(fields.date.size() + kDotLeader.size() + fields.description.size() + fill + 1 +
               fields.amount.size());
  line.append(fields.date);
  line.append(kDotLeader);
  line.append(fields.description);
  line.append(fill, '.');
  if (fields.dollar) line.append(kDollarSign);
  line.append(fields.amount);
  return line;
}

PreparedLedger prepare_ledger_file(platform::FileSystem& files, const std::string& full_address,
                                   std::string_view ledger_name) {
  return prepared_from(files.prepare_new_file(full_address, ledger_header(ledger_name)));
}

PreparedLedger prepare_replacement_ledger_file(platform::FileSystem& files, const std::string& full_address,
                                               std::string_view ledger_name) {
  return prepared_from(files.prepare_replacement(full_address, ledger_header(ledger_name)));
}

Written place_ledger_file(const PreparedLedger& prepared) {
  // A ledger that could not be prepared hands on its own failure, so callers may place it without
  // checking first.
  if (!prepared.file) return prepared.written;
  const platform::Placed placed = prepared.file->place();
  // Checked first because the ledger does stand at its address here; put_in_place would turn the
  // same error into a plain failure.
  if (placed.in_place && placed.error) return failed(WriteResult::done_but_folder_not_flushed, placed.error);
  return put_in_place(placed.error);
}

std::error_code take_back_ledger_file(const PreparedLedger& prepared) {
  return prepared.file ? prepared.file->take_back() : std::error_code();
}

Written fill_empty_ledger_file(platform::FileSystem& files, const std::string& full_address,
                               std::string_view ledger_name) {
  return append_through(files.open_for_appending(full_address), ledger_header(ledger_name), true);
}

Written append_entry_line(platform::FileSystem& files, const std::string& full_address,
                          std::string_view entry_line) {
  // Text and line end are joined first so that they reach the file in one append.
  std::string line(entry_line);
  line.push_back('\n');
  return append_through(files.open_for_appending(full_address), line, false);
}

const std::error_category& not_a_ledger_category() {
  // Error codes compare their categories by address, so there has to be exactly one object.
  static const NotALedgerCategory category;
  return category;
}

std::error_code make_error_code(NotALedger problem) { return {static_cast<int>(problem), not_a_ledger_category()}; }

bool is_ledger_first_line(std::string_view line) {
  if (line.starts_with(kTitleIndent) && line.ends_with(kTitleEnd)) return true;
  // The first run of leader dots counts, even where the date itself ends in dots: in "...NA..." it
  // is found after 5 characters, still within the 9 allowed. "01/02/2026" puts it after 10 and is
  // refused.
  const std::size_t leader = line.find(kDotLeader);
  return leader != std::string_view::npos && text::character_count(line.substr(0, leader)) <= kLongestDate;
}

std::error_code ledger_start_problem(platform::FileSystem& files, const std::string& full_address) {
  const platform::Opened<platform::InputFile> opened = files.open_for_reading(full_address);
  if (!opened.file) return opened.error;
  std::array<char, kStartLooked> buffer{};
  std::string start;
  while (start.size() < kStartLooked && start.find('\n') == std::string::npos) {
    const platform::ReadResult read =
        opened.file->read(std::span<char>(buffer.data(), kStartLooked - start.size()));
    if (read.error) return read.error;
    if (read.size == 0) break;
    start.append(buffer.data(), read.size);
  }
  if (start.empty()) return {};
  // Without a line end, find gives npos and substr takes all that was read.
  const std::string_view first_line = std::string_view(start).substr(0, start.find('\n'));
  return is_ledger_first_line(first_line) ? std::error_code() : make_error_code(NotALedger::other_text);
}

Written append_entry_lines(platform::FileSystem& files, const std::string& full_address,
                           std::span<const std::string> entry_lines) {
  std::size_t size = 0;
  for (const std::string& line : entry_lines) size += line.size() + 1;
  std::string text;
  text.reserve(size);
  // One text for one append: a separate append for each line could leave the first lines stored
  // when a later one fails.
  for (const std::string& line : entry_lines) text.append(line).push_back('\n');
  return append_through(files.open_for_appending(full_address), text, false);
}

}  // namespace inkwick::storage
