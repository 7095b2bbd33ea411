// Keeps fuzzed runs inside their sandbox: host absolute paths ("/...") are
// refused, so arbitrary input can never reach the real file system.
#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"

namespace inkwick::testing {

class SandboxedFileSystem final : public platform::FileSystem {
 public:
  explicit SandboxedFileSystem(platform::FileSystem& inner) : inner_(inner) {}

  std::unique_ptr<platform::InputFile> open_for_reading(const std::string& path) override {
    return inside(path) ? inner_.open_for_reading(path) : nullptr;
  }
  std::unique_ptr<platform::OutputFile> create_new(const std::string& path) override {
    return inside(path) ? inner_.create_new(path) : nullptr;
  }
  std::unique_ptr<platform::OutputFile> replace(const std::string& path) override {
    return inside(path) ? inner_.replace(path) : nullptr;
  }
  std::unique_ptr<platform::OutputFile> open_for_appending(const std::string& path) override {
    return inside(path) ? inner_.open_for_appending(path) : nullptr;
  }
  bool file_exists(const std::string& path) override { return inside(path) && inner_.file_exists(path); }
  bool folder_exists(const std::string& path) override { return inside(path) && inner_.folder_exists(path); }
  bool same_file(const std::string& a, const std::string& b) override {
    return inside(a) && inside(b) && inner_.same_file(a, b);
  }
  std::string shown_address(const std::string& path) override { return inner_.shown_address(path); }

 private:
  static bool inside(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;  // a host absolute path
    const bool on_a_drive = path.front() == '\\' || (path.size() >= 2 && path[1] == ':');
    // ".." never leaves a drive, but may climb out of the working directory.
    return on_a_drive || path.find("..") == std::string::npos;
  }

  platform::FileSystem& inner_;
};

}  // namespace inkwick::testing
