#include "storage/whole_file_loader.h"

#include <memory>

namespace inkwick::storage {
namespace {

/// Large enough that reading costs little more than copying.
constexpr std::size_t kChunkSize = 64 * 1024;

}  // namespace

void load_whole_file(platform::InputFile& file, const std::function<void(std::string_view)>& piece) {
  const auto buffer = std::make_unique<char[]>(kChunkSize);
  bool line_open = false;  // text was handed on since the last line feed
  for (std::size_t got = 0; (got = file.read(std::span<char>(buffer.get(), kChunkSize))) > 0;) {
    line_open = buffer[got - 1] != '\n';
    piece(std::string_view(buffer.get(), got));
  }
  // A last line without its line feed gets one, and the end one more.
  piece(line_open ? "\n\n" : "\n");
}

std::string load_whole_file(platform::InputFile& file) {
  std::string text;
  load_whole_file(file, [&text](std::string_view part) { text.append(part); });
  return text;
}

}  // namespace inkwick::storage
