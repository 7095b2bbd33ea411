// A file system that hands every call on to another: test file systems
// derive from it and override only the calls they change.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_system.h"

namespace inkwick::testing {

// Passes each call to the file system given at construction and returns its answer unchanged, so a
// derived class starts from the behaviour of the wrapped one. An override does its own check or
// count and then calls inner_ itself. A call that a derived class does not override goes straight
// to inner_.
class ForwardingFileSystem : public platform::FileSystem {
 public:
  explicit ForwardingFileSystem(platform::FileSystem& inner) : inner_(inner) {}

  // The opened file is the inner system's own object, so reads on it do not come back through
  // here; a derived class that must see them wraps the file, as FaultyFileSystem does.
  platform::Opened<platform::InputFile> open_for_reading(const std::string& path) override {
    return inner_.open_for_reading(path);
  }
  platform::Opened<platform::NewFile> prepare_new_file(const std::string& path, std::string_view text) override {
    return inner_.prepare_new_file(path, text);
  }
  platform::Opened<platform::NewFile> prepare_replacement(const std::string& path, std::string_view text) override {
    return inner_.prepare_replacement(path, text);
  }
  platform::Opened<platform::OutputFile> open_for_appending(const std::string& path) override {
    return inner_.open_for_appending(path);
  }
  platform::Opened<platform::RewritableFile> open_for_rewriting(const std::string& path) override {
    return inner_.open_for_rewriting(path);
  }
  std::error_code remove_file(const std::string& path) override { return inner_.remove_file(path); }
  platform::Probe probe(const std::string& path) override { return inner_.probe(path); }
  std::string host_name(const std::string& path) override { return inner_.host_name(path); }
  bool folder_exists(const std::string& path) override { return inner_.folder_exists(path); }
  bool same_file(const std::string& a, const std::string& b) override { return inner_.same_file(a, b); }
  std::string shown_address(const std::string& path) override { return inner_.shown_address(path); }

 protected:
  // Held by reference, not owned: the wrapped file system must outlive this one.
  platform::FileSystem& inner_;
};

}  // namespace inkwick::testing
