#include "platform/standard_streams.h"

#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <string>

namespace inkwick::platform {
namespace {

/// The console's output code page before the program set UTF-8, 0 while it
/// has not. The control handler restores it when Ctrl+C or closing the
/// window ends the program, and can reach it only here.
std::atomic<UINT> g_original_output_code_page = 0;

BOOL WINAPI restore_on_interrupt(DWORD /*event*/) {
  const UINT original = g_original_output_code_page;
  if (original != 0) SetConsoleOutputCP(original);
  return FALSE;  // the usual handling goes on and ends the program
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

bool is_high_surrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

/// `wide` in UTF-8; a surrogate without its partner becomes U+FFFD.
std::string to_utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, bytes.data(), needed, nullptr, nullptr);
  return bytes;
}

}  // namespace

/// At a console, typed text is read as UTF-16 and handed on in UTF-8, which
/// is more dependable than a UTF-8 input code page; what comes through a
/// pipe or a file is handed on as it stands.
struct StandardStreams::Host {
  HANDLE input = INVALID_HANDLE_VALUE;  ///< the console, or INVALID_HANDLE_VALUE for a pipe or file
  std::string typed;                    ///< UTF-8 of the console's last line not yet handed on
  std::size_t next = 0;                 ///< the next byte of `typed`
  wchar_t held_surrogate = 0;           ///< the first half of a pair whose second half is still to come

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
};

StandardStreams::StandardStreams() : host_(std::make_unique<Host>()) {
  // Input in binary mode: the console itself turns "\r\n" into "\n", and a
  // Ctrl-Z byte is an ordinary character, as on every other host. Output
  // stays in text mode, so the screen gets "\r\n" line ends.
  _setmode(_fileno(stdin), _O_BINARY);
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);

  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (is_console(input)) host_->input = input;
  if (is_console(GetStdHandle(STD_OUTPUT_HANDLE))) {
    g_original_output_code_page = GetConsoleOutputCP();
    SetConsoleCtrlHandler(restore_on_interrupt, TRUE);
    SetConsoleOutputCP(CP_UTF8);
  }
}

StandardStreams::~StandardStreams() {
  const UINT original = g_original_output_code_page.exchange(0);
  if (original == 0) return;
  std::fflush(stdout);
  SetConsoleOutputCP(original);
  SetConsoleCtrlHandler(restore_on_interrupt, FALSE);
}

int StandardStreams::read_byte() {
  if (host_->input == INVALID_HANDLE_VALUE) return std::getc(stdin);
  return host_->read_console_byte();
}

}  // namespace inkwick::platform
