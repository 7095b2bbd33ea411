// The console dialogue: what the program says, and the rules by which every
// question reads its answer. Each rule consumes exactly the characters it
// states; whatever it leaves stays pending and answers the next question.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace inkwick::shell {

/// Thrown by a read that finds the console input ended. The main menu loop
/// catches it and ends the program; everything accepted earlier is already
/// in its files.
struct InputEnded {};

/// Upper-cases 'a' to 'z'; every other byte stays as it is.
char to_upper(char c);

class Dialogue {
 public:
  explicit Dialogue(platform::Console& console) : console_(console) {}

  /// Prints `text` exactly as it stands.
  void say(std::string_view text);

  /// Single-key answer: prints `prompt`, takes one character (a line feed
  /// counts) and, unless it was a line feed, discards exactly one more.
  char ask_key(std::string_view prompt);

  /// Yes/no question: a single-key answer in which Enter alone gives 'Y',
  /// upper-cased.
  char ask_yes_no(std::string_view prompt);

  /// Bounded line read with limit N: prints `prompt` and returns the line
  /// typed, without its line feed, if it holds at most N-1 characters. A
  /// longer line is discarded whole, a message names the limit and the
  /// question is asked again.
  std::string ask_line(std::string_view prompt, std::size_t limit);

  /// Number read: prints `prompt`, skips blanks, tabs and line feeds, reads
  /// an optional sign and decimal digits, then discards exactly one more
  /// character. When no number comes, the rest of that line is discarded, a
  /// message says so and the question is asked again. Numbers beyond the
  /// 64-bit range are held at its ends.
  std::int64_t ask_number(std::string_view prompt);

  /// A question that nothing typed before it may answer: discards what is
  /// left of the line typed before it, prints `prompt` and reads one fresh
  /// line whole, returned without its line feed. Input that ends before the
  /// line feed answers nothing: InputEnded.
  std::string ask_fresh_line(std::string_view prompt);

  /// Pause: prints `prompt` and waits for a key as a single-key answer.
  void pause(std::string_view prompt);

  /// Acknowledgement read: takes exactly one character.
  void acknowledge();

  /// Shows everything said so far.
  void flush() { console_.flush(); }

 private:
  char next_char();
  bool next_char_or_end(char& c);
  void discard_rest_of_line();

  platform::Console& console_;
  bool inside_typed_line_ = false;  ///< the last character read was not a line feed
};

}  // namespace inkwick::shell
