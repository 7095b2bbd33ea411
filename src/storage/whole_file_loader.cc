#include "storage/whole_file_loader.h"

#include <cstddef>
#include <memory>

namespace inkwick::storage {
namespace {

/// Large enough that reading costs little more than copying.
constexpr std::size_t kPieceSize = 64 * 1024;

}  // namespace

std::error_code hand_on_pieces(const std::function<FilePiece()>& read_next,
                               const std::function<void(std::string_view)>& piece) {
  bool line_open = false;  // text was handed on since the last line feed
  for (FilePiece next = read_next();; next = read_next()) {
    if (next.error) return next.error;
    if (next.text.empty()) break;
    line_open = next.text.back() != '\n';
    piece(next.text);
  }
  if (line_open) piece("\n");
  return {};
}

std::error_code for_each_piece(platform::InputFile& file, const std::function<void(std::string_view)>& piece) {
  const auto buffer = std::make_unique_for_overwrite<char[]>(kPieceSize);
  return hand_on_pieces(
      [&] {
        const platform::ReadResult got = file.read({buffer.get(), kPieceSize});
        return FilePiece{{buffer.get(), got.size}, got.error};
      },
      piece);
}

std::string load_whole_file(platform::InputFile& file, std::error_code* error) {
  std::string text;
  const std::error_code failed = for_each_piece(file, [&text](std::string_view piece) { text.append(piece); });
  if (error != nullptr) *error = failed;
  return text;
}

}  // namespace inkwick::storage
