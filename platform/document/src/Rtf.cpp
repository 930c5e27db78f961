#include "Rtf.h"

#include <cmath>
#include <map>

#include "TextUtil.h"
#include "basic/Encoding.h"

namespace vesk::document::detail {

namespace {

long twips(double v) {
    return std::lround(v);
}

// Appends to one growing string; a report's RTF runs to megabytes.
struct Out {
    std::string s;
    Out& operator<<(const std::string& v) {
        s += v;
        return *this;
    }
    Out& operator<<(const char* v) {
        s += v;
        return *this;
    }
    Out& operator<<(char c) {
        s += c;
        return *this;
    }
    Out& operator<<(long v) {
        s += std::to_string(v);
        return *this;
    }
    Out& operator<<(int v) {
        s += std::to_string(v);
        return *this;
    }
};

class FontTable {
public:
    int index(const std::string& name) {
        auto it = ids_.find(name);
        if (it != ids_.end()) return it->second;
        const int id = static_cast<int>(order_.size());
        ids_.emplace(name, id);
        order_.push_back(name);
        return id;
    }
    std::string rtf() const {
        std::string out = "{\\fonttbl";
        for (size_t i = 0; i < order_.size(); ++i) {
            std::string name;
            for (char c : order_[i])
                if (c != ';') name += c;  // ";" ends an entry
            out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 " + rtfEscape(name) + ";}";
        }
        return out + "}";
    }

private:
    std::map<std::string, int> ids_;
    std::vector<std::string> order_;
};

class ColourTable {
public:
    // 0 is the reader's automatic colour, used for black.
    int index(Colour c) {
        c &= 0xFFFFFF;
        if (c == 0) return 0;
        auto it = ids_.find(c);
        if (it != ids_.end()) return it->second;
        order_.push_back(c);
        const int id = static_cast<int>(order_.size());
        ids_.emplace(c, id);
        return id;
    }
    std::string rtf() const {
        std::string out = "{\\colortbl;";
        for (Colour c : order_)
            out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) +
                   "\\blue" + std::to_string((c >> 16) & 0xFF) + ";";
        return out + "}";
    }

private:
    std::map<Colour, int> ids_;
    std::vector<Colour> order_;
};

std::string fontCodes(FontTable& fonts, const FontSpec& f) {
    std::string out =
        "\\f" + std::to_string(fonts.index(f.name)) + "\\fs" + std::to_string(std::lround(f.size * 2));
    if (f.bold) out += "\\b";
    if (f.italic) out += "\\i";
    if (f.underline) out += "\\ul";
    return out + " ";
}

// Lines of a text joined by \line.
std::string textWithBreaks(const std::string& text) {
    std::string out;
    const auto lines = splitHardLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\\line ";
        out += rtfEscape(lines[i]);
    }
    return out;
}

// A header or footer part with "%d" as the page-number field.
std::string partWithPageField(const std::string& part) {
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t at = part.find("%d", start);
        out += rtfEscape(part.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        out += "{\\field{\\*\\fldinst PAGE }{\\fldrslt 1}}";
        start = at + 2;
    }
    return out;
}

std::string headerGroup(const char* kind, const std::string& text, const FinishedPage& page, FontTable& fonts,
                        const FontSpec& font) {
    std::string parts[3];
    splitThreeParts(text, parts);
    const long width = twips(page.width - page.marginLeft - page.marginRight);
    std::string out = std::string("{\\") + kind + "\\pard\\plain\\tqc\\tx" + std::to_string(width / 2) +
                      "\\tqr\\tx" + std::to_string(width) + fontCodes(fonts, font);
    out += partWithPageField(parts[0]) + "\\tab " + partWithPageField(parts[1]) + "\\tab " +
           partWithPageField(parts[2]) + "\\par}\n";
    return out;
}

std::string sectionCodes(const FinishedPage& p) {
    std::string out = "\\sectd\\sbkpage";
    if (p.orientation == 1) out += "\\lndscpsxn";
    out += "\\pgwsxn" + std::to_string(twips(p.width)) + "\\pghsxn" + std::to_string(twips(p.height));
    out += "\\marglsxn" + std::to_string(twips(p.marginLeft)) + "\\margrsxn" +
           std::to_string(twips(p.marginRight));
    out += "\\margtsxn" + std::to_string(twips(p.marginTop)) + "\\margbsxn" +
           std::to_string(twips(p.marginBottom));
    out += "\\headery" + std::to_string(twips(p.marginHeader)) + "\\footery" +
           std::to_string(twips(p.marginFooter));
    return out + "\n";
}

std::string borderCodes(const char* side, double width) {
    return std::string("\\clbrdr") + side + "\\brdrs\\brdrw" + std::to_string(twips(width));
}

void tableRtf(Out& os, const JournalTable& t, FontTable& fonts, ColourTable& colours) {
    // Which visible cell covers each covered one.
    std::vector<std::vector<std::pair<int, int>>> owner(t.rows,
                                                        std::vector<std::pair<int, int>>(t.cols, {-1, -1}));
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.cols; ++c) {
            const JournalCell& cell = t.cells[r][c];
            if (cell.covered) continue;
            for (int a = 0; a < cell.rowSpan && r + a < t.rows; ++a)
                for (int b = 0; b < cell.colSpan && c + b < t.cols; ++b) owner[r + a][c + b] = {r, c};
        }
    for (int r = 0; r < t.rows; ++r) {
        os << "\\trowd\\trgaph60\\trleft0";
        // Word processors repeat header rows on each page the table runs onto, as the print does.
        if (r < t.headerRows) os << "\\trhdr";
        // At least the height the row has in print, so a row set taller than its text keeps it.
        if (r < static_cast<int>(t.rowHeights.size())) os << "\\trrh" << twips(t.rowHeights[r]);
        long right = 0;
        for (int c = 0; c < t.cols; ++c) {
            const JournalCell& cell = t.cells[r][c];
            const auto [orow, ocol] = owner[r][c];
            if (!cell.covered) {
                if (cell.rowSpan > 1) os << "\\clvmgf";
                if (cell.colSpan > 1) os << "\\clmgf";
            } else if (orow >= 0) {
                if (orow != r) os << "\\clvmrg";
                if (ocol != c) os << "\\clmrg";
            }
            if (t.border == 7) {
                os << borderCodes("t", 15) << borderCodes("l", 15) << borderCodes("b", 15)
                   << borderCodes("r", 15);
            } else if (t.border == 8) {
                if (r == 0) os << borderCodes("t", 30);
                if (r == 0 && t.rows > 1) os << borderCodes("b", 15);
                if (r == t.rows - 1) os << borderCodes("b", 30);
                if (c == 0) os << borderCodes("l", 30);
                if (c == t.cols - 1) os << borderCodes("r", 30);
            }
            const JournalCell& shown = orow >= 0 ? t.cells[orow][ocol] : cell;
            if (shown.align == 6 || shown.align == 7) os << "\\clvertalc";
            right += twips(c < static_cast<int>(t.colWidths.size()) ? t.colWidths[c] : 1440);
            os << "\\cellx" << right;
        }
        os << "\n";
        for (int c = 0; c < t.cols; ++c) {
            const JournalCell& cell = t.cells[r][c];
            os << "\\pard\\intbl" << (cell.align == 7 ? "\\qc" : "\\ql");
            // A table the print kept on one page stays together there too.
            if (t.keptWhole && r + 1 < t.rows) os << "\\keepn";
            os << "\\plain";
            if (!cell.covered) {
                os << fontCodes(fonts, cell.font);
                const int cf = colours.index(cell.color);
                if (cf) os << "\\cf" << cf << ' ';
                os << textWithBreaks(cell.text);
            }
            os << "\\cell\n";
        }
        os << "\\row\n";
    }
}

std::string utf8Of(uint32_t cp) {
    std::string s;
    if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    s += static_cast<char>(0x80 | (cp & 0x3F));
    return s;
}

// "\'hh" for a BMP character the code page holds, "?" otherwise.
std::string ansiFallback(uint32_t cp) {
    if (cp == 0xFFFD) return "?";
    const std::string byte = basic::utf8ToWindows1252(utf8Of(cp));
    if (byte.size() != 1 || byte[0] == '?') return "?";
    static const char* hex = "0123456789abcdef";
    const auto b = static_cast<unsigned char>(byte[0]);
    return std::string("\\'") + hex[b >> 4] + hex[b & 15];
}

}  // namespace

std::string rtfEscape(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (uint32_t cp : decodeUtf8(utf8)) {
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp < 0x20 || cp == 0x7F) {
            // Other control characters have no place in report text.
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            // Readers without Unicode take the character after \uN: the Windows-1252 byte
            // where the code page has the character, else "?".
            auto unit = [&out](uint32_t u, const std::string& fallback) {
                out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(u))) + fallback;
            };
            if (cp > 0xFFFF) {
                const uint32_t v = cp - 0x10000;
                unit(0xD800 + (v >> 10), "?");
                unit(0xDC00 + (v & 0x3FF), "?");
            } else {
                unit(cp, ansiFallback(cp));
            }
        }
    }
    return out;
}

std::string buildRtf(const Journal& journal, const std::vector<FinishedPage>& pages,
                     const std::vector<JournalPage>& pageTexts, const FontSpec& headerFont,
                     const std::string& title) {
    FontTable fonts;
    ColourTable colours;
    fonts.index(headerFont.name);
    Out body;
    body.s.reserve(1 << 16);

    auto section = [&](size_t pageIndex) {
        const FinishedPage& p = pages.at(pageIndex);
        body << sectionCodes(p);
        const JournalPage& texts = pageTexts.at(pageIndex);
        body << headerGroup("header", texts.headerText, p, fonts, headerFont);
        body << headerGroup("footer", texts.footerText, p, fonts, headerFont);
    };
    section(0);

    bool pendingBreak = false;
    for (const JournalEntry& e : journal.entries()) {
        switch (e.kind) {
            case JournalEntry::PageBreak: {
                const JournalPageBreak& b = journal.pageBreaks()[e.index];
                // Automatic breaks are the reader's own to make with its own fonts.
                if (b.automatic) break;
                const size_t next = static_cast<size_t>(b.newPage - 1);
                if (next >= pages.size() || next >= pageTexts.size()) break;
                const JournalPage& before = pageTexts[next - 1];
                const JournalPage& after = pageTexts[next];
                if (pages[next].orientation != pages[next - 1].orientation ||
                    before.headerText != after.headerText || before.footerText != after.footerText ||
                    pages[next].width != pages[next - 1].width) {
                    // A page still waiting for its break is a blank page of the old section.
                    if (pendingBreak) body << "\\pard\\plain\\fs2\\page\\par\n";
                    body << "\\sect";
                    section(next);
                    pendingBreak = false;
                } else {
                    if (pendingBreak) body << "\\pard\\plain\\fs2\\page\\par\n";
                    pendingBreak = true;
                }
                break;
            }
            case JournalEntry::Paragraph: {
                const JournalParagraph& p = journal.paragraphs()[e.index];
                body << "\\pard\\plain" << (pendingBreak ? "\\pagebb" : "") << fontCodes(fonts, p.font)
                     << textWithBreaks(p.text) << "\\par\n";
                pendingBreak = false;
                break;
            }
            case JournalEntry::Table: {
                const JournalTable& t = journal.tables()[e.index];
                if (t.rows == 0 || t.cols == 0) break;
                if (pendingBreak) body << "\\pard\\plain\\fs2\\page\\par\n";
                pendingBreak = false;
                tableRtf(body, t, fonts, colours);
                body << "\\pard\\plain\n";
                break;
            }
        }
    }
    if (pendingBreak) body << "\\pard\\plain\\fs2\\page\\par\n";

    const FinishedPage& first = pages.front();
    Out out;
    out.s.reserve(body.s.size() + 4096);
    out << "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n" << fonts.rtf() << "\n" << colours.rtf() << "\n";
    out << "{\\info{\\title " << rtfEscape(title) << "}}\n";
    out << "\\paperw" << twips(first.width) << "\\paperh" << twips(first.height)
        << (first.orientation == 1 ? "\\landscape" : "") << "\\margl" << twips(first.marginLeft) << "\\margr"
        << twips(first.marginRight) << "\\margt" << twips(first.marginTop) << "\\margb"
        << twips(first.marginBottom) << "\n";
    out << body.s << "}\n";
    return std::move(out.s);
}

}  // namespace vesk::document::detail
