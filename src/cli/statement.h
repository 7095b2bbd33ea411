// A bank's statement read as its money out: each row of a CSV file that
// takes money out of the account, with its date, description and amount,
// the columns found by their names (or given), the date format, the decimal
// mark and the sign of money out found from the file itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/statement_dates.h"

namespace inkwick::cli {

enum class MoneyOut {
  found,     ///< from the file: a debit column, or the sign most amounts carry
  negative,  ///< given: negative amounts are money out
  positive,  ///< given: positive amounts are money out
};

/// What the user tells about the file; empty: found from the file. A column
/// is its number, from 1, or its header's name, in any case.
struct StatementOptions {
  std::string_view date_column{};
  std::string_view description_column{};
  std::string_view amount_column{};
  std::string_view debit_column{};
  std::string_view credit_column{};
  std::string_view date_format{};
  MoneyOut money_out = MoneyOut::found;
};

/// One row of money out.
struct StatementRow {
  std::size_t line = 0;  ///< where the row begins in the file, counted from 1
  StatementDate date;
  std::string description;  ///< as the file holds it
  std::string amount;       ///< as the amount question takes it: "12.50"
};

struct Statement {
  std::vector<StatementRow> money_out;  ///< in the order of the file
  std::size_t money_in = 0;             ///< rows of money in (and of 0.00), skipped
  std::size_t summary_lines = 0;        ///< rows below the header without a date or an amount, skipped

  // How the file was read, for the summary.
  bool windows_1252 = false;  ///< not UTF-8, read as Windows-1252
  char delimiter = ',';
  std::size_t header_line = 0;  ///< 0: no header line
  std::string columns;          ///< the columns taken: `date "Date", description "Payee", amount "Amount"`
  std::string date_format;      ///< the format that read the dates; empty when there were none
  std::string money_out_rule;   ///< which rows are money out, and why

  /// Why the file cannot be imported; empty when it can. `problem_line` is
  /// the line it names, 0 when it is about the whole file.
  std::string problem;
  std::size_t problem_line = 0;
};

/// Reads the statement file's bytes.
Statement read_statement(std::string_view bytes, const StatementOptions& options);

}  // namespace inkwick::cli
