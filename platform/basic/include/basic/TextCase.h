#pragma once

#include <string>
#include <string_view>

namespace vesk::basic {

// Texts are UTF-8 in memory but come from a Windows-1252 world, so letter case is folded for
// ASCII and for the Latin letters of that code page (À-Þ, Š, Œ, Ž, Ÿ); other characters compare
// as they stand.
std::string foldCase(std::string_view text);

// Compares two texts without regard to letter case, as collection keys and name checks do.
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace vesk::basic
