// The console dialogue: what the program says, and the rules by which every
// question reads its answer. Each rule consumes exactly the characters it
// states; whatever it leaves stays pending and answers the next question.
// A character is what text/utf8.h says: a valid UTF-8 sequence or one byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/failure.h"

namespace inkwick::shell {

/// Thrown by a read that finds the console input ended. The main menu loop
/// catches it and ends the program; everything accepted earlier is already
/// in its files. An exception rather than a Result: input may end at any of
/// the dialogue's many questions, some deep inside a step, and every one of
/// them ends the program the same way; a value would have to be handed up
/// through every caller in between, and a caller that forgot would go on
/// asking a closed input.
struct InputEnded {};

class Dialogue {
 public:
  explicit Dialogue(platform::Console& console) : console_(console) {}

  /// Prints `text` exactly as it stands.
  void say(std::string_view text);

  /// Single-key answer: prints `prompt`, takes one character (a line feed
  /// counts) and, unless it was a line feed, discards exactly one more.
  /// A character beyond ASCII gives its first byte, which answers no
  /// question.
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

  /// Tells standard error, not the dialogue, why something failed.
  void report(const platform::Failure& failure) { console_.report(platform::explanation(failure)); }

 private:
  bool next_byte_or_end(char& c);
  char next_byte();
  /// The character that `lead` begins: a whole valid UTF-8 sequence, or the
  /// lead byte alone, with whatever followed it put back.
  std::string rest_of_character(char lead);
  bool next_character_or_end(std::string& character);
  std::string next_character();
  void discard_rest_of_line();

  platform::Console& console_;
  /// Bytes read ahead to finish a character that turned out not to be one;
  /// they are the next to be read.
  std::string put_back_;
  bool inside_typed_line_ = false;  ///< the last character read was not a line feed
};

}  // namespace inkwick::shell
