/*
 * Runs full addresses through ledger_name_of and then through both account builders, as one table
 * with the two expected accounts side by side.
 */
#include "cli/ledger_accounts.h"

#include <gtest/gtest.h>

namespace inkwick::cli {
namespace {

// The rows show where the formats part: "_private" keeps its underscore in the journal but loses
// it in beancount, and "---" is a good journal name but leaves beancount nothing to use. "Caf\xe9"
// has a stray byte that becomes U+FFFD in both.
TEST(LedgerAccounts, EachFormatNamesTheLedgersAccountWithinItsRules) {
  const struct {
    const char* address;
    const char* journal;
    const char* beancount;
  } kCases[] = {
      {"C:\\Ledgers\\Groceries.txt", "expenses:Groceries", "Expenses:Groceries"},
      {"c:\\program files\\trip.TXT", "expenses:trip", "Expenses:Trip"},
      {"/home/me/ledgers/Car  and   bike.txt", "expenses:Car and bike", "Expenses:Car-and-bike"},
      {"C:\\L\\Trip 2026 (Rome).txt", "expenses:Trip 2026 (Rome)", "Expenses:Trip-2026-Rome"},
      {"C:\\L\\a;b:c.txt", "expenses:a-b-c", "Expenses:A-b-c"},
      {"C:\\L\\2026 trip.txt", "expenses:2026 trip", "Expenses:2026-trip"},
      {"C:\\L\\_private.txt", "expenses:_private", "Expenses:Private"},
      {"C:\\L\\Caf\xc3\xa9 cr\xc3\xa8me.txt", "expenses:Caf\xc3\xa9 cr\xc3\xa8me", "Expenses:Caf\xc3\xa9-cr\xc3\xa8me"},
      {"C:\\L\\\xc3\xa9t\xc3\xa9.txt", "expenses:\xc3\xa9t\xc3\xa9", "Expenses:Ledger-\xc3\xa9t\xc3\xa9"},
      {"C:\\L\\Caf\xe9.txt", "expenses:Caf\xef\xbf\xbd", "Expenses:Caf\xef\xbf\xbd"},
      {"C:\\L\\---.txt", "expenses:---", "Expenses:Ledger"},
      {"C:\\L\\notes", "expenses:notes", "Expenses:Notes"},
  };
  for (const auto& c : kCases) {
    // The name is a view into the address, which the table's literals keep alive.
    const std::string_view name = ledger_name_of(c.address);
    EXPECT_EQ(journal_account_for(name), c.journal) << c.address;
    EXPECT_EQ(beancount_account_for(name), c.beancount) << c.address;
  }
}

}  // namespace
}  // namespace inkwick::cli
