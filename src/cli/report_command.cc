/*
 * Carries out the report command, from its options to the written report. report_from_command_line
 * turns the options into a ReportRequest; report_on_ledgers finds the ledgers, names them, feeds
 * the entries of each to one ReportTally and writes the result in the format asked for. Each stage
 * stops at its first failure, and the output starts only after the last ledger was read, so a
 * failed run shows no partial totals.
 */
#include "cli/report_command.h"

#include <cstdlib>
#include <span>
#include <string>
#include <utility>

#include "cli/command_line.h"
#include "cli/ledger_accounts.h"
#include "cli/ledger_choice.h"
#include "storage/ledger_entries.h"
#include "storage/read_ahead.h"

namespace inkwick::cli {
namespace {

constexpr std::size_t kDefaultColumns = 80;
/// Wider than any terminal: a setting beyond it is no width.
constexpr std::size_t kWidestColumns = 10'000;

struct LedgerToRead {
  std::string full_address;
  // Empty until report_on_ledgers sets it. A short string keeps its characters inside itself, so a
  // view of full_address taken while the vector still grows could be left pointing at the old
  // place.
  std::string_view name;
};

/// Adds the ledger unless one already listed is the same file.
void add_once(std::vector<LedgerToRead>& ledgers, platform::FileSystem& files, std::string full_address) {
  // Asks the file system rather than comparing the paths, so one file reached by two paths is
  // tallied once.
  for (const LedgerToRead& ledger : ledgers) {
    if (files.same_file(ledger.full_address, full_address)) return;
  }
  ledgers.push_back({std::move(full_address), {}});
}

/// The ledgers the request names, or every recorded one (not yet named);
/// why one cannot be found.
platform::Result<std::vector<LedgerToRead>> find_ledgers(platform::FileSystem& files, const ReportRequest& request) {
  std::vector<LedgerToRead> ledgers;
  if (!request.ledgers.empty()) {
    for (const std::string_view argument : request.ledgers) {
      platform::Result<std::string> chosen = choose_ledger(files, argument);
      if (!chosen) return chosen.failure();
      add_once(ledgers, files, std::move(*chosen));
    }
  } else {
    std::size_t number = 0;
    std::string problem;
    const std::error_code error = read_recorded_ledgers(files, [&](const storage::LedgerRecord& record) {
      // Counts the records add_once drops as well, as the list command does, so the message gives
      // the number shown there.
      ++number;
      if (record.damaged) {
        // One damaged record fails the whole report, instead of leaving its ledger out of the
        // totals. The callback can only return whether to go on, so the reason is left in problem
        // and picked up after the reading.
        problem = "record number " + std::to_string(number) + " is damaged and names no ledger; name the ledgers to report on";
        return false;
      }
      add_once(ledgers, files, record.full_address());
      return true;
    });
    if (error) return recent_logs_unreadable(error);
    if (!problem.empty()) return platform::Failure{.doing = std::move(problem)};
  }
  return ledgers;
}

/// Tallies the entries of one ledger; why it cannot be read whole, if so.
std::optional<platform::Failure> tally_ledger(platform::FileSystem& files, const LedgerToRead& ledger,
                                              ReportTally& tally) {
  if (std::optional<platform::Failure> missing = no_ledger_file_at(files, ledger.full_address)) return missing;
  const platform::Opened<platform::InputFile> opened = files.open_for_reading(ledger.full_address);
  if (!opened.file) return unreadable(ledger.full_address, opened.error);
  // Has to come before the first entry: when grouping by ledger, take adds to the group begun
  // last.
  tally.begin_ledger(ledger.name);
  storage::LedgerEntryReader reader([&tally](const storage::LedgerEntry& entry) { tally.take(entry); });
  const std::error_code error = storage::for_each_stored_piece_reading_ahead(
      *opened.file, [&reader](std::span<char> piece) { reader.read_stored({piece.data(), piece.size()}); });
  // The tally may hold part of this ledger by now; the caller returns at once and makes no report
  // from it.
  if (error) return unreadable(ledger.full_address, error);
  reader.finish_stored();
  return std::nullopt;
}

constexpr std::string_view kByOption = "--by";
constexpr std::string_view kFromOption = "--from";
constexpr std::string_view kToOption = "--to";
constexpr std::string_view kFormatOption = "--format";
// These names and those report_grouping_named knows must agree: the parser lets through what
// stands here, and a name unknown there would turn into month. The same goes for kFormats, where
// the fallback is text.
constexpr std::string_view kGroupings[] = {"month", "year", "description", "ledger"};
constexpr std::string_view kFormats[] = {"text", "csv", "json", "html"};
constexpr OptionShape kReportOptions[] = {
    {.name = kByOption, .value_name = "GROUP", .choices = kGroupings},
    {.name = kFromOption, .value_name = "DATE"},
    {.name = kToOption, .value_name = "DATE"},
    {.name = kFormatOption, .value_name = "FORMAT", .choices = kFormats},
};
constexpr std::string_view kNotADate = " is not a date: give MM/DD/YY or YYYY-MM-DD";

/// The day an option gives, if given; false when its value is no date.
bool read_range_end(const CommandLine& line, std::string_view option, std::optional<storage::CalendarDate>& end) {
  const std::optional<std::string_view> value = line.value(option);
  // An option not given is no error: end stays empty and the range is open on that side.
  if (!value) return true;
  storage::CalendarDate date;
  if (!read_report_date(*value, date)) return false;
  end = date;
  return true;
}

int report_from_command_line(const CommandLine& line, CommandContext& context) {
  ReportRequest request;
  request.ledgers = line.words;
  // The parser has checked the choices.
  request.grouping = report_grouping_named(line.value(kByOption).value_or("month")).value_or(ReportGrouping::month);
  request.format = report_format_named(line.value(kFormatOption).value_or("text")).value_or(ReportFormat::text);
  for (const std::string_view option : {kFromOption, kToOption}) {
    if (!read_range_end(line, option, option == kFromOption ? request.range.from : request.range.to)) {
      // The value can be dereferenced, since read_range_end fails only for an option that was
      // given.
      return report_usage_error(context.console,
                                std::string(option) + " " + std::string(*line.value(option)) + std::string(kNotADate));
    }
  }
  request.columns = terminal_columns(std::getenv("COLUMNS"));
  return report_on_ledgers(context.console, context.files, request);
}

}  // namespace

int report_on_ledgers(platform::Console& console, platform::FileSystem& files, const ReportRequest& request) {
  platform::Result<std::vector<LedgerToRead>> ledgers = find_ledgers(files, request);
  if (!ledgers) return report_failure(console, ledgers.failure());
  // Named only now that the addresses they view stay where they are.
  for (LedgerToRead& ledger : *ledgers) ledger.name = ledger_name_of(ledger.full_address);
  // One tally for all the ledgers, so a month or description found in several of them is a single
  // group.
  ReportTally tally(request.grouping, request.range);
  for (const LedgerToRead& ledger : *ledgers) {
    if (const std::optional<platform::Failure> failed = tally_ledger(files, ledger, tally)) {
      return report_failure(console, *failed);
    }
  }
  const Report report = std::move(tally).report();
  if (request.format == ReportFormat::csv) {
    // CSV has line ends of its own ("\r\n"), written as they are; the notes
    // are no rows of it.
    console.keep_line_ends_as_written();
    // The other formats carry the notes inside their own output.
    for (const std::string& note : report_notes(report)) console.report(note);
  }
  console.write(report_in_format(report, request.format, request.columns));
  console.flush();
  return kDone;
}

std::size_t terminal_columns(const char* columns_setting) {
  if (columns_setting == nullptr) return kDefaultColumns;
  const std::string_view setting(columns_setting);
  std::size_t columns = 0;
  for (const char c : setting) {
    // The bound is tested before each digit is added, so columns never gets beyond 100,009 and
    // cannot overflow, however long the setting is.
    if (c < '0' || c > '9' || columns > kWidestColumns) return kDefaultColumns;
    columns = columns * 10 + static_cast<std::size_t>(c - '0');
  }
  // An empty setting leaves columns at 0 and so gives the default, as "0" does.
  return columns == 0 || columns > kWidestColumns ? kDefaultColumns : columns;
}

const CommandShape& report_command() {
  static constexpr CommandShape kShape{
      .name = "report",
      .synopsis = "[LEDGER...] [--by month|year|description|ledger]\n"
                  "                      [--from DATE] [--to DATE] [--format text|csv|json|html]",
      .summary = "totals by month (the default), year, description or ledger, of the\n"
                 "ledgers named or every recorded one: a table, csv, json or html",
      .least_words = 0,
      .most_words = kAnyNumber,
      .options = kReportOptions,
      .run = report_from_command_line,
  };
  return kShape;
}

}  // namespace inkwick::cli
