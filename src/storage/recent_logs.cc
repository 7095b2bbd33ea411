/*
 * Builds, appends, takes back and reads the two-line records of the recent-logs file. When
 * reading, read_records passes pieces of fixed size to a RecordScanner, which joins lines split
 * between pieces and calls the visitor at each name line. When writing, the file stays open inside
 * the AppendedRecord, so that take_back_record can undo that same append.
 */
#include "storage/recent_logs.h"

#include <memory>
#include <span>

#include "storage/ledger_format.h"

namespace inkwick::storage {
namespace {

constexpr char kNameMark = '\t';
constexpr std::size_t kReadSize = 64 * 1024;

/// Finds the records in a text handed over piece by piece. Keeps the line
/// being read and the one before it, each cut at kLongestKeptLine.
class RecordScanner {
 public:
  // Keeps only a reference, so the visitor must outlive the scanner.
  explicit RecordScanner(const RecordVisitor& visit) : visit_(visit) {}

  /// Takes the next piece of text; false once the visitor wants no more.
  bool take(std::string_view text) {
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      keep(text.substr(0, end));
      // The unfinished line waits in line_ for the next piece: "\tGro" and then "ceries\n" give
      // the name "Groceries".
      if (end == std::string_view::npos) return true;
      if (!end_line()) return false;
      text.remove_prefix(end + 1);
    }
    return true;
  }

  /// The end of the text: a last line without its line feed still counts.
  void finish() {
    if (!line_.empty() || too_long_) end_line();
  }

 private:
  void keep(std::string_view text) {
    // Cannot wrap below zero, as line_ never grows past the limit. A line of exactly 4096
    // characters is still whole.
    const std::size_t room = kLongestKeptLine - line_.size();
    if (text.size() > room) too_long_ = true;
    line_.append(text.substr(0, room));
  }

  bool end_line() {
    bool go_on = true;
    if (!line_.empty() && line_.front() == kNameMark) {
      // The same record_ is filled again each time, so a visitor must copy what it wants to keep.
      // The folder is empty when the file begins with a name line.
      record_.folder = previous_;
      record_.name.assign(line_, 1);
      record_.damaged = too_long_ || previous_too_long_;
      go_on = visit_(record_);
    }
    // Only after the visit, which needs the old previous_. A name line becomes the previous line
    // too, so a second one right after it gets the first, tab included, as its folder.
    previous_.swap(line_);
    previous_too_long_ = too_long_;
    line_.clear();
    too_long_ = false;
    return go_on;
  }

  const RecordVisitor& visit_;
  std::string line_;
  bool too_long_ = false;
  std::string previous_;
  bool previous_too_long_ = false;
  LedgerRecord record_;
};

}  // namespace

std::string LedgerRecord::full_address() const {
  std::string address = folder;
  address.append(name);
  address.append(kLedgerFileEnding);
  return address;
}

std::string recent_logs_record(std::string_view folder, std::string_view name) {
  std::string record(folder);
  record.push_back('\n');
  record.push_back(kNameMark);
  record.append(name);
  record.push_back('\n');
  return record;
}

AppendedRecord append_record_of_new_ledger(platform::FileSystem& files, const std::string& recent_logs_address,
                                           std::string_view folder, std::string_view name) {
  platform::Opened<platform::OutputFile> opened = files.open_for_appending(recent_logs_address);
  if (!opened.file) return {{WriteResult::cannot_open, opened.error}, nullptr};
  // One append for both lines, so that another program's record cannot come between them.
  if (const std::error_code error = opened.file->append(recent_logs_record(folder, name))) {
    return {{WriteResult::cannot_write, error}, nullptr};
  }
  return {{}, std::move(opened.file)};
}

std::error_code take_back_record(AppendedRecord& record) {
  // Nothing was appended, or it was already dealt with: there is nothing to undo.
  if (!record.file) return {};
  const std::error_code error = record.file->take_back_last_append();
  // Let go even after a failure, so a second call does nothing.
  record.file.reset();
  return error;
}

std::error_code read_records(platform::InputFile& file, const RecordVisitor& visit) {
  RecordScanner scanner(visit);
  const auto buffer = std::make_unique_for_overwrite<char[]>(kReadSize);
  for (;;) {
    const platform::ReadResult got = file.read(std::span<char>(buffer.get(), kReadSize));
    // Returns before finish(), so a line cut short by the failure is not taken for a record;
    // records already visited stand.
    if (got.error) return got.error;
    if (got.size == 0) break;
    if (!scanner.take(std::string_view(buffer.get(), got.size))) return {};
  }
  scanner.finish();
  return {};
}

}  // namespace inkwick::storage
