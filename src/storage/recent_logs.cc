#include "storage/recent_logs.h"

namespace inkwick::storage {
namespace {

constexpr char kNameMark = '\t';
constexpr std::string_view kLedgerFileEnding = ".txt";

/// The lines of `text`, each without its line feed; a text that ends in a
/// line feed has no empty line after it.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool is_name_line(std::string_view line) { return !line.empty() && line.front() == kNameMark; }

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

WriteResult append_recent_logs_record(platform::FileSystem& files, const std::string& recent_logs_address,
                                      std::string_view folder, std::string_view name) {
  const auto file = files.open_for_appending(recent_logs_address);
  if (!file) return WriteResult::cannot_open;
  return file->append(recent_logs_record(folder, name)) ? WriteResult::done : WriteResult::cannot_write;
}

std::vector<LedgerRecord> parse_recent_logs(std::string_view loaded_text) {
  const std::vector<std::string_view> lines = lines_of(loaded_text);
  std::vector<LedgerRecord> records;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!is_name_line(lines[i])) continue;
    const std::string_view folder = i > 0 ? lines[i - 1] : std::string_view();
    records.push_back(LedgerRecord{std::string(folder), std::string(lines[i].substr(1))});
  }
  return records;
}

}  // namespace inkwick::storage
