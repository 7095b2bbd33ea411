/*
 * Runs the import against a temporary ledger with scripted terminal input and checks the exit
 * status, the end of the console output and the ledger's exact bytes. One test goes through the
 * possible answers to the question; the other slips a competing import in between the question and
 * the write, by way of a file system that forwards everything else.
 */
#include "cli/import_command.h"

#include <gtest/gtest.h>

#include <string>

#include "storage/ledger_file.h"
#include "support/forwarding_file_system.h"
#include "support/ledger_texts.h"
#include "support/scripted_console.h"
#include "support/temp_drives.h"

namespace inkwick::cli {
namespace {

using testing::ScriptedConsole;

const std::string kLedger = "C:\\Ledgers\\trip.txt";
// The refund is money in and is skipped, so two of the three rows become entries.
const std::string kStatement =
    "Date,Description,Amount\n"
    "2026-03-14,Coffee,-4.50\n"
    "2026-03-15,Refund,2.00\n"
    "2026-03-16,Books,-18.00\n";
const std::string kQuestion = "Type Y to write them to " + kLedger + ", or press Enter to leave the ledger as it is: ";
// What those two rows turn into: -4.50 loses its sign, the date is rewritten as month, day and
// year, and each line ends with a carriage return and line feed in the file.
const std::string kEntries =
    "03/14/26................Coffee..................................$4.50\r\n"
    "03/16/26................Books...................................$18.00\r\n";

class ImportAtATerminal : public testing::TempDrivesTest {
 protected:
  void SetUp() override {
    TempDrivesTest::SetUp();
    write_file(on_c("Ledgers/trip.txt"), testing::ledger_header_bytes("trip"));
    write_file(on_c("Statements/march.csv"), kStatement);
  }

  /// Imports the statement with `console`'s input typed at a terminal.
  int import_at_terminal(ScriptedConsole& console) {
    // Without this the import would stop with the advice to use --yes and not ask at all.
    console.typed_at_terminal();
    ImportRequest request;
    request.statement = "C:\\Statements\\march.csv";
    return import_statement(console, *files_, kLedger, request);
  }

  [[nodiscard]] std::string ledger_bytes() const { return file_bytes(on_c("Ledgers/trip.txt")); }
};

TEST_F(ImportAtATerminal, OnlyYWrites) {
  // The last case types nothing, so the input ends at the question, which counts as a no.
  const struct {
    std::string typed;
    bool writes;
  } kCases[] = {{"Y\n", true}, {"y\n", true}, {"\n", false}, {"yes\n", false}, {"n\n", false}, {"", false}};
  for (const auto& c : kCases) {
    // Each round needs an empty ledger: after the first Y both rows would be there already and no
    // question would be asked.
    write_file(on_c("Ledgers/trip.txt"), testing::ledger_header_bytes("trip"));
    ScriptedConsole console(c.typed);
    EXPECT_EQ(import_at_terminal(console), kDone) << c.typed;
    const std::size_t asked = console.output().find(kQuestion);
    EXPECT_NE(asked, std::string::npos) << console.output();
    EXPECT_TRUE(console.output().ends_with(c.writes ? "Written: 2 entries\n" : "Nothing written.\n")) << c.typed;
    EXPECT_EQ(ledger_bytes(), testing::ledger_header_bytes("trip") + (c.writes ? kEntries : "")) << c.typed;
  }
}

/// A file system on which another import of the same rows lands while the
/// question waits: right before the ledger is opened to be written.
class ImportedMeanwhile final : public testing::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  // By now the preview has been shown and answered, but the import has not yet counted under the
  // lock.
  platform::Opened<platform::RewritableFile> open_for_rewriting(const std::string& path) override {
    const std::string lines[] = {"03/16/26................Books...................................$18.00"};
    // Goes through inner_, so this override is not entered again. The result can be ignored
    // because the test checks the ledger's bytes.
    static_cast<void>(storage::append_entry_lines(inner_, path, lines));
    return inner_.open_for_rewriting(path);
  }
};

// The preview finds rows 0 and 1 new. The recount finds the books row held, leaving row 0 alone,
// so the import refuses to write even the coffee row.
TEST_F(ImportAtATerminal, WritesNothingWhenTheNewRowsChangedWhileItAsked) {
  ImportedMeanwhile files(*files_);
  ScriptedConsole console("Y\n");
  console.typed_at_terminal();
  ImportRequest request;
  request.statement = "C:\\Statements\\march.csv";
  EXPECT_EQ(import_statement(console, files, kLedger, request), kFailed);
  EXPECT_TRUE(console.output().ends_with(kQuestion)) << console.output();
  EXPECT_EQ(ledger_bytes(), testing::ledger_header_bytes("trip") +
                                "03/16/26................Books...................................$18.00\r\n");
}

}  // namespace
}  // namespace inkwick::cli
