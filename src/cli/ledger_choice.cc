#include "cli/ledger_choice.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "cli/command_line.h"
#include "shell/dialogue.h"
#include "text/ascii.h"

namespace inkwick::cli {
namespace {

constexpr std::string_view kCannotReadRecentLogs = "cannot read the recent-logs file";

bool is_number(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool looks_like_address(std::string_view text) { return text.find_first_of("\\/:") != std::string_view::npos; }

/// The value of a string of digits, or 0 when it is too large to be a
/// record's number.
std::size_t number_of(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  const std::string_view significant = first == std::string_view::npos ? "0" : digits.substr(first);
  std::size_t number = 0;
  if (significant.size() <= 9) {
    for (const char c : significant) number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  return number;
}

LedgerChoice by_number(platform::FileSystem& files, std::string_view argument) {
  const std::size_t wanted = number_of(argument);
  std::size_t count = 0;
  LedgerChoice choice;
  choice.reason = read_recorded_ledgers(files, [&](const storage::LedgerRecord& record) {
    if (++count != wanted) return true;
    if (record.damaged) {
      choice.problem = "record number " + std::string(argument) + " is damaged and names no ledger";
    } else {
      choice.full_address = record.full_address();
    }
    return false;
  });
  if (choice.reason || !choice.full_address.empty() || !choice.problem.empty()) return choice;
  choice.problem = "there is no ledger number " + std::string(argument);
  choice.problem += count == 0 ? "; no ledger is recorded yet" : "; the numbers go from 1 to " + std::to_string(count);
  return choice;
}

LedgerChoice by_name(platform::FileSystem& files, std::string_view argument) {
  std::size_t number = 0;
  std::string first_address;
  bool one_address = true;
  std::string candidates;
  LedgerChoice choice;
  choice.reason = read_recorded_ledgers(files, [&](const storage::LedgerRecord& record) {
    ++number;
    if (record.damaged || !text::equal_ignoring_case(record.name, argument)) return true;
    const std::string address = record.full_address();
    if (first_address.empty()) first_address = address;
    one_address = one_address && text::equal_ignoring_case(address, first_address);
    candidates += "\n\t" + std::to_string(number) + "\t" + record.name + "\t" + address;
    return true;
  });
  if (choice.reason) return choice;
  if (first_address.empty()) {
    if (looks_like_address(argument)) return {std::string(argument), {}, {}};
    choice.problem = "no ledger named " + std::string(argument) + " is recorded; see inkwick list";
  } else if (one_address) {
    choice.full_address = first_address;
  } else {
    choice.problem = "more than one ledger is named " + std::string(argument) +
                     "; give its number or its full address:" + candidates;
  }
  return choice;
}

}  // namespace

std::error_code read_recorded_ledgers(platform::FileSystem& files, const storage::RecordVisitor& visit) {
  const std::string address(storage::kRecentLogsAddress);
  if (files.probe(address).state == platform::FileState::absent) return {};
  const platform::Opened<platform::InputFile> opened = files.open_for_reading(address);
  if (!opened.file) return opened.error;
  return storage::read_records(*opened.file, visit);
}

LedgerChoice choose_ledger(platform::FileSystem& files, std::string_view argument) {
  return is_number(argument) ? by_number(files, argument) : by_name(files, argument);
}

std::optional<std::string> ledger_named(platform::FileSystem& files, std::string_view argument) {
  LedgerChoice choice = choose_ledger(files, argument);
  if (choice.reason) {
    report_failure(cannot(kCannotReadRecentLogs, choice.reason));
    return std::nullopt;
  }
  if (choice.full_address.empty()) {
    report_failure(choice.problem);
    return std::nullopt;
  }
  return std::move(choice.full_address);
}

}  // namespace inkwick::cli
