// Keeps fuzzed runs inside their sandbox: host absolute paths ("/...") are
// refused, so arbitrary input can never reach the real file system.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_system.h"
#include "support/forwarding_file_system.h"

namespace inkwick::testing {

// Puts a check of the path's text, inside(), in front of the calls it overrides, and hands them to
// the wrapped file system only when the path passes. A refused path gets an answer in the form the
// call returns: permission_denied, an unusable state, an empty name or false. The check looks at
// no file, so it gives the same answer whether or not the path exists.
class SandboxedFileSystem final : public ForwardingFileSystem {
 public:
  explicit SandboxedFileSystem(platform::FileSystem& inner) : ForwardingFileSystem(inner) {}

  platform::Opened<platform::InputFile> open_for_reading(const std::string& path) override {
    if (!inside(path)) return {nullptr, outside()};
    return inner_.open_for_reading(path);
  }
  platform::Opened<platform::NewFile> prepare_new_file(const std::string& path, std::string_view text) override {
    if (!inside(path)) return {nullptr, outside()};
    return inner_.prepare_new_file(path, text);
  }
  platform::Opened<platform::NewFile> prepare_replacement(const std::string& path, std::string_view text) override {
    if (!inside(path)) return {nullptr, outside()};
    return inner_.prepare_replacement(path, text);
  }
  platform::Opened<platform::OutputFile> open_for_appending(const std::string& path) override {
    if (!inside(path)) return {nullptr, outside()};
    return inner_.open_for_appending(path);
  }
  platform::Probe probe(const std::string& path) override {
    if (!inside(path)) return {platform::FileState::unusable, outside()};
    return inner_.probe(path);
  }
  std::string host_name(const std::string& path) override { return inside(path) ? inner_.host_name(path) : ""; }
  bool folder_exists(const std::string& path) override { return inside(path) && inner_.folder_exists(path); }
  // Both paths must pass: an outside path is not even the same file as itself.
  bool same_file(const std::string& a, const std::string& b) override {
    return inside(a) && inside(b) && inner_.same_file(a, b);
  }

 private:
  static std::error_code outside() { return std::make_error_code(std::errc::permission_denied); }

  // Takes "C:\a\..\b" and "\a" as drive paths, and "notes/a" as relative to the working directory.
  // Refuses "", "/etc" and "../a"; a relative name such as "a..b" is refused too, since ".." is
  // looked for anywhere in the text.
  static bool inside(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;  // a host absolute path
    const bool on_a_drive = path.front() == '\\' || (path.size() >= 2 && path[1] == ':');
    // ".." never leaves a drive, but may climb out of the working directory.
    return on_a_drive || path.find("..") == std::string::npos;
  }
};

}  // namespace inkwick::testing
