// Arguments in any script reach the program as the text they are: an entry
// added from the command line holds its description exactly as the dialogue
// would write it, a ledger is found by a name in any script, and the Windows
// build writes the same bytes as this build for the same command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {

struct ScriptCase {
  std::string script;
  std::string name;         ///< the ledger's name, and its file's
  std::string description;  ///< an entry's description
};

const std::vector<ScriptCase> kScripts = {
    {"accented Latin", "Café", "Café crème"},
    {"Greek", "Ταξίδι", "Καφές και ψωμί"},
    {"Cyrillic", "Книга", "Кофе с молоком"},
    {"CJK", "旅行", "東京の喫茶店"},
    // Two UTF-16 units each on Windows.
    {"beyond the first plane", "𝄞 Notes", "Bus 🚌 ticket"},
};

class ArgumentsInAnyScript : public ProgramTest {
 protected:
  /// Records the ledger C:\Ledgers\NAME.txt, holding only its header.
  void store_ledger(const std::string& name) {
    write_file(on_c("Program Files/recentLogs.txt"), crlf("C:\\Ledgers\\\n\t" + name + "\n"));
    write_file(ledger_file(name), ledger_header_bytes(name));
  }

  [[nodiscard]] std::filesystem::path ledger_file(const std::string& name) const {
    return on_c("Ledgers/" + name + ".txt");
  }
};

TEST_F(ArgumentsInAnyScript, AddWritesWhatTheDialogueWritesForTheSameAnswers) {
  for (const ScriptCase& c : kScripts) {
    store_ledger(c.name);
    const Transcript dialogue = run("2\n1\n03/15/26\n" + c.description + "\n4.50\ny\nn\nn\nx\n");
    ASSERT_EQ(dialogue.exit_status, 0) << c.script;
    const std::string written_by_dialogue = file_bytes(ledger_file(c.name));
    ASSERT_NE(written_by_dialogue.find(c.description), std::string::npos) << c.script << written_by_dialogue;

    store_ledger(c.name);
    const Transcript t = run_with_arguments({"add", c.name, "03/15/26", c.description, "4.50"});
    EXPECT_EQ(t.exit_status, 0) << c.script << t.errors;
    EXPECT_EQ(t.errors, "") << c.script;
    EXPECT_EQ(file_bytes(ledger_file(c.name)), written_by_dialogue) << c.script;
  }
}

// The Windows build, started with the same arguments, finds the same ledger
// by its name and prints and writes the same text as this build.
TEST_F(ArgumentsInAnyScript, TheWindowsBuildWritesWhatThisBuildWrites) {
  if (!runs_foreign_program()) GTEST_SKIP() << "only beside a build for another host";
  for (const ScriptCase& c : kScripts) {
    const std::vector<std::vector<std::string>> commands = {
        {"add", c.name, "03/15/26", c.description, "4.50"},
        {"view", c.name},
        {"export", c.name, "--format", "journal"},
    };
    std::vector<Transcript> foreign;
    store_ledger(c.name);
    for (const auto& command : commands) foreign.push_back(run_with_arguments(command));
    const std::string written_by_foreign = file_bytes(ledger_file(c.name));

    store_ledger(c.name);
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const Transcript own = run_this_build_on_foreign_drive({}, commands[i]);
      EXPECT_EQ(own.exit_status, 0) << c.script << " " << commands[i][0] << own.errors;
      EXPECT_EQ(foreign[i].exit_status, own.exit_status) << c.script << " " << commands[i][0] << foreign[i].errors;
      EXPECT_EQ(foreign[i].output, own.output) << c.script << " " << commands[i][0];
      EXPECT_EQ(foreign[i].errors, own.errors) << c.script << " " << commands[i][0];
    }
    EXPECT_EQ(written_by_foreign, file_bytes(ledger_file(c.name))) << c.script;
  }
}

}  // namespace
}  // namespace inkwick::testing
