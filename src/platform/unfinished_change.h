// A change written into a ledger in place, on a host that renames no new
// file over an open one, is not one step: a program stopped in the middle of
// the write would leave the new lines followed by the old tail. So the new
// ledger, written whole beside the old one and flushed, is first sealed and
// given a name of its own next to it, ".NAME.unfinished": from then on the
// change is made, and whoever opens the ledger next finishes it from that
// file before anything else. The seal is one line after the new ledger's
// bytes, telling their size, their check value (text/stored_check.h) and the
// ledger it is for; a file without a whole seal that matches is no change to
// finish.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace inkwick::platform {

/// What the seal of an unfinished change tells.
struct UnfinishedChange {
  std::uint64_t size = 0;    ///< the new ledger's bytes, before the seal
  std::uint64_t check = 0;   ///< their check value
  std::uint64_t ledger = 0;  ///< the number the host knows the ledger's file by
};

/// The longest seal; reading this much of the end of a file finds one.
inline constexpr std::size_t kLongestSeal = 128;

/// The name of the unfinished change of the ledger file named `file_name`.
std::string unfinished_change_name(std::string_view file_name);

/// The seal that follows the new ledger's bytes.
std::string seal_of(const UnfinishedChange& change);

/// The seal that ends a file of `file_size` bytes, of which `end` holds the
/// last ones (kLongestSeal of them, or all when there are fewer): nothing
/// unless the file ends in a whole seal that stands right after the size it
/// tells.
std::optional<UnfinishedChange> seal_at_end(std::string_view end, std::uint64_t file_size);

}  // namespace inkwick::platform
