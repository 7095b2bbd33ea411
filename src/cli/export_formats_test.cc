/*
 * Feeds single ledger lines through the entry reader into an export format found by name and
 * compares the outcome, byte for byte, with the expected text. The helper strips what the format
 * writes before the first entry, so the table of cases holds entries alone. The cases cover
 * journal, csv and beancount, and several repeat one input across formats to show where their
 * output differs.
 */
#include "cli/export_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "storage/ledger_entries.h"

namespace inkwick::cli {
namespace {

/// What the format writes for the entries of `text`, after its opening.
std::string exported(std::string_view format_name, std::string_view text) {
  // The result is dereferenced unchecked, so a case has to name a format the lookup knows.
  const auto format = export_format_named(format_name);
  // The opening is written twice: once alone, to learn its length, and once in front of the
  // entries, so that the last line can cut off exactly that many bytes whatever the format puts
  // there.
  ExportText opening(64);
  format->begin(opening, "inkwick");
  ExportText out(64);
  format->begin(out, "inkwick");
  storage::LedgerEntryReader reader([&](const storage::LedgerEntry& entry) { format->entry(entry, out); });
  reader.read(text);
  // Ends the text before the output is read, so that an entry the reader still holds back would be
  // handed on first.
  reader.finish();
  return std::string(out.text().substr(opening.size()));
}

// Each format writes only what its tools read: a carriage return ends a line
// for the journal's tools, and the beancount tools stop at a number of more
// than 28 significant digits or of 10^26 or more.
TEST(ExportFormats, WriteWhatTheirToolsCanRead) {
  const auto line = [](std::string date, std::string description, std::string amount) {
    return date + std::string(16, '.') + description + "...." + amount + "\n";
  };
  // U+FFFD, the replacement character, in UTF-8: it stands where the journal would otherwise get a
  // carriage return.
  const std::string kFffd = "\xEF\xBF\xBD";
  const std::string k26 = "12345678901234567890123456";
  // The digit limits in numbers: 26 digits and ".99" make 28 and pass, and so does "-0." before 28
  // digits, as the leading zero does not count. 25 digits and ".9999" make 29 and become
  // not-added, while 1e26 has few significant digits but reaches the size limit.
  const struct {
    std::string format, line, text;
  } kCases[] = {
      {"journal", line("01/02/26", "Tab\tand\rreturn", "$3.00"),
       "2026-01-02 Tab\tand" + kFffd + "return\n    expenses:inkwick  $3.00\n    assets:cash\n\n"},
      {"journal", line("1/2/\r3", "Date", "$3.00"),
       "1969-01-01 Date\n    ; inkwick-date: 1/2/" + kFffd + "3\n    expenses:inkwick  $3.00\n    assets:cash\n\n"},
      {"journal", line("01/02/26", "Left\rout", "$1e99\rN$2"),
       "2026-01-02 Left" + kFffd + "out\n    ; not-added: $1e99" + kFffd +
           "\n    expenses:inkwick  $2.00\n    assets:cash\n\n"},
      {"journal", line("01/02/26", "No\ramount", "NA\r"),
       "; no amount: 01/02/26 No" + kFffd + "amount NA" + kFffd + "\n\n"},
      {"csv", line("01/02/26", "Tab\tand\rreturn", "$3.00"), "2026-01-02,\"Tab\tand\rreturn\",3.00\r\n"},
      {"beancount", line("01/02/26", "Tab\tand\rreturn", "$3.00"),
       "2026-01-02 * \"Tab\tand\rreturn\"\n  Expenses:Inkwick  3.00 USD\n  Assets:Cash\n\n"},
      {"beancount", line("01/02/26", "No\ramount", "NA"), "; no amount: 01/02/26 No" + kFffd + "amount NA\n\n"},
      // 28 significant digits below 10^26 are the most the beancount tools read.
      {"beancount", line("01/02/26", "Most", "$" + k26 + ".99"),
       "2026-01-02 * \"Most\"\n  Expenses:Inkwick  " + k26 + ".99 USD\n  Assets:Cash\n\n"},
      {"beancount", line("01/02/26", "Most", "$-0." + k26 + "78"),
       "2026-01-02 * \"Most\"\n  Expenses:Inkwick  -0." + k26 + "78 USD\n  Assets:Cash\n\n"},
      {"beancount", line("01/02/26", "Too large", "$1e26"),
       "2026-01-02 * \"Too large\"\n  not-added: \"$1" + std::string(26, '0') + ".00\"\n\n"},
      {"beancount", line("01/02/26", "Too many digits", "$" + k26.substr(1) + ".9999"),
       "2026-01-02 * \"Too many digits\"\n  not-added: \"$" + k26.substr(1) + ".9999\"\n\n"},
      {"beancount", line("01/02/26", "Both", "$1e99N$" + k26 + "7.5"),
       "2026-01-02 * \"Both\"\n  not-added: \"$1e99 $" + k26 + "7.50\"\n\n"},
      {"journal", line("01/02/26", "Too large", "$1e26"),
       "2026-01-02 Too large\n    expenses:inkwick  $1" + std::string(26, '0') + ".00\n    assets:cash\n\n"},
      {"csv", line("01/02/26", "Too large", "$1e26"), "2026-01-02,Too large,1" + std::string(26, '0') + ".00\r\n"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(exported(c.format, c.line), c.text) << c.format << " " << c.line;
  }
}

}  // namespace
}  // namespace inkwick::cli
