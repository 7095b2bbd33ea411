// A bank statement's text split into records and fields: RFC 4180, with the
// delimiter ',', ';' or a tab, quoted fields with doubled quotes and line
// ends inside them, and "\r\n" or "\n" at the end of a record.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace inkwick::cli {

/// The delimiters a statement may use, in the order they are tried.
inline constexpr std::string_view kStatementDelimiters = ",;\t";

struct CsvRecord {
  std::size_t line = 0;             ///< the line it begins on, counted from 1
  std::vector<std::string> fields;  ///< without their quotes, doubled quotes made single

  /// Whether every field is empty or blank: a line with nothing on it.
  [[nodiscard]] bool blank() const;
};

enum class CsvRead {
  record,  ///< a record was read
  end,     ///< the text has no more records
  broken,  ///< the text cannot be read as CSV here; see problem()
};

/// Reads records one by one from text held by the caller.
class CsvReader {
 public:
  CsvReader(std::string_view text, char delimiter);

  /// Reads the next record into `record`, reusing its storage.
  CsvRead next(CsvRecord& record);

  /// Why the text could not be read, and the line where it went wrong.
  [[nodiscard]] const std::string& problem() const { return problem_; }
  [[nodiscard]] std::size_t problem_line() const { return problem_line_; }

 private:
  bool read_quoted(std::string& field);
  void read_plain(std::string& field);
  /// Takes the line end at the current place, if there is one.
  bool take_line_end();
  CsvRead broken(std::size_t line, std::string reason);

  std::string_view text_;
  char delimiter_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::string problem_;
  std::size_t problem_line_ = 0;
};

/// The text without a UTF-8 byte-order mark at its start.
std::string_view without_byte_order_mark(std::string_view text);

}  // namespace inkwick::cli
