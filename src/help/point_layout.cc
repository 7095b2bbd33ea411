/*
 * Fills lines greedily: each word joins the current line if it fits with a blank before it, and
 * otherwise the line is put out and a new one begun.
 */
#include "help/point_layout.h"

#include <algorithm>
#include <vector>

#include "text/utf8.h"

namespace inkwick::help {
namespace {

constexpr std::string_view kPointStart = "-- ";
constexpr std::string_view kContinuation = "   ";

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = text.find_first_not_of(' ');
  while (start != std::string_view::npos) {
    // The last word has no blank after it; min turns npos into the text's length.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    words.push_back(text.substr(start, end - start));
    start = text.find_first_not_of(' ', end);
  }
  return words;
}

}  // namespace

std::string as_point(std::string_view text) {
  std::string laid_out;
  std::string line;
  std::size_t line_width = 0;  // in characters
  for (std::string_view word : words_of(text)) {
    const std::size_t word_width = text::character_count(word);
    if (line.empty()) {
      line = kPointStart;
      line_width = kPointStart.size();
    } else if (line_width + 1 + word_width > kPageWidth) {
      laid_out += line + '\n';
      line = kContinuation;
      line_width = kContinuation.size();
    } else {
      line += ' ';
      ++line_width;
    }
    line += word;
    line_width += word_width;
  }
  if (!line.empty()) laid_out += line + '\n';
  return laid_out;
}

}  // namespace inkwick::help
