/*
 * Turns a ledger's file address into a name, and that name into an account for either export
 * format. Both account builders first make the name valid UTF-8, then go through it byte by byte,
 * holding a separator back until a kept character follows; that drops separators at either end and
 * merges runs. Different names can still give the same account.
 */
#include "cli/ledger_accounts.h"

#include "storage/ledger_format.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace inkwick::cli {
namespace {

constexpr std::string_view kJournalExpenses = "expenses:";
constexpr std::string_view kJournalNameless = "ledger";
constexpr std::string_view kBeancountExpenses = "Expenses:";
constexpr std::string_view kBeancountPrefix = "Ledger-";

bool is_ascii_letter_or_digit(char c) {
  return text::is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_beyond_ascii(char c) { return static_cast<unsigned char>(c) >= 0x80; }

}  // namespace

std::string_view ledger_name_of(std::string_view full_address) {
  const std::size_t separator = full_address.find_last_of("\\/");
  std::string_view name = separator == std::string_view::npos ? full_address : full_address.substr(separator + 1);
  constexpr std::string_view kEnding = storage::kLedgerFileEnding;
  // The size must be greater, not equal, so a file named just ".txt" keeps its name instead of
  // becoming empty.
  if (name.size() > kEnding.size() && text::equal_ignoring_case(name.substr(name.size() - kEnding.size()), kEnding)) {
    name.remove_suffix(kEnding.size());
  }
  return name;
}

std::string journal_account_for(std::string_view ledger_name) {
  std::string buffer;
  const std::string_view name = text::as_valid_utf8(ledger_name, buffer);
  std::string account(kJournalExpenses);
  bool blank = false;
  for (const char c : name) {
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    // Comparing with the bare prefix tells whether any part of the name is written yet, so leading
    // blanks add nothing.
    if (blank && account.size() > kJournalExpenses.size()) account.push_back(' ');
    blank = false;
    account.push_back(c == ':' || c == ';' ? '-' : c);
  }
  if (account.size() == kJournalExpenses.size()) account.append(kJournalNameless);
  return account;
}

std::string beancount_account_for(std::string_view ledger_name) {
  std::string buffer;
  const std::string_view name = text::as_valid_utf8(ledger_name, buffer);
  std::string part;
  bool dash = false;
  for (const char c : name) {
    // Every byte of a multi-byte character is 0x80 or more, so such characters pass through whole,
    // U+FFFD included.
    if (is_ascii_letter_or_digit(c) || is_beyond_ascii(c)) {
      if (dash && !part.empty()) part.push_back('-');
      dash = false;
      part.push_back(c);
    } else {
      dash = true;
    }
  }
  if (!part.empty()) part.front() = text::to_upper(part.front());
  std::string account(kBeancountExpenses);
  if (part.empty() || !(text::is_digit(part.front()) || (part.front() >= 'A' && part.front() <= 'Z'))) {
    // An empty part drops the prefix's dash: "---" gives "Expenses:Ledger", while a name starting
    // with an accented letter gets "Ledger-" before it.
    account.append(part.empty() ? kBeancountPrefix.substr(0, kBeancountPrefix.size() - 1) : kBeancountPrefix);
  }
  return account.append(part);
}

}  // namespace inkwick::cli
