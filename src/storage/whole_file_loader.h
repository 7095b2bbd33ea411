// Reads a text file back the way the program shows and scans it: every line
// followed by "\n", then one more "\n" at the end. Streams: the text is handed
// on piece by piece, so a file of any size loads in small, bounded memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_system.h"

namespace inkwick::storage {

/// Calls `piece` with consecutive pieces of the loaded text, in order, until
/// the whole of it has been handed on. An empty file loads as "\n". A read
/// that fails ends the loading there, without the line ends of the end of
/// the file, and its reason is returned.
std::error_code load_whole_file(platform::InputFile& file, const std::function<void(std::string_view)>& piece);

/// The first this many bytes of a file are read as they are taken: below
/// that, a second thread costs more than it saves.
inline constexpr std::size_t kReadAloneAtFirst = 8 * 1024 * 1024;

/// The same, with a second thread reading a large file ahead, past its first
/// `read_alone_at_first` bytes, while `piece` works on what was read before,
/// so that reading and handling the text no longer take turns. Each piece is
/// good until `piece` returns.
std::error_code load_whole_file_reading_ahead(platform::InputFile& file,
                                              const std::function<void(std::string_view)>& piece,
                                              std::size_t read_alone_at_first = kReadAloneAtFirst);

/// The whole loaded text in one string, for small files; `error`, when given,
/// tells why a read failed.
std::string load_whole_file(platform::InputFile& file, std::error_code* error = nullptr);

}  // namespace inkwick::storage
