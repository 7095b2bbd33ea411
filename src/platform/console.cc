#include "platform/console.h"

#include <cstdio>

#include "platform/standard_streams.h"

namespace inkwick::platform {
namespace {

class StandardConsole final : public Console {
 public:
  StandardConsole() { prepare_standard_streams(); }
  ~StandardConsole() override { flush(); }
  StandardConsole(const StandardConsole&) = delete;
  StandardConsole& operator=(const StandardConsole&) = delete;

  std::optional<char> read_char() override {
    flush();
    int c = std::getc(stdin);
    if (c == '\r') {
      const int next = std::getc(stdin);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        std::ungetc(next, stdin);
      }
    }
    if (c == EOF) return std::nullopt;
    return static_cast<char>(c);
  }

  void write(std::string_view text) override {
    if (text.empty()) return;
    std::fwrite(text.data(), 1, text.size(), stdout);
    pending_ = true;
  }

  [[nodiscard]] bool output_is_terminal() const override { return standard_output_is_terminal(); }

  void flush() override {
    if (!pending_) return;
    std::fflush(stdout);
    pending_ = false;
  }

 private:
  bool pending_ = false;
};

}  // namespace

std::unique_ptr<Console> standard_console() { return std::make_unique<StandardConsole>(); }

}  // namespace inkwick::platform
