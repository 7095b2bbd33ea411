// A file system that fails on purpose: the k-th open or the k-th write of a
// run fails, as a full disk, a missing folder or a lost device would. It
// keeps the promise of the real one: a failed write leaves nothing behind.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace inkwick::testing {

class FaultyFileSystem final : public platform::FileSystem {
 public:
  enum class Fault { none, open, write };

  /// Fails the `nth` (from 1) operation of kind `fault`; 0 fails none.
  FaultyFileSystem(platform::FileSystem& inner, Fault fault, std::size_t nth)
      : inner_(inner), fault_(fault), nth_(nth) {}

  std::unique_ptr<platform::InputFile> open_for_reading(const std::string& path) override {
    return open_fails() ? nullptr : inner_.open_for_reading(path);
  }
  std::unique_ptr<platform::OutputFile> create_new(const std::string& path) override {
    return open_fails() ? nullptr : wrap(inner_.create_new(path));
  }
  std::unique_ptr<platform::OutputFile> replace(const std::string& path) override {
    return open_fails() ? nullptr : wrap(inner_.replace(path));
  }
  std::unique_ptr<platform::OutputFile> open_for_appending(const std::string& path) override {
    return open_fails() ? nullptr : wrap(inner_.open_for_appending(path));
  }
  bool file_exists(const std::string& path) override { return inner_.file_exists(path); }
  bool folder_exists(const std::string& path) override { return inner_.folder_exists(path); }
  bool same_file(const std::string& a, const std::string& b) override { return inner_.same_file(a, b); }
  std::string shown_address(const std::string& path) override { return inner_.shown_address(path); }

  /// How many opens and writes the run has asked for so far.
  [[nodiscard]] std::size_t opens() const { return opens_; }
  [[nodiscard]] std::size_t writes() const { return writes_; }
  /// Whether the planned fault has happened.
  [[nodiscard]] bool fault_happened() const { return fault_happened_; }

 private:
  class File final : public platform::OutputFile {
   public:
    File(FaultyFileSystem& owner, std::unique_ptr<platform::OutputFile> inner)
        : owner_(owner), inner_(std::move(inner)) {}
    bool append(std::string_view text) override { return !owner_.write_fails() && inner_->append(text); }

   private:
    FaultyFileSystem& owner_;
    std::unique_ptr<platform::OutputFile> inner_;
  };

  std::unique_ptr<platform::OutputFile> wrap(std::unique_ptr<platform::OutputFile> file) {
    if (!file) return nullptr;
    return std::make_unique<File>(*this, std::move(file));
  }

  bool open_fails() { return counts_as_fault(Fault::open, ++opens_); }
  bool write_fails() { return counts_as_fault(Fault::write, ++writes_); }
  bool counts_as_fault(Fault kind, std::size_t count) {
    if (fault_ != kind || count != nth_) return false;
    fault_happened_ = true;
    return true;
  }

  platform::FileSystem& inner_;
  Fault fault_;
  std::size_t nth_;
  std::size_t opens_ = 0;
  std::size_t writes_ = 0;
  bool fault_happened_ = false;
};

}  // namespace inkwick::testing
