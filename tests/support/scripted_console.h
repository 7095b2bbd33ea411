// A console for in-process tests: input from a string, output to a string.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace inkwick::testing {

class ScriptedConsole final : public platform::Console {
 public:
  explicit ScriptedConsole(std::string input) : input_(std::move(input)) {}

  std::optional<char> read_char() override {
    if (next_ < input_.size() && input_[next_] == '\r' && next_ + 1 < input_.size() && input_[next_ + 1] == '\n') {
      ++next_;
    }
    if (next_ >= input_.size()) return std::nullopt;
    return input_[next_++];
  }
  void write(std::string_view text) override { output_.append(text); }
  [[nodiscard]] bool input_is_terminal() const override { return typed_; }
  /// Makes the input count as typed at a terminal.
  void typed_at_terminal() { typed_ = true; }
  void flush() override {}
  void report(std::string_view line) override {
    reports_.append(line);
    reports_.push_back('\n');
  }

  /// Everything written so far.
  [[nodiscard]] const std::string& output() const { return output_; }
  /// Everything reported for standard error so far.
  [[nodiscard]] const std::string& reports() const { return reports_; }
  /// The input not read yet.
  [[nodiscard]] std::string_view pending() const { return std::string_view(input_).substr(next_); }

 private:
  std::string input_;
  std::size_t next_ = 0;
  std::string output_;
  std::string reports_;
  bool typed_ = false;
};

}  // namespace inkwick::testing
