// Where the Linux build keeps drive C:.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace inkwick::testing {
namespace {

/// A user id that has no password entry, so no home folder either.
std::optional<uid_t> user_without_password_entry() {
  for (uid_t candidate = 45000; candidate < 46000; ++candidate) {
    if (::getpwuid(candidate) == nullptr) return candidate;
  }
  return std::nullopt;
}

struct Finish {
  int exit_status = -1;
  std::string output;
  std::string errors;
};

class DrivesFolderOnPosix : public ProgramTest {
 protected:
  /// Runs the program as `user` with only `environment` and the input "x\n",
  /// in the root folder, where that user can create nothing; its output and
  /// errors are kept in `folder`.
  static Finish run_as(uid_t user, const std::filesystem::path& folder, std::vector<std::string> environment) {
    const std::string input = (folder / "input").string();
    const std::string output = (folder / "output").string();
    const std::string errors = (folder / "errors").string();
    write_file(input, "x\n");
    // The user must reach the program: a copy in a folder anyone may enter,
    // as the test's own folders (a clone in a private temporary folder, say)
    // may not be.
    namespace fs = std::filesystem;
    const fs::path reachable = fs::temp_directory_path() / ("inkwick-no-home-" + std::to_string(::getpid()));
    fs::create_directories(reachable);
    fs::permissions(reachable, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    std::string program = (reachable / "inkwick").string();
    fs::copy_file(INKWICK_PROGRAM, program, fs::copy_options::overwrite_existing);
    const pid_t child = ::fork();
    if (child == 0) {
      const int in = ::open(input.c_str(), O_RDONLY);
      const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(125);
      if (::chdir("/") != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(125);
      std::vector<char*> envp;
      for (std::string& variable : environment) envp.push_back(variable.data());
      envp.push_back(nullptr);
      char* argv[] = {program.data(), nullptr};
      ::execve(program.c_str(), argv, envp.data());
      ::_exit(126);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    fs::remove_all(reachable);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_bytes(output), file_bytes(errors)};
  }
};

TEST_F(DrivesFolderOnPosix, FirstStartMakesAPrivateCDriveWithProgramFiles) {
  EXPECT_FALSE(std::filesystem::exists(c_drive()));
  EXPECT_EQ(run("x\n").exit_status, 0);
  struct stat status {};
  ASSERT_EQ(::stat(c_drive().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700U);
  EXPECT_TRUE(std::filesystem::is_directory(on_c("Program Files")));
}

TEST_F(DrivesFolderOnPosix, WithoutAnyHomeFolderItSaysSoAndEndsBeforeTheBanner) {
  const std::optional<uid_t> user = user_without_password_entry();
  if (::geteuid() != 0 || !user) GTEST_SKIP() << "needs root to run as a user without a password entry";
  // The program is started directly, as that user: not through a runner
  // (an emulator for a build of another processor).
  if (const char* runner = std::getenv("INKWICK_TEST_RUNNER"); runner != nullptr && *runner != '\0') {
    GTEST_SKIP() << "the program runs through " << runner;
  }
  for (const std::vector<std::string>& environment :
       {std::vector<std::string>{"PATH=/usr/bin:/bin"}, std::vector<std::string>{"PATH=/usr/bin:/bin", "HOME="}}) {
    const Finish finish = run_as(*user, temp_, environment);
    EXPECT_EQ(finish.exit_status, 1) << environment.back();
    EXPECT_EQ(finish.output, "") << environment.back();
    EXPECT_EQ(finish.errors,
              "inkwick: no home folder: HOME is unset or empty and the password entry names none; "
              "set HOME or INKWICK_DRIVES\n")
        << environment.back();
  }
  EXPECT_FALSE(std::filesystem::exists("/.local/share/inkwick"));
}

}  // namespace
}  // namespace inkwick::testing
