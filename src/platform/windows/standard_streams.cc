#include "platform/standard_streams.h"

#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "platform/text_mode.h"
#include "platform/windows/host_path.h"
#include "text/utf8.h"

namespace inkwick::platform {
namespace {

/// The console's code pages (output and input) before the program set
/// UTF-8, 0 while it has not. The control handler restores them when Ctrl+C
/// or closing the window ends the program, and can reach them only here.
std::atomic<UINT> g_original_output_code_page = 0;
std::atomic<UINT> g_original_input_code_page = 0;

void restore_code_pages() {
  const UINT output = g_original_output_code_page.exchange(0);
  if (output != 0) SetConsoleOutputCP(output);
  const UINT input = g_original_input_code_page.exchange(0);
  if (input != 0) SetConsoleCP(input);
}

BOOL WINAPI restore_on_interrupt(DWORD /*event*/) {
  restore_code_pages();
  return FALSE;  // the usual handling goes on and ends the program
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

bool is_high_surrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

/// Past this many bytes queued for the console, they are shown at once.
constexpr std::size_t kConsoleQueueLimit = 1 << 16;
/// The most characters handed to the console in one call.
constexpr std::size_t kConsoleWritePiece = 8192;

/// How much of `text` is whole characters: a sequence at its end that is
/// valid so far but not yet finished waits for the rest of its bytes.
std::size_t finished_length(std::string_view text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const std::size_t start = text.size() - back;
    const std::size_t wanted = text::expected_length(text[start]);
    if (wanted == 1) {
      const auto byte = static_cast<unsigned char>(text[start]);
      if (byte >= 0x80 && byte <= 0xBF) continue;  // a continuation: look further back for its lead
      return text.size();
    }
    if (wanted <= back) return text.size();
    for (std::size_t i = 1; i < back; ++i) {
      if (!text::continues(text[start], i, text[start + i])) return text.size();
    }
    return start;
  }
  return text.size();
}

/// UTF-8 text as a console shows it: in UTF-16, each line end a "\r\n"
/// (see with_screen_line_ends()).
std::wstring as_shown(std::string_view text, bool& after_carriage_return) {
  return to_wide(with_screen_line_ends(text, after_carriage_return));
}

void write_to_console(HANDLE console, std::wstring_view wide) {
  for (std::size_t done = 0; done < wide.size();) {
    const auto piece = static_cast<DWORD>(std::min(wide.size() - done, kConsoleWritePiece));
    DWORD written = 0;
    if (!WriteConsoleW(console, wide.data() + done, piece, &written, nullptr) || written == 0) return;
    done += written;
  }
}

}  // namespace

/// At a console, typed text is read as UTF-16 and handed on in UTF-8, which
/// is more dependable than a UTF-8 input code page; what comes through a
/// pipe or a file is handed on as it stands.
/// Text for a console is handed to it in UTF-16 too, so that it shows as
/// written whatever the console and the C library make of bytes.
struct StandardStreams::Host {
  HANDLE input = INVALID_HANDLE_VALUE;  ///< the console, or INVALID_HANDLE_VALUE for a pipe or file
  HANDLE output = INVALID_HANDLE_VALUE;  ///< likewise for standard output
  std::string to_show;                   ///< UTF-8 queued for the console
  std::string typed;                    ///< UTF-8 of the console's last line not yet handed on
  std::size_t next = 0;                 ///< the next byte of `typed`
  wchar_t held_surrogate = 0;           ///< the first half of a pair whose second half is still to come
  bool after_carriage_return = false;   ///< whether the last character shown was a '\r'

  int read_console_byte() {
    while (next == typed.size()) {
      if (!read_console()) return EOF;
    }
    return static_cast<unsigned char>(typed[next++]);
  }

  bool read_console() {
    std::array<wchar_t, 4096> buffer{};
    DWORD got = 0;
    if (!ReadConsoleW(input, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) || got == 0) {
      return false;
    }
    std::wstring wide;
    if (held_surrogate != 0) wide.push_back(held_surrogate);
    wide.append(buffer.data(), got);
    held_surrogate = 0;
    if (is_high_surrogate(wide.back())) {
      held_surrogate = wide.back();
      wide.pop_back();
    }
    typed = to_utf8(wide);
    next = 0;
    return true;
  }

  /// Hands the console what is queued: all of it, or only whole characters.
  void show(bool all) {
    const std::size_t length = all ? to_show.size() : finished_length(to_show);
    write_to_console(output, as_shown(std::string_view(to_show).substr(0, length), after_carriage_return));
    to_show.erase(0, length);
  }
};

StandardStreams::StandardStreams() : host_(std::make_unique<Host>()) {
  // Input in binary mode: the console itself turns "\r\n" into "\n", and a
  // Ctrl-Z byte is an ordinary character, as on every other host. Output
  // stays in text mode, so the screen gets "\r\n" line ends.
  _setmode(_fileno(stdin), _O_BINARY);
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);

  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const bool console_input = is_console(input);
  const bool console_output = is_console(GetStdHandle(STD_OUTPUT_HANDLE));
  if (console_input) host_->input = input;
  if (console_input || console_output) SetConsoleCtrlHandler(restore_on_interrupt, TRUE);
  if (console_input) {
    // ReadConsoleW hands on what was typed in UTF-16 whatever this says;
    // where a console takes its keys from a byte stream, as a terminal
    // emulating one does, this says how to read those bytes.
    g_original_input_code_page = GetConsoleCP();
    SetConsoleCP(CP_UTF8);
  }
  if (console_output) {
    host_->output = GetStdHandle(STD_OUTPUT_HANDLE);
    g_original_output_code_page = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
  }
}

StandardStreams::~StandardStreams() {
  flush();
  restore_code_pages();
  SetConsoleCtrlHandler(restore_on_interrupt, FALSE);
}

int StandardStreams::read_byte() {
  if (host_->input == INVALID_HANDLE_VALUE) return std::getc(stdin);
  return host_->read_console_byte();
}

void StandardStreams::write(std::string_view text) {
  if (host_->output == INVALID_HANDLE_VALUE) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) end_if_output_closed();
    return;
  }
  host_->to_show.append(text);
  if (host_->to_show.size() >= kConsoleQueueLimit) host_->show(/*all=*/false);
}

void StandardStreams::flush() {
  if (host_->output == INVALID_HANDLE_VALUE) {
    if (std::fflush(stdout) != 0) end_if_output_closed();
    return;
  }
  host_->show(/*all=*/true);
}

// A pipe or a file is written in binary mode; a console is shown what is
// written as before, each line end a "\r\n" (see with_screen_line_ends()).
void StandardStreams::keep_line_ends_as_written() {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
}

// No signal tells of a closed pipe here: the write fails with EPIPE, and
// the program ends with the status a POSIX shell would report.
void end_if_output_closed() {
  if (errno != EPIPE) return;
  restore_code_pages();
  std::_Exit(kOutputClosedStatus);
}

void write_standard_error(std::string_view text) {
  // A console is given UTF-16, whatever its code page; a pipe or a file the
  // bytes, with "\r\n" line ends.
  const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
  if (is_console(errors)) {
    std::fflush(stderr);
    bool after_carriage_return = false;
    write_to_console(errors, as_shown(text, after_carriage_return));
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

bool standard_output_is_terminal() {
  // A console answers for its mode; a pipe, a file or the NUL device does not.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool standard_input_is_terminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

}  // namespace inkwick::platform
