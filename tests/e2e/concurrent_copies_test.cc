// Two copies of the program at work on the same files at once: each starts
// ledgers (recording them in the one recent-logs file) and adds thousands of
// entries to one shared ledger. Afterwards every line is whole, none is
// interleaved with another, none is lost, and each copy's lines keep their
// order.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {

constexpr int kEntriesPerCopy = 5000;
constexpr int kLedgersPerCopy = 100;

const std::string kSharedHeader = ledger_header("Shared");

std::string numbered(char copy, int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%c-%05d", copy, n);
  return text;
}

/// Starts `ledgers` ledgers, then adds `entries` entries to the first
/// recorded ledger, then leaves.
std::string script_for(char copy, int ledgers = kLedgersPerCopy, int entries = kEntriesPerCopy) {
  std::string script;
  for (int n = 1; n <= ledgers; ++n) script += "1\n" + numbered(copy, n) + "\n\ny\nn\n";
  script += "2\n1\n";
  for (int n = 1; n <= entries; ++n) {
    script += "\n" + numbered(copy, n) + "\n1.25\n\n";         // date, description, amount, accepted
    script += n < entries ? "\n" : "n\nn\n";                  // another entry?, then no view
  }
  return script + "x\n";
}

std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "the file ends in a partial line";
  return lines;
}

std::string entry_line(const std::string& description) {
  return "...NA..." + std::string(16, '.') + description + std::string(40 - description.size(), '.') + "$1.25";
}

using ConcurrentCopies = ProgramTest;

TEST_F(ConcurrentCopies, LoseAndInterleaveNothing) {
  write_file(on_c("Program Files/recentLogs.txt"), crlf("c:\\program files\\\n\tShared\n"));
  write_file(on_c("Program Files/Shared.txt"), crlf(kSharedHeader));

  Transcript first;
  Transcript second;
  std::thread other([&] { second = run(script_for('B')); });
  first = run(script_for('A'));
  other.join();
  ASSERT_EQ(first.exit_status, 0);
  ASSERT_EQ(second.exit_status, 0);

  // The shared ledger: its header, then every entry of both copies, whole,
  // each copy's in the order it added them.
  const std::vector<std::string> ledger = lines_of(file_bytes(on_c("Program Files/Shared.txt")));
  ASSERT_EQ(ledger.size(), 4U + 2U * kEntriesPerCopy);
  std::map<char, int> next{{'A', 1}, {'B', 1}};
  for (std::size_t i = 4; i < ledger.size(); ++i) {
    const std::string& entry = ledger[i];
    ASSERT_GT(entry.size(), 32U) << "line " << i;
    const char copy = entry[24];
    ASSERT_TRUE(copy == 'A' || copy == 'B') << entry;
    ASSERT_EQ(entry, entry_line(numbered(copy, next[copy]++))) << "line " << i;
  }
  EXPECT_EQ(next['A'], kEntriesPerCopy + 1);
  EXPECT_EQ(next['B'], kEntriesPerCopy + 1);

  // The recent-logs file: the shared ledger's record, then every ledger each
  // copy started, as whole two-line records in each copy's order.
  const std::vector<std::string> records = lines_of(recent_logs());
  ASSERT_EQ(records.size(), 2U + 4U * kLedgersPerCopy);
  next = {{'A', 1}, {'B', 1}};
  for (std::size_t i = 2; i < records.size(); i += 2) {
    ASSERT_EQ(records[i], "c:\\program files\\") << "line " << i;
    const std::string& name = records[i + 1];
    ASSERT_EQ(name.size(), 8U) << name;
    ASSERT_EQ(name, "\t" + numbered(name[1], next[name[1]]++));
  }
  EXPECT_EQ(next['A'], kLedgersPerCopy + 1);
  EXPECT_EQ(next['B'], kLedgersPerCopy + 1);
}

// A copy built for Linux and a copy built for Windows (under Wine) append to
// one ledger on a shared disk: both take the same lock, so neither loses a
// line to the other.
TEST_F(ConcurrentCopies, ALinuxCopyAndAWindowsCopyLoseNothing) {
  if (!runs_foreign_program()) GTEST_SKIP() << "needs the Windows build (see .ci/windows)";
  constexpr int kEntries = 2000;
  write_file(on_c("Program Files/recentLogs.txt"), crlf("c:\\program files\\\n\tShared\n"));
  write_file(on_c("Program Files/Shared.txt"), crlf(kSharedHeader));

  Transcript windows_copy;
  std::thread other([&] { windows_copy = run(script_for('W', 0, kEntries)); });
  const Transcript linux_copy = run_this_build_on_foreign_drive(script_for('L', 0, kEntries));
  other.join();
  ASSERT_EQ(windows_copy.exit_status, 0);
  ASSERT_EQ(linux_copy.exit_status, 0);

  const std::vector<std::string> ledger = lines_of(file_bytes(on_c("Program Files/Shared.txt")));
  ASSERT_EQ(ledger.size(), 4U + 2U * kEntries);
  std::map<char, int> next{{'L', 1}, {'W', 1}};
  for (std::size_t i = 4; i < ledger.size(); ++i) {
    const std::string& entry = ledger[i];
    ASSERT_GT(entry.size(), 32U) << "line " << i;
    const char copy = entry[24];
    ASSERT_TRUE(copy == 'L' || copy == 'W') << entry;
    ASSERT_EQ(entry, entry_line(numbered(copy, next[copy]++))) << "line " << i;
  }
  EXPECT_EQ(next['L'], kEntries + 1);
  EXPECT_EQ(next['W'], kEntries + 1);
}

}  // namespace
}  // namespace inkwick::testing
