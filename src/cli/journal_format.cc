// The plain-text accounting journal:
//
//   2026-01-05 Groceries
//       expenses:Groceries  $12.50
//       assets:cash
//
// An entry without a date, or whose date is not a date, takes the date of
// the nearest dated entry before it and says what was written in a comment
// ("; inkwick-date: ...NA..."); an amount the view does not add is kept in
// a comment too ("; not-added: $1e99"). An entry with no amount that the
// view adds is a comment line of its own, so that no amount is invented. A
// carriage return in the text is written as U+FFFD: the tools would end the
// line there.
#include "cli/export_formats.h"
#include "cli/ledger_accounts.h"

namespace inkwick::cli {
namespace {

constexpr std::string_view kIndent = "    ";
constexpr std::string_view kAmountBefore = "  $";
/// The end of the amount's line, and the balancing posting.
constexpr std::string_view kBalance = "\n    assets:cash\n\n";
constexpr std::string_view kDateNote = "    ; inkwick-date: ";
constexpr std::string_view kNotAddedNote = "    ; not-added: ";
/// An empty code keeps a description that begins with a status mark or a
/// code of its own from being read as one.
constexpr std::string_view kEmptyCode = "() ";

bool needs_empty_code(std::string_view description) {
  for (const char c : description) {
    if (c != ' ' && c != '\t') return c == '*' || c == '!' || c == '(';
  }
  return false;
}

class JournalFormat final : public ExportFormat {
 public:
  void begin(ExportText& out, std::string_view ledger_name) override {
    expense_before_.assign(kIndent).append(journal_account_for(ledger_name)).append(kAmountBefore);
    out.append("; Expenses exported by inkwick\n\n");
  }

  void entry(const storage::LedgerEntry& entry, ExportText& out) override {
    if (!entry.has_amount) {
      append_no_amount_comment(entry, out);
      return;
    }
    if (entry.date_kind == storage::DateKind::dated && entry.plain_description && entry.not_added.empty() &&
        !needs_empty_code(entry.description)) {
      // The usual transaction, each part as it stands.
      char* at = out.room_for(entry.iso_date.size() + entry.description.size() + expense_before_.size() +
                              entry.amount.size() + kBalance.size() + 2);
      at = put(at, entry.iso_date);
      *at++ = ' ';
      at = put(at, entry.description);
      *at++ = '\n';
      at = put(at, expense_before_);
      at = put(at, entry.amount);
      out.end_at(put(at, kBalance));
      return;
    }
    out.append(entry.iso_date);
    out.push_back(' ');
    if (needs_empty_code(entry.description)) out.append(kEmptyCode);
    if (entry.plain_description) {
      out.append(entry.description);
    } else {
      append_on_one_line(entry.description, out);
    }
    out.push_back('\n');
    if (entry.date_kind != storage::DateKind::dated) {
      out.append(kDateNote);
      append_on_one_line(date_as_written(entry), out);
      out.push_back('\n');
    }
    if (!entry.not_added.empty()) {
      out.append(kNotAddedNote);
      append_on_one_line(entry.not_added, out);
      out.push_back('\n');
    }
    out.append(expense_before_);
    out.append(entry.amount);
    out.append(kBalance);
  }

 private:
  /// The expense posting up to its amount: "    expenses:Groceries  $".
  std::string expense_before_;
};

}  // namespace

std::unique_ptr<ExportFormat> journal_format() { return std::make_unique<JournalFormat>(); }

}  // namespace inkwick::cli
