// Reading a large file with a second thread reading ahead, so that reading
// and working on what was read no longer take turns. It pays where a second
// core is free. The view, the export and the report read the stored bytes
// ahead: the reading thread only reads (the host's copy of the bytes is most
// of the cost of reading), and all the work on them, text mode's included,
// is done by the one who takes the pieces.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/file_system.h"

namespace inkwick::storage {

/// The first this many bytes of a file are read alone, a piece: a file of
/// one piece needs no second thread.
inline constexpr std::size_t kReadAloneAtFirst = 256 * 1024;

/// Starts `work` on a thread of its own, or throws std::system_error where
/// no thread is to be had, as std::thread does.
using ThreadStart = std::function<std::thread(std::function<void()> work)>;

/// std::thread itself.
std::thread start_thread(std::function<void()> work);

/// As for_each_stored_piece (storage/whole_file_loader.h), with a second
/// thread reading the file ahead, past its first `read_alone_at_first`
/// bytes, while `piece` works on what was read before; each piece is good
/// until `piece` returns; it may change the piece's bytes, which are its own
/// until then. Where no second thread can be started (`start` throws), each
/// piece is read when it is asked for.
std::error_code for_each_stored_piece_reading_ahead(platform::InputFile& file,
                                                    const std::function<void(std::span<char>)>& piece,
                                                    std::size_t read_alone_at_first = kReadAloneAtFirst,
                                                    const ThreadStart& start = start_thread);

/// As for_each_piece (storage/whole_file_loader.h), the file's text in
/// pieces, a line feed after a last line without one, with a second thread
/// reading ahead past the first piece.
std::error_code for_each_piece_reading_ahead(platform::InputFile& file,
                                             const std::function<void(std::string_view)>& piece);

}  // namespace inkwick::storage
