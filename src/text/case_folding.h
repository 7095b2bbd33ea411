// Letters compared regardless of case, beyond A to Z: the simple case
// folding of the Latin, Greek, Cyrillic, Armenian and Georgian alphabets and
// of the full-width Latin letters, so that "CAFÉ" and "café", "ΑΘΉΝΑ" and
// "αθήνα", "МОСКВА" and "москва" match.
#pragma once

#include <string>
#include <string_view>

namespace inkwick::text {

/// `text` with every letter that has a lower-case form in it (for ß, ẞ and ſ
/// their plain forms ß and s); a byte that is no part of valid UTF-8 is kept
/// as it is.
std::string folded_case(std::string_view text);

}  // namespace inkwick::text
