// The commands at a terminal (a console window on Windows): names in any
// script show as the text they are, in the output and in messages alike,
// and an export's rows reach the screen one a line. The terminal is a
// pseudo-terminal that adds nothing to line ends, so what it gets from this
// build is what the program wrote; a console draws its screen itself, so
// what it gets from the Windows build is what the console shows.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {

std::string env_or_empty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

/// `text` without the terminal's control sequences ("\x1b[" up to a letter),
/// which a console may send around its text.
std::string without_control_sequences(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      i += 2;
      while (i < text.size() && !((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z'))) ++i;
      continue;
    }
    plain.push_back(text[i]);
  }
  return plain;
}

/// `text` with each run of tabs and blanks as one blank: a console may show
/// a tab as blanks.
std::string with_gaps_as_one_blank(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool gap = c == '\t' || c == ' ';
    if (gap && !out.empty() && out.back() == ' ') continue;
    out.push_back(gap ? ' ' : c);
  }
  return out;
}

class AtATerminal : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    write_file(on_c("Program Files/recentLogs.txt"), crlf("C:\\Ledgers\\\n\tКнига\n"));
    write_file(on_c("Ledgers/Книга.txt"),
               ledger_header_bytes("Книга") +
                   crlf("03/15/26................Кофе с молоком..........................$4.50\n"));
  }

  /// Everything the program wrote to its terminal, output and messages, for
  /// these arguments.
  std::string run_at_terminal(const std::vector<std::string>& arguments) {
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return {};
    }
    std::vector<std::string> words;
    if (const std::string runner = env_or_empty("INKWICK_TEST_RUNNER"); !runner.empty()) words.push_back(runner);
    const std::string program = env_or_empty("INKWICK_TEST_PROGRAM");
    words.push_back(program.empty() ? std::string(INKWICK_PROGRAM) : program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string drives = "INKWICK_DRIVES=" + (temp_ / "drives").string();
    const std::string screen = ::ptsname(terminal);

    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setsid();
      const int side = ::open(screen.c_str(), O_RDWR);
      if (side < 0) ::_exit(126);
      termios mode{};
      ::tcgetattr(side, &mode);
      ::cfmakeraw(&mode);  // no "\r" added before a "\n"
      ::tcsetattr(side, TCSANOW, &mode);
      ::dup2(side, STDIN_FILENO);
      ::dup2(side, STDOUT_FILENO);
      ::dup2(side, STDERR_FILENO);
      ::setenv("INKWICK_DRIVES", drives.substr(drives.find('=') + 1).c_str(), 1);
      if (::chdir(temp_.c_str()) != 0) ::_exit(126);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    std::string shown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool ended = false;
    for (;;) {
      pollfd ready{terminal, POLLIN, 0};
      const int count = ::poll(&ready, 1, ended ? 500 : 100);
      if (count > 0) {
        char buffer[4096];
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got <= 0) break;  // every writer has let go of the terminal
        shown.append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      if (ended) break;  // ended, and nothing more came
      int status = 0;
      ended = ::waitpid(pid, &status, WNOHANG) == pid;
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ADD_FAILURE() << "the program did not end";
        break;
      }
    }
    if (!ended) ::waitpid(pid, nullptr, 0);
    ::close(terminal);
    return without_control_sequences(shown);
  }
};

TEST_F(AtATerminal, TheExportsLineEndsReachTheScreenAsWritten) {
  const std::string shown = run_at_terminal({"export", "1"});
  EXPECT_NE(shown.find("date,description,amount\r\n2026-03-15,Кофе с молоком,4.50\r\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\r\r"), std::string::npos) << shown;
}

TEST_F(AtATerminal, NamesInAnyScriptShowAsTypedInTheListAndInMessages) {
  const std::string listed = with_gaps_as_one_blank(run_at_terminal({"list"}));
  EXPECT_NE(listed.find("1 Книга C:\\Ledgers\\Книга.txt"), std::string::npos) << listed;
  const std::string refused = run_at_terminal({"view", "Книгаx"});
  EXPECT_NE(refused.find("inkwick: no ledger named Книгаx is recorded"), std::string::npos) << refused;
}

}  // namespace
}  // namespace inkwick::testing
