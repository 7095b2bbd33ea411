#include "cli/ledger_choice.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "text/case_folding.h"

namespace inkwick::cli {
namespace {

constexpr std::string_view kCannotReadRecentLogs = "cannot read the recent-logs file";
constexpr std::string_view kAmbiguousBefore = "more than one ledger is named ";
constexpr std::string_view kAmbiguousAfter = "; give its number or its full address:";
constexpr std::string_view kMoreBefore = "\n\t... and ";
constexpr std::string_view kOneMore = " more record of that name at another address";
constexpr std::string_view kManyMore = " more records of that name at other addresses";

/// A screenful: this many candidates of an ambiguous name are listed.
constexpr std::size_t kListedCandidates = 20;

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

platform::Failure refusal(std::string text) { return {.doing = std::move(text)}; }

platform::Result<std::string> by_number(platform::FileSystem& files, std::string_view argument) {
  const std::size_t wanted = number_of(argument);
  std::size_t count = 0;
  std::string full_address;
  bool damaged = false;
  const std::error_code error = read_recorded_ledgers(files, [&](const storage::LedgerRecord& record) {
    if (++count != wanted) return true;
    damaged = record.damaged;
    if (!damaged) full_address = record.full_address();
    return false;
  });
  if (error) return recent_logs_unreadable(error);
  if (damaged) return refusal("record number " + std::string(argument) + " is damaged and names no ledger");
  if (!full_address.empty()) return full_address;
  std::string problem = "there is no ledger number " + std::string(argument);
  problem += count == 0 ? "; no ledger is recorded yet" : "; the numbers go from 1 to " + std::to_string(count);
  return refusal(std::move(problem));
}

/// The records that a name matches, kept in bounded memory however many
/// there are: the first record of each of up to a screenful of addresses,
/// and a count of the records at any other address.
class Candidates {
 public:
  void add(std::size_t number, const storage::LedgerRecord& record) {
    std::string address = record.full_address();
    for (const Candidate& listed : listed_) {
      if (listed.address == address) return;  // the same ledger, listed already
    }
    std::string folded = text::folded_case(address);
    for (const Candidate& listed : listed_) {
      if (listed.folded_address == folded) return;  // the same ledger in another case
    }
    if (listed_.size() == kListedCandidates) {
      ++more_;
      return;
    }
    listed_.push_back({number, record.name, std::move(address), std::move(folded)});
  }

  [[nodiscard]] bool empty() const { return listed_.empty(); }
  [[nodiscard]] bool one_ledger() const { return listed_.size() == 1 && more_ == 0; }
  [[nodiscard]] const std::string& first_address() const { return listed_.front().address; }

  /// One candidate a line, as `list` shows it, then how many were not listed.
  [[nodiscard]] std::string listing(platform::FileSystem& files) const {
    std::string text;
    for (const Candidate& listed : listed_) {
      text.append("\n\t").append(std::to_string(listed.number)).append("\t").append(listed.name).append("\t");
      text.append(files.shown_address(listed.address));
    }
    if (more_ > 0) text.append(kMoreBefore).append(std::to_string(more_)).append(more_ == 1 ? kOneMore : kManyMore);
    return text;
  }

 private:
  struct Candidate {
    std::size_t number;
    std::string name;
    std::string address;
    std::string folded_address;  ///< addresses that differ only in case name one ledger
  };
  std::vector<Candidate> listed_;
  std::size_t more_ = 0;
};

platform::Result<std::string> by_name(platform::FileSystem& files, std::string_view argument) {
  const std::string folded_argument = text::folded_case(argument);
  // Names in the exact case typed come first; only when there are none do
  // names that differ in case count.
  Candidates exact;
  Candidates in_any_case;
  std::size_t number = 0;
  const std::error_code error = read_recorded_ledgers(files, [&](const storage::LedgerRecord& record) {
    ++number;
    if (record.damaged) return true;
    if (record.name == argument) {
      exact.add(number, record);
    } else if (exact.empty() && text::folded_case(record.name) == folded_argument) {
      in_any_case.add(number, record);
    }
    return true;
  });
  if (error) return recent_logs_unreadable(error);
  const Candidates& found = exact.empty() ? in_any_case : exact;
  if (found.empty()) {
    if (looks_like_address(argument)) return std::string(argument);
    return refusal("no ledger named " + std::string(argument) + " is recorded; see inkwick list");
  }
  if (found.one_ledger()) return found.first_address();
  return refusal(std::string(kAmbiguousBefore) + std::string(argument) + std::string(kAmbiguousAfter) +
                 found.listing(files));
}

}  // namespace

std::error_code read_recorded_ledgers(platform::FileSystem& files, const storage::RecordVisitor& visit) {
  const std::string address(storage::kRecentLogsAddress);
  if (files.probe(address).state == platform::FileState::absent) return {};
  const platform::Opened<platform::InputFile> opened = files.open_for_reading(address);
  if (!opened.file) return opened.error;
  return storage::read_records(*opened.file, visit);
}

platform::Result<std::string> choose_ledger(platform::FileSystem& files, std::string_view argument) {
  return is_number(argument) ? by_number(files, argument) : by_name(files, argument);
}

platform::Failure recent_logs_unreadable(std::error_code reason) {
  return {.doing = std::string(kCannotReadRecentLogs), .reason = reason};
}

}  // namespace inkwick::cli
