// Finds the amounts in a ledger's text. Every '$' marks an amount: all the
// characters after it, stopping before a line feed or a capital 'N'. The
// character the amount stopped at is looked at again (a '$' there starts the
// next amount); characters of an amount are not. The text can come in pieces
// of any size, split anywhere.
#pragma once

#include <functional>
#include <string_view>

namespace inkwick::amounts {

class AmountScanner {
 public:
  /// Receives the text of each amount found, at least one character; a '$'
  /// with nothing after it gives none. An amount that runs on past the end
  /// of a piece is handed on piece by piece, in order: each piece of it but
  /// the last with `ends` false, the last (which may then be empty) with
  /// `ends` true.
  using AmountFound = std::function<void(std::string_view text, bool ends)>;

  /// How the scanner looks for a '$' and for the end of an amount: in blocks
  /// of 16 characters at once where the processor can (SSE2), or one
  /// character at a time, as on any other processor. Both find the same.
  enum class Search : bool { fastest, plainly };

  explicit AmountScanner(AmountFound found, Search search = Search::fastest)
      : found_(std::move(found)), plainly_(search == Search::plainly) {}

  /// Scans the next piece of the text.
  void scan(std::string_view piece);

  /// Ends the text: an amount still running on ends here.
  void finish();

 private:
  /// Reads the amount that starts at `at`; returns the character to look at
  /// next (where it stopped) or `end` when it runs on past the piece.
  const char* read_amount(const char* at, const char* end);
  /// Reads the amounts whose '$' stands in whole blocks of 64 characters
  /// from `at`, 16 characters at once; returns where the rest of the piece
  /// is to be scanned from.
  const char* scan_blocks(const char* at, const char* end);
  [[nodiscard]] const char* find_stop(const char* at, const char* end) const;

  AmountFound found_;
  bool plainly_;
  bool running_on_ = false;     ///< an amount ran past the end of the last piece
  bool handed_a_part_ = false;  ///< ... and some of its text has been handed on
};

}  // namespace inkwick::amounts
