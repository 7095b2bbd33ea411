// Text as people type it: UTF-8, counted in characters. A valid UTF-8
// sequence is one character, whatever its width on a screen; a byte that is
// not part of a valid sequence (such as a letter of an old single-byte code
// page) is one character of its own. Text that is all ASCII counts one
// character per byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace inkwick::text {

/// How many bytes a character beginning with `lead` takes if it is valid
/// UTF-8: 1 for ASCII and for a byte that begins no sequence, else 2 to 4.
std::size_t expected_length(char lead);

/// Whether `byte` can stand at `index` (1 to 3) of a sequence begun by
/// `lead`. Overlong forms, surrogates and values past U+10FFFF never pass.
bool continues(char lead, std::size_t index, char byte);

/// The length in bytes of the first character of `text`: a whole valid
/// sequence, or one byte. 0 for empty text.
std::size_t first_character_length(std::string_view text);

/// How many characters `text` holds.
std::size_t character_count(std::string_view text);

/// The first `count` characters of `text` (all of it when it holds fewer);
/// never ends inside a valid sequence.
std::string_view truncate_to_characters(std::string_view text, std::size_t count);

/// U+FFFD, written where a byte is no part of valid UTF-8.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

/// Whether every byte of `text` is part of a valid UTF-8 sequence.
bool is_valid_utf8(std::string_view text);

/// `text` when it is valid UTF-8; otherwise `buffer` holding it with every
/// byte that is no part of a valid sequence replaced by U+FFFD.
std::string_view as_valid_utf8(std::string_view text, std::string& buffer);

}  // namespace inkwick::text
