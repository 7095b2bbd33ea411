/*
 * Turns the bytes of a CSV statement into a list of dated payments out, with a count of the rows
 * that are not. The text is made UTF-8, the delimiter and columns are found, the rows are gathered
 * as raw text, and only then are dates and amounts read, because the date format, the decimal mark
 * and the sign that means money out are judged from all rows together. Each step leaves its result
 * in the reader's members for the next one. The first failure ends the run, with a problem and its
 * line in the statement.
 */
#include "cli/statement.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "cli/statement_amounts.h"
#include "cli/statement_csv.h"
#include "text/ascii.h"
#include "text/utf8.h"
#include "text/windows_1252.h"

namespace inkwick::cli {
namespace {

// The usual English headers, in each group the first one present wins.
constexpr std::array<std::string_view, 8> kDateNames = {
    "Date", "Transaction Date", "Posting Date", "Trans Date", "Trans. Date", "Post Date", "Booking Date", "Value Date"};
constexpr std::array<std::string_view, 8> kDescriptionNames = {
    "Description", "Payee", "Name", "Memo", "Details", "Transaction Description", "Merchant", "Narrative"};
constexpr std::array<std::string_view, 2> kAmountNames = {"Amount", "Transaction Amount"};
// A pair counts only if both its names are present: a header with Debit and Deposit but neither
// partner matches no pair.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kDebitCreditNames = {{
    {"Debit", "Credit"},
    {"Withdrawal", "Deposit"},
    {"Debit Amount", "Credit Amount"},
    {"Withdrawals", "Deposits"},
    {"Money Out", "Money In"},
    {"Paid Out", "Paid In"},
}};

/// How far down a file its header line is looked for.
constexpr std::size_t kHeaderSearchRecords = 200;

constexpr std::string_view kNoHeader =
    "no line names a date column and an amount column (or debit and credit columns); "
    "give them with --date-column and --amount-column";
constexpr std::string_view kNoDescription =
    "no description column (Description, Payee, Name, Memo or Details); give it with --description-column";
constexpr std::string_view kAmountAndDebit = "--amount-column goes without --debit-column and --credit-column";
constexpr std::string_view kMoneyOutWithDebit = "--money-out goes with one amount column, not with debit and credit";
constexpr std::string_view kBadDateFormat =
    "no date format %: write it with YYYY or YY, MM or MMM, and DD, such as DD/MM/YYYY";
constexpr std::string_view kAmbiguousDates = "the dates read in more than one way (%): say which with --date-format";
constexpr std::string_view kNoColumnOfThatNumber = "column numbers count from 1";
constexpr std::string_view kSignsEven =
    "as many amounts are negative as positive, so which is money out is not clear: say it with --money-out";
constexpr std::string_view kBothDebitAndCredit = "both the debit and the credit column hold an amount";

// Only the first '%' is replaced, so one inside the value stays as it is. A pattern without any
// would make replace() throw, as find() then gives npos.
std::string filled(std::string_view pattern, std::string_view value) {
  std::string text(pattern);
  text.replace(text.find('%'), 1, value);
  return text;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

/// Whether a header field names `name`: in any case, and with a unit after
/// it in parentheses ("Amount (EUR)").
bool names(std::string_view field, std::string_view name) {
  // "Amount (EUR)" names "Amount" because what follows the name is in parentheses; "Amount due"
  // does not, as "due" is left over. The length is compared first so that a field shorter than the
  // name is not a match.
  field = trimmed(field);
  if (field.size() < name.size() || !text::equal_ignoring_case(field.substr(0, name.size()), name)) return false;
  const std::string_view rest = trimmed(field.substr(name.size()));
  return rest.empty() || (rest.front() == '(' && rest.back() == ')');
}

/// A column as the user gives it: a number, or a header's name.
struct ColumnOption {
  std::string_view given;
  [[nodiscard]] bool none() const { return given.empty(); }
  // Digits alone are taken as a column number, so a header that is itself all digits cannot be
  // asked for by name.
  [[nodiscard]] bool numbered() const {
    return !given.empty() && std::all_of(given.begin(), given.end(), [](char c) { return text::is_digit(c); });
  }
  [[nodiscard]] std::size_t number() const {
    std::size_t n = 0;
    // The cap is applied at each digit, so a very long number stops at 1,000,000 instead of
    // overflowing. Such a column lies beyond the fields of ordinary lines and is refused later as
    // one field too many.
    for (const char c : given) n = std::min<std::size_t>(n * 10 + static_cast<std::size_t>(c - '0'), 1'000'000);
    return n;
  }
};

// This is the largest value of the type, so adding 1 would wrap it to 0; fields_needed() therefore
// skips columns that are not set.
constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

std::size_t find_name(const std::vector<std::string>& header, std::string_view name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (names(header[i], name)) return i;
  }
  return kNoColumn;
}

template <std::size_t N>
std::size_t find_first(const std::vector<std::string>& header, const std::array<std::string_view, N>& group) {
  // The names are the outer loop, so preference goes by name and not by position: for "Posting
  // Date,Date" the second column is taken, as "Date" stands earlier in the group.
  for (const std::string_view name : group) {
    if (const std::size_t i = find_name(header, name); i != kNoColumn) return i;
  }
  return kNoColumn;
}

/// The columns a statement is read by, as indexes from 0.
struct Columns {
  std::size_t date = kNoColumn;
  std::size_t description = kNoColumn;
  std::size_t amount = kNoColumn;  ///< one signed amount column ...
  std::size_t debit = kNoColumn;   ///< ... or debit and credit columns
  std::size_t credit = kNoColumn;

  [[nodiscard]] bool has_money() const { return amount != kNoColumn || (debit != kNoColumn && credit != kNoColumn); }
  [[nodiscard]] std::size_t fields_needed() const {
    std::size_t most = 0;
    for (const std::size_t i : {date, description, amount, debit, credit}) {
      if (i != kNoColumn) most = std::max(most, i + 1);
    }
    return most;
  }
};

class StatementReader {
 public:
  // The options are kept by reference and the column options as views of their text, so both must
  // outlive the reader.
  explicit StatementReader(const StatementOptions& options)
      : options_(options),
        date_{options.date_column},
        description_{options.description_column},
        amount_{options.amount_column},
        debit_{options.debit_column},
        credit_{options.credit_column} {}

  Statement read(std::string_view bytes);

 private:
  /// The raw fields of one row that holds money.
  struct Row {
    // Dates and amounts wait here as text until all rows are known; the line number lets a later
    // step still name the row at fault.
    std::size_t line = 0;
    std::string date;
    std::string description;
    std::string first;   ///< the amount, or the debit
    std::string second;  ///< the credit
  };

  bool check_options();
  // One of the two is enough: with only the debit column given, the credit column is looked for by
  // its usual names.
  bool uses_debit_and_credit() const { return !debit_.none() || !credit_.none(); }
  /// The columns a header line names, by the options and the usual names.
  Columns columns_named(const std::vector<std::string>& header) const;
  /// The columns given by number, for a file without a header line.
  Columns numbered_columns() const;
  bool names_needed() const;
  bool is_header(const std::vector<std::string>& record) const;
  bool find_layout(std::string_view text);
  bool read_rows(std::string_view text);
  bool take_record(const CsvRecord& record);
  bool read_dates(std::vector<StatementDate>& dates);
  bool read_money(const std::vector<StatementDate>& dates);
  void describe_columns(const std::vector<std::string>* header);
  bool fail(std::size_t line, std::string problem) {
    statement_.problem = std::move(problem);
    statement_.problem_line = line;
    return false;
  }

  const StatementOptions& options_;
  ColumnOption date_, description_, amount_, debit_, credit_;
  Statement statement_;
  Columns columns_;
  bool headerless_ = false;
  std::optional<DateFormat> given_format_;
  std::vector<Row> rows_;
};

bool StatementReader::check_options() {
  if (!amount_.none() && uses_debit_and_credit()) return fail(0, std::string(kAmountAndDebit));
  if (options_.money_out != MoneyOut::found && uses_debit_and_credit()) return fail(0, std::string(kMoneyOutWithDebit));
  // This has to come before any column is looked up: the lookups subtract 1 from the number, and 0
  // would wrap round to kNoColumn and pass for a column that was not found.
  for (const ColumnOption* column : {&date_, &description_, &amount_, &debit_, &credit_}) {
    if (column->numbered() && column->number() == 0) return fail(0, std::string(kNoColumnOfThatNumber));
  }
  if (!options_.date_format.empty()) {
    given_format_ = DateFormat::spelled(options_.date_format);
    if (!given_format_) return fail(0, filled(kBadDateFormat, options_.date_format));
  }
  return true;
}

Columns StatementReader::columns_named(const std::vector<std::string>& header) const {
  const auto find = [&header](const ColumnOption& option, auto usual) {
    // A number is not compared with the header's length here; is_header() does that. A name that
    // was given but is not found yields kNoColumn, without falling back on the usual names.
    if (option.numbered()) return option.number() - 1;
    if (!option.none()) return find_name(header, option.given);
    return find_first(header, usual);
  };
  Columns columns;
  columns.date = find(date_, kDateNames);
  columns.description = find(description_, kDescriptionNames);
  if (!uses_debit_and_credit()) columns.amount = find(amount_, kAmountNames);
  // A single amount column wins over debit and credit columns in the same header, unless the
  // options ask for those.
  if (columns.amount != kNoColumn) return columns;
  for (const auto& [debit, credit] : kDebitCreditNames) {
    // A column the user gave stays the same in every round, and only the other side goes through
    // the usual names. With debit given as "Spent", credit is tried as "Credit", then "Deposit",
    // and so on.
    columns.debit = debit_.numbered() ? debit_.number() - 1 : find_name(header, debit_.none() ? debit : debit_.given);
    columns.credit =
        credit_.numbered() ? credit_.number() - 1 : find_name(header, credit_.none() ? credit : credit_.given);
    // If no round finds both, the last round's result stays, with at least one side unset, and
    // has_money() is false.
    if (columns.debit != kNoColumn && columns.credit != kNoColumn) break;
  }
  return columns;
}

Columns StatementReader::numbered_columns() const {
  Columns columns;
  if (date_.numbered()) columns.date = date_.number() - 1;
  if (description_.numbered()) columns.description = description_.number() - 1;
  if (amount_.numbered()) columns.amount = amount_.number() - 1;
  // Debit and credit are set only together, since one of them alone cannot tell what a row moved.
  if (debit_.numbered() && credit_.numbered()) {
    columns.debit = debit_.number() - 1;
    columns.credit = credit_.number() - 1;
  }
  return columns;
}

/// Whether any column the header must name is found by its name: otherwise
/// every column is given by number and the file may have no header line.
bool StatementReader::names_needed() const {
  // The description is not asked about: if it is the only one without a number, a file without a
  // header still gets as far as find_layout(), which then reports the missing description itself.
  if (!date_.numbered()) return true;
  if (uses_debit_and_credit()) return !(debit_.numbered() && credit_.numbered());
  return !amount_.numbered();
}

bool StatementReader::is_header(const std::vector<std::string>& record) const {
  if (names_needed()) {
    const Columns columns = columns_named(record);
    // The last condition keeps out lines too short for a column given by number: with the date as
    // column 5, a line of three fields is no header, whatever it names.
    return columns.date != kNoColumn && columns.has_money() && columns.fields_needed() <= record.size();
  }
  // Every column is numbered: a line with the usual names still is the header.
  bool money = find_first(record, kAmountNames) != kNoColumn;
  for (const auto& [debit, credit] : kDebitCreditNames) {
    money = money || (find_name(record, debit) != kNoColumn && find_name(record, credit) != kNoColumn);
  }
  // A row of data such as "01/05/26,Market,12.50" names neither a date nor money, so it is not
  // mistaken for a header.
  return money && find_first(record, kDateNames) != kNoColumn;
}

/// Finds the delimiter and the header line: the delimiter by which a line
/// names the columns (the one that splits it into most fields if several
/// do), or, for a file without a header, the one that splits most lines
/// into as many fields as the numbered columns need.
bool StatementReader::find_layout(std::string_view text) {
  std::size_t best_fields = 0;
  std::size_t best_rows = 0;
  std::vector<std::string> header;
  const std::size_t fields_needed = numbered_columns().fields_needed();
  char headerless_delimiter = 0;
  // Each delimiter gets a reading of its own from the top. The first header line it meets ends
  // that reading; until then, lines with enough fields are counted in case no header turns up at
  // all.
  for (const char delimiter : kStatementDelimiters) {
    CsvReader reader(text, delimiter);
    CsvRecord record;
    std::size_t rows = 0;
    for (std::size_t n = 0; n < kHeaderSearchRecords && reader.next(record) == CsvRead::record; ++n) {
      if (is_header(record.fields)) {
        // Only a header with more fields replaces an earlier one, so on a tie the delimiter listed
        // first stays.
        if (record.fields.size() > best_fields) {
          best_fields = record.fields.size();
          header = record.fields;
          statement_.delimiter = delimiter;
          statement_.header_line = record.line;
        }
        break;
      }
      // A line the delimiter does not split gives one field and says nothing for it, so more than
      // one is required even when the numbered columns would need no more.
      if (record.fields.size() > 1 && record.fields.size() >= fields_needed) ++rows;
    }
    if (rows > best_rows) {
      best_rows = rows;
      headerless_delimiter = delimiter;
    }
  }
  if (statement_.header_line != 0) {
    columns_ = columns_named(header);
    if (columns_.description == kNoColumn) return fail(statement_.header_line, std::string(kNoDescription));
    describe_columns(&header);
    return true;
  }
  // Doing without a header is possible only when the needed columns have numbers. A delimiter
  // still at 0 means that no line was split into enough fields.
  if (names_needed() || headerless_delimiter == 0) return fail(0, std::string(kNoHeader));
  columns_ = numbered_columns();
  if (columns_.description == kNoColumn) return fail(0, std::string(kNoDescription));
  headerless_ = true;
  statement_.delimiter = headerless_delimiter;
  describe_columns(nullptr);
  return true;
}

void StatementReader::describe_columns(const std::vector<std::string>* header) {
  // Gives texts such as: date "Posting Date", or date column 1 where there is no header or the
  // number lies past its end. The index goes back to counting from 1, as the user does.
  const auto column = [header](std::string_view what, std::size_t i) {
    std::string text(what);
    text.append(" ");
    if (header != nullptr && i < header->size()) return text + quoted(trimmed((*header)[i]));
    return text + "column " + std::to_string(i + 1);
  };
  std::string& columns = statement_.columns;
  columns = column("date", columns_.date) + ", " + column("description", columns_.description) + ", ";
  if (columns_.amount != kNoColumn) {
    columns += column("amount", columns_.amount);
  } else {
    columns += column("debit", columns_.debit) + ", " + column("credit", columns_.credit);
  }
}

bool StatementReader::take_record(const CsvRecord& record) {
  const std::vector<std::string>& fields = record.fields;
  if (record.blank()) return true;
  // The condition holds until the first dated line has been kept or counted. After that a line
  // whose date cannot be read is no longer skipped as a title but goes on to the checks below.
  if (headerless_ && rows_.empty() && statement_.summary_lines == 0) {
    // Lines above the first row: a title, or a header by other names.
    StatementDate date;
    const bool dated = columns_.date < fields.size() &&
                       (given_format_ ? given_format_->read(fields[columns_.date], date)
                                      : reads_as_some_date(fields[columns_.date]));
    if (!dated) return true;
  }
  // A short row is a fault and not skipped, because its missing fields might have held money and
  // the totals would be wrong without a word.
  if (fields.size() < columns_.fields_needed()) {
    return fail(record.line, std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
                                 " where " + std::to_string(columns_.fields_needed()) + " are needed");
  }
  const bool one_amount = columns_.amount != kNoColumn;
  const std::string& first = fields[one_amount ? columns_.amount : columns_.debit];
  // With one amount column both names refer to the same field, so the test for two empty amounts
  // below comes down to one.
  const std::string& second = one_amount ? first : fields[columns_.credit];
  if (trimmed(fields[columns_.date]).empty() || (is_empty_amount(first) && is_empty_amount(second))) {
    ++statement_.summary_lines;  // an opening balance, a total
    return true;
  }
  rows_.push_back({record.line, std::string(trimmed(fields[columns_.date])), fields[columns_.description], first,
                   one_amount ? std::string() : second});
  return true;
}

bool StatementReader::read_rows(std::string_view text) {
  // A row a line, mostly: room for them all at once.
  rows_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  CsvReader reader(text, statement_.delimiter);
  CsvRecord record;
  // Past the header line, and whatever stands above it.
  while (statement_.header_line != 0) {
    // Reads with the delimiter find_layout() chose, so records start on the same lines as they did
    // there and the header is met again by its line number. Without a header that number is 0 and
    // reading starts at the top.
    if (reader.next(record) != CsvRead::record) break;
    if (record.line == statement_.header_line) break;
  }
  for (;;) {
    const CsvRead read = reader.next(record);
    if (read == CsvRead::end) return true;
    if (read == CsvRead::broken) return fail(reader.problem_line(), reader.problem());
    if (!take_record(record)) return false;
  }
}

bool StatementReader::read_dates(std::vector<StatementDate>& dates) {
  dates.resize(rows_.size());
  if (given_format_) {
    const DateFormat& format = *given_format_;
    statement_.date_format = format.name();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (!format.read(rows_[i].date, dates[i])) {
        return fail(rows_[i].line, "the date " + quoted(rows_[i].date) + " is not " + format.name());
      }
    }
    return true;
  }
  // A statement without rows is no fault, and there is nothing to judge a format by.
  if (rows_.empty()) return true;
  std::vector<std::string_view> texts;
  texts.reserve(rows_.size());
  for (const Row& row : rows_) texts.push_back(row.date);
  // All dates are judged together because one alone may read two ways: 03/04/26 can be March or
  // April, but a 03/14/26 in the same file settles that the month comes first.
  const DateFormatsFound found = find_date_formats(texts);
  if (found.fitting.empty()) {
    const Row& row = rows_[found.first_unread];
    std::string problem = "the date " + quoted(row.date) + " cannot be read";
    if (found.first_unread > 0) problem += " as " + found.closest->name() + ", as the dates above it are";
    return fail(row.line, problem);
  }
  if (found.fitting.size() > 1) {
    std::string ways;
    for (const DateFormat* format : found.fitting) ways += (ways.empty() ? "" : " or ") + format->name();
    // More than one format reads every date, so nothing in the file decides between them. The user
    // is asked, since a wrong guess would move payments to other months unnoticed.
    return fail(0, filled(kAmbiguousDates, ways));
  }
  statement_.date_format = found.fitting.front()->name();
  // The results need no check: a fitting format has already read all of these texts.
  for (std::size_t i = 0; i < rows_.size(); ++i) found.fitting.front()->read(rows_[i].date, dates[i]);
  return true;
}

/// The decimal mark the amounts show; two marks shown is a fault, named at
/// the first amount that differs from the first one shown.
std::optional<DecimalMark> find_decimal_mark(const std::vector<std::string_view>& fields,
                                             const std::vector<std::size_t>& lines, std::string& problem,
                                             std::size_t& problem_line) {
  DecimalMark mark = DecimalMark::unknown;
  std::size_t shown_on = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const DecimalMark shown = decimal_mark_shown(fields[i]);
    // Amounts that show no mark do not count either way. If none shows one, the result is unknown,
    // which is no fault; an empty result means two marks in conflict.
    if (shown == DecimalMark::unknown) continue;
    if (mark == DecimalMark::unknown) {
      mark = shown;
      shown_on = lines[i];
    } else if (shown != mark) {
      problem = "the amount " + quoted(fields[i]) + " has a decimal " +
                (shown == DecimalMark::comma ? "comma" : "point") + " where line " + std::to_string(shown_on) +
                " has a decimal " + (mark == DecimalMark::comma ? "comma" : "point");
      problem_line = lines[i];
      return std::nullopt;
    }
  }
  return mark;
}

// Works in three passes over the rows: the decimal mark from all amounts, then each amount by that
// mark with a count of signs, then the direction of each row by the sign that prevails. None can
// start before the one ahead of it is complete.
bool StatementReader::read_money(const std::vector<StatementDate>& dates) {
  std::vector<std::string_view> fields;
  std::vector<std::size_t> lines;
  fields.reserve(rows_.size());
  lines.reserve(rows_.size());
  for (const Row& row : rows_) {
    for (const std::string* field : {&row.first, &row.second}) {
      if (is_empty_amount(*field)) continue;
      fields.push_back(*field);
      // The line is added once per amount and not once per row, so that both lists stay in step
      // when a row has a debit and a credit.
      lines.push_back(row.line);
    }
  }
  std::string problem;
  std::size_t problem_line = 0;
  const std::optional<DecimalMark> mark = find_decimal_mark(fields, lines, problem, problem_line);
  if (!mark) return fail(problem_line, problem);

  struct Read {
    StatementAmount amount;
    bool out = false;
  };
  std::vector<Read> reads(rows_.size());
  std::size_t negative = 0;
  std::size_t positive = 0;
  const bool one_amount = columns_.amount != kNoColumn;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const Row& row = rows_[i];
    StatementAmount first;
    StatementAmount second;
    for (const auto& [field, amount] : {std::pair{&row.first, &first}, std::pair{&row.second, &second}}) {
      if (is_empty_amount(*field)) continue;
      if (std::string why = read_statement_amount(*field, *mark, *amount); !why.empty()) {
        return fail(row.line, "the amount " + quoted(*field) + " cannot be read: " + why);
      }
    }
    if (one_amount) {
      reads[i].amount = first;
      // Zero has no direction, so it does not take part in the count of signs.
      if (!first.zero()) ++(first.negative ? negative : positive);
      continue;
    }
    // Some statements write 0.00 in the column that does not apply, so a zero counts as absent:
    // 0.00 with 5.00 is a credit of 5.00, while 3.00 with 5.00 is a fault.
    const bool debit = !first.text.empty() && !first.zero();
    const bool credit = !second.text.empty() && !second.zero();
    if (debit && credit) return fail(row.line, std::string(kBothDebitAndCredit));
    // A row with neither side above zero ends up here as the credit and is counted as money in.
    reads[i].amount = debit ? first : second;
    reads[i].out = debit;
  }

  bool negative_out = false;
  if (!one_amount) {
    statement_.money_out_rule = "the debit column";
  } else if (options_.money_out != MoneyOut::found) {
    negative_out = options_.money_out == MoneyOut::negative;
    statement_.money_out_rule = std::string(negative_out ? "negative" : "positive") + " amounts, as --money-out says";
  } else if (negative == positive && negative > 0) {
    // Three negative and three positive amounts leave the direction open, and a wrong one would
    // list income as spending. The sizes of the amounts are not consulted.
    return fail(0, std::string(kSignsEven));
  } else {
    // The commoner sign is taken as money out, on the footing that payments outnumber receipts:
    // with 12.50, 8.00 and -100.00 there are two positive to one negative, so positive is out.
    // With zeros only, the rule says positive but no row goes out.
    negative_out = negative > positive;
    statement_.money_out_rule =
        std::string(negative_out ? "negative" : "positive") + " amounts, as most rows are";
  }

  statement_.money_out.reserve(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Read& read = reads[i];
    if (one_amount) read.out = !read.amount.zero() && read.amount.negative == negative_out;
    if (!read.out) {
      ++statement_.money_in;
      continue;
    }
    // The description is moved out of its row, so rows_ must not be read for it after this loop.
    statement_.money_out.push_back({rows_[i].line, dates[i], std::move(rows_[i].description), read.amount.text});
  }
  return true;
}

Statement StatementReader::read(std::string_view bytes) {
  std::string converted;
  std::string_view text = without_byte_order_mark(bytes);
  // The byte order mark is already gone here, as it would stick to the first header and hide its
  // name. One invalid sequence is enough to convert the whole text. The view then points into
  // converted, which is declared outside this block so that it outlives the steps below.
  if (!text::is_valid_utf8(text)) {
    converted = text::utf8_from_windows_1252(text);
    text = converted;
    statement_.windows_1252 = true;
  }
  std::vector<StatementDate> dates;
  // The order is fixed, as each step uses what the one before it stored, and && stops at the first
  // that fails. Since the statement is moved out afterwards, a reader serves for one call.
  if (check_options() && find_layout(text) && read_rows(text) && read_dates(dates) && read_money(dates)) {
    rows_.clear();
  }
  return std::move(statement_);
}

}  // namespace

Statement read_statement(std::string_view bytes, const StatementOptions& options) {
  return StatementReader(options).read(bytes);
}

}  // namespace inkwick::cli
