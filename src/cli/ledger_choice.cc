#include "cli/ledger_choice.h"

#include <cstddef>
#include <memory>

#include "shell/dialogue.h"
#include "shell/run_state.h"
#include "storage/whole_file_loader.h"

namespace inkwick::cli {
namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (shell::to_upper(a[i]) != shell::to_upper(b[i])) return false;
  }
  return true;
}

bool is_number(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool looks_like_address(std::string_view text) { return text.find_first_of("\\/:") != std::string_view::npos; }

LedgerChoice by_number(std::string_view argument, const std::vector<storage::LedgerRecord>& records) {
  const std::size_t digits = argument.find_first_not_of('0');
  const std::string_view significant = digits == std::string_view::npos ? "0" : argument.substr(digits);
  std::size_t number = 0;
  if (significant.size() <= 9) {
    for (const char c : significant) number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  if (number >= 1 && number <= records.size()) return {records[number - 1].full_address(), {}};
  std::string problem = "there is no ledger number " + std::string(argument);
  problem += records.empty() ? "; no ledger is recorded yet" : "; the numbers go from 1 to " + std::to_string(records.size());
  return {{}, problem};
}

}  // namespace

bool read_recorded_ledgers(platform::FileSystem& files, std::vector<storage::LedgerRecord>& records) {
  records.clear();
  const std::string address(shell::kRecentLogsAddress);
  if (!files.file_exists(address)) return true;
  const std::unique_ptr<platform::InputFile> file = files.open_for_reading(address);
  if (!file) return false;
  records = storage::parse_recent_logs(storage::load_whole_file(*file));
  return true;
}

LedgerChoice choose_ledger(std::string_view argument, const std::vector<storage::LedgerRecord>& records) {
  if (is_number(argument)) return by_number(argument, records);

  std::vector<const storage::LedgerRecord*> named;
  for (const storage::LedgerRecord& record : records) {
    if (same_ignoring_case(record.name, argument)) named.push_back(&record);
  }
  if (!named.empty()) {
    const std::string address = named.front()->full_address();
    bool one_address = true;
    for (const storage::LedgerRecord* record : named) {
      one_address = one_address && same_ignoring_case(record->full_address(), address);
    }
    if (one_address) return {address, {}};
    std::string problem = "more than one ledger is named " + std::string(argument) +
                          "; give its number or its full address:";
    for (std::size_t n = 0; n < records.size(); ++n) {
      if (!same_ignoring_case(records[n].name, argument)) continue;
      problem += "\n\t" + std::to_string(n + 1) + "\t" + records[n].name + "\t" + records[n].full_address();
    }
    return {{}, problem};
  }

  if (looks_like_address(argument)) return {std::string(argument), {}};
  return {{}, "no ledger named " + std::string(argument) + " is recorded; see inkwick list"};
}

}  // namespace inkwick::cli
