// A file system that fails on purpose: the k-th open, the k-th write, the
// k-th read or the k-th placing of a new file of a run fails, as a missing
// folder, a full disk or a failing disk would; or the k-th new file is placed
// but its folder cannot be flushed. It keeps the promise of the real one: a
// failed write leaves nothing behind.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_system.h"
#include "support/forwarding_file_system.h"

namespace inkwick::testing {

class FaultyFileSystem final : public ForwardingFileSystem {
 public:
  enum class Fault { none, open, write, read, place, folder_flush };

  /// Fails the `nth` (from 1) operation of kind `fault`; 0 fails none. The
  /// writing of a new file counts as an open and then a write.
  FaultyFileSystem(platform::FileSystem& inner, Fault fault, std::size_t nth)
      : ForwardingFileSystem(inner), fault_(fault), nth_(nth) {}

  /// The reasons the faults give.
  static std::error_code open_failure() { return std::make_error_code(std::errc::permission_denied); }
  static std::error_code write_failure() { return std::make_error_code(std::errc::no_space_on_device); }
  static std::error_code read_failure() { return std::make_error_code(std::errc::io_error); }
  static std::error_code place_failure() { return std::make_error_code(std::errc::read_only_file_system); }
  static std::error_code flush_failure() { return std::make_error_code(std::errc::io_error); }

  platform::Opened<platform::InputFile> open_for_reading(const std::string& path) override {
    if (open_fails()) return {nullptr, open_failure()};
    platform::Opened<platform::InputFile> opened = inner_.open_for_reading(path);
    if (opened.file) opened.file = std::make_unique<Input>(*this, std::move(opened.file));
    return opened;
  }
  platform::Opened<platform::NewFile> prepare_new_file(const std::string& path, std::string_view text) override {
    if (open_fails()) return {nullptr, open_failure()};
    if (write_fails()) return {nullptr, write_failure()};
    return placed_by_this(inner_.prepare_new_file(path, text));
  }
  platform::Opened<platform::NewFile> prepare_replacement(const std::string& path, std::string_view text) override {
    if (open_fails()) return {nullptr, open_failure()};
    if (write_fails()) return {nullptr, write_failure()};
    return placed_by_this(inner_.prepare_replacement(path, text));
  }
  platform::Opened<platform::OutputFile> open_for_appending(const std::string& path) override {
    if (open_fails()) return {nullptr, open_failure()};
    platform::Opened<platform::OutputFile> opened = inner_.open_for_appending(path);
    if (opened.file) opened.file = std::make_unique<Output>(*this, std::move(opened.file));
    return opened;
  }

  /// How many opens, writes, reads and placings the run has asked for so far.
  [[nodiscard]] std::size_t opens() const { return opens_; }
  [[nodiscard]] std::size_t writes() const { return writes_; }
  [[nodiscard]] std::size_t reads() const { return reads_; }
  [[nodiscard]] std::size_t placings() const { return placings_; }
  /// Whether the planned fault has happened.
  [[nodiscard]] bool fault_happened() const { return fault_happened_; }

 private:
  class Output final : public platform::OutputFile {
   public:
    Output(FaultyFileSystem& owner, std::unique_ptr<platform::OutputFile> inner)
        : owner_(owner), inner_(std::move(inner)) {}
    std::error_code append(std::string_view text) override {
      return owner_.write_fails() ? write_failure() : inner_->append(text);
    }
    std::error_code append_to_empty(std::string_view text) override {
      return owner_.write_fails() ? write_failure() : inner_->append_to_empty(text);
    }
    std::error_code take_back_last_append() override { return inner_->take_back_last_append(); }

   private:
    FaultyFileSystem& owner_;
    std::unique_ptr<platform::OutputFile> inner_;
  };

  /// A place that fails leaves the file where it was; a folder that cannot
  /// be flushed fails once the file is in place.
  class New final : public platform::NewFile {
   public:
    New(FaultyFileSystem& owner, std::unique_ptr<platform::NewFile> inner) : owner_(owner), inner_(std::move(inner)) {}
    platform::Placed place() override {
      ++owner_.placings_;
      if (owner_.counts_as_fault(Fault::place, owner_.placings_)) return {false, place_failure()};
      platform::Placed placed = inner_->place();
      if (placed.in_place && owner_.counts_as_fault(Fault::folder_flush, owner_.placings_)) {
        placed.error = flush_failure();
      }
      return placed;
    }
    std::error_code take_back() override { return inner_->take_back(); }

   private:
    FaultyFileSystem& owner_;
    std::unique_ptr<platform::NewFile> inner_;
  };

  platform::Opened<platform::NewFile> placed_by_this(platform::Opened<platform::NewFile> opened) {
    if (opened.file) opened.file = std::make_unique<New>(*this, std::move(opened.file));
    return opened;
  }

  class Input final : public platform::InputFile {
   public:
    Input(FaultyFileSystem& owner, std::unique_ptr<platform::InputFile> inner)
        : owner_(owner), inner_(std::move(inner)) {}
    platform::ReadResult read(std::span<char> buffer) override {
      if (owner_.read_fails()) return {0, read_failure()};
      return inner_->read(buffer);
    }
    platform::ReadResult read_stored(std::span<char> buffer) override {
      if (owner_.read_fails()) return {0, read_failure()};
      return inner_->read_stored(buffer);
    }

   private:
    FaultyFileSystem& owner_;
    std::unique_ptr<platform::InputFile> inner_;
  };

  bool open_fails() { return counts_as_fault(Fault::open, ++opens_); }
  bool write_fails() { return counts_as_fault(Fault::write, ++writes_); }
  bool read_fails() { return counts_as_fault(Fault::read, ++reads_); }
  bool counts_as_fault(Fault kind, std::size_t count) {
    if (fault_ != kind || count != nth_) return false;
    fault_happened_ = true;
    return true;
  }

  Fault fault_;
  std::size_t nth_;
  std::size_t opens_ = 0;
  std::size_t writes_ = 0;
  std::size_t reads_ = 0;
  std::size_t placings_ = 0;
  bool fault_happened_ = false;
};

}  // namespace inkwick::testing
