#include "storage/ledger_file.h"

#include <memory>

#include "shell/dialogue.h"
#include "text/utf8.h"

namespace inkwick::storage {
namespace {

constexpr std::string_view kTitleIndent = "\t\t\t";
constexpr std::string_view kTitleEnd = " Inkwick\n\n";
constexpr std::string_view kColumnHeader = "DATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\n\n";
constexpr std::string_view kDotLeader = "................";
constexpr std::string_view kDollarSign = "$";
/// The description field and its dot fill take this many characters, less
/// the amount's overflow, so that amounts line up. Characters, not bytes:
/// an accented description puts its amount in the same column as a plain one.
constexpr std::size_t kDescriptionColumnWidth = 40;

std::size_t dot_fill_count(std::size_t description_length, std::size_t overflow) {
  const std::size_t taken = description_length + overflow;
  return taken < kDescriptionColumnWidth ? kDescriptionColumnWidth - taken : 0;
}

WriteResult write_to(std::unique_ptr<platform::OutputFile> file, std::string_view text) {
  if (!file) return WriteResult::cannot_open;
  return file->append(text) ? WriteResult::done : WriteResult::cannot_write;
}

}  // namespace

std::string ledger_header(std::string_view ledger_name) {
  std::string header(kTitleIndent);
  header.append(ledger_name);
  if (!ledger_name.empty()) header[kTitleIndent.size()] = shell::to_upper(ledger_name.front());
  header.append(kTitleEnd);
  header.append(kColumnHeader);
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

WriteResult write_new_ledger(platform::FileSystem& files, const std::string& full_address,
                             std::string_view ledger_name, bool replace_existing) {
  std::unique_ptr<platform::OutputFile> file =
      replace_existing ? files.replace(full_address) : files.create_new(full_address);
  if (!file && !replace_existing && files.file_exists(full_address)) return WriteResult::already_exists;
  return write_to(std::move(file), ledger_header(ledger_name));
}

WriteResult append_entry_line(platform::FileSystem& files, const std::string& full_address,
                              std::string_view entry_line) {
  std::string line(entry_line);
  line.push_back('\n');
  return write_to(files.open_for_appending(full_address), line);
}

}  // namespace inkwick::storage
