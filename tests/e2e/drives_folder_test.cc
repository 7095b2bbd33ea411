// Where the Linux build keeps drive C:.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "e2e/harness.h"

namespace inkwick::testing {
namespace {

using DrivesFolderOnPosix = ProgramTest;

TEST_F(DrivesFolderOnPosix, FirstStartMakesAPrivateCDriveWithProgramFiles) {
  EXPECT_FALSE(std::filesystem::exists(c_drive()));
  EXPECT_EQ(run("x\n").exit_status, 0);
  struct stat status {};
  ASSERT_EQ(::stat(c_drive().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700U);
  EXPECT_TRUE(std::filesystem::is_directory(on_c("Program Files")));
}

}  // namespace
}  // namespace inkwick::testing
