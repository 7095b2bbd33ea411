// Host-specific set-up of standard input and output for the console.
#pragma once

#include <memory>

namespace inkwick::platform {

/// Standard input and output, set up for the program's run and put back as
/// they were when it ends. Standard input delivers the bytes as typed or
/// piped (line ends are handled by the console); standard output gets a
/// large buffer. Text typed at a console arrives as UTF-8 on every host.
class StandardStreams {
 public:
  StandardStreams();
  ~StandardStreams();
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

  /// The next byte of standard input, or EOF once it has ended.
  int read_byte();

 private:
  struct Host;
  std::unique_ptr<Host> host_;
};

}  // namespace inkwick::platform
