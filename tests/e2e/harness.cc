/*
 * Carries a scripted session from a test's input to a Transcript. SetUp makes a temporary folder;
 * the run methods all end in run_once, which gets its command line and environment from
 * command_for, forks, feeds and drains the pipes in one poll loop, then collects the exit status
 * and standard error. The choice of program, runner and C: folder is read from environment
 * variables at each use and stored nowhere. A foreign program's drive lies outside the temporary
 * folder, so it is cleared separately. Beside this path, start_in_background hands out a process
 * that kill_at_random ends and reaps.
 */
#include "e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

namespace inkwick::testing {
namespace fs = std::filesystem;

const std::string kMenu =
    "\n\t\tMain Menu\n\n"
    "\t(1.) Start a new inkwick.\n"
    "\t(2.) Make a New entry in an existing inkwick.\n"
    "\t(3.) View an inkwick with its subtotal.\n"
    "\t(4.) Program information and help topics.\n"
    "\t(5.) EXit the Program.\n"
    "Enter the number of your choice: ";
// Must stay below kMenu: constants in one source file are initialized in the order they are
// defined.
const std::string kStart = "\t\t\t\tInkwick Program\n\n" + kMenu;

namespace {

// Covers a whole run and not each wait for output.
constexpr auto kTimeLimit = std::chrono::seconds(60);

// A variable that is unset and one that is set to nothing read the same, and callers take both as
// not given.
std::string env_or_empty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

/// The places on a foreign C:\ where tests make files and folders: the drive
/// itself and its "Program Files". Nothing deeper is touched, so that what
/// Wine keeps and adds in its own folders is never taken from under it.
std::vector<fs::path> places_tests_use(const fs::path& c_drive) { return {c_drive, c_drive / "Program Files"}; }

/// What those places held before any test ran; everything else there is ours.
const std::set<fs::path>& original_entries(const fs::path& c_drive) {
  // Filled by the first call, which SetUp makes before the first test body writes anything, and
  // kept for the whole process. Later calls get this same set whatever folder they pass.
  static const std::set<fs::path> entries = [&] {
    std::set<fs::path> found;
    for (const fs::path& place : places_tests_use(c_drive)) {
      for (const auto& entry : fs::directory_iterator(place)) found.insert(entry.path());
    }
    return found;
  }();
  return entries;
}

void clear_foreign_drive(const fs::path& c_drive) {
  const auto& keep = original_entries(c_drive);
  // Paths are collected first and removed afterwards, because it is unspecified whether an
  // iterator sees changes made to the folder it is walking. A Ledgers folder made by a test goes
  // with all it holds; "Program Files" was there before and stays, while a recentLogs.txt added to
  // it goes.
  std::vector<fs::path> made;
  for (const fs::path& place : places_tests_use(c_drive)) {
    for (const auto& entry : fs::directory_iterator(place)) {
      if (!keep.contains(entry.path())) made.push_back(entry.path());
    }
  }
  for (const auto& path : made) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
}

std::string without_carriage_returns_before_line_feeds(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Just the carriage return directly before a line feed is dropped: "a\r\r\n" becomes "a\r\n",
    // and a lone one at the end of the text stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

// Expects bare line feeds. Text that already has "\r\n" would come out with "\r\r\n".
std::string crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

bool ProgramTest::runs_foreign_program() const { return !env_or_empty("INKWICK_TEST_PROGRAM").empty(); }

void ProgramTest::SetUp() {
  // A program that stops reading must not end the test run.
  ::signal(SIGPIPE, SIG_IGN);
  // mkdtemp replaces the X's in place, so it needs the string's own buffer, and pattern holds the
  // real path afterwards.
  std::string pattern = (fs::temp_directory_path() / "inkwick-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  temp_ = pattern;
  fs::create_directories(temp_ / "home");
  if (runs_foreign_program()) clear_foreign_drive(c_drive());
}

void ProgramTest::TearDown() {
  std::error_code ignored;
  // The folder of a failed test is kept, with the files the program left in it.
  if (!HasFailure()) fs::remove_all(temp_, ignored);
}

fs::path ProgramTest::c_drive() const {
  if (runs_foreign_program()) return env_or_empty("INKWICK_TEST_C_DRIVE");
  return temp_ / "drives" / "c";
}

fs::path ProgramTest::on_c(std::string_view relative) const { return c_drive() / fs::path(relative); }

void ProgramTest::make_folder_on_c(std::string_view relative) const {
  fs::create_directories(on_c("Program Files"));
  fs::create_directories(on_c(relative));
}

std::string ProgramTest::recent_logs() const { return file_bytes(on_c("Program Files/recentLogs.txt")); }

std::string ProgramTest::file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // ASSERT cannot be used in a function that returns a value. After a failure here the caller gets
  // an empty string and the test goes on.
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void ProgramTest::write_file(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

/// With INKWICK_FUZZ_SEEDS set, every scripted input is kept there as a
/// starting point for the dialogue fuzzer.
static void keep_as_fuzz_seed(std::string_view input) {
  const std::string folder = env_or_empty("INKWICK_FUZZ_SEEDS");
  if (folder.empty()) return;
  // There is no current test outside a running one, so run must be called from within a test.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  static std::atomic<int> runs = 0;
  // The process id keeps parallel test processes apart and the counter keeps the runs of one
  // process apart: the second input kept by process 4711 ends in ".4711.2".
  const fs::path file = fs::path(folder) / (std::string(test->test_suite_name()) + "." + test->name() + "." +
                                             std::to_string(::getpid()) + "." + std::to_string(++runs));
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
}

// Seeds are kept on this path alone; input passed straight to run_with_arguments is not stored.
Transcript ProgramTest::run(std::string_view input) {
  keep_as_fuzz_seed(input);
  return run_with_arguments({}, input);
}

Transcript ProgramTest::run_with_arguments(const std::vector<std::string>& arguments, std::string_view input) {
  Transcript transcript = run_once(input, arguments);
  // Under Wine a program now and then never starts: Wine reports "wine client
  // error" and the program prints nothing, not even its banner, which it
  // always prints first. Such a run is started once more.
  if (runs_foreign_program() && transcript.output.empty() && transcript.errors.empty() && !transcript.timed_out) {
    std::cerr << "the program printed nothing under " << env_or_empty("INKWICK_TEST_RUNNER") << "; starting it again\n";
    transcript = run_once(input, arguments);
  }
  return transcript;
}

Transcript ProgramTest::run_this_build_on_foreign_drive(std::string_view input,
                                                       const std::vector<std::string>& arguments) {
  const fs::path drives = temp_ / "shared-drives";
  if (!fs::exists(drives / "c")) {
    fs::create_directories(drives);
    // A link rather than a copy, so both programs change the same files. Removing the temporary
    // folder deletes the link and leaves the drive behind it alone.
    fs::create_directory_symlink(c_drive(), drives / "c");
  }
  return run_once(input, arguments, true);
}

ProgramTest::Command ProgramTest::command_for(const std::vector<std::string>& arguments, bool this_build) const {
  Command command;
  // The runner becomes argv[0] and the program its first argument, as in {runner, program, "view",
  // "near"}. execve does not search PATH, so the first word must be a path.
  if (const std::string runner = env_or_empty("INKWICK_TEST_RUNNER"); !runner.empty() && !this_build) {
    command.arguments.push_back(runner);
  }
  const std::string program = this_build ? std::string() : env_or_empty("INKWICK_TEST_PROGRAM");
  command.arguments.push_back(program.empty() ? std::string(INKWICK_PROGRAM) : program);
  command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());

  // With no foreign program, this build uses the same drives folder as every other run of the
  // test.
  const fs::path drives = this_build && runs_foreign_program() ? temp_ / "shared-drives" : temp_ / "drives";
  command.environment = {"INKWICK_DRIVES=" + drives.string(), "HOME=" + (temp_ / "home").string()};
  // The inherited values must be left out, since with a name listed twice it is unsettled which
  // one the program reads. XDG_DATA_HOME gets no replacement, so the tester's own setting does not
  // reach the program.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    if (!variable.starts_with("INKWICK_DRIVES=") && !variable.starts_with("HOME=") &&
        !variable.starts_with("XDG_DATA_HOME=")) {
      command.environment.emplace_back(variable);
    }
  }
  return command;
}

// The pointers lead into the strings themselves, so the vector passed in must stay alive and
// unchanged until execve. The null at the end is what execve stops at.
std::vector<char*> ProgramTest::Command::pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& string : strings) pointers.push_back(string.data());
  pointers.push_back(nullptr);
  return pointers;
}

pid_t ProgramTest::start_in_background(const std::vector<std::string>& arguments) {
  Command command = command_for(arguments, false);
  const std::vector<char*> argv = Command::pointers(command.arguments);
  const std::vector<char*> envp = Command::pointers(command.environment);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int nothing = ::open("/dev/null", O_RDWR);
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(nothing, STDOUT_FILENO);
    ::dup2(nothing, STDERR_FILENO);
    // _exit skips the exit handlers and stream flushing that the child inherited from the test
    // process. Status 126 means the folder could not be entered, 127 that the program could not be
    // started.
    if (::chdir(temp_.c_str()) != 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

void ProgramTest::kill_at_random(pid_t pid, int round, std::chrono::microseconds run, const fs::path& written,
                                 std::mt19937& random) {
  int status = 0;
  if (round % 2 == 0) {
    // For a run of 8000 microseconds the delay is 0 to 9000, so some kills come after the program
    // has ended. Its id stays reserved until waitpid, so the signal cannot hit another process.
    // The 1 added keeps the divisor above zero when run is 0.
    const auto longest = static_cast<unsigned long>(run.count());
    ::usleep(static_cast<useconds_t>(random() % (longest + longest / 8 + 1)));
  } else {
    std::error_code error;
    // If the file is missing, this overload gives the smallest file time instead of throwing, so
    // creating the file counts as the first write.
    const fs::file_time_type before = fs::last_write_time(written, error);
    while (fs::last_write_time(written, error) == before) {
      // A program that ends without touching the file is reaped here. Its id may then be reused,
      // so it must not be signalled any more.
      if (::waitpid(pid, &status, WNOHANG) == pid) return;
      ::usleep(20);
    }
    ::usleep(static_cast<useconds_t>(random() % 4000));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
}

Transcript ProgramTest::run_once(std::string_view input, const std::vector<std::string>& arguments, bool this_build) {
  // The child's command and environment are made before the fork, so that
  // runs may start from several threads at once.
  Command command = command_for(arguments, this_build);
  const std::vector<char*> argv = Command::pointers(command.arguments);
  const std::vector<char*> envp = Command::pointers(command.environment);

  int to_child[2];
  int from_child[2];
  // Close-on-exec keeps these ends out of programs started by other threads; a stray copy of the
  // write end would keep this program from seeing the end of its input. The copies that dup2 makes
  // do not carry the flag.
  if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return {};
  }
  // Standard error goes to a file, read once the program has ended.
  static std::atomic<int> error_files = 0;
  // Runs on several threads share temp_, so the counter gives each its own file.
  const fs::path errors_file = temp_ / ("stderr-" + std::to_string(++error_files));
  const int errors_fd = ::open(errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(to_child[0], STDIN_FILENO);
    ::dup2(from_child[1], STDOUT_FILENO);
    if (errors_fd >= 0) ::dup2(errors_fd, STDERR_FILENO);
    if (::chdir(temp_.c_str()) != 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  if (errors_fd >= 0) ::close(errors_fd);

  Transcript transcript;
  std::size_t sent = 0;
  int in_fd = to_child[1];
  // Closing at once lets the program read end of file straight away. From here on, -1 means that
  // the input is closed.
  if (input.empty()) {
    ::close(in_fd);
    in_fd = -1;
  } else {
    ::fcntl(in_fd, F_SETFL, O_NONBLOCK);
  }
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  char buffer[65536];
  // Sending and reading take turns, because a parent that first wrote all the input could block on
  // a full pipe while the program blocks on its own full output.
  for (;;) {
    pollfd fds[2] = {{from_child[0], POLLIN, 0}, {in_fd, POLLOUT, 0}};
    const int count = in_fd >= 0 ? 2 : 1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      transcript.timed_out = true;
      ::kill(pid, SIGKILL);
      // The code after the loop still reaps the killed program, and the output read so far is
      // kept.
      break;
    }
    // An interrupted poll leaves revents at zero, so neither branch runs and the next pass waits
    // for the time left.
    if (::poll(fds, static_cast<nfds_t>(count), static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    if (in_fd >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      // The pipe does not block, so a write may take just a part: if 60 of 100 bytes go, sent is
      // 60 and the next write offers 40.
      const ssize_t done = ::write(in_fd, input.data() + sent, input.size() - sent);
      if (done > 0) sent += static_cast<std::size_t>(done);
      // EAGAIN means try again later. On another error, such as EPIPE from a program that stopped
      // reading, the rest counts as sent so that the pipe is closed and reading goes on.
      if (done < 0 && errno != EAGAIN) sent = input.size();
      if (sent == input.size()) {
        ::close(in_fd);
        in_fd = -1;
      }
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      const ssize_t got = ::read(from_child[0], buffer, sizeof buffer);
      // Zero comes once every write end is closed, which is why the parent closed its own copy
      // after the fork.
      if (got <= 0) break;
      transcript.output.append(buffer, static_cast<std::size_t>(got));
    }
  }
  if (in_fd >= 0) ::close(in_fd);
  ::close(from_child[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A program ended by a signal, the time limit's included, has no exit status and is given -1.
  transcript.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  {
    std::ifstream errors(errors_file, std::ios::binary);
    std::ostringstream bytes;
    bytes << errors.rdbuf();
    transcript.errors = bytes.str();
  }
  std::error_code ignored;
  fs::remove(errors_file, ignored);
  // This build's output is left as it is, so a stray carriage return in it shows up in a
  // comparison.
  if (runs_foreign_program() && !this_build) {
    transcript.output = without_carriage_returns_before_line_feeds(std::move(transcript.output));
    transcript.errors = without_carriage_returns_before_line_feeds(std::move(transcript.errors));
  }
  return transcript;
}

}  // namespace inkwick::testing
