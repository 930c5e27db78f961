#pragma once
// UTF-8 and line helpers shared by layout, metrics and the RTF writer.

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::document::detail {

// Position after the code point that starts at `pos` (one byte for a malformed sequence).
size_t nextCodePoint(const std::string& s, size_t pos);
// Code points of a UTF-8 text; a malformed byte becomes U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& s);
size_t codePointCount(const std::string& s);
// CR LF, a lone LF and a lone CR each end a line; "" is one empty line, "a\r\n" two lines.
std::vector<std::string> splitHardLines(const std::string& s);
// "%d" replaced by the number.
std::string replacePageNumber(const std::string& part, int page);
// The parts of a text between "|" bars; a text without bars is one part.
std::vector<std::string> splitBars(const std::string& s);
// "left|centre|right" into three parts; missing parts are empty, further ones are dropped.
void splitThreeParts(const std::string& text, std::string (&parts)[3]);

}  // namespace vesk::document::detail
