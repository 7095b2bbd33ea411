/*
 * Splits a statement's text into records in a single pass, one record for each call of next(). For
 * each field next() chooses between read_quoted() and read_plain(), then the delimiter or
 * take_line_end() decides whether the record goes on. The place and the line count are kept
 * between calls, and the text is only viewed, so it must outlive the reader. A broken result
 * leaves the place inside the bad record, so a caller has to stop there and ask for the problem.
 */
#include "cli/statement_csv.h"

#include <algorithm>

namespace inkwick::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUnterminatedQuote = "a quoted field is never closed";
constexpr std::string_view kTextAfterQuote = "text after the closing quote of a field (a quote inside one is written twice)";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool CsvRecord::blank() const {
  return std::all_of(fields.begin(), fields.end(), [](const std::string& field) {
    return std::all_of(field.begin(), field.end(), [](char c) { return c == ' ' || c == '\t'; });
  });
}

CsvReader::CsvReader(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

CsvRead CsvReader::broken(std::size_t line, std::string reason) {
  problem_ = std::move(reason);
  problem_line_ = line;
  return CsvRead::broken;
}

bool CsvReader::take_line_end() {
  if (at_ < text_.size() && text_[at_] == '\n') {
    ++at_;
    ++line_;
    return true;
  }
  if (at_ + 1 < text_.size() && text_[at_] == '\r' && text_[at_ + 1] == '\n') {
    at_ += 2;
    ++line_;
    return true;
  }
  return false;
}

void CsvReader::read_plain(std::string& field) {
  const std::size_t begin = at_;
  // A '\r' ends the field only as half of "\r\n"; a lone one stays in it as text, and so does a
  // quote.
  while (at_ < text_.size() && text_[at_] != delimiter_ && text_[at_] != '\n' &&
         !(text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n')) {
    ++at_;
  }
  field.assign(text_.substr(begin, at_ - begin));
}

/// A field that begins with a quote, the place at that quote: its text up to
/// the closing quote, line ends and doubled quotes within it kept as text.
bool CsvReader::read_quoted(std::string& field) {
  ++at_;
  field.clear();
  for (;;) {
    const std::size_t quote = text_.find('"', at_);
    if (quote == std::string_view::npos) return false;
    for (std::size_t i = at_; i < quote; ++i) {
      if (text_[i] == '\r' && i + 1 < quote && text_[i + 1] == '\n') continue;  // "\r\n" is kept as "\n"
      if (text_[i] == '\n') ++line_;
      field.push_back(text_[i]);
    }
    at_ = quote + 1;
    // Two quotes in a row stand for one, so "say ""hi""" gives say "hi"; anything else after a
    // quote closes the field.
    if (at_ < text_.size() && text_[at_] == '"') {
      field.push_back('"');
      ++at_;
      continue;
    }
    return true;
  }
}

CsvRead CsvReader::next(CsvRecord& record) {
  // Checked first, so a line end that closes the text yields no extra record.
  if (at_ >= text_.size()) return CsvRead::end;
  record.line = line_;
  std::size_t count = 0;
  for (;;) {
    if (record.fields.size() <= count) record.fields.emplace_back();
    std::string& field = record.fields[count++];
    // Blanks before an opening quote are the exporter's padding.
    std::size_t start = at_;
    while (start < text_.size() && is_blank(text_[start]) && text_[start] != delimiter_) ++start;
    if (start < text_.size() && text_[start] == '"') {
      // read_quoted() may pass line ends before it fails, and the problem should name the line of
      // the opening quote.
      const std::size_t opened_on = line_;
      at_ = start;
      if (!read_quoted(field)) return broken(opened_on, std::string(kUnterminatedQuote));
      while (at_ < text_.size() && is_blank(text_[at_]) && text_[at_] != delimiter_) ++at_;
      if (at_ < text_.size() && text_[at_] != delimiter_ && text_[at_] != '\n' && text_[at_] != '\r') {
        return broken(line_, std::string(kTextAfterQuote));
      }
    } else {
      // at_ still stands before the skipped blanks, so a plain field keeps them.
      read_plain(field);
    }
    if (at_ < text_.size() && text_[at_] == delimiter_) {
      ++at_;
      continue;
    }
    if (!take_line_end() && at_ < text_.size()) {
      // A bare '\r' after a closing quote: the record's end as old systems wrote it.
      ++at_;
      ++line_;
    }
    break;
  }
  // Fields left over from a longer earlier record are dropped only here.
  record.fields.resize(count);
  return CsvRead::record;
}

std::string_view without_byte_order_mark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

}  // namespace inkwick::cli
