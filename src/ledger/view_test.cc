/*
 * Drives view_ledger with scripted input over ledgers on temporary drives. One test enters with
 * the ledger already chosen, the other goes through the picker, and both look at the output and at
 * what is left in the run state or the input.
 */
#include "ledger/view.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_console.h"
#include "support/temp_drives.h"

namespace inkwick::ledger {
namespace {

using testing::ScriptedConsole;

class ViewLedger : public testing::TempDrivesTest {
 protected:
  void SetUp() override {
    TempDrivesTest::SetUp();
    // A ledger takes two lines here, its folder and then a tab and its name; First comes first, so
    // the picker offers it as number 1.
    write_file(on_c("Program Files/recentLogs.txt"), "C:\\Ledgers\\\r\n\tFirst\r\nC:\\Ledgers\\\r\n\tSecond\r\n");
    write_file(on_c("Ledgers/First.txt"), "one $1.25\r\n");
    write_file(on_c("Ledgers/Second.txt"), "two $2.50\r\n");
  }

  // The console is kept in the fixture because the tests read its output after the dialogue is
  // gone.
  shell::Outcome view(const std::string& input) {
    console_ = std::make_unique<ScriptedConsole>(input);
    shell::Dialogue dialogue(*console_);
    return view_ledger(dialogue, *files_, state_);
  }

  shell::RunState state_;
  std::unique_ptr<ScriptedConsole> console_;
};

TEST_F(ViewLedger, ChainedFromTheEntriesItShowsTheirLedgerWithoutThePicker) {
  state_.chained_view = true;
  state_.current_full_address = "C:\\Ledgers\\Second.txt";
  EXPECT_EQ(view("next"), shell::Outcome::back_to_menu);
  EXPECT_EQ(console_->output(),
            "\n\t\tView Inkwick\n\ntwo $2.50\n\n\n"
            "\n\tThe subtotal for this inkwick is $2.5\n\n"
            "Full Address:  C:\\Ledgers\\Second.txt\n\n");
  // The input is still unread, which proves that the picker asked nothing.
  EXPECT_EQ(console_->pending(), "next");
}

TEST_F(ViewLedger, ThePickedLedgerBecomesTheCurrentOne) {
  // Starts from the other ledger, so that the pick has to replace it.
  state_.current_full_address = "C:\\Ledgers\\Second.txt";
  EXPECT_EQ(view("1\n"), shell::Outcome::back_to_menu);
  EXPECT_EQ(state_.current_full_address, "C:\\Ledgers\\First.txt");
  EXPECT_NE(console_->output().find("is $1.25\n\nFull Address:  C:\\Ledgers\\First.txt\n\n"), std::string::npos);
}

}  // namespace
}  // namespace inkwick::ledger
