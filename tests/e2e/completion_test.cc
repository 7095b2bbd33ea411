// Shell completion as the shells run it: the script the program writes is
// read by bash, which is asked to complete as it does at a prompt (the
// words so far in COMP_WORDS, the completion function called), and is
// accepted by zsh and fish.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace inkwick::testing {
namespace {

/// The program as a shell starts it: under an emulator (a cross build), a
/// script in `folder` that starts it through INKWICK_TEST_RUNNER.
std::string program_for_shells(const std::filesystem::path& folder) {
  const char* runner = std::getenv("INKWICK_TEST_RUNNER");
  if (runner == nullptr || *runner == '\0') return INKWICK_PROGRAM;
  const std::filesystem::path script = folder / "inkwick";
  std::ofstream(script) << "#!/bin/sh\nexec '" << runner << "' '" << INKWICK_PROGRAM << "' \"$@\"\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script.string();
}

class CompletionOnPosix : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    write_file(on_c("Program Files/recentLogs.txt"),
               crlf("C:\\Ledgers\\\n\tTrip\nC:\\Ledgers\\\n\tTrip 2026\nC:\\Ledgers\\\n\tHousehold\n"
                    "C:\\Ledgers\\\n\tit's\n"));
  }

  /// Standard output of `command` run by sh with this test's drives folder.
  std::string shell_output(const std::string& command) {
    const std::string line = "INKWICK_DRIVES='" + (temp_ / "drives").string() + "' HOME='" +
                             (temp_ / "home").string() + "' " + command;
    FILE* run = ::popen(line.c_str(), "r");
    EXPECT_NE(run, nullptr);
    if (run == nullptr) return {};
    std::string output;
    std::array<char, 4096> buffer{};
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), run)) > 0;) output.append(buffer.data(), got);
    ::pclose(run);
    return output;
  }

  /// Writes the script for `shell` to a file and returns its path.
  std::string script_for(const std::string& shell) {
    const Transcript t = run_with_arguments({"completion", shell});
    EXPECT_EQ(t.exit_status, 0) << t.errors;
    EXPECT_EQ(t.errors, "");
    const std::string path = (temp_ / ("completion." + shell)).string();
    write_file(path, t.output);
    return path;
  }

  /// What bash offers for the last of `words` (the word being typed), one a line.
  std::string bash_completes(const std::string& script, const std::vector<std::string>& words) {
    std::string array = "'" + program_for_shells(temp_) + "'";
    for (const std::string& word : words) {
      std::string quoted;
      for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
      array += " '" + quoted + "'";
    }
    write_file(temp_ / "complete.sh", "source '" + script + "'\nCOMP_WORDS=(" + array +
                                          ")\nCOMP_CWORD=" + std::to_string(words.size()) +
                                          "\n_inkwick\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n");
    return shell_output("bash --norc --noprofile '" + (temp_ / "complete.sh").string() + "'");
  }
};

TEST_F(CompletionOnPosix, BashCompletesCommandsOptionsTheirValuesAndLedgerNames) {
  const std::string script = script_for("bash");
  const struct {
    std::vector<std::string> words;
    std::string offered;
  } kCases[] = {
      {{"ex"}, "export\n"},
      {{"v"}, "view\n"},
      {{"--v"}, "--version\n"},
      {{"completion", ""}, "bash\nzsh\nfish\n"},
      {{"export", "Trip", "--format", ""}, "csv\njournal\nbeancount\n"},
      {{"export", "Trip", "--format", "j"}, "journal\n"},
      // bash makes "=" a word of its own.
      {{"export", "Trip", "--format", "=", "b"}, "beancount\n"},
      {{"export", "Trip", "--format", "="}, "csv\njournal\nbeancount\n"},
      {{"export", "--f"}, "--format\n"},
      {{"add", "Trip", "01/02/26", "Lunch", "12.50", "--y"}, "--yes\n"},
      // The recorded names, a name with a blank or a quote quoted for the shell.
      {{"view", ""}, "Trip\nTrip\\ 2026\nHousehold\nit\\'s\n"},
      {{"view", "Tr"}, "Trip\nTrip\\ 2026\n"},
      {{"view", "'Trip 2"}, "Trip\\ 2026\n"},
      {{"view", "Trip\\ "}, "Trip\\ 2026\n"},
      {{"export", "--format", "csv", "H"}, "Household\n"},
      {{"add", "--yes", "H"}, "Household\n"},
      // Only LEDGER words are names.
      {{"add", "Trip", "Tr"}, ""},
      {{"view", "Trip", ""}, ""},
      {{"list", ""}, ""},
  };
  for (const auto& c : kCases) {
    std::string typed;
    for (const std::string& word : c.words) typed += word + " ";
    EXPECT_EQ(bash_completes(script, c.words), c.offered.empty() ? "\n" : c.offered) << typed;
  }
}

TEST_F(CompletionOnPosix, ZshAndFishReadTheirScripts) {
  for (const char* shell : {"zsh", "fish"}) {
    if (shell_output(std::string("command -v ") + shell).empty()) {
      ADD_FAILURE() << shell << " is not installed";
      continue;
    }
    const std::string script = script_for(shell);
    const std::string check = std::string(shell) == "zsh" ? "zsh -n '" : "fish --no-execute '";
    EXPECT_EQ(shell_output(check + script + "' 2>&1; echo $?"), "0\n") << shell;
  }
}

TEST_F(CompletionOnPosix, FishCompletesLedgerNamesAndOptionValues) {
  if (shell_output("command -v fish").empty()) GTEST_SKIP() << "fish is not installed";
  const std::string script = script_for("fish");
  const auto fish_completes = [&](const std::string& line) {
    return shell_output("fish --no-config -c 'source " + script + "; complete -C \"" + line + "\"' 2>&1");
  };
  const std::string names = fish_completes(program_for_shells(temp_) + " view ");
  EXPECT_NE(names.find("Trip 2026\tledger"), std::string::npos) << names;
  const std::string formats = fish_completes(program_for_shells(temp_) + " export Trip --format ");
  EXPECT_NE(formats.find("journal"), std::string::npos) << formats;
}

}  // namespace
}  // namespace inkwick::testing
