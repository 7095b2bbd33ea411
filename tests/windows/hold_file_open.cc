// hold_file_open PATH MILLISECONDS: opens the file at PATH for reading and
// writing, shared with no one, as an editor, a spreadsheet or a backup may
// hold a file; says "holding" on standard output once it does, keeps the file
// for MILLISECONDS and closes it. Status 1 when the file cannot be opened.
// The Windows build's end-to-end tests start it beside the program.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: hold_file_open PATH MILLISECONDS\n", stderr);
    return 2;
  }
  const HANDLE file = CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_file_open: cannot open %s: error %lu\n", argv[1], GetLastError());
    return 1;
  }
  std::fputs("holding\n", stdout);
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
  CloseHandle(file);
  return 0;
}
