// A statement's money out as entry lines: each row checked and composed as
// `add` would write it, and counted against the lines the ledger already
// holds, so that nothing is imported twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/statement.h"

namespace inkwick::cli {

/// A description as the statement gives it, made one the dialogue takes:
/// control characters (tabs and line ends among them) become blanks, every
/// '$' is left out, runs of blanks become one, blanks at either end go, and
/// it is cut to the dialogue's 39 characters.
std::string entry_description(std::string_view description);

struct ImportLine {
  std::string line;  ///< the entry line, as `add` would write it
  std::size_t statement_line = 0;
  bool to_confirm = false;  ///< the dialogue would ask to confirm its amount
  std::string amount;
};

struct ImportLines {
  /// Every row of money out, oldest first; rows of one day in the order the
  /// statement lists them (read from its end when it lists the newest first).
  std::vector<ImportLine> lines;
  std::string problem;  ///< why a row cannot be an entry; empty when all can
  std::size_t problem_line = 0;
};

/// Checks and composes each row.
ImportLines compose_import_lines(std::vector<StatementRow> rows);

/// Counts, line by line, how many of each import line a ledger holds
/// already. Holds only the import's own lines, however long the ledger: a
/// table of each distinct one, and a filter that turns most ledger lines
/// away at a glance.
class LinesAlreadyThere {
 public:
  explicit LinesAlreadyThere(const std::vector<ImportLine>& lines);

  /// The next piece of the ledger's text, as the loader hands it on.
  void read(std::string_view piece);
  /// Ends the text: a last line without a line end counts too.
  void finish();

  /// Whether each import line is new: as many of each line are taken as the
  /// ledger holds, the first ones in order, the rest are new.
  /// Once, after the whole ledger has been read.
  [[nodiscard]] std::vector<bool> new_lines(const std::vector<ImportLine>& lines);

 private:
  /// One distinct import line, and how many the ledger holds.
  struct Held {
    std::string_view line;
    std::size_t hash = 0;
    std::size_t count = 0;
  };

  void count(std::string_view line);
  /// The distinct line `line` with hash `hash`, or null.
  Held* find(std::string_view line, std::size_t hash);
  [[nodiscard]] bool may_hold(std::size_t hash) const;

  std::vector<Held> held_;
  /// Open addressing: for each slot, 1 + the index of a line in held_, or 0.
  std::vector<std::uint32_t> slots_;
  std::size_t slot_mask_ = 0;
  /// Two bits for each distinct line, picked by its hash: a ledger line
  /// whose two bits are not both set is none of them.
  std::vector<std::uint64_t> filter_;
  std::size_t filter_mask_ = 0;
  std::size_t longest_ = 0;
  std::string carried_;  ///< the start of a line that goes on in the next piece
  bool carried_too_long_ = false;
};

}  // namespace inkwick::cli
