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

/// One piece of a file's text as read: empty at the end of the file, or
/// why the read failed.
struct FilePiece {
  std::string_view text;
  std::error_code error;
};

/// Hands each piece `read_next` gives to `piece`, in order, until the end of
/// the file, then a line feed if the last line has none. A read that fails
/// ends there, without that line feed, and its reason is returned.
std::error_code hand_on_pieces(const std::function<FilePiece()>& read_next,
                               const std::function<void(std::string_view)>& piece);

/// Calls `piece` with consecutive pieces of the file's text, in order, until
/// the whole of it has been handed on; never holds the whole text. An empty
/// file hands on nothing. A read that fails ends there, and its reason is
/// returned.
std::error_code for_each_piece(platform::InputFile& file, const std::function<void(std::string_view)>& piece);

/// The whole text in one string, for small files; `error`, when given,
/// tells why a read failed.
std::string load_whole_file(platform::InputFile& file, std::error_code* error = nullptr);

}  // namespace inkwick::storage
