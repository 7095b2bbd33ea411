// Loading a large file with a second thread reading ahead, so that reading
// and handling the text no longer take turns.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <system_error>

#include "platform/file_system.h"

namespace inkwick::storage {

/// The first this many bytes of a file are read as they are taken: below
/// that, a second thread costs more than it saves.
inline constexpr std::size_t kReadAloneAtFirst = 8 * 1024 * 1024;

/// As for_each_piece (storage/whole_file_loader.h), with a second thread
/// reading the file ahead, past its first `read_alone_at_first` bytes, while
/// `piece` works on what was read before. Each piece is good until `piece`
/// returns.
std::error_code for_each_piece_reading_ahead(platform::InputFile& file,
                                             const std::function<void(std::string_view)>& piece,
                                             std::size_t read_alone_at_first = kReadAloneAtFirst);

}  // namespace inkwick::storage
