// A ledger that another program holds open without sharing it (an editor, a
// spreadsheet, a backup or a virus scanner) is waited for as long as a
// copy's lock is, and then read or written as usual. Only Windows keeps
// others out of an open file; INKWICK_TEST_FILE_HOLDER names the Windows
// program that holds one (see tests/windows/hold_file_open.cc).
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {

constexpr const char* kHeldFile = "C:\\Ledgers\\Held.txt";
/// Long enough that the program meets the file held, well within its wait.
constexpr const char* kHoldMilliseconds = "2000";

std::string env_or_empty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

/// The holder, started through the runner, holding kHeldFile.
class Holder {
 public:
  Holder() {
    std::vector<std::string> words;
    if (const std::string runner = env_or_empty("INKWICK_TEST_RUNNER"); !runner.empty()) words.push_back(runner);
    words.insert(words.end(), {env_or_empty("INKWICK_TEST_FILE_HOLDER"), kHeldFile, kHoldMilliseconds});
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // Until it says it holds the file, or a minute has gone by.
    std::string said;
    pollfd ready{out[0], POLLIN, 0};
    char buffer[64];
    while (said.find('\n') == std::string::npos && ::poll(&ready, 1, 60000) > 0) {
      const ssize_t got = ::read(out[0], buffer, sizeof buffer);
      if (got <= 0) break;
      said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    holding_ = said.starts_with("holding");
  }
  ~Holder() {
    int status = 0;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  [[nodiscard]] bool holding() const { return holding_; }

 private:
  pid_t pid_ = -1;
  bool holding_ = false;
};

class FilesHeldOpenOnWindows : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (env_or_empty("INKWICK_TEST_FILE_HOLDER").empty()) GTEST_SKIP() << "INKWICK_TEST_FILE_HOLDER is not set";
    write_file(on_c("Program Files/recentLogs.txt"), crlf("C:\\Ledgers\\\n\tHeld\n"));
    write_file(held(), ledger_header_bytes("Held") + kEntry);
  }

  [[nodiscard]] std::filesystem::path held() const { return on_c("Ledgers/Held.txt"); }

  const std::string kEntry = crlf("01/01/26................Start...................................$1.00\n");
  const std::string kRent = "03/15/26................Rent....................................$4.50\n";
};

TEST_F(FilesHeldOpenOnWindows, AddWaitsForTheFileAndWritesTheEntry) {
  Transcript t;
  {
    const Holder holder;
    ASSERT_TRUE(holder.holding());
    t = run_with_arguments({"add", "Held", "03/15/26", "Rent", "4.50"});
  }
  EXPECT_EQ(t.exit_status, 0) << t.errors;
  EXPECT_EQ(t.output, kRent);
  EXPECT_EQ(file_bytes(held()), ledger_header_bytes("Held") + kEntry + crlf(kRent));
}

TEST_F(FilesHeldOpenOnWindows, TheMenusEntryWaitsForTheFileAndIsKept) {
  Transcript t;
  {
    const Holder holder;
    ASSERT_TRUE(holder.holding());
    t = run("2\n1\n03/15/26\nRent\n4.50\ny\nn\nn\nx\n");
  }
  EXPECT_EQ(t.exit_status, 0);
  EXPECT_EQ(t.output.find("Error"), std::string::npos) << t.output;
  EXPECT_EQ(file_bytes(held()), ledger_header_bytes("Held") + kEntry + crlf(kRent));
}

TEST_F(FilesHeldOpenOnWindows, ViewWaitsForTheFileAndShowsIt) {
  Transcript t;
  {
    const Holder holder;
    ASSERT_TRUE(holder.holding());
    t = run_with_arguments({"view", "Held"});
  }
  EXPECT_EQ(t.exit_status, 0) << t.errors;
  EXPECT_NE(t.output.find("Start"), std::string::npos) << t.output;
  EXPECT_NE(t.output.find("Full Address:  C:\\Ledgers\\Held.txt"), std::string::npos) << t.output;
}

}  // namespace
}  // namespace inkwick::testing
