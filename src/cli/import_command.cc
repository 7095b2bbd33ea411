/*
 * Takes a bank statement through one pipeline: load the bytes, read them as rows of money out,
 * compose entry lines, count those against the ledger, and append the ones it lacks. Two paths
 * lead to the write. With --yes, counting and appending happen in one locked step and the summary
 * follows; otherwise an unlocked preview is shown, the user is asked, and a locked recount must
 * find the same new rows before anything is appended. Both share the same counting class and the
 * same order of import lines, which is why rows can be passed about and compared as indices.
 */
#include "cli/import_command.h"

#include <optional>
#include <vector>

#include "amounts/subtotal.h"
#include "cli/command_line.h"
#include "cli/import_entries.h"
#include "cli/ledger_choice.h"
#include "shell/dialogue.h"
#include "storage/ledger_change.h"
#include "storage/read_ahead.h"
#include "storage/whole_file_loader.h"

namespace inkwick::cli {
namespace {

// Put before a problem or another failure's text, so it ends with its own colon and blank.
constexpr std::string_view kNothingImported = "nothing imported: ";
constexpr std::string_view kStatementHeading = "Statement ";
constexpr std::string_view kReadAsWindows1252 = "  not UTF-8: read as Windows-1252\n";
constexpr std::string_view kHeaderOnLine = ", header on line ";
constexpr std::string_view kNoHeaderLine = ", no header line";
constexpr std::string_view kDatesAre = "  dates ";
constexpr std::string_view kMoneyOutIs = "; money out: ";
constexpr std::string_view kNewEntries = "New entries: ";
constexpr std::string_view kTotal = ", total $";
constexpr std::string_view kAlreadyThere = "Already in the ledger: ";
constexpr std::string_view kMoneyInSkipped = "Money in, skipped: ";
constexpr std::string_view kSummaryLinesSkipped = "Lines without a date or an amount, skipped: ";
constexpr std::string_view kToConfirm = "To confirm, over $999: ";
constexpr std::string_view kWouldWrite = "Would write:\n";
constexpr std::string_view kNothingNew = "Nothing new to write.\n";
constexpr std::string_view kAskToWrite = "Type Y to write them to ";
constexpr std::string_view kAskToWriteEnd = ", or press Enter to leave the ledger as it is: ";
constexpr std::string_view kLeftAsItIs = "Nothing written.\n";
constexpr std::string_view kWritten = "Written: ";
constexpr std::string_view kRunWithYes =
    "nothing written: run the command again with --yes to write the new entries";
// Unlike the prefixes above, this and the next text carry no address: not_written puts it into the
// failure's own field.
constexpr std::string_view kNotWritten = "nothing written: cannot write to";
constexpr std::string_view kNoUndoCopy = "nothing written: cannot keep the copy that undo restores,";
constexpr std::string_view kChangedMeanwhile =
    "nothing written: the ledger changed meanwhile; run the command again to see what is new now";

// Any character but ';' and tab is called a comma.
std::string_view delimiter_name(char delimiter) {
  switch (delimiter) {
    case ';': return "semicolon-separated";
    case '\t': return "tab-separated";
    default: return "comma-separated";
  }
}

std::string located(std::string_view file, std::size_t line, std::string_view problem) {
  std::string text(kNothingImported);
  text.append(file);
  if (line != 0) text.append(", line ").append(std::to_string(line));
  return text.append(": ").append(problem);
}

/// An exact sum with two decimals, as the dialogue writes amounts.
std::string with_cents(std::string sum) {
  // "18" has no point and becomes "18.00". In "4.5" the point is at index 1, so the text is
  // stretched to four characters and the gap filled with a zero: "4.50".
  const std::size_t point = sum.find('.');
  if (point == std::string::npos) return sum + ".00";
  sum.resize(point + 3, '0');
  return sum;
}

std::string entries(std::size_t count) { return std::to_string(count) + (count == 1 ? " entry" : " entries"); }

/// The rows the ledger does not hold yet, in the order they are written.
struct Sorted {
  // Ascending, since sort_out walks the lines in order; append_new_rows relies on that when it
  // compares two of these lists.
  std::vector<std::size_t> new_rows;    ///< indices of the import lines
  std::vector<std::size_t> to_confirm;  ///< those of them over $999
  // Import lines matched by a ledger line; together with new_rows they account for every import
  // line.
  std::size_t already = 0;
  std::string total;
};

Sorted sort_out(const std::vector<ImportLine>& lines, const std::vector<bool>& fresh) {
  Sorted sorted;
  amounts::Subtotal total;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!fresh[i]) {
      ++sorted.already;
      continue;
    }
    if (lines[i].to_confirm) sorted.to_confirm.push_back(i);
    total.add_text(lines[i].amount);
    sorted.new_rows.push_back(i);
  }
  sorted.total = with_cents(total.text());
  return sorted;
}

/// Counts the import lines against the ledger's text, handed on in pieces.
class Counting {
 public:
  // Neither member copies the lines: lines_ is a reference and there_ keeps views into their text.
  // The vector has to outlive this object and stay unchanged.
  explicit Counting(const std::vector<ImportLine>& lines) : lines_(lines), there_(lines) {}

  void read(std::string_view piece) { there_.read(piece); }

  /// Once the whole ledger is read.
  Sorted sorted() {
    // Finishing comes first, so that a last ledger line without a line end is counted. The call
    // after it uses the counts up as it matches lines, so a second call of sorted() would report
    // matched rows as new.
    there_.finish();
    return sort_out(lines_, there_.new_lines(lines_));
  }

 private:
  const std::vector<ImportLine>& lines_;
  LinesAlreadyThere there_;
};

/// The new lines, each with its line end.
std::string new_text(const std::vector<ImportLine>& lines, const Sorted& sorted) {
  // A first pass adds up the exact size, one byte more per line for its end, so the text is
  // allocated once.
  std::size_t size = 0;
  for (const std::size_t row : sorted.new_rows) size += lines[row].line.size() + 1;
  std::string text;
  text.reserve(size);
  for (const std::size_t row : sorted.new_rows) text.append(lines[row].line).push_back('\n');
  return text;
}

std::string summary(std::string_view file, const Statement& statement, const std::vector<ImportLine>& lines,
                    const Sorted& sorted) {
  std::string text(kStatementHeading);
  text.append(file).append("\n");
  if (statement.windows_1252) text.append(kReadAsWindows1252);
  text.append("  ").append(delimiter_name(statement.delimiter));
  // Line numbers start at 1 here, so 0 is free to mean that the statement has no header.
  if (statement.header_line != 0) {
    text.append(kHeaderOnLine).append(std::to_string(statement.header_line));
  } else {
    text.append(kNoHeaderLine);
  }
  text.append(": ").append(statement.columns).append("\n");
  // Without a date format the whole line is dropped, the rule for money out included.
  if (!statement.date_format.empty()) {
    text.append(kDatesAre).append(statement.date_format).append(kMoneyOutIs).append(statement.money_out_rule).append("\n");
  }
  text.append(kNewEntries).append(std::to_string(sorted.new_rows.size()));
  text.append(kTotal).append(sorted.total).append("\n");
  text.append(kAlreadyThere).append(std::to_string(sorted.already)).append("\n");
  text.append(kMoneyInSkipped).append(std::to_string(statement.money_in)).append("\n");
  // Shown just when there are some, whereas the money-in count above is printed even at 0.
  if (statement.summary_lines != 0) {
    text.append(kSummaryLinesSkipped).append(std::to_string(statement.summary_lines)).append("\n");
  }
  // These rows are listed in full, since the dialogue would have asked about each amount and an
  // import asks one question for all of them.
  if (!sorted.to_confirm.empty()) {
    text.append(kToConfirm).append(std::to_string(sorted.to_confirm.size())).append("\n");
    for (const std::size_t row : sorted.to_confirm) text.append("  ").append(lines[row].line).append("\n");
  }
  return text;
}

/// Nothing imported, for want of reading the file at `address`.
platform::Failure nothing_imported(const std::string& address, std::error_code reason) {
  // Keeps the usual wording for an unreadable file and puts the import's prefix before it.
  return platform::told_after(kNothingImported, unreadable(address, reason));
}

/// The statement file's bytes, or why they cannot be read.
platform::Result<std::string> load_statement(platform::FileSystem& files, const std::string& address) {
  const platform::Opened<platform::InputFile> opened = files.open_for_reading(address);
  // One variable gathers the failure of either step: it starts with the result of opening, and
  // loading can set it too. The single check below then covers both, and bytes read before a
  // failure are not handed on.
  std::error_code error = opened.error;
  std::string bytes;
  if (opened.file) bytes = storage::load_whole_file(*opened.file, &error);
  if (error) return nothing_imported(address, error);
  return bytes;
}

/// Asks at the terminal; false for anything but Y, and at the end of input.
bool confirmed(platform::Console& console, const std::string& full_address) {
  shell::Dialogue dialogue(console);
  try {
    const std::string answer =
        dialogue.ask_fresh_line(std::string(kAskToWrite) + full_address + std::string(kAskToWriteEnd));
    // The whole answer has to be one letter, so "yes" declines just as an empty line does.
    return answer == "Y" || answer == "y";
  } catch (const shell::InputEnded&) {
    // The input ended with the cursor still behind the question; the line break keeps the next
    // message off that line.
    console.write("\n");
    return false;
  }
}

/// Why the locked step of an import failed, as the import says it.
platform::Failure not_written(const storage::Changed& changed, const std::string& full_address) {
  // Meant for results other than done. A refusal brings its own finished sentence, such as the one
  // about a changed ledger, while the other cases need an address and a reason: the ledger's, or
  // the undo copy's when that could not be kept.
  switch (changed.result) {
    case storage::ChangeResult::refused:
      return {.doing = changed.problem};
    // Failing to read the ledger is told in the same words as in the preview.
    case storage::ChangeResult::cannot_read:
      return nothing_imported(full_address, changed.reason);
    case storage::ChangeResult::cannot_keep:
      return {.doing = std::string(kNoUndoCopy),
              .address = storage::undo_copy_address(full_address),
              .reason = changed.reason};
    default:
      return {.doing = std::string(kNotWritten), .address = full_address, .reason = changed.reason};
  }
}

/// In one step under the ledger's append lock: counts the import lines
/// against the ledger and appends the new ones, so that an import running at
/// the same time never adds a row this one adds. Where `shown` is given, the
/// new rows must still be those; else nothing is written. Gives the rows as
/// sorted, or why nothing was written.
platform::Result<Sorted> append_new_rows(platform::FileSystem& files, const std::string& full_address,
                                         const std::vector<ImportLine>& lines, const Sorted* shown) {
  // Made anew for each call: counts left from a preview would be both outdated and used up.
  Counting counting(lines);
  // Filled by the finish callback, which alone knows when the whole ledger has been read, and kept
  // out here so that the rows survive the call.
  std::optional<Sorted> sorted;
  const storage::Changed changed = storage::append_to_ledger(
      files, full_address,
      {.read = [&counting](std::string_view piece) { counting.read(piece); },
       .finish = [&]() -> storage::Addition {
         sorted = counting.sorted();
         if (shown != nullptr && sorted->new_rows != shown->new_rows) return {{}, std::string(kChangedMeanwhile)};
         return {new_text(lines, *sorted), {}};
       }});
  // Relies on done being reported after finish has run, since that is what fills the optional.
  if (changed.result == storage::ChangeResult::done) return std::move(*sorted);
  return not_written(changed, full_address);
}

/// The rows sorted out against the ledger as it is, read without its lock.
platform::Result<Sorted> preview(platform::FileSystem& files, const std::string& full_address,
                                 const std::vector<ImportLine>& lines) {
  // The result can be out of date as soon as it is returned, so it serves to show and to ask; the
  // write counts again.
  Counting counting(lines);
  const platform::Opened<platform::InputFile> ledger = files.open_for_reading(full_address);
  std::error_code error = ledger.error;
  if (ledger.file) {
    error = storage::for_each_piece_reading_ahead(*ledger.file,
                                                  [&counting](std::string_view piece) { counting.read(piece); });
  }
  // After a failed read the counts cover just part of the ledger, and rows it does hold would pass
  // for new, so they are dropped.
  if (error) return nothing_imported(full_address, error);
  return counting.sorted();
}

int written(platform::Console& console, const Sorted& sorted) {
  console.write(std::string(kWritten) + entries(sorted.new_rows.size()) + "\n");
  console.flush();
  return kDone;
}

// Having nothing to add is a success: importing the same statement twice ends here with kDone.
int nothing_new(platform::Console& console) {
  console.write(kNothingNew);
  console.flush();
  return kDone;
}

}  // namespace

int import_statement(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
                     const ImportRequest& request) {
  // Checked before the statement is read, so a wrong ledger address is reported first.
  if (std::optional<platform::Failure> missing = no_ledger_file_at(files, full_address)) {
    missing->doing.insert(0, kNothingImported);
    return report_failure(console, *missing);
  }
  const std::string file(request.statement);
  platform::Result<std::string> bytes = load_statement(files, file);
  if (!bytes) return report_failure(console, bytes.failure());

  // The raw bytes are emptied straight after this call to free their memory, so whatever is used
  // of the statement from here on has to own its text.
  Statement statement = read_statement(*bytes, request.options);
  *bytes = std::string();
  if (!statement.problem.empty()) {
    return report_failure(console, located(file, statement.problem_line, statement.problem));
  }
  // Moves the rows out of the statement; the summary later uses its other fields, which stay
  // intact.
  const ImportLines composed = compose_import_lines(std::move(statement.money_out));
  // One row that cannot become an entry ends the import here, before any line is counted against
  // the ledger, so a statement is not imported in part.
  if (!composed.problem.empty()) {
    return report_failure(console, located(file, composed.problem_line, composed.problem));
  }
  const std::vector<ImportLine>& lines = composed.lines;

  // A dry run wins when both options are given. On this path rows over $999 are written without a
  // question, though the summary still lists them.
  if (request.yes && !request.dry_run) {
    // Counted and written in one step: what is said is what was done.
    const platform::Result<Sorted> sorted = append_new_rows(files, full_address, lines, nullptr);
    if (!sorted) return report_failure(console, sorted.failure());
    console.write(summary(file, statement, lines, *sorted));
    return sorted->new_rows.empty() ? nothing_new(console) : written(console, *sorted);
  }

  const platform::Result<Sorted> sorted = preview(files, full_address, lines);
  if (!sorted) return report_failure(console, sorted.failure());
  console.write(summary(file, statement, lines, *sorted));
  // Leaves before the question and before the check for a terminal, so a repeated import succeeds
  // in a script even without --yes.
  if (sorted->new_rows.empty()) return nothing_new(console);
  if (request.dry_run) {
    console.write(kWouldWrite);
    // Built by the same function as the text that is appended, so the lines shown are those a real
    // run would add to the same ledger.
    console.write(new_text(lines, *sorted));
    console.flush();
    return kDone;
  }
  // Pushes the summary out before a failure is reported or the question waits for an answer.
  console.flush();
  // Piped input is not taken as an answer: a script has to state its consent with --yes.
  if (!console.input_is_terminal()) return report_failure(console, kRunWithYes);
  if (!confirmed(console, full_address)) {
    console.write(kLeftAsItIs);
    console.flush();
    return kDone;
  }
  // Counted again under the lock: another import may have added some of
  // these rows while the question waited.
  if (const platform::Result<Sorted> appended = append_new_rows(files, full_address, lines, &*sorted); !appended) {
    // Covers a failed write as well as new rows that differ from those shown.
    return report_failure(console, appended.failure());
  }
  // The preview's count can be reported because the append went through only with identical new
  // rows.
  return written(console, *sorted);
}

namespace {

constexpr std::string_view kYesOption = "--yes";
constexpr std::string_view kDryRunOption = "--dry-run";
constexpr std::string_view kDateColumnOption = "--date-column";
constexpr std::string_view kDescriptionColumnOption = "--description-column";
constexpr std::string_view kAmountColumnOption = "--amount-column";
constexpr std::string_view kDebitColumnOption = "--debit-column";
constexpr std::string_view kCreditColumnOption = "--credit-column";
constexpr std::string_view kDateFormatOption = "--date-format";
constexpr std::string_view kMoneyOutOption = "--money-out";
constexpr std::string_view kNegative = "negative";
// kNegative is shared with the comparison in import_into_ledger, so the accepted word and the
// tested word cannot drift apart.
constexpr std::string_view kMoneyOutChoices[] = {kNegative, "positive"};
constexpr OptionShape kImportOptions[] = {
    {.name = kDryRunOption, .value_name = ""},
    {.name = kYesOption, .value_name = ""},
    {.name = kDateColumnOption, .value_name = "COL"},
    {.name = kDescriptionColumnOption, .value_name = "COL"},
    {.name = kAmountColumnOption, .value_name = "COL"},
    {.name = kDebitColumnOption, .value_name = "COL"},
    {.name = kCreditColumnOption, .value_name = "COL"},
    {.name = kDateFormatOption, .value_name = "FORMAT"},
    {.name = kMoneyOutOption, .value_name = "SIGN", .choices = kMoneyOutChoices},
};

// Indexes the two words directly, relying on the command's shape, which sets both the least and
// the most number of words to two.
int import_into_ledger(const CommandLine& line, CommandContext& context) {
  const platform::Result<std::string> address = choose_ledger(context.files, line.words[0]);
  if (!address) return report_failure(context.console, address.failure());
  // An option that was not given becomes an empty view, which is how the statement reader receives
  // it.
  const auto given = [&line](std::string_view option) { return line.value(option).value_or(std::string_view()); };
  ImportRequest request;
  // A view into the command line, not a copy; it stays valid because the import finishes before
  // this function returns.
  request.statement = line.words[1];
  request.dry_run = line.has(kDryRunOption);
  request.yes = line.yes();
  // The sign has three states: absent leaves it to be found from the statement, "negative" selects
  // that, and any other value means positive. That is why has() is asked before the value is
  // compared.
  request.options = {.date_column = given(kDateColumnOption),
                     .description_column = given(kDescriptionColumnOption),
                     .amount_column = given(kAmountColumnOption),
                     .debit_column = given(kDebitColumnOption),
                     .credit_column = given(kCreditColumnOption),
                     .date_format = given(kDateFormatOption),
                     .money_out = !line.has(kMoneyOutOption)       ? MoneyOut::found
                                  : given(kMoneyOutOption) == kNegative ? MoneyOut::negative
                                                                        : MoneyOut::positive};
  return import_statement(context.console, context.files, *address, request);
}

}  // namespace

// The shape is static, so the returned reference stays valid for the whole run.
const CommandShape& import_command() {
  static constexpr CommandShape kShape{
      .name = "import",
      // Its further lines stand under the first word after "inkwick import ".
      .synopsis = "LEDGER FILE [--dry-run] [--yes] [--date-format FORMAT]\n"
                  "                      [--date-column COL] [--description-column COL]\n"
                  "                      [--amount-column COL] [--debit-column COL]\n"
                  "                      [--credit-column COL] [--money-out negative|positive]",
      .summary = "adds the money out of a bank's statement (CSV) as entries, each\n"
                 "row the line add would write, none that the ledger holds already",
      .least_words = 2,
      .most_words = 2,
      .options = kImportOptions,
      .run = import_into_ledger,
  };
  return kShape;
}

}  // namespace inkwick::cli
