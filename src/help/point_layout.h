// How a help page lays out its points: a point begins with "-- ", its
// continuation lines with three blanks, and no line is wider than the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace inkwick::help {

/// The widest line a help page prints, in characters.
inline constexpr std::size_t kPageWidth = 79;

/// `text` laid out as one point: broken between words into lines of at most
/// kPageWidth characters, the first beginning "-- " and the others "   ",
/// each ending in a line feed. A word too long for a line gets a line of its
/// own. Empty for a text without words.
std::string as_point(std::string_view text);

}  // namespace inkwick::help
