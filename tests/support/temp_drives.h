// The real file system of this host on a fresh temporary drives folder, for
// in-process tests of code that reads and writes files by Windows paths.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "support/host_files.h"
#include "support/temp_folder.h"

namespace inkwick::testing {

class TempDrivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test runs in a process of its own, so the variable is ours.
    ::setenv("INKWICK_DRIVES", (temp_ / "drives").c_str(), 1);
    files_ = std::move(*platform::native_file_system());
  }

  void TearDown() override { files_.reset(); }

  /// The host path of a file named relative to C:\, such as
  /// "Program Files/recentLogs.txt".
  [[nodiscard]] std::filesystem::path on_c(std::string_view relative) const {
    return temp_ / "drives" / "c" / relative;
  }

  /// The bytes of a host file; empty when it cannot be read.
  static std::string file_bytes(const std::filesystem::path& path) { return read_host_file(path); }

  /// Writes a host file, creating its folders.
  static void write_file(const std::filesystem::path& path, std::string_view bytes) {
    write_host_file(path, bytes);
  }

  TempFolder folder_;
  const std::filesystem::path& temp_ = folder_.path();
  std::unique_ptr<platform::FileSystem> files_;
};

}  // namespace inkwick::testing
