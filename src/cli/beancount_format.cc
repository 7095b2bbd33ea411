// The beancount format:
//
//   2026-01-05 * "Groceries"
//     Expenses:Groceries  12.50 USD
//     Assets:Cash
//
// after an option naming USD and the open directives of the ledger's account
// and the balancing one, dated 1969-01-01,
// the earliest day a two-digit year stands for. Undated entries, dates that
// are not dates and amounts the view does not add are treated as in the
// journal, with metadata ("inkwick-date", "not-added") in place of comments.
// The beancount tools hold a number of at most 28 significant digits, below
// 10^26: an entry whose amount is beyond that is a transaction without
// postings, its amount kept in the "not-added" metadata as "$AMOUNT".
#include "cli/export_formats.h"
#include "cli/ledger_accounts.h"

namespace inkwick::cli {
namespace {

constexpr std::string_view kOption = "option \"operating_currency\" \"USD\"\n\n";
constexpr std::string_view kOpen = "1969-01-01 open ";
constexpr std::string_view kOpenEnd = " USD\n";
constexpr std::string_view kOpenCash = "1969-01-01 open Assets:Cash USD\n\n";
constexpr std::string_view kFlag = " * \"";
constexpr std::string_view kQuoteAndLineEnd = "\"\n";
constexpr std::string_view kIndent = "  ";
constexpr std::string_view kAmountBefore = "  ";
constexpr std::string_view kExpenseAfter = " USD\n  Assets:Cash\n\n";
constexpr std::string_view kDateNote = "  inkwick-date: \"";
constexpr std::string_view kNotAddedNote = "  not-added: \"";

/// Beyond these the beancount tools stop with an error on the number.
constexpr std::size_t kMostSignificantDigits = 28;
constexpr std::size_t kMostWholeDigits = 26;

/// Whether the beancount tools can read an exported amount ("-12.50").
bool beancount_holds(std::string_view amount) {
  // The usual amount: too short to hold more than 28 digits, or 27 before its two decimals.
  if (amount.size() <= kMostSignificantDigits + 1) return true;
  if (amount.front() == '-') amount.remove_prefix(1);
  const std::size_t first = amount.find_first_not_of("0.");
  if (first == std::string_view::npos) return true;
  const std::size_t point = amount.find('.');
  const std::size_t whole_digits = point > first ? point - first : 0;
  const std::size_t significant_digits = amount.size() - first - (point > first ? 1 : 0);
  return whole_digits <= kMostWholeDigits && significant_digits <= kMostSignificantDigits;
}

/// A string in double quotes; '"' and '\' are escaped with a '\'.
void append_string(std::string_view text, ExportText& out) {
  for (const char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
}

class BeancountFormat final : public ExportFormat {
 public:
  void begin(ExportText& out, std::string_view ledger_name) override {
    const std::string account = beancount_account_for(ledger_name);
    expense_before_.assign(kIndent).append(account).append(kAmountBefore);
    out.append(kOption);
    out.append(kOpen);
    out.append(account);
    out.append(kOpenEnd);
    out.append(kOpenCash);
  }

  void entry(const storage::LedgerEntry& entry, ExportText& out) override {
    if (!entry.has_amount) {
      append_no_amount_comment(entry, out);
      return;
    }
    if (entry.date_kind == storage::DateKind::dated && entry.plain_description && entry.not_added.empty() &&
        beancount_holds(entry.amount)) {
      // The usual transaction, each part as it stands.
      char* at = out.room_for(entry.iso_date.size() + kFlag.size() + entry.description.size() + 2 +
                              expense_before_.size() + entry.amount.size() + kExpenseAfter.size());
      at = put(at, entry.iso_date);
      at = put(at, kFlag);
      at = put(at, entry.description);
      at = put(at, kQuoteAndLineEnd);
      at = put(at, expense_before_);
      at = put(at, entry.amount);
      out.end_at(put(at, kExpenseAfter));
      return;
    }
    out.append(entry.iso_date);
    out.append(kFlag);
    if (entry.plain_description) {
      out.append(entry.description);
    } else {
      append_string(entry.description, out);
    }
    out.append(kQuoteAndLineEnd);
    if (entry.date_kind != storage::DateKind::dated) {
      out.append(kDateNote);
      append_string(date_as_written(entry), out);
      out.append(kQuoteAndLineEnd);
    }
    const bool held = beancount_holds(entry.amount);
    if (!entry.not_added.empty() || !held) {
      out.append(kNotAddedNote);
      append_string(entry.not_added, out);
      if (!held) {
        if (!entry.not_added.empty()) out.push_back(' ');
        out.push_back('$');
        out.append(entry.amount);
      }
      out.append(kQuoteAndLineEnd);
    }
    if (!held) {
      out.push_back('\n');
      return;
    }
    out.append(expense_before_);
    out.append(entry.amount);
    out.append(kExpenseAfter);
  }

 private:
  /// The expense posting up to its amount: "  Expenses:Groceries  ".
  std::string expense_before_;
};

}  // namespace

std::unique_ptr<ExportFormat> beancount_format() { return std::make_unique<BeancountFormat>(); }

}  // namespace inkwick::cli
