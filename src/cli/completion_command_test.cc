/*
 * Runs the generated bash script in a real bash and compares what it offers with what is expected.
 * The fixture makes a temporary folder with the script and a small program that prints two
 * ledgers, whatever its arguments. For each case, completes writes a run file that sources the
 * script, sets the variables bash would set and prints the reply. It needs bash on the path and a
 * POSIX system.
 */
#include "cli/completion_command.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace inkwick::cli {
namespace {

namespace fs = std::filesystem;

// A command another part of the program may add: any number of LEDGER words
// and options with and without a list of values.
constexpr std::string_view kPeriods[] = {"month", "year", "description", "ledger"};
// Covers the three kinds of option: a value with choices, a value without them, and a flag, marked
// by its empty value_name.
constexpr OptionShape kReportOptions[] = {{.name = "--by", .value_name = "PERIOD", .choices = kPeriods},
                                          {.name = "--since", .value_name = "DATE"},
                                          {.name = "--json", .value_name = ""}};
constexpr CommandShape kReport{.name = "report",
                               .synopsis = "[LEDGER...] [--by PERIOD] [--since DATE] [--json]",
                               .summary = "where the money went",
                               .least_words = 0,
                               .most_words = kAnyNumber,
                               .options = kReportOptions};
// Has "[--yes]" in its synopsis but no options array, so the script must skip that group and write
// no option tests for it.
constexpr CommandShape kEdit{.name = "edit",
                             .synopsis = "LEDGER NUMBER DATE DESCRIPTION AMOUNT [--yes]",
                             .summary = "changes an entry",
                             .least_words = 5,
                             .most_words = 5};
const CommandShape* const kCommands[] = {&kReport, &kEdit};

class BashCompletion : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "inkwick-completion-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's, so it needs the string's own buffer, and
    // folder_ can be set only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // A program whose list names two ledgers.
    write(folder_ / "inkwick", "#!/bin/sh\nprintf '1\\tTrip\\tC:\\\\T.txt\\n2\\tHousehold\\tC:\\\\H.txt\\n'\n");
    ::chmod((folder_ / "inkwick").c_str(), 0755);
    write(folder_ / "script", completion_script("bash", kCommands));
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before bash reads it.
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  // The last of `words` is the one being typed, and may be empty. Words are put in single quotes,
  // so they must not hold one themselves.
  std::string completes(const std::vector<std::string>& words) {
    std::string array = "'" + (folder_ / "inkwick").string() + "'";
    for (const std::string& word : words) array += " '" + word + "'";
    write(folder_ / "run", "source '" + (folder_ / "script").string() + "'\nCOMP_WORDS=(" + array + ")\nCOMP_CWORD=" +
                               std::to_string(words.size()) + "\n_inkwick\necho \"${COMPREPLY[*]}\"\n");
    FILE* run = ::popen(("bash --norc --noprofile '" + (folder_ / "run").string() + "'").c_str(), "r");
    std::array<char, 4096> said{};
    // Reads one line, which is enough because echo joins the offers with spaces. A lone line end
    // means nothing was offered, while "(nothing)" means bash printed nothing at all.
    const bool read = run != nullptr && std::fgets(said.data(), said.size(), run) != nullptr;
    if (run != nullptr) ::pclose(run);
    return read ? std::string(said.data()) : "(nothing)";
  }

  fs::path folder_;
};

TEST_F(BashCompletion, CommandsAddedToTheTableCompleteWithTheirOptionsValuesAndLedgers) {
  const struct {
    std::vector<std::string> words;
    std::string offered;
  } kCases[] = {
      {{""}, "report edit --help --version\n"},
      {{"report", "--by", ""}, "month year description ledger\n"},
      {{"report", "Trip", "--by", "=", "y"}, "year\n"},
      {{"report", "--since", ""}, "\n"},
      {{"report", "--"}, "--by --since --json\n"},
      // Every word of "LEDGER..." is a ledger, after options and their values.
      {{"report", ""}, "Trip Household\n"},
      {{"report", "Trip", "--by", "month", "--since", "2026-01-01", "H"}, "Household\n"},
      {{"edit", "T"}, "Trip\n"},
      {{"edit", "Trip", "T"}, "\n"},
  };
  for (const auto& c : kCases) {
    std::string typed;
    for (const std::string& word : c.words) typed += word + " ";
    // EXPECT lets the remaining cases run after a mismatch, and the typed words tell which case it
    // was.
    EXPECT_EQ(completes(c.words), c.offered) << typed;
  }
}

TEST(CompletionScript, NoScriptForAnotherShell) { EXPECT_EQ(completion_script("tcsh", kCommands), ""); }

}  // namespace
}  // namespace inkwick::cli
