/*
 * Implements the console over the process's standard streams. Output is queued and marked as
 * pending, and reading, checking delivery or destroying the console flushes it first, so a prompt
 * is on the screen before the program waits for its answer.
 */
#include "platform/console.h"

#include <cstdio>
#include <string>

#include "platform/standard_streams.h"

namespace inkwick::platform {
namespace {

class StandardConsole final : public Console {
 public:
  StandardConsole() = default;
  ~StandardConsole() override { flush(); }
  StandardConsole(const StandardConsole&) = delete;
  StandardConsole& operator=(const StandardConsole&) = delete;

  std::optional<char> read_char() override {
    flush();
    int c = next_byte();
    if (c == '\r') {
      const int next = next_byte();
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        // A lone carriage return is passed on and the byte after it kept for the next read. With
        // "\r\r\n" the first read gives '\r', and the second takes the held '\r', meets '\n' and
        // gives '\n'.
        held_ = next;
      }
    }
    if (c == EOF) return std::nullopt;
    return static_cast<char>(c);
  }

  void write(std::string_view text) override {
    if (text.empty()) return;
    streams_.write(text);
    pending_ = true;
  }

  [[nodiscard]] bool output_is_terminal() const override { return standard_output_is_terminal(); }
  [[nodiscard]] bool input_is_terminal() const override { return standard_input_is_terminal(); }

  void flush() override {
    if (!pending_) return;
    streams_.flush();
    pending_ = false;
  }

  void keep_line_ends_as_written() override {
    flush();
    streams_.keep_line_ends_as_written();
  }

  bool output_delivered() override {
    flush();
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
    end_if_output_closed();
    // The stream's error mark stays set until cleared, so without this one failure would be told
    // again at every later ask.
    std::clearerr(stdout);  // told once
    return false;
  }

  void report(std::string_view line) override {
    // The line end is joined on first, so that the line goes out in a single call.
    std::string whole(line);
    whole.push_back('\n');
    write_standard_error(whole);
  }

 private:
  int next_byte() {
    if (!held_) return streams_.read_byte();
    const int c = *held_;
    held_.reset();
    return c;
  }

  StandardStreams streams_;
  std::optional<int> held_;  ///< a byte read after a carriage return
  bool pending_ = false;
};

}  // namespace

std::unique_ptr<Console> standard_console() { return std::make_unique<StandardConsole>(); }

}  // namespace inkwick::platform
