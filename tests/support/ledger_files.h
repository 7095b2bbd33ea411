// Ledger and recent-logs files written and read in one call each, through
// the same steps the program takes one at a time (ledger/create.cc).
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "storage/ledger_file.h"
#include "storage/recent_logs.h"

namespace inkwick::testing {

/// Creates a new ledger file holding its header: prepared and placed, so it
/// comes into place whole or not at all, and never over a file that stands
/// there (already_exists).
inline storage::Written create_ledger_file(platform::FileSystem& files, const std::string& full_address,
                                           std::string_view ledger_name) {
  return storage::place_ledger_file(storage::prepare_ledger_file(files, full_address, ledger_name));
}

/// Swaps the file at the address for a new ledger holding only its header,
/// in one step.
inline storage::Written replace_ledger_file(platform::FileSystem& files, const std::string& full_address,
                                            std::string_view ledger_name) {
  return storage::place_ledger_file(storage::prepare_replacement_ledger_file(files, full_address, ledger_name));
}

/// Appends one record to the recent-logs file, to stay, in a single durable
/// write (the file is created if it is absent).
inline storage::Written append_recent_logs_record(platform::FileSystem& files, const std::string& recent_logs_address,
                                                  std::string_view folder, std::string_view name) {
  return storage::append_record_of_new_ledger(files, recent_logs_address, folder, name).written;
}

/// The records of a recent-logs text, read as the program reads the file.
inline std::vector<storage::LedgerRecord> recent_logs_records(std::string_view text) {
  class TextFile final : public platform::InputFile {
   public:
    explicit TextFile(std::string_view text) : rest_(text) {}

    platform::ReadResult read(std::span<char> buffer) override {
      const std::size_t count = std::min(buffer.size(), rest_.size());
      std::copy_n(rest_.data(), count, buffer.data());
      rest_.remove_prefix(count);
      return {count, {}};
    }
    platform::ReadResult read_stored(std::span<char> buffer) override { return read(buffer); }

   private:
    std::string_view rest_;
  };
  TextFile file(text);
  std::vector<storage::LedgerRecord> records;
  storage::read_records(file, [&records](const storage::LedgerRecord& record) {
    records.push_back(record);
    return true;
  });
  return records;
}

}  // namespace inkwick::testing
