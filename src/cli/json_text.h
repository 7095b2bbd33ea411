// JSON as the commands write it with --json: strings escaped so that any
// bytes a ledger or the recent-logs file holds make valid JSON.
#pragma once

#include <string>
#include <string_view>

namespace inkwick::cli {

/// Appends `text` as a JSON string, in quotes: '"' and '\' escaped, control
/// characters (and DEL, U+2028, U+2029) as escapes, every byte that is no
/// part of valid UTF-8 as U+FFFD, all else as it stands.
void append_json_string(std::string& out, std::string_view text);

/// Appends "NAME": and `value` as a JSON string.
void append_json_field(std::string& out, std::string_view name, std::string_view value);

}  // namespace inkwick::cli
