// A standard account on Windows may read C:\Program Files but not write to
// it. For such an account the files the program keeps there are kept in the
// user's own copy of that folder, while the program goes on showing and
// recording the addresses as typed. INKWICK_TEST_VIRTUAL_STORE names that
// copy's parent on the host (the user's ...\AppData\Local\VirtualStore),
// for a run by an account that cannot write to the prefix's Program Files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {

namespace fs = std::filesystem;

const std::string kLine = "08/21/06................Bus.....................................$4.50\n";
const std::string kTaxi = "03/15/26................Taxi....................................$12.00\n";

class StandardAccountOnWindows : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    const char* store = std::getenv("INKWICK_TEST_VIRTUAL_STORE");
    if (store == nullptr || *store == '\0') GTEST_SKIP() << "INKWICK_TEST_VIRTUAL_STORE is not set";
    copy_ = fs::path(store) / "Program Files";
    ASSERT_NE(::access(on_c("Program Files").c_str(), W_OK), 0) << "this account can write to Program Files";
    fs::remove_all(copy_);
  }
  void TearDown() override {
    if (!copy_.empty()) fs::remove_all(copy_);
    ProgramTest::TearDown();
  }

  fs::path copy_;
};

TEST_F(StandardAccountOnWindows, ALedgerAtTheDefaultFolderIsMadeListedViewedAndAddedTo) {
  const Transcript made = run("1\nTrip\n\n\n\n08/21/06\nBus\n4.50\n\nn\ny\nx\n");
  EXPECT_EQ(made.exit_status, 0);
  EXPECT_EQ(made.output.find("Error"), std::string::npos) << made.output;
  EXPECT_NE(made.output.find(kLine + "\n\n\n\tThe subtotal for this inkwick is $4.5\n\n"
                                     "Full Address:  c:\\program files\\Trip.txt\n"),
            std::string::npos)
      << made.output;

  // Kept in the copy, recorded by the address as typed; nothing in the
  // folder the account cannot write to.
  EXPECT_EQ(file_bytes(copy_ / "Trip.txt"), ledger_header_bytes("Trip") + crlf(kLine));
  EXPECT_EQ(file_bytes(copy_ / "recentLogs.txt"), crlf("c:\\program files\\\n\tTrip\n"));
  EXPECT_FALSE(fs::exists(on_c("Program Files/Trip.txt")));
  EXPECT_FALSE(fs::exists(on_c("Program Files/recentLogs.txt")));

  const Transcript listed = run_with_arguments({"list"});
  EXPECT_EQ(listed.exit_status, 0) << listed.errors;
  EXPECT_EQ(listed.output, "1\tTrip\tc:\\program files\\Trip.txt\n");

  const Transcript added = run_with_arguments({"add", "trip", "03/15/26", "Taxi", "12.00"});
  EXPECT_EQ(added.exit_status, 0) << added.errors;
  EXPECT_EQ(file_bytes(copy_ / "Trip.txt"), ledger_header_bytes("Trip") + crlf(kLine + kTaxi));

  const Transcript viewed = run_with_arguments({"view", "1"});
  EXPECT_EQ(viewed.exit_status, 0) << viewed.errors;
  EXPECT_EQ(viewed.output, ledger_header("Trip") + kLine + kTaxi +
                               "\n\n\n\tThe subtotal for this inkwick is $16.5\n\n"
                               "Full Address:  c:\\program files\\Trip.txt\n\n");
}

}  // namespace
}  // namespace inkwick::testing
