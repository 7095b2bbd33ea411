// A check value of a file's stored bytes: what an undo record keeps to know a
// ledger again without keeping a copy of it, and what a new ledger kept to be
// written into the old one in place is known whole by. Both builds, every host, give
// the same value for the same bytes, whatever pieces they come in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace inkwick::text {

class StoredCheck {
 public:
  /// The next bytes, after those added before.
  void add(std::string_view bytes);

  /// The check value of every byte added so far; more may be added after.
  [[nodiscard]] std::uint64_t value() const;

  /// The bytes added so far.
  [[nodiscard]] std::uint64_t size() const { return size_; }

 private:
  void mix(std::uint64_t word);

  std::uint64_t state_ = 0x243F6A8885A308D3;
  std::uint64_t size_ = 0;
  /// The bytes of a word not yet whole.
  std::array<unsigned char, 8> partial_{};
};

/// A check value as an undo record writes it: 16 hexadecimal digits.
std::string check_text(std::uint64_t check);

/// The check value of `bytes` alone.
std::uint64_t check_of(std::string_view bytes);

}  // namespace inkwick::text
