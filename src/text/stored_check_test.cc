#include "text/stored_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

namespace inkwick::text {
namespace {

/// Bytes of every kind: line ends of both builds, bytes above 127, zeros.
std::string some_bytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(random() % 256));
  return bytes;
}

TEST(StoredCheck, TheValueIsTheSameInWhateverPiecesTheBytesCome) {
  std::mt19937 random(7);
  for (const std::size_t size : {0UL, 1UL, 7UL, 8UL, 9UL, 63UL, 64UL, 65UL, 1000UL}) {
    const std::string bytes = some_bytes(size, static_cast<unsigned>(size));
    for (int split = 0; split < 20; ++split) {
      StoredCheck check;
      for (std::size_t at = 0; at < size;) {
        const std::size_t piece = std::min<std::size_t>(size - at, random() % 12);
        check.add(std::string_view(bytes).substr(at, piece));
        at += piece;
        // Asked part-way, and more added after.
        if (piece == 3) static_cast<void>(check.value());
      }
      EXPECT_EQ(check.value(), check_of(bytes)) << size;
      EXPECT_EQ(check.size(), size);
    }
  }
  // The same on every build and host, so that an undo copy written by one is
  // read by any other.
  EXPECT_EQ(check_text(check_of("")), check_text(StoredCheck().value()));
  EXPECT_EQ(check_text(check_of("01/02/26................Lunch...$12.50\r\n")), "730e9bba4a634547");
}

TEST(StoredCheck, AnyChangeOfTheBytesChangesTheValue) {
  const std::string ledger = some_bytes(4096, 1);
  std::set<std::uint64_t> seen = {check_of(ledger)};
  std::size_t changes = 1;
  const auto differs = [&](const std::string& changed) {
    ++changes;
    return seen.insert(check_of(changed)).second;
  };
  for (std::size_t at = 0; at < ledger.size(); at += 97) {
    std::string one_bit = ledger;
    one_bit[at] = static_cast<char>(one_bit[at] ^ 1);
    EXPECT_TRUE(differs(one_bit)) << at;
    std::string swapped = ledger;
    std::swap(swapped[at], swapped[(at + 8) % ledger.size()]);
    if (swapped != ledger) {
      EXPECT_TRUE(differs(swapped)) << at;
    }
  }
  // Bytes cut off or added at the end, zeros too.
  EXPECT_TRUE(differs(ledger.substr(0, ledger.size() - 1)));
  EXPECT_TRUE(differs(ledger + std::string(1, '\0')));
  EXPECT_TRUE(differs(ledger + std::string(8, '\0')));
  EXPECT_TRUE(differs(std::string(1, '\0') + ledger));
  EXPECT_EQ(seen.size(), changes);
}

}  // namespace
}  // namespace inkwick::text
