// The program killed at random moments while it starts one ledger after
// another: whenever it stops, no file of its own is left beside the ledgers,
// and every record in the recent-logs file names a ledger that stands, with
// its header.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {
namespace fs = std::filesystem;

constexpr int kRuns = 100;
constexpr int kLedgersPerRun = 30;

using KilledCopiesOnPosix = ProgramTest;

/// Starts the program on `input_file` as its standard input, with its output
/// thrown away; returns its process id. Under an emulator, the emulator is
/// that process.
pid_t start_program(const fs::path& drives, const fs::path& input_file) {
  const std::string program = INKWICK_PROGRAM;
  const char* runner = std::getenv("INKWICK_TEST_RUNNER");
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open(input_file.c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0) ::_exit(126);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::setenv("INKWICK_DRIVES", drives.c_str(), 1);
    if (runner != nullptr && *runner != '\0') {
      ::execl(runner, runner, program.c_str(), static_cast<char*>(nullptr));
    } else {
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    }
    ::_exit(127);
  }
  return pid;
}

/// The records of a recent-logs file as the program writes them.
std::vector<std::string> recorded_names(const std::string& recent_logs) {
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t end; (end = recent_logs.find("\r\n", start)) != std::string::npos; start = end + 2) {
    if (recent_logs[start] == '\t') names.push_back(recent_logs.substr(start + 1, end - start - 1));
  }
  EXPECT_EQ(start, recent_logs.size()) << "the recent-logs file ends in a partial line";
  return names;
}

TEST_F(KilledCopiesOnPosix, AKilledCopyLeavesNoFileOfItsOwnAndNoRecordOfALedgerNotMade) {
  if (runs_foreign_program()) GTEST_SKIP() << "kills this build's program only";
  const fs::path drives = temp_ / "drives";
  const fs::path folder = on_c("Program Files");

  std::vector<fs::path> inputs;
  for (int run = 0; run < kRuns; ++run) {
    std::string script;
    for (int n = 0; n < kLedgersPerRun; ++n) {
      script += "1\nK" + std::to_string(run) + "-" + std::to_string(n) + "\n\ny\nn\n";
    }
    inputs.push_back(temp_ / ("input-" + std::to_string(run)));
    write_file(inputs.back(), script + "5\n");
  }
  // How long a whole run takes here; kills fall anywhere within it.
  const auto started = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(start_program(temp_ / "timing-drives", inputs.front()), &status, 0);
  const auto whole_run = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::mt19937 random(20261216);
  long latest_kill = whole_run.count();
  int killed = 0;
  for (int run = 0; run < kRuns; ++run) {
    const pid_t pid = start_program(drives, inputs[static_cast<std::size_t>(run)]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(0, latest_kill)(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
      ++killed;
    } else {
      // It ended first: on a busy machine the timed run can be slower than
      // the others, so the later kills come sooner.
      latest_kill = latest_kill * 3 / 4;
    }
    if (!fs::exists(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".inkwick-")) << "run " << run << ": " << entry.path();
    }
    // A copy killed before its first record leaves no recent-logs file.
    if (!fs::exists(folder / "recentLogs.txt")) continue;
    for (const std::string& name : recorded_names(file_bytes(folder / "recentLogs.txt"))) {
      const fs::path ledger = folder / (name + ".txt");
      EXPECT_TRUE(fs::exists(ledger)) << "run " << run << ": a record of " << name << " without its ledger";
      if (fs::exists(ledger)) {
        EXPECT_TRUE(file_bytes(ledger).starts_with(ledger_header_bytes(name))) << name;
      }
    }
  }
  // Most runs were stopped part-way; the others ended on their own.
  EXPECT_GT(killed, kRuns / 2);
  std::cout << killed << " of " << kRuns << " runs killed part-way\n";
}

}  // namespace
}  // namespace inkwick::testing
