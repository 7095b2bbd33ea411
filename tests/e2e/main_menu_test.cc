// The main menu as a user meets it: the banner, the menu, the keys that work
// and those that do not, and every way the program ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/harness.h"

namespace inkwick::testing {
namespace {

const std::string kNotAChoice = "\nNot an available choice. Try again.\n";
const std::string kNamePrompt =
    "\n\t\tNew Inkwick\n\nWhat do you want to name this inkwick? \n(less than 30 characters): ";
const std::string kFolderPrompt =
    "\nEnter the address of the folder where you want to save this inkwick \n(starts with C:\\): \n";

using MainMenu = ProgramTest;

TEST_F(MainMenu, ExitKeysEndAtOnceWithStatusZero) {
  for (const char* keys : {"x\n", "X\n", "5\n"}) {
    const Transcript t = run(keys);
    EXPECT_EQ(t.output, kStart) << keys;
    EXPECT_EQ(t.exit_status, 0) << keys;
  }
}

TEST_F(MainMenu, KeysThatAreNotMenuKeysGetTheInvalidChoiceMessage) {
  for (const std::string& keys : std::vector<std::string>{"\n", "0\n", "6\n", "9\n", "Q\n", "y\n", " \n", std::string("\0\n", 2), "\x80\n",
                                 "\xff\n", "\xe9\n"}) {
    const Transcript t = run(keys + "x\n");
    EXPECT_EQ(t.output, kStart + kNotAChoice + kMenu) << keys;
    EXPECT_EQ(t.exit_status, 0);
  }
}

TEST_F(MainMenu, EndOfInputEndsCleanlyAtTheMenu) {
  for (const char* input : {"", "\n", "q"}) {
    const Transcript t = run(input);
    EXPECT_FALSE(t.timed_out) << input;
    EXPECT_EQ(t.exit_status, 0) << input;
    EXPECT_EQ(t.output.rfind(kStart, 0), 0U) << input;
  }
}

TEST_F(MainMenu, OnlyTheFirstTwoCharactersOfAnAnswerAreTaken) {
  // 'q' is the choice, 'x' is discarded, and "5\n" answers the next menu.
  const Transcript t = run("qx5\n");
  EXPECT_EQ(t.output, kStart + kNotAChoice + kMenu);
  EXPECT_EQ(t.exit_status, 0);
}

TEST_F(MainMenu, WindowsLineEndsInTheInputReadAsLineFeeds) {
  const Transcript t = run("\r\nx\r\n");
  EXPECT_EQ(t.output, kStart + kNotAChoice + kMenu);
}

TEST_F(MainMenu, AVeryLongLineOfJunkNeverHangsOrCrashes) {
  std::string junk;
  for (int i = 0; i < 200000; ++i) {
    const char c = static_cast<char>(i % 256);
    junk.push_back(c == 'x' || c == 'X' || c == '5' ? 'q' : c);
  }
  const Transcript t = run(junk);
  EXPECT_FALSE(t.timed_out);
  EXPECT_EQ(t.exit_status, 0);
}

}  // namespace
}  // namespace inkwick::testing

namespace inkwick::testing {
namespace {

// Where the input ends, the last prompt has no line end of its own. At a
// terminal the program ends that line, so that what comes next (the shell's
// prompt) starts on a line of its own; into a pipe or a file its output stays
// byte for byte what it always was.
struct EndOfInputCase {
  std::string input;
  std::string piped;     // everything the program prints into a pipe
  bool ends_at_a_question;
};

const std::vector<EndOfInputCase> kEndOfInputCases = {
    {"", kStart, true},
    {"1\n", kStart + kNamePrompt, true},
    {"1\nTrip\n", kStart + kNamePrompt + kFolderPrompt, true},  // the prompt itself ends in a line end
    {"q", kStart + kNotAChoice + kMenu, true},
    {"x\n", kStart, false},  // the exit choice is not the end of input
};

using EndOfInput = ProgramTest;

TEST_F(EndOfInput, IntoAPipeTheOutputStopsRightAfterTheLastPrompt) {
  for (const EndOfInputCase& c : kEndOfInputCases) {
    const Transcript t = run(c.input);
    EXPECT_EQ(t.output, c.piped) << c.input;
    EXPECT_EQ(t.exit_status, 0) << c.input;
  }
}

/// Runs the program with `input` piped in and its standard output on a
/// pseudo-terminal, which passes the bytes through unchanged. Returns what it
/// printed; `exit_status` receives how it ended, and `errors` what it (or its
/// runner) wrote to standard error.
std::string run_on_terminal(const std::filesystem::path& temp, const std::string& input, int& exit_status,
                            std::string& errors) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return {};
  }
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios mode{};
  ::tcgetattr(terminal, &mode);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // no "\r" added before line feeds
  ::tcsetattr(terminal, TCSANOW, &mode);
  int to_child[2];
  int from_child_errors[2];
  if (terminal < 0 || ::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child_errors, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "cannot set up the terminal";
    return {};
  }
  // The program and its runner as the harness starts them (the Windows build
  // runs under Wine), with its own drives folder and home.
  std::vector<std::string> arguments;
  if (const char* runner = std::getenv("INKWICK_TEST_RUNNER"); runner != nullptr && *runner != '\0') {
    arguments.emplace_back(runner);
  }
  const char* program = std::getenv("INKWICK_TEST_PROGRAM");
  arguments.emplace_back(program != nullptr && *program != '\0' ? program : INKWICK_PROGRAM);
  std::vector<std::string> variables = {"INKWICK_DRIVES=" + (temp / "drives").string(), "HOME=" + (temp / "home").string()};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    if (!variable.starts_with("INKWICK_DRIVES=") && !variable.starts_with("HOME=") &&
        !variable.starts_with("XDG_DATA_HOME=")) {
      variables.emplace_back(variable);
    }
  }
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(to_child[0], STDIN_FILENO);
    ::dup2(terminal, STDOUT_FILENO);
    ::dup2(from_child_errors[1], STDERR_FILENO);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(terminal);
  ::close(to_child[0]);
  ::close(from_child_errors[1]);
  EXPECT_EQ(::write(to_child[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(to_child[1]);
  // Read until the terminal is closed, or, should something else keep it
  // open, until the program has ended and nothing more comes; never longer
  // than a minute.
  std::string output;
  char buffer[4096];
  int status = 0;
  bool ended = false;
  for (int waited_ms = 0; waited_ms < 60'000;) {
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) {
      waited_ms += 100;
      if (ended) break;
      ended = ::waitpid(pid, &status, WNOHANG) == pid;
      continue;
    }
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got > 0) {
      output.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;  // the program has closed the terminal (EIO)
    }
  }
  ::close(master);
  for (int waited_ms = 0; !ended && waited_ms < 10'000; waited_ms += 10) {
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) ::usleep(10'000);
  }
  // What went to standard error, without waiting: a server the runner
  // started may hold the pipe open long after.
  errors.clear();
  ::fcntl(from_child_errors[0], F_SETFL, O_NONBLOCK);
  for (ssize_t got = 0; (got = ::read(from_child_errors[0], buffer, sizeof buffer)) > 0;) {
    errors.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(from_child_errors[0]);
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ADD_FAILURE() << "the program did not end";
  }
  exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

TEST_F(EndOfInput, AtATerminalTheLastLineIsEnded) {
  // Wine shows the Windows build's output on a terminal through its own
  // console, which draws the text with control sequences of its own; there
  // only the line end after the last question is looked for.
  const bool drawn_by_a_console = std::getenv("INKWICK_TEST_RUNNER") != nullptr;
  for (const EndOfInputCase& c : kEndOfInputCases) {
    int exit_status = -1;
    std::string errors;
    std::string shown = run_on_terminal(temp_, c.input, exit_status, errors);
    if (drawn_by_a_console && exit_status != 0) {
      // Wine itself fails a start now and then; the program never fails here.
      std::cerr << "the run under Wine ended with status " << exit_status << " (" << errors << "); starting it again\n";
      shown = run_on_terminal(temp_, c.input, exit_status, errors);
    }
    EXPECT_EQ(exit_status, 0) << c.input << ": " << errors;
    if (!drawn_by_a_console) {
      EXPECT_EQ(shown, c.piped + (c.ends_at_a_question ? "\n" : "")) << c.input;
    } else if (!c.piped.ends_with("\n")) {
      EXPECT_EQ(shown.ends_with("\n"), c.ends_at_a_question) << c.input << ": " << shown;
    }
  }
}

}  // namespace
}  // namespace inkwick::testing
