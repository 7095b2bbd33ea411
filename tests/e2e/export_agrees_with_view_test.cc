// The export and the view of the same ledger agree: on random ledgers of
// amounts near every limit (18 to 20 digits, 29 to 31, 72 and 73, large and
// small exponents), the amounts of each export format add up exactly to the
// subtotal the view shows, and each amount the view leaves out is left out
// of the export and noted there.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/exact_decimal.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    std::string line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

/// An amount near one of the limits of the view or of the beancount tools.
std::string near_miss_amount(std::mt19937& random) {
  const auto digits = [&random](std::size_t count) {
    std::string text(1, static_cast<char>('1' + random() % 9));
    while (text.size() < count) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  const auto count_near = [&random](std::size_t low) { return low + random() % 3; };
  switch (random() % 8) {
    case 0: return digits(count_near(18));                                       // as the dialogue writes 19 digits
    case 1: return digits(count_near(17)) + "." + digits(2);
    case 2: return digits(count_near(29)) + ".00";
    case 3: return digits(count_near(27)) + "." + digits(1 + random() % 3);
    case 4: return digits(count_near(72));
    case 5: return (random() % 2 == 0 ? "-" : "") + digits(1 + random() % 3) + "e" + std::to_string(24 + random() % 8);
    case 6: return digits(1 + random() % 2) + "e-" + std::to_string(28 + random() % 4);
    default: return digits(1 + random() % 4) + "." + digits(2);
  }
}

class ExportAgreesWithView : public ProgramTest {};

TEST_F(ExportAgreesWithView, OnRandomLedgersOfAmountsNearEveryLimit) {
  constexpr std::string_view kSubtotal = "\tThe subtotal for this inkwick is $";
  constexpr std::string_view kNotIn = "\tNot in this subtotal: ";
  constexpr std::string_view kJournalPosting = "    expenses:near  $";
  constexpr std::string_view kBeanPosting = "  Expenses:Near  ";
  constexpr std::string_view kBeanNote = "  not-added: \"";
  write_file(on_c("Program Files/recentLogs.txt"), crlf("C:\\Ledgers\\\n\tnear\n"));
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    std::string ledger = ledger_header("near");
    const std::size_t entries = 5 + random() % 10;
    for (std::size_t i = 0; i < entries; ++i) {
      ledger += "01/" + std::to_string(10 + i) + "/26" + std::string(16, '.') + "Entry" + std::string(35, '.') + "$" +
                near_miss_amount(random) + "\n";
    }
    write_file(on_c("Ledgers/near.txt"), crlf(ledger));

    const Transcript view = run_with_arguments({"view", "near"});
    ASSERT_EQ(view.exit_status, 0) << view.errors;
    std::string subtotal;
    std::size_t left_out = 0;
    for (const std::string& line : lines_of(view.output)) {
      if (line.starts_with(kSubtotal)) subtotal = line.substr(kSubtotal.size());
      if (line.starts_with(kNotIn)) left_out = std::stoul(line.substr(kNotIn.size()));
    }
    ASSERT_FALSE(subtotal.empty()) << view.output;

    // CSV: the amount field, empty where the view leaves the amount out.
    Decimal csv;
    std::size_t empty_fields = 0;
    const Transcript csv_export = run_with_arguments({"export", "near"});
    for (const std::string& row : lines_of(csv_export.output)) {
      const std::string amount = row.substr(row.rfind(',') + 1);
      if (amount == "amount") continue;
      if (amount.empty()) {
        ++empty_fields;
      } else {
        csv = plus(csv, parse_decimal(amount));
      }
    }
    EXPECT_EQ(as_subtotal(csv), subtotal) << "CSV, seed " << seed << "\n" << ledger << csv_export.output;
    EXPECT_EQ(empty_fields, left_out) << "CSV, seed " << seed << "\n" << ledger << csv_export.output;

    // The journal: the expense postings; what the view leaves out is in a comment.
    Decimal journal;
    std::size_t noted = 0;
    const Transcript journal_export = run_with_arguments({"export", "near", "--format", "journal"});
    for (const std::string& line : lines_of(journal_export.output)) {
      if (line.starts_with(kJournalPosting)) {
        journal = plus(journal, parse_decimal(line.substr(kJournalPosting.size())));
      }
      if (line.starts_with("; no amount: ")) ++noted;
    }
    EXPECT_EQ(as_subtotal(journal), subtotal) << "journal, seed " << seed << "\n" << ledger << journal_export.output;
    EXPECT_EQ(noted, left_out) << "journal, seed " << seed;

    // Beancount: the postings, and the amounts too large for its tools kept in
    // the metadata of a transaction without postings.
    Decimal posted;
    Decimal beyond;
    const Transcript bean_export = run_with_arguments({"export", "near", "--format", "beancount"});
    for (const std::string& line : lines_of(bean_export.output)) {
      if (line.starts_with(kBeanPosting)) {
        const std::string amount = line.substr(kBeanPosting.size(), line.size() - kBeanPosting.size() - 4);
        EXPECT_LE(amount.find('.') - (amount[0] == '-' ? 1 : 0), 26U) << amount;
        posted = plus(posted, parse_decimal(amount));
      }
      if (line.starts_with(kBeanNote)) {
        beyond = plus(beyond, parse_decimal(line.substr(kBeanNote.size() + 1, line.size() - kBeanNote.size() - 2)));
      }
    }
    EXPECT_EQ(as_subtotal(plus(posted, beyond)), subtotal) << "beancount, seed " << seed << "\n" << bean_export.output;
  }
}

}  // namespace
}  // namespace inkwick::testing
