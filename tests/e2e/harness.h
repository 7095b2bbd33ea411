// Runs the real inkwick executable with scripted standard input on a fresh
// temporary drives folder, so tests can compare the transcript and the files
// byte for byte.
//
// By default the program is the one this build made, with its drives folder
// in a temporary directory. With INKWICK_TEST_PROGRAM set, that program runs
// instead, started through INKWICK_TEST_RUNNER if set (the Windows build under
// Wine); INKWICK_TEST_C_DRIVE then names the host folder that is its C:\, which
// is cleared of everything the tests made before each test.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace inkwick::testing {

struct Transcript {
  std::string output;  ///< standard output, with "\r\n" read as "\n"
  std::string errors;  ///< standard error, likewise
  int exit_status = -1;
  bool timed_out = false;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Runs the program to its end with `input` as its standard input.
  Transcript run(std::string_view input);
  /// Runs the program with these arguments and `input`, to its end.
  Transcript run_with_arguments(const std::vector<std::string>& arguments, std::string_view input = {});

  /// Starts the program with these arguments, its standard streams on the
  /// null device, and returns its process id without waiting for it.
  pid_t start_in_background(const std::vector<std::string>& arguments);

  /// Kills the program started in the background as `pid` (SIGKILL) at a
  /// random moment, and waits for its end: on even `round`s over `run` (how
  /// long a whole run takes) and an eighth more; on odd ones within 4 ms of
  /// the first write to the file `written`, the sliver of a run where a
  /// change is written, in a run that is mostly starting and ending.
  static void kill_at_random(pid_t pid, int round, std::chrono::microseconds run,
                             const std::filesystem::path& written, std::mt19937& random);

  /// Whether a program other than this build's runs (the Windows build).
  [[nodiscard]] bool runs_foreign_program() const;

  /// Runs this build's own program, with the foreign program's C:\ as its
  /// C:\, so that the two can work on the same files.
  Transcript run_this_build_on_foreign_drive(std::string_view input,
                                             const std::vector<std::string>& arguments = {});

  /// The host folder that is the program's C:\.
  [[nodiscard]] std::filesystem::path c_drive() const;
  /// The host path of a file named relative to C:\, such as
  /// "Program Files/recentLogs.txt".
  [[nodiscard]] std::filesystem::path on_c(std::string_view relative) const;
  /// Makes a folder on C: beside the program's own.
  void make_folder_on_c(std::string_view relative) const;

  /// The bytes of a host file; fails the test if it cannot be read.
  static std::string file_bytes(const std::filesystem::path& path);
  /// Writes a host file, creating its folders.
  static void write_file(const std::filesystem::path& path, std::string_view bytes);

  /// The bytes the recent-logs file holds.
  [[nodiscard]] std::string recent_logs() const;

  std::filesystem::path temp_;

 private:
  /// A program's command line and environment, made ready for execve.
  struct Command {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    static std::vector<char*> pointers(std::vector<std::string>& strings);
  };
  [[nodiscard]] Command command_for(const std::vector<std::string>& arguments, bool this_build) const;
  Transcript run_once(std::string_view input, const std::vector<std::string>& arguments, bool this_build = false);
};

/// "\n" as the Windows build stores it: "\r\n".
std::string crlf(std::string_view text);

/// The banner and main menu as the program prints them at start-up.
extern const std::string kStart;
/// The main menu with its prompt, as printed at every pass.
extern const std::string kMenu;

}  // namespace inkwick::testing
