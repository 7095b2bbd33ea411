// Finds the amounts in a ledger's text. Every '$' marks an amount: all the
// characters after it, stopping before a line feed or a capital 'N'. The
// character the amount stopped at is looked at again (a '$' there starts the
// next amount); characters of an amount are not. The text can come in pieces
// of any size, split anywhere.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "text/byte_scan.h"

namespace inkwick::amounts {

/// `AmountFound` receives the text of each amount found, at least one
/// character, as `found(text, ends)`; a '$' with nothing after it gives none.
/// An amount that runs on past the end of a piece is handed on piece by
/// piece, in order: each piece of it but the last with `ends` false, the last
/// (which may then be empty) with `ends` true. The scanner is a template so that the view's
/// adding up of each amount is compiled into its loop, without a call.
template <typename AmountFound>
class AmountScanner {
 public:
  explicit AmountScanner(AmountFound found) : found_(std::move(found)) {}

  /// Scans the next piece of the text.
  void scan(std::string_view piece) {
    const char* at = piece.data();
    const char* const end = at + piece.size();
    if (running_on_) at = read_amount(at, end);
    if (at < end) at = scan_blocks(at, end);
    while (at < end) {
      const void* const dollar = std::memchr(at, '$', static_cast<std::size_t>(end - at));
      if (dollar == nullptr) return;
      at = read_amount(static_cast<const char*>(dollar) + 1, end);
    }
  }

  /// Ends the text: an amount still running on ends here.
  void finish() {
    if (running_on_ && handed_a_part_) found_({}, true);
    running_on_ = false;
    handed_a_part_ = false;
  }

 private:
  /// Reads the amounts whose '$' stands in whole blocks of 64 characters
  /// from `at`; returns where the rest of the piece is to be scanned from. A
  /// line holds about one amount, so a block of 64 rarely holds more than
  /// one, and whether it does is better foreseen than for a block of 16.
  const char* scan_blocks(const char* at, const char* end) {
    const char* next = at;  // characters before this belong to an amount
    const char* block = at;
    for (; end - block >= 64; block += 64) {
      for (std::uint64_t dollars = text::bytes_in_64(block, '$'); dollars != 0; dollars &= dollars - 1) {
        const char* const dollar = block + std::countr_zero(dollars);
        if (dollar < next) continue;
        next = read_short_amount(dollar + 1, end);
        if (running_on_) return end;
      }
    }
    return next > block ? next : block;
  }

  /// The first line feed or 'N' in [at, end), or `end`. An amount as the
  /// entry dialogue writes it ends within its first block.
  static const char* find_stop(const char* at, const char* end) {
    for (; end - at >= 16; at += 16) {
      const text::Bytes16 bytes = text::Bytes16::load(at);
      if (const std::uint32_t stops = (bytes.equal('\n') | bytes.equal('N')).marks(); stops != 0) {
        return at + std::countr_zero(stops);
      }
    }
    while (at < end && *at != '\n' && *at != 'N') ++at;
    return at;
  }

  /// read_amount, the usual amount, which stops within sixteen characters
  /// of the piece, the short way.
  const char* read_short_amount(const char* at, const char* end) {
    if (end - at >= 16) {
      const text::Bytes16 bytes = text::Bytes16::load(at);
      if (const std::uint32_t stops = (bytes.equal('\n') | bytes.equal('N')).marks(); stops != 0) {
        const auto length = static_cast<std::size_t>(std::countr_zero(stops));
        if (length != 0) found_(std::string_view(at, length), true);
        return at + length;
      }
    }
    return read_amount(at, end);
  }

  /// Reads the amount that starts at `at`; returns the character to look at
  /// next (where it stopped) or `end` when it runs on past the piece.
  const char* read_amount(const char* at, const char* end) {
    const char* const stop = find_stop(at, end);
    const std::string_view text(at, static_cast<std::size_t>(stop - at));
    if (stop == end) {
      // The amount may go on in the next piece.
      running_on_ = true;
      if (!text.empty()) {
        found_(text, false);
        handed_a_part_ = true;
      }
      return end;
    }
    if (!text.empty() || handed_a_part_) found_(text, true);
    running_on_ = false;
    handed_a_part_ = false;
    return stop;  // the stop character is looked at again
  }

  AmountFound found_;
  bool running_on_ = false;     ///< an amount ran past the end of the last piece
  bool handed_a_part_ = false;  ///< ... and some of its text has been handed on
};

}  // namespace inkwick::amounts
