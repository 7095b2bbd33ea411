// Reads a text file back the way the program shows and scans it: every line
// followed by "\n", a last line without one included. Streams: the text is
// handed on piece by piece, so a file of any size loads in small, bounded
// memory.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_system.h"

namespace inkwick::storage {

/// Calls `piece` with consecutive pieces of the file's text, in order, until
/// the whole of it has been handed on, then a line feed if the last line has
/// none; never holds the whole text, and each piece is good until `piece`
/// returns. An empty file hands on nothing. A read that fails ends there,
/// without that line feed, and its reason is returned.
std::error_code for_each_piece(platform::InputFile& file, const std::function<void(std::string_view)>& piece);

/// The whole text in one string, for small files; `error`, when given,
/// tells why a read failed.
std::string load_whole_file(platform::InputFile& file, std::error_code* error = nullptr);

}  // namespace inkwick::storage
