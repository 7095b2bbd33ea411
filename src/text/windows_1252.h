// Text written in the Windows-1252 code page, as older programs and many
// banks still write it, turned into UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace inkwick::text {

/// `text` read as Windows-1252, written as UTF-8. The five bytes the code
/// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control
/// characters of the same number, as Windows itself reads them.
std::string utf8_from_windows_1252(std::string_view text);

}  // namespace inkwick::text
