#pragma once

#include <string>
#include <string_view>

namespace vesk::basic {

// Data files are Windows-1252 on disk; texts are UTF-8 in memory.

// Every byte maps to one character; the five bytes the code page leaves undefined map to the
// control characters of the same number, so any file reads and writes back unchanged.
std::string windows1252ToUtf8(std::string_view bytes);

// Characters the code page cannot hold, and malformed UTF-8, become "?".
std::string utf8ToWindows1252(std::string_view text);

}  // namespace vesk::basic
