/*
 * Checks the reader by turning its results into short strings, so that one table row holds a text,
 * its delimiter and the records expected from it. records_of() calls next() until the text ends or
 * is broken, and a problem becomes the last string.
 */
#include "cli/statement_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace inkwick::cli {
namespace {

/// The records of `text`, each as "LINE:field|field", or the problem.
std::vector<std::string> records_of(std::string_view text, char delimiter) {
  std::vector<std::string> records;
  CsvReader reader(text, delimiter);
  // One record serves all the calls, so fields left over from a longer record would show up in the
  // next string.
  CsvRecord record;
  for (;;) {
    const CsvRead read = reader.next(record);
    if (read == CsvRead::end) return records;
    if (read == CsvRead::broken) {
      records.push_back(std::to_string(reader.problem_line()) + "! " + reader.problem());
      return records;
    }
    std::string shown = std::to_string(record.line) + ":";
    for (std::size_t i = 0; i < record.fields.size(); ++i) shown += (i ? "|" : "") + record.fields[i];
    records.push_back(shown);
  }
}

struct Case {
  std::string name;
  std::string text;
  char delimiter;
  std::vector<std::string> records;
};

const std::vector<Case> kCases = {
    {"plain", "a,b,c\n1,2,3\n", ',', {"1:a|b|c", "2:1|2|3"}},
    {"CRLF", "a,b\r\n1,2\r\n", ',', {"1:a|b", "2:1|2"}},
    {"no line end at the end", "a,b\n1,2", ',', {"1:a|b", "2:1|2"}},
    {"empty fields", ",,\n", ',', {"1:||"}},
    {"an empty line", "a\n\nb\n", ',', {"1:a", "2:", "3:b"}},
    {"quoted delimiter", "\"a,b\",c\n", ',', {"1:a,b|c"}},
    {"doubled quotes", "\"say \"\"hi\"\"\",x\n", ',', {"1:say \"hi\"|x"}},
    {"an empty quoted field", "\"\",x\n", ',', {"1:|x"}},
    {"a line end inside quotes", "\"two\r\nlines\",x\nnext,y\n", ',', {"1:two\nlines|x", "3:next|y"}},
    {"blanks around quotes", "a, \"b\" ,c\n", ',', {"1:a|b|c"}},
    {"a quote inside a plain field", "5\" pipe,x\n", ',', {"1:5\" pipe|x"}},
    {"semicolons", "a;\"b;c\";1,5\n", ';', {"1:a|b;c|1,5"}},
    {"tabs keep blanks", "a\t b \tc\n", '\t', {"1:a| b |c"}},
    {"unterminated quote", "a\n\"b,c\nd\n", ',', {"1:a", "2! a quoted field is never closed"}},
    {"text after a quote", "\"a\"b,c\n", ',', {"1! text after the closing quote of a field (a quote inside one is written twice)"}},
};

TEST(StatementCsv, SplitsRecordsAsRfc4180AndBanksWriteThem) {
  for (const Case& c : kCases) EXPECT_EQ(records_of(c.text, c.delimiter), c.records) << c.name;
}

TEST(StatementCsv, AByteOrderMarkIsNoPartOfTheText) {
  // The literal is split after the mark because 'D' and 'a' are hex digits and would be taken into
  // the last escape.
  EXPECT_EQ(without_byte_order_mark("\xEF\xBB\xBF" "Date"), "Date");
  EXPECT_EQ(without_byte_order_mark("Date"), "Date");
}

}  // namespace
}  // namespace inkwick::cli
