/*
 * Checks, byte for byte, what changes, appends and their undos leave on disk, and that a refused
 * or failed one leaves the ledger as it was. The fixture stores kMixed before each test; kLedger
 * and `ledger()` name the same file, the first for the functions under test, the second for
 * looking at the disk directly. Undo runs two ways, through `plan_undo` over the whole ledger and
 * through `undo_appended_lines` for added lines. Either one spends the undo copy when it succeeds,
 * so a test must make a new change before it can undo again. `FailingReplace` wraps the working
 * file system to show what survives a failed write.
 */
#include "storage/ledger_change.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "storage/ledger_file.h"
#include "support/forwarding_file_system.h"
#include "support/temp_drives.h"

namespace inkwick::storage {
namespace {

using testing::TempDrivesTest;

const std::string kLedger = "C:\\Ledgers\\Trip.txt";
const std::string kUndoCopy = "C:\\Ledgers\\.Trip.txt.undo";
/// A ledger as hands and both builds leave them: a header, "\r\n" and "\n"
/// line ends, a lone '\r', a byte that is no UTF-8, no line end at the end.
const std::string kMixed =
    "\t\t\tTrip Inkwick\r\n\r\nDATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\r\n\r\n"
    "01/02/26................Lunch...................................$12.50\r\n"
    "by hand: taxi \xe9 $7\n"
    "\r\n"
    "odd\rline $1\r\r\n"
    "last line, no end $3";
// Holds its own "\r\n" so that it can be compared with stored bytes; tests that hand it to
// `append_entry_line` cut those two bytes off, as that call ends the line itself.
const std::string kAppended = "01/03/26................Bus.....................................$2.00\r\n";

/// Takes the line `line` out of the bytes.
Rewriter removing(std::string line) {
  // Owns its copy of `line`, since the rewriter runs after this function has returned. Only the
  // first match is taken out, and a missing one refuses the change.
  return [line = std::move(line)](std::string_view before) -> Rewrite {
    std::string after(before);
    const std::size_t at = after.find(line);
    if (at == std::string::npos) return {{}, "no such line"};
    after.erase(at, line.size());
    return {after, {}};
  };
}

/// An append of `text` that first takes in the ledger's text into `seen`.
AppendPlan appending(std::string text, std::string* seen = nullptr) {
  // `seen` is kept as a bare pointer, so the string must outlive the plan; pieces are joined in
  // the order they come, and null drops them.
  return {.read = [seen](std::string_view piece) { if (seen != nullptr) seen->append(piece); },
          .finish = [text = std::move(text)] { return Addition{text, {}}; }};
}

class LedgerChange : public TempDrivesTest {
 protected:
  void SetUp() override {
    // The base class goes first: the ledger is written onto the temporary drive it sets up.
    TempDrivesTest::SetUp();
    write_file(ledger(), kMixed);
  }
  [[nodiscard]] std::filesystem::path ledger() const { return on_c("Ledgers/Trip.txt"); }
  [[nodiscard]] std::filesystem::path undo_copy() const { return on_c("Ledgers/.Trip.txt.undo"); }
  // Plans the undo inside the rewriter, so that `plan_undo` judges the very bytes read under the
  // append lock and not an earlier reading of them.
  Changed undo() {
    return change_ledger(
        *files_, kLedger, [this](std::string_view now) { return plan_undo(*files_, kLedger, now); },
        UndoCopy::spend);
  }
  /// Undoes lines added at the end the way that never holds the ledger whole.
  Changed undo_lines() {
    // Hands back the problem already found, if any, and so adds no objection of its own.
    return undo_appended_lines(*files_, kLedger, [](const AppendedLines& now) { return now.problem; });
  }
};

TEST_F(LedgerChange, TheUndoCopyLivesHiddenBesideTheLedger) {
  EXPECT_EQ(undo_copy_address(kLedger), kUndoCopy);
  EXPECT_EQ(undo_copy_address("/home/me/ledgers/Trip.txt"), "/home/me/ledgers/.Trip.txt.undo");
  // With no separator in the address, the name starts right after the drive's colon, and the dot
  // goes there.
  EXPECT_EQ(undo_copy_address("D:Trip.txt"), "D:.Trip.txt.undo");
}

TEST_F(LedgerChange, AChangeKeepsEveryOtherByteAndUndoPutsThemAllBack) {
  const Changed changed = change_ledger(*files_, kLedger, removing("by hand: taxi \xe9 $7\n"));
  ASSERT_EQ(changed.result, ChangeResult::done) << changed.reason.message();
  std::string expected = kMixed;
  // The line is 19 bytes with its "\n", the \xe9 counting as one, so the expected text is built
  // without the rewriter.
  expected.erase(expected.find("by hand"), 19);
  EXPECT_EQ(file_bytes(ledger()), expected);
  EXPECT_EQ(changed.before, kMixed);
  EXPECT_EQ(changed.after, expected);

  ASSERT_EQ(undo().result, ChangeResult::done);
  EXPECT_EQ(file_bytes(ledger()), kMixed);
  // One step: a second undo in a row finds nothing to undo.
  const Changed again = undo();
  EXPECT_EQ(again.result, ChangeResult::refused);
  EXPECT_EQ(again.problem, "nothing to undo");
  EXPECT_EQ(file_bytes(ledger()), kMixed);
  EXPECT_FALSE(std::filesystem::exists(undo_copy()));
}

TEST_F(LedgerChange, UndoKeepsTheEntriesAddedAfterTheChange) {
  // The added "\r\n" ends the last line, so the entry appended later stands on a line of its own.
  write_file(ledger(), kMixed + "\r\n");
  ASSERT_EQ(change_ledger(*files_, kLedger, removing("odd\rline $1\r\r\n")).result, ChangeResult::done);
  ASSERT_EQ(append_entry_line(*files_, kLedger, kAppended.substr(0, kAppended.size() - 2)), WriteResult::done);
  ASSERT_EQ(undo().result, ChangeResult::done);
  EXPECT_EQ(file_bytes(ledger()), kMixed + "\r\n" + kAppended);
}

TEST_F(LedgerChange, UndoRefusesWhatWouldLoseAChangeMadeSinceOtherwise) {
  // Cuts across a line end on purpose: a change is a matter of bytes, not of whole lines.
  ASSERT_EQ(change_ledger(*files_, kLedger, removing("\r\nodd")).result, ChangeResult::done);
  std::string edited = file_bytes(ledger());
  edited.replace(edited.find("Lunch"), 5, "Brunch");  // by hand, in the middle
  write_file(ledger(), edited);
  const Changed refused = undo();
  EXPECT_EQ(refused.result, ChangeResult::refused);
  EXPECT_NE(refused.problem.find("undo would lose"), std::string::npos) << refused.problem;
  EXPECT_EQ(file_bytes(ledger()), edited);
}

TEST_F(LedgerChange, UndoFindsNothingWhereTheChangeNeverReachedTheLedger) {
  // As after a stop between the undo copy and the ledger: the copy tells of
  // lines taken off the end, which the ledger still holds.
  std::string shorter = kMixed.substr(0, kMixed.find("last line"));
  // The ledger still holds kMixed, which begins with `shorter`. Judged by its start alone, "last
  // line, no end $3" would pass for an entry appended since, and undo would store that line twice.
  // The error code is false on success.
  ASSERT_FALSE(record_change_for_undo(*files_, kLedger, kMixed, shorter));
  const Changed refused = undo();
  EXPECT_EQ(refused.result, ChangeResult::refused);
  EXPECT_EQ(refused.problem, "nothing to undo: the ledger does not hold its last change");
  EXPECT_EQ(file_bytes(ledger()), kMixed);
}

TEST_F(LedgerChange, ARecordedAppendIsUndoneLikeAnyChange) {
  const std::string before = file_bytes(ledger());
  // Recorded before the ledger is written, the order `record_change_for_undo` asks for. kMixed has
  // no line end, so the first added entry runs on right after "$3", and undo must cut in the
  // middle of that line.
  ASSERT_FALSE(record_change_for_undo(*files_, kLedger, before, before + kAppended + kAppended));
  write_file(ledger(), before + kAppended + kAppended);
  ASSERT_EQ(undo().result, ChangeResult::done);
  EXPECT_EQ(file_bytes(ledger()), before);
}

TEST_F(LedgerChange, AnAppendKeepsOnlyItsSizesForUndoWhichTakesItBack) {
  std::string seen;
  const Changed changed = append_to_ledger(*files_, kLedger, appending("01/03/26 bus $2\nby hand $1\n", &seen));
  ASSERT_EQ(changed.result, ChangeResult::done) << changed.reason.message();
  // Read as text, as the view reads it.
  EXPECT_EQ(seen, "\t\t\tTrip Inkwick\n\nDATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\n\n"
                  "01/02/26................Lunch...................................$12.50\n"
                  "by hand: taxi \xe9 $7\n\nodd\rline $1\r\nlast line, no end $3\n");
  // The line end that `seen` gets after "$3" is only in the text handed to the plan: in the ledger
  // the first added line follows "$3" directly. Each "\n" of the addition is stored as "\r\n".
  EXPECT_EQ(file_bytes(ledger()), kMixed + "01/03/26 bus $2\r\nby hand $1\r\n");
  const std::string copy = file_bytes(undo_copy());
  // kMixed alone is longer than 80 bytes, so a copy below that size cannot hold the ledger's text.
  EXPECT_TRUE(copy.starts_with("inkwick undo append\r\n") && copy.size() < 80) << copy;

  // Either way of undoing it puts the ledger back.
  const std::optional<AppendedLines> appended = appended_lines_to_undo(*files_, kLedger);
  ASSERT_TRUE(appended.has_value());
  EXPECT_EQ(appended->result, ChangeResult::done);
  // The append began inside an unfinished line, so the 20 bytes already on that line are reported
  // apart from the added ones.
  EXPECT_EQ(appended->line_start, "last line, no end $3");
  EXPECT_EQ(appended->added, "01/03/26 bus $2\r\nby hand $1\r\n");
  EXPECT_EQ(appended->since, "");
  ASSERT_EQ(undo_lines().result, ChangeResult::done);
  EXPECT_EQ(file_bytes(ledger()), kMixed);
  EXPECT_EQ(undo_lines().problem, "nothing to undo");
  EXPECT_FALSE(appended_lines_to_undo(*files_, kLedger).has_value());

  // The first undo spent its copy, so a second append is needed to try the whole-ledger undo on
  // the same kind of copy.
  ASSERT_EQ(append_to_ledger(*files_, kLedger, appending("01/03/26 bus $2\n")).result, ChangeResult::done);
  ASSERT_EQ(undo().result, ChangeResult::done);
  EXPECT_EQ(file_bytes(ledger()), kMixed);
  EXPECT_EQ(undo().problem, "nothing to undo");
}

TEST_F(LedgerChange, UndoOfAnAppendKeepsTheEntriesAddedAfterIt) {
  ASSERT_EQ(append_to_ledger(*files_, kLedger, appending("one $1\ntwo $2\n")).result, ChangeResult::done);
  ASSERT_EQ(append_entry_line(*files_, kLedger, kAppended.substr(0, kAppended.size() - 2)), WriteResult::done);
  EXPECT_EQ(appended_lines_to_undo(*files_, kLedger)->since, kAppended);
  ASSERT_EQ(undo_lines().result, ChangeResult::done);
  // The two lines are cut out of the middle, and the later entry moves up to stand right after
  // "$3".
  EXPECT_EQ(file_bytes(ledger()), kMixed + kAppended);
}

TEST_F(LedgerChange, UndoOfAnAppendRefusesALedgerThatDoesNotEndAsItLeftIt) {
  const std::string appended = kMixed + "one $1\r\ntwo $2\r\n";
  const std::string nothing_there = "nothing to undo: the ledger does not hold its last change";
  // `problem` is a part of the expected message. The cases with "x" and with "$3" keep the exact
  // size the append left, so sizes alone cannot tell them from an untouched ledger; the check
  // values must.
  const struct {
    std::string ledger;
    std::string problem;
  } kCases[] = {
      // As after a stop between the undo copy and the ledger.
      {kMixed, nothing_there},
      {kMixed + kAppended, "undo would lose"},
      // Changed by hand: before the lines, among them, or cut short.
      {"x" + appended.substr(1), "undo would lose"},
      {kMixed + "one $1\r\ntwo $3\r\n", "undo would lose"},
      {appended.substr(0, appended.size() - 1), "undo would lose"},
      {kMixed.substr(0, 100), "undo would lose"},
  };
  // Each case starts from kMixed and a fresh append, so that the undo copy describes `appended`,
  // and only then is the ledger swapped for the case's bytes.
  for (const auto& c : kCases) {
    write_file(ledger(), kMixed);
    ASSERT_EQ(append_to_ledger(*files_, kLedger, appending("one $1\ntwo $2\n")).result, ChangeResult::done);
    ASSERT_EQ(file_bytes(ledger()), appended);
    write_file(ledger(), c.ledger);
    // Both undos run before the loop body does. If the first refusal spent the copy, the second
    // would say just "nothing to undo", which contains none of the expected texts.
    for (const Changed& refused : {undo(), undo_lines()}) {
      EXPECT_EQ(refused.result, ChangeResult::refused) << c.problem;
      EXPECT_NE(refused.problem.find(c.problem), std::string::npos) << refused.problem;
    }
    EXPECT_EQ(appended_lines_to_undo(*files_, kLedger)->result, ChangeResult::refused);
    EXPECT_EQ(file_bytes(ledger()), c.ledger);
  }
}

TEST_F(LedgerChange, AnAppendOfNothingOrRefusedChangesNothing) {
  // Puts an undo copy in place first, so that the appends below have one they could wrongly
  // replace.
  ASSERT_EQ(change_ledger(*files_, kLedger, removing("\r\nodd")).result, ChangeResult::done);
  const std::string ledger_then = file_bytes(ledger());
  const std::string copy_then = file_bytes(undo_copy());
  EXPECT_EQ(append_to_ledger(*files_, kLedger, appending("")).result, ChangeResult::done);
  // Gives both a text and a problem: the problem decides, and "x\n" is not added.
  const Changed refused = append_to_ledger(
      *files_, kLedger, {.read = [](std::string_view) {}, .finish = [] { return Addition{"x\n", "no, thanks"}; }});
  EXPECT_EQ(refused.result, ChangeResult::refused);
  EXPECT_EQ(refused.problem, "no, thanks");
  EXPECT_EQ(file_bytes(ledger()), ledger_then);
  EXPECT_EQ(file_bytes(undo_copy()), copy_then);
}

TEST_F(LedgerChange, ARefusedChangeWritesNothing) {
  const Changed refused = change_ledger(*files_, kLedger, removing("not there"));
  EXPECT_EQ(refused.result, ChangeResult::refused);
  EXPECT_EQ(refused.problem, "no such line");
  EXPECT_EQ(file_bytes(ledger()), kMixed);
  EXPECT_FALSE(std::filesystem::exists(undo_copy()));
}

TEST_F(LedgerChange, NoLedgerOrNoRegularFileIsNeverChanged) {
  std::filesystem::create_directories(on_c("Ledgers/Folder.txt"));
  for (const std::string address : {"C:\\Ledgers\\Absent.txt", "C:\\Ledgers\\Folder.txt"}) {
    const Changed changed = change_ledger(*files_, address, removing("Lunch"));
    EXPECT_EQ(changed.result, ChangeResult::cannot_open) << address;
  }
  // Trying to open a missing ledger must not create it.
  EXPECT_FALSE(std::filesystem::exists(on_c("Ledgers/Absent.txt")));
}

/// A file system whose rewrites fail to put the new file in place, as a full
/// disk would.
class FailingReplace final : public testing::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  platform::Opened<platform::RewritableFile> open_for_rewriting(const std::string& path) override {
    platform::Opened<platform::RewritableFile> opened = inner_.open_for_rewriting(path);
    // Wraps only a file that was opened; a failed opening passes through with its reason
    // unchanged.
    if (opened.file) opened.file = std::make_unique<File>(std::move(opened.file));
    return opened;
  }

 private:
  class File final : public platform::RewritableFile {
   public:
    explicit File(std::unique_ptr<platform::RewritableFile> inner) : inner_(std::move(inner)) {}
    // Reading still works, so a change gets as far as putting the new bytes in place and fails
    // there.
    std::error_code read_stored(std::string& bytes) override { return inner_->read_stored(bytes); }
    platform::ReadResult read_stored_piece(std::span<char> buffer) override {
      return inner_->read_stored_piece(buffer);
    }
    // Fails without calling the inner file, so not one byte of the ledger is touched.
    std::error_code replace_stored(std::string_view) override {
      return std::make_error_code(std::errc::no_space_on_device);
    }
    std::error_code replace_stored_end(std::uint64_t, std::string_view,
                                       const std::function<std::error_code()>&) override {
      return std::make_error_code(std::errc::no_space_on_device);
    }

   private:
    std::unique_ptr<platform::RewritableFile> inner_;
  };
};

TEST_F(LedgerChange, AFailedWriteLeavesTheLedgerAndTheEarlierUndoCopyAsTheyWere) {
  ASSERT_EQ(change_ledger(*files_, kLedger, removing("\r\nodd")).result, ChangeResult::done);
  const std::string ledger_then = file_bytes(ledger());
  const std::string copy_then = file_bytes(undo_copy());
  FailingReplace failing(*files_);
  // Both kinds are tried because each could harm the earlier copy in its own way: `keep` by
  // leaving a new one in its place, `spend` by removing it. The ledger still holds "Lunch", so the
  // rewriter itself does not refuse.
  for (const UndoCopy kind : {UndoCopy::keep, UndoCopy::spend}) {
    const Changed changed = change_ledger(failing, kLedger, removing("Lunch"), kind);
    EXPECT_EQ(changed.result, ChangeResult::cannot_write);
    EXPECT_EQ(changed.reason, std::errc::no_space_on_device);
    EXPECT_EQ(file_bytes(ledger()), ledger_then);
    EXPECT_EQ(file_bytes(undo_copy()), copy_then);
  }
  // An append that cannot be written leaves the earlier undo copy too.
  const Changed appended = append_to_ledger(failing, kLedger, appending("one $1\n"));
  EXPECT_EQ(appended.result, ChangeResult::cannot_write);
  EXPECT_EQ(file_bytes(ledger()), ledger_then);
  EXPECT_EQ(file_bytes(undo_copy()), copy_then);

  // Nor does an undo of an append that cannot be written lose its undo copy.
  ASSERT_EQ(append_to_ledger(*files_, kLedger, appending("one $1\n")).result, ChangeResult::done);
  const std::string appended_then = file_bytes(ledger());
  const std::string appended_copy = file_bytes(undo_copy());
  const Changed not_undone =
      undo_appended_lines(failing, kLedger, [](const AppendedLines& now) { return now.problem; });
  EXPECT_EQ(not_undone.result, ChangeResult::cannot_write);
  EXPECT_EQ(file_bytes(ledger()), appended_then);
  EXPECT_EQ(file_bytes(undo_copy()), appended_copy);
  // The copy that outlived the failed undo is not just present but still good for a real one.
  ASSERT_EQ(undo_lines().result, ChangeResult::done);
  EXPECT_EQ(file_bytes(ledger()), ledger_then);

  // An undo copy that cannot be written stops the change before the ledger.
  std::filesystem::remove(undo_copy());
  // A directory at the undo copy's address keeps a file from being written there, while the ledger
  // itself could still be replaced. That it stays unchanged shows that the copy comes first.
  std::filesystem::create_directories(undo_copy());
  EXPECT_EQ(change_ledger(*files_, kLedger, removing("Lunch")).result, ChangeResult::cannot_keep);
  EXPECT_EQ(append_to_ledger(*files_, kLedger, appending("one $1\n")).result, ChangeResult::cannot_keep);
  EXPECT_EQ(file_bytes(ledger()), ledger_then);
}

}  // namespace
}  // namespace inkwick::storage
