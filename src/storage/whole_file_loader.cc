#include "storage/whole_file_loader.h"

#include <cstddef>
#include <memory>

namespace inkwick::storage {
namespace {

/// Large enough that a read costs little beyond the copy of its bytes, small
/// enough that the piece stays in the processor's cache while it is worked on.
constexpr std::size_t kPieceSize = 256 * 1024;

}  // namespace

std::error_code for_each_piece(platform::InputFile& file, const std::function<void(std::string_view)>& piece) {
  const auto buffer = std::make_unique_for_overwrite<char[]>(kPieceSize);
  bool line_open = false;  // text was handed on since the last line feed
  for (;;) {
    const platform::ReadResult got = file.read({buffer.get(), kPieceSize});
    if (got.error) return got.error;
    if (got.size == 0) break;
    const std::string_view text(buffer.get(), got.size);
    line_open = text.back() != '\n';
    piece(text);
  }
  if (line_open) piece("\n");
  return {};
}

std::string load_whole_file(platform::InputFile& file, std::error_code* error) {
  std::string text;
  const std::error_code failed = for_each_piece(file, [&text](std::string_view piece) { text.append(piece); });
  if (error != nullptr) *error = failed;
  return text;
}

}  // namespace inkwick::storage
