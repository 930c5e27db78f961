#include "document/ReportDocument.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <optional>
#include <utility>

#include "Rtf.h"
#include "TextUtil.h"
#include "basic/LineFile.h"
#include "basic/NumberText.h"

namespace vesk::document {

namespace {

constexpr double kMinFontSize = 1.0;
constexpr double kMaxFontSize = 1638.0;
constexpr double kCellPadX = kCellMargin;
constexpr double kCellPadY = 40.0;
constexpr double kMinColumnWidth = 720.0;
constexpr int kMaxTableSide = 100000;  // rows or columns; more is a caller's fault, not a table
constexpr double kGridRule = 15.0;
constexpr double kFrameRule = 30.0;
// The fewest body rows of a split table a page holds (where the table has that many).
constexpr int kLeastRows = 3;

bool fontSizeAccepted(double points) {
    return std::isfinite(points) && points >= kMinFontSize && points <= kMaxFontSize;
}

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// A value given to a table setting, with its text form for cell texts.
struct CellValue {
    bool isText = false;
    std::string text;
    double number = 0;
};

struct CellData {
    std::string text;
    int colSpan = 1;
    int rowSpan = 1;
    int align = 0;
    Colour color = 0;
    double fontSize = 0;                         // 0: the table's font size
    int bold = -1, italic = -1, underline = -1;  // -1: the table's font style
};

struct TableData {
    int rows = 0;
    int cols = 0;
    int headerRows = 0;  // repeated at the top of each page the table continues on
    bool keepLeftMargin = false;
    std::vector<CellData> cells;
    std::vector<double> colWidth;   // 0: not set
    std::vector<double> rowHeight;  // 0: not set

    CellData& at(int r, int c) { return cells[static_cast<size_t>(r - 1) * cols + (c - 1)]; }
    const CellData& at(int r, int c) const { return cells[static_cast<size_t>(r - 1) * cols + (c - 1)]; }

    void resize(int newRows, int newCols) {
        std::vector<CellData> next(static_cast<size_t>(newRows) * newCols);
        for (int r = 1; r <= std::min(rows, newRows); ++r)
            for (int c = 1; c <= std::min(cols, newCols); ++c)
                next[static_cast<size_t>(r - 1) * newCols + (c - 1)] = std::move(at(r, c));
        cells = std::move(next);
        colWidth.resize(newCols, 0.0);
        rowHeight.resize(newRows, 0.0);
        rows = newRows;
        cols = newCols;
    }
};

// A wrapped line: [start, end) of the hard line it came from.
struct Piece {
    size_t start;
    size_t end;
};

// Greedy word wrap of one hard line at `avail` twips; a word longer than the line breaks
// inside. The spaces at a break are dropped.
std::vector<Piece> wrapLine(const std::string& s, double avail, const TextMetrics& m, const FontSpec& f) {
    const size_t n = s.size();
    if (n == 0 || m.textWidth(f, s) <= avail) return {{0, n}};
    std::vector<Piece> out;
    size_t start = 0;
    while (start < n) {
        size_t best = std::string::npos;
        size_t end = start;
        while (true) {
            size_t e = end;
            while (e < n && s[e] == ' ') ++e;
            while (e < n && s[e] != ' ') ++e;
            if (e == end) break;
            if (m.textWidth(f, s.substr(start, e - start)) > avail) break;
            best = e;
            end = e;
            if (e == n) break;
        }
        if (best == std::string::npos) {
            // Not even the first word fits: as many characters as fit, at least one.
            size_t e = detail::nextCodePoint(s, start);
            best = e;
            while (e < n && s[e] != ' ') {
                const size_t next = detail::nextCodePoint(s, e);
                if (m.textWidth(f, s.substr(start, next - start)) > avail) break;
                best = next;
                e = next;
            }
        }
        out.push_back({start, best});
        start = best;
        while (start < n && s[start] == ' ') ++start;
    }
    return out;
}

// Lines of a cell's text `width` wide. A hard line that fits stays whole, so a column sized to its
// text keeps it on one line, unless `always`; one that must wrap, or any with `always`, breaks
// short of the cell's `margins`, so that each of its lines starts where the column's other texts
// start, unless a word would break there that breaks nowhere else. With `keepLeftMargin`, so does
// a line that fits only by reaching into the left margin, which would start it left of the others.
std::vector<std::string> wrapCellText(const std::string& text, double width, double margins, bool always,
                                      bool keepLeftMargin, const TextMetrics& m, const FontSpec& f) {
    std::vector<std::string> out;
    for (const auto& hard : detail::splitHardLines(text)) {
        const auto breaksAWord = [&](const std::vector<Piece>& pieces) {
            return std::any_of(pieces.begin(), pieces.end(),
                               [&](const Piece& p) { return p.end < hard.size() && hard[p.end] != ' '; });
        };
        std::vector<Piece> pieces = wrapLine(hard, width, m, f);
        const bool intoLeftMargin =
            keepLeftMargin && pieces.size() == 1 && m.textWidth(f, hard) > width - kCellPadX;
        if ((always || pieces.size() > 1 || intoLeftMargin) && width > margins) {
            std::vector<Piece> inner = wrapLine(hard, width - margins, m, f);
            if (!breaksAWord(inner) || breaksAWord(pieces)) pieces = std::move(inner);
        }
        for (const Piece& p : pieces) out.push_back(hard.substr(p.start, p.end - p.start));
    }
    return out;
}

enum class State { Idle, Building, Finished };

}  // namespace

double parseLength(const std::string& text) {
    const std::string t = trim(text);
    const char* begin = t.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(v)) throw DocumentError("\"" + text + "\" is not a length", 380);
    std::string unit = trim(std::string(end));
    for (auto& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    double factor;
    if (unit.empty() || unit == "tw")
        factor = 1.0;
    else if (unit == "in")
        factor = 1440.0;
    else if (unit == "cm")
        factor = 1440.0 / 2.54;
    else if (unit == "mm")
        factor = 144.0 / 2.54;
    else if (unit == "pt")
        factor = 20.0;
    else
        throw DocumentError("\"" + text + "\" is not a length", 380);
    return v * factor;
}

struct ReportDocument::Impl {
    explicit Impl(ReportDocument& d, std::shared_ptr<const TextMetrics> m) : self(d), metrics(std::move(m)) {}

    ReportDocument& self;
    std::shared_ptr<const TextMetrics> metrics;
    DocumentHooks hooks;

    FontSpec font{"Arial", 10.0, false, false, false};
    FontSpec headerFont{"Arial", 8.0, false, false, false};
    int orientation = 0;
    double paperW = 12240, paperH = 15840;
    double mL = 1440, mR = 1440, mT = 1440, mB = 1440, mH = 720, mF = 720;
    std::string headerText, footerText, docName, printerName;
    bool preview = true;
    double zoom = 100;
    int zoomMode = 0;
    int previewPage = 1;
    std::string exportFile;
    int exportFormat = ExportFormatRtf;
    int border = 0;

    State state = State::Idle;
    std::vector<FinishedPage> pages;
    double y = 0;
    Journal journal;
    std::optional<TableData> table;

    void previewSettingsChanged(DocumentHooks::Preview setting) {
        if (hooks.previewSettings) hooks.previewSettings(self, setting);
    }

    // ---- pages
    void requireWriting(const char* what) const {
        if (state == State::Idle) throw DocumentError(std::string(what) + ": no document has been started");
        if (state == State::Finished)
            throw DocumentError(std::string(what) + ": the document has already been ended");
    }

    FinishedPage& page() { return pages.back(); }
    int pageNumber() const { return static_cast<int>(pages.size()); }
    double bottom() const { return pages.back().height - mB; }
    double textWidthAvail() const { return pages.back().width - mL - mR; }

    void beginPage() {
        leadTexts = 0;
        leadParagraphs = journal.paragraphs().size();
        FinishedPage p;
        p.number = pageNumber() + 1;
        p.orientation = orientation;
        p.width = orientation == 1 ? paperH : paperW;
        p.height = orientation == 1 ? paperW : paperH;
        pages.push_back(std::move(p));
        y = mT;
    }

    // Header and footer texts and margins in force now, onto page p.
    void stampPage(FinishedPage& p) const {
        p.marginLeft = mL;
        p.marginRight = mR;
        p.marginTop = mT;
        p.marginBottom = mB;
        p.marginHeader = mH;
        p.marginFooter = mF;
        p.headerFont = headerFont;
        detail::splitThreeParts(headerText, p.header);
        detail::splitThreeParts(footerText, p.footer);
        for (auto& part : p.header) part = detail::replacePageNumber(part, p.number);
        for (auto& part : p.footer) part = detail::replacePageNumber(part, p.number);
    }

    JournalPage journalPage(const FinishedPage& p) const {
        JournalPage jp;
        jp.number = p.number;
        jp.orientation = p.orientation;
        jp.width = p.width;
        jp.height = p.height;
        jp.headerText = headerText;
        jp.footerText = footerText;
        for (int i = 0; i < 3; ++i) {
            jp.header[i] = p.header[i];
            jp.footer[i] = p.footer[i];
        }
        return jp;
    }

    void completePage() {
        stampPage(page());
        journal.addPage(journalPage(page()));
    }

    void breakPage(bool automatic) {
        completePage();
        beginPage();
        journal.addPageBreak({pageNumber(), orientation, automatic});
    }

    // What was written on this page after its last table (or from its top): the lead-in a
    // table moved to the next page takes along.
    size_t leadTexts = 0;
    size_t leadParagraphs = 0;

    void leadInEnds() {
        leadTexts = page().texts.size();
        leadParagraphs = journal.paragraphs().size();
    }

    // Makes room for a whole table of `tableH` by starting a new page; the lines written since
    // the page's last table (a section heading, a caption) go along when they are short and
    // something else stays behind; a page that shows nothing is used from its top instead.
    // False when the table stays and is split after all: a page with only its own heading on it
    // would be left empty.
    static bool inked(const TextItem& t) { return t.text.find_first_not_of(' ') != std::string::npos; }

    // The first of this page's texts that a table moved to the next page takes along: the last
    // paragraphs since the page's last table, within a quarter page, from their first text.
    size_t leadInFirst() const {
        const FinishedPage& old = pages.back();
        double leadStart = y;
        const auto& paragraphs = journal.paragraphs();
        for (size_t i = paragraphs.size(); i-- > leadParagraphs;) {
            const JournalParagraph& p = paragraphs[i];
            if (p.page != pageNumber() || y - p.startY > (bottom() - mT) / 4) break;
            leadStart = p.startY;
        }
        size_t first = std::min(leadTexts, old.texts.size());
        while (first < old.texts.size() && (old.texts[first].y < leadStart || !inked(old.texts[first])))
            ++first;
        return first;
    }

    // Where this page's writing would end if a table went to the next page with its lead-in.
    double leadInTop() const {
        const size_t first = leadInFirst();
        return first < pages.back().texts.size() ? pages.back().texts[first].y : y;
    }

    bool moveLeadInToNewPage(double tableH) {
        FinishedPage& old = page();
        const double pageBody = bottom() - mT;
        const size_t first = leadInFirst();
        bool inkBefore = !old.rules.empty();
        for (size_t i = 0; i < first && !inkBefore; ++i) inkBefore = inked(old.texts[i]);
        if (!inkBefore && first == old.texts.size()) {
            y = mT;  // nothing to see on this page: the table starts at its top
            return true;
        }
        if (first == old.texts.size()) {
            breakPage(true);
            return true;
        }
        const double leadY = old.texts[first].y;
        const double leadH = y - leadY;
        if (!inkBefore || leadH + tableH > pageBody) {
            if (!inkBefore) return false;
            breakPage(true);
            return true;
        }
        const int oldPage = pageNumber();
        const size_t oldLeadParagraphs = leadParagraphs;
        std::vector<TextItem> moved(
            std::make_move_iterator(old.texts.begin() + static_cast<std::ptrdiff_t>(first)),
            std::make_move_iterator(old.texts.end()));
        old.texts.resize(first);
        breakPage(true);
        const double shift = mT - leadY;
        for (auto& item : moved) {
            item.y += shift;
            page().texts.push_back(std::move(item));
        }
        journal.moveLines(oldLeadParagraphs, oldPage, leadY, pageNumber(), shift);
        y = mT + leadH;
        return true;
    }

    // Keep with next: a page about to end before a paragraph's first text takes the one-line
    // paragraph that closes it (a heading, a label), and the empty lines after it, to the new
    // page, where something else stays behind on this page. `pending` are the lines of the
    // paragraph being written. False, and nothing done, when there is no such line.
    bool breakKeepingLastLine(std::vector<JournalLine>* pending) {
        const auto& paragraphs = journal.paragraphs();
        const int here = pageNumber();
        auto inkedText = [](const std::string& t) { return t.find_first_not_of(' ') != std::string::npos; };
        for (const JournalLine& l : *pending)
            if (inkedText(l.text)) return false;
        // The last paragraph with ink, written after the page's last table.
        double lineY = -1;
        size_t k = paragraphs.size();
        while (k-- > leadParagraphs) {
            const JournalParagraph& p = paragraphs[k];
            int inkedLines = 0;
            for (const JournalLine& l : p.lines)
                if (inkedText(l.text)) {
                    if (l.page != here) return false;
                    ++inkedLines;
                    lineY = l.y;
                }
            if (inkedLines == 0) continue;
            if (inkedLines != 1) return false;
            break;
        }
        if (lineY < 0) return false;
        FinishedPage& old = page();
        bool inkBefore = !old.rules.empty();
        size_t first = old.texts.size();
        for (size_t i = 0; i < old.texts.size(); ++i) {
            if (old.texts[i].y >= lineY) {
                first = std::min(first, i);
            } else if (inkedText(old.texts[i].text)) {
                inkBefore = true;
            }
        }
        if (!inkBefore || first == old.texts.size()) return false;
        std::vector<TextItem> moved(std::make_move_iterator(old.texts.begin() + static_cast<std::ptrdiff_t>(first)),
                                    std::make_move_iterator(old.texts.end()));
        old.texts.resize(first);
        const double oldY = y;
        breakPage(true);
        const double shift = mT - lineY;
        for (auto& item : moved) {
            item.y += shift;
            page().texts.push_back(std::move(item));
        }
        journal.moveLines(k, here, lineY, pageNumber(), shift);
        for (JournalLine& l : *pending)
            if (l.page == here && l.y >= lineY) {
                l.page = pageNumber();
                l.y += shift;
            }
        y = oldY + shift;
        return true;
    }

    // Moves to a new page when a block of `height` does not fit below y; a block at the
    // top of a page stays, so a block taller than a page cannot loop.
    void makeRoom(double height) {
        if (y + height > bottom() && y > mT) breakPage(true);
    }

    // ---- paragraphs
    void addParagraph(const std::string& text) {
        requireWriting("AddParagraph");
        JournalParagraph jp;
        jp.text = text;
        jp.font = font;
        jp.page = pageNumber();
        jp.startY = y;
        const double lh = metrics->lineHeight(font);
        size_t lineStart = 0;
        for (const auto& hard : detail::splitHardLines(text)) {
            for (const Piece& piece : wrapLine(hard, textWidthAvail(), *metrics, font)) {
                const std::string line = hard.substr(piece.start, piece.end - piece.start);
                // An empty line that no longer fits starts no page of its own: it only fills
                // this page to the bottom, so a page never holds nothing but spacing.
                if (line.find_first_not_of(' ') == std::string::npos && y + lh > bottom() && y > mT) {
                    y = std::max(y, bottom());
                    jp.lines.push_back({line, pageNumber(), y, lineStart + piece.start});
                    continue;
                }
                // The first text of a paragraph that starts a new page takes a heading along.
                if (y + lh > bottom() && y > mT && !line.empty() && breakKeepingLastLine(&jp.lines)) {
                    jp.page = jp.lines.empty() ? pageNumber() : jp.lines.front().page;
                    jp.startY = jp.lines.empty() ? y : jp.lines.front().y;
                }
                makeRoom(lh);
                if (!line.empty()) {
                    TextItem item;
                    item.text = line;
                    item.font = font;
                    item.x = mL;
                    item.y = y;
                    item.width = metrics->textWidth(font, line);
                    page().texts.push_back(std::move(item));
                }
                jp.lines.push_back({line, pageNumber(), y, lineStart + piece.start});
                y += lh;
            }
            // Past the hard line and its break (CR LF counts two bytes).
            lineStart += hard.size();
            if (lineStart < text.size()) {
                if (text[lineStart] == '\r' && lineStart + 1 < text.size() && text[lineStart + 1] == '\n')
                    lineStart += 2;
                else
                    lineStart += 1;
            }
        }
        jp.endPage = pageNumber();
        jp.endY = y;
        journal.addParagraph(std::move(jp));
    }

    // ---- tables
    TableData& currentTable(const char* what) {
        if (!table) throw DocumentError(std::string(what) + ": no table is being defined (StartTable first)");
        return *table;
    }

    FontSpec cellFont(const CellData& c) const {
        FontSpec f = font;
        if (c.fontSize > 0) f.size = c.fontSize;
        if (c.bold >= 0) f.bold = c.bold != 0;
        if (c.italic >= 0) f.italic = c.italic != 0;
        if (c.underline >= 0) f.underline = c.underline != 0;
        return f;
    }

    // The width of the widest word of a text (words end at blanks and line ends).
    double longestWord(const std::string& text, const FontSpec& f) const {
        double widest = 0;
        for (const auto& hard : detail::splitHardLines(text)) {
            size_t start = 0;
            while (start < hard.size()) {
                size_t end = hard.find(' ', start);
                if (end == std::string::npos) end = hard.size();
                if (end > start) widest = std::max(widest, metrics->textWidth(f, hard.substr(start, end - start)));
                start = end + 1;
            }
        }
        return widest;
    }

    // Widens the columns narrower than `least` to it, from the room between the table and
    // `avail`, then from the columns wider than their own least width in proportion to what
    // they have to spare. Where that is not enough the widths stay as they are.
    static void keepWordsWhole(std::vector<double>& width, const std::vector<double>& least, double avail) {
        double need = 0, total = 0, spare = 0;
        for (size_t c = 0; c < width.size(); ++c) {
            total += width[c];
            if (width[c] < least[c])
                need += least[c] - width[c];
            else
                spare += width[c] - least[c];
        }
        if (need <= 0) return;
        const double room = std::max(0.0, avail - total);
        const double taken = std::max(0.0, need - room);
        if (taken > spare) return;
        for (size_t c = 0; c < width.size(); ++c) {
            if (width[c] < least[c])
                width[c] = least[c];
            else if (spare > 0)
                width[c] -= (width[c] - least[c]) * taken / spare;
        }
    }

    void layoutTable(const TableData& t) {
        requireWriting("EndTable");
        JournalTable jt;
        jt.rows = t.rows;
        jt.cols = t.cols;
        jt.border = border;
        jt.page = pageNumber();
        jt.startY = y;
        if (t.rows == 0 || t.cols == 0) {
            jt.endPage = pageNumber();
            jt.endY = y;
            journal.addTable(std::move(jt));
            return;
        }
        const int R = t.rows, C = t.cols;
        auto idx = [C](int r, int c) { return static_cast<size_t>(r - 1) * C + (c - 1); };

        // Column widths: unset columns share what the set ones leave of the text width.
        double fixed = 0;
        int unset = 0;
        for (double w : t.colWidth) {
            if (w > 0)
                fixed += w;
            else
                ++unset;
        }
        const double avail = textWidthAvail();
        const double share = unset ? std::max(kMinColumnWidth, (avail - fixed) / unset) : 0.0;
        // A table never runs past the right margin: one wider than the text width has every
        // column narrowed by the same factor, and its texts wrap inside the narrower cells.
        const double asked = fixed + share * unset;
        const double scale = avail > 0 && asked > avail ? avail / asked : 1.0;
        std::vector<double> width(C), left(C + 1);
        for (int c = 0; c < C; ++c) width[c] = (t.colWidth[c] > 0 ? t.colWidth[c] : share) * scale;
        // No column narrower than the longest word of its heads (with the cell margins of a
        // ruled table), nor, in a table narrowed to the text width, of any of its cells: words
        // break between words only. The width comes from the room left to the right margin,
        // then from columns wider than their own longest word. A column the report sized itself
        // keeps its body texts as it sized them.
        {
            std::vector<double> least(C, 0.0);
            for (int r = 1; r <= (scale < 1.0 ? R : std::min(R, t.headerRows)); ++r)
                for (int c = 1; c <= C; ++c) {
                    const CellData& cell = t.at(r, c);
                    if (cell.colSpan > 1 || cell.text.empty()) continue;
                    least[c - 1] = std::max(least[c - 1], longestWord(cell.text, cellFont(cell)) +
                                                               (border != 0 ? 2 * kCellPadX : 0.0));
                }
            keepWordsWhole(width, least, avail);
        }
        left[0] = mL;
        for (int c = 0; c < C; ++c) left[c + 1] = left[c] + width[c];

        // Spans, clipped to the table and to cells not already taken by another span.
        std::vector<int> owner(static_cast<size_t>(R) * C, -1);
        std::vector<int> colSpan(owner.size(), 1), rowSpan(owner.size(), 1);
        for (int r = 1; r <= R; ++r) {
            for (int c = 1; c <= C; ++c) {
                if (owner[idx(r, c)] >= 0) continue;
                const CellData& cell = t.at(r, c);
                int cs = std::clamp(cell.colSpan, 1, C - c + 1);
                for (int k = 1; k < cs; ++k)
                    if (owner[idx(r, c + k)] >= 0) {
                        cs = k;
                        break;
                    }
                int rs = std::clamp(cell.rowSpan, 1, R - r + 1);
                for (int k = 1; k < rs; ++k) {
                    bool free = true;
                    for (int j = 0; j < cs; ++j) free = free && owner[idx(r + k, c + j)] < 0;
                    if (!free) {
                        rs = k;
                        break;
                    }
                }
                for (int a = 0; a < rs; ++a)
                    for (int b = 0; b < cs; ++b) owner[idx(r + a, c + b)] = static_cast<int>(idx(r, c));
                colSpan[idx(r, c)] = cs;
                rowSpan[idx(r, c)] = rs;
            }
        }
        auto visible = [&](int r, int c) { return owner[idx(r, c)] == static_cast<int>(idx(r, c)); };

        // Wrapped cell texts and the rows' heights.
        const double baseLine = metrics->lineHeight(font);
        // Tables without rulings only lay text out: their rows are spaced like lines of text.
        const double padY = border == 0 ? 0.0 : kCellPadY;
        std::vector<std::vector<std::string>> lines(owner.size());
        std::vector<double> need(owner.size(), 0.0);
        std::vector<double> height(R + 1, 0.0);
        for (int r = 1; r <= R; ++r) height[r] = std::max(baseLine + 2 * padY, t.rowHeight[r - 1]);
        for (int r = 1; r <= R; ++r)
            for (int c = 1; c <= C; ++c) {
                if (!visible(r, c)) continue;
                const size_t i = idx(r, c);
                const FontSpec f = cellFont(t.at(r, c));
                const double spanW = left[c - 1 + colSpan[i]] - left[c - 1];
                // Reports size a column to the width of its widest text: that text must stay on one
                // line. Ruled header titles break between words short of the cell margins instead,
                // so no title touches the rules, unless a word would not fit there.
                const bool ruledTitle = border != 0 && r <= t.headerRows;
                const bool bothMargins = border != 0 || t.at(r, c).align == 7;
                lines[i] = wrapCellText(t.at(r, c).text, spanW, (bothMargins ? 2 : 1) * kCellPadX, ruledTitle,
                                        t.keepLeftMargin && t.at(r, c).align != 7, *metrics, f);
                need[i] = static_cast<double>(lines[i].size()) * metrics->lineHeight(f) + 2 * padY;
                if (rowSpan[i] == 1) height[r] = std::max(height[r], need[i]);
            }
        for (int r = 1; r <= R; ++r)
            for (int c = 1; c <= C; ++c) {
                const size_t i = idx(r, c);
                if (!visible(r, c) || rowSpan[i] == 1) continue;
                double total = 0;
                for (int k = 0; k < rowSpan[i]; ++k) total += height[r + k];
                if (need[i] > total) height[r + rowSpan[i] - 1] += need[i] - total;
            }

        // Rows go down the page in blocks that row spans hold together.
        std::vector<std::pair<int, int>> blocks;
        for (int r = 1; r <= R;) {
            int end = r;
            for (int k = r; k <= end; ++k)
                for (int c = 1; c <= C; ++c)
                    if (visible(k, c)) end = std::max(end, k + rowSpan[idx(k, c)] - 1);
            blocks.push_back({r, end});
            r = end + 1;
        }
        auto heightOf = [&](int first, int last) {
            double h = 0;
            for (int k = first; k <= last; ++k) h += height[k];
            return h;
        };
        // The header rows end with the block that holds the last of them.
        int headerEnd = 0;
        if (t.headerRows > 0)
            for (const auto& [first, last] : blocks)
                if (first <= std::min(t.headerRows, R)) headerEnd = last;
        const double headerH = heightOf(1, headerEnd);
        const double tableH = heightOf(1, R);
        const double pageBody = bottom() - mT;
        // Only rows with something written in them count towards the rows a page must keep: a
        // blank spacer row above the totals does not keep the totals company.
        std::vector<bool> written(R + 1, false);
        for (int r = 1; r <= R; ++r)
            for (int c = 1; c <= C && !written[r]; ++c)
                written[r] =
                    visible(r, c) && t.at(r, c).text.find_first_not_of(" \t\r\n") != std::string::npos;
        auto isBody = [&](size_t b) { return blocks[b].first > headerEnd; };
        auto bodyRows = [&](size_t b) {
            if (!isBody(b)) return 0;
            return static_cast<int>(
                std::count(written.begin() + blocks[b].first, written.begin() + blocks[b].second + 1, true));
        };
        int writtenBodyRows = 0;
        for (size_t b = 0; b < blocks.size(); ++b) writtenBodyRows += bodyRows(b);
        // The blocks each page after the first begins with, the table starting at y: a block
        // goes to a new page when it does not fit below what is there (the header rows with the
        // block after them). No page keeps fewer than kLeastRows body rows of the table where
        // the table has rows enough: the last page takes rows from the one before.
        auto planBreaks = [&](double startY) {
            std::vector<size_t> breaks;
            double at = startY;
            for (size_t b = 0; b < blocks.size(); ++b) {
                const double h = heightOf(blocks[b].first, blocks[b].second);
                double need = h;
                if (blocks[b].second == headerEnd && b + 1 < blocks.size())
                    need += heightOf(blocks[b + 1].first, blocks[b + 1].second);
                const double pageTop = breaks.empty() ? mT : mT + (headerEnd > 0 ? headerH : 0.0);
                if (at + need > bottom() && at > pageTop) {
                    breaks.push_back(b);
                    at = mT + (bodyRows(b) > 0 && headerEnd > 0 ? headerH : 0.0);
                }
                at += h;
            }
            if (breaks.size() >= 1) {
                auto rowsBetween = [&](size_t from, size_t to) {
                    int n = 0;
                    for (size_t b = from; b < to; ++b) n += bodyRows(b);
                    return n;
                };
                size_t& last = breaks.back();
                const size_t lastStart = breaks.size() > 1 ? breaks[breaks.size() - 2] : 0;
                while (rowsBetween(last, blocks.size()) < kLeastRows && last > lastStart + 1 &&
                       rowsBetween(lastStart, last - 1) >= kLeastRows && isBody(last - 1) &&
                       headerH + heightOf(blocks[last - 1].first, R) <= pageBody)
                    --last;
            }
            return breaks;
        };
        // A table that fits on a page is not split: it starts on the next page, and the heading
        // written just above it goes along. A longer one starts there too when fewer than
        // kLeastRows of its body rows would stand at the foot of this page. So does one that
        // repeats its header rows and fits on a page, unless moving it would leave more than a
        // third of this page empty: then it is split like a longer one.
        bool keptWhole = false;
        if (y > mT) {
            auto tooFewRowsHere = [&] {
                const std::vector<size_t> breaks = planBreaks(y);
                int firstRows = 0;
                for (size_t b = 0; b < (breaks.empty() ? blocks.size() : breaks.front()); ++b)
                    firstRows += bodyRows(b);
                return !breaks.empty() && firstRows < std::min(kLeastRows, writtenBodyRows);
            };
            bool move = false;
            double needed = tableH;
            if (tableH <= pageBody) {
                move = y + tableH > bottom();
                if (move && headerEnd > 0 && headerEnd < R && bottom() - leadInTop() > pageBody / 3)
                    move = tooFewRowsHere();
            } else {
                move = tooFewRowsHere();
                // The header rows and the first kLeastRows body rows with something in them.
                int through = headerEnd;
                for (int seen = 0; through < R && seen < kLeastRows;) seen += written[++through] ? 1 : 0;
                needed = heightOf(1, through);
            }
            if (move) {
                keptWhole = moveLeadInToNewPage(needed) && tableH <= pageBody;
                jt.page = pageNumber();
                jt.startY = y;
            }
        }

        std::vector<double> top(R + 1, 0.0);
        std::vector<int> rowPage(R + 1, 1);
        // Header rows repeated on the pages the table continues on: page and top of each copy.
        std::vector<std::pair<int, double>> repeats;
        const std::vector<size_t> breaks = planBreaks(y);
        size_t nextBreak = 0;
        for (size_t b = 0; b < blocks.size(); ++b) {
            const auto [first, last] = blocks[b];
            if (nextBreak < breaks.size() && breaks[nextBreak] == b) {
                ++nextBreak;
                breakPage(true);
                if (first > headerEnd && headerEnd > 0) {
                    repeats.push_back({pageNumber(), y});
                    y += headerH;
                }
            }
            for (int k = first; k <= last; ++k) {
                top[k] = y;
                rowPage[k] = pageNumber();
                y += height[k];
            }
        }

        // Texts and rulings onto their pages.
        jt.cells.assign(R, std::vector<JournalCell>(C));
        for (int r = 1; r <= R; ++r)
            for (int c = 1; c <= C; ++c) {
                const CellData& cell = t.at(r, c);
                JournalCell& jc = jt.cells[r - 1][c - 1];
                jc.text = cell.text;
                jc.align = cell.align;
                jc.color = cell.color;
                jc.font = cellFont(cell);
                jc.covered = !visible(r, c);
                if (jc.covered) continue;
                jc.colSpan = colSpan[idx(r, c)];
                jc.rowSpan = rowSpan[idx(r, c)];
            }
        // Row r's cells with the row's top at rowTop on page pg; firstOnPage draws the rule above.
        auto drawRow = [&](int r, FinishedPage& pg, double rowTop, bool firstOnPage) {
            for (int c = 1; c <= C; ++c) {
                if (!visible(r, c)) continue;
                const size_t i = idx(r, c);
                const CellData& cell = t.at(r, c);
                const FontSpec& f = jt.cells[r - 1][c - 1].font;
                const double x0 = left[c - 1], x1 = left[c - 1 + colSpan[i]];
                double cellH = 0;
                for (int k = 0; k < rowSpan[i]; ++k) cellH += height[r + k];
                const double lh = metrics->lineHeight(f);
                const double textH = static_cast<double>(lines[i].size()) * lh;
                const bool centred = cell.align == 7;
                const bool middle = cell.align == 6 || cell.align == 7;
                // A table that keeps the left margin starts every left-set line there: a line too
                // wide for the rest of its cell reaches past the cell's right edge, at most into
                // the next column's left margin; the last column's lines end at the table's edge.
                const double reach = t.keepLeftMargin && c - 1 + colSpan[i] < C ? kCellPadX : 0.0;
                double ty = middle ? rowTop + (cellH - textH) / 2 : rowTop + padY;
                for (const auto& line : lines[i]) {
                    if (!line.empty()) {
                        TextItem item;
                        item.text = line;
                        item.font = f;
                        item.color = cell.color;
                        item.width = metrics->textWidth(f, line);
                        item.x = centred
                                     ? x0 + (x1 - x0 - item.width) / 2
                                     : x0 + std::max(0.0, std::min(kCellPadX, x1 + reach - x0 - item.width));
                        item.y = ty;
                        pg.texts.push_back(std::move(item));
                    }
                    ty += lh;
                }
                if (border == 7) {
                    const double y0 = rowTop, y1 = rowTop + cellH;
                    if (firstOnPage) pg.rules.push_back({x0, y0, x1, y0, kGridRule});
                    if (c == 1) pg.rules.push_back({x0, y0, x0, y1, kGridRule});
                    pg.rules.push_back({x0, y1, x1, y1, kGridRule});
                    pg.rules.push_back({x1, y0, x1, y1, kGridRule});
                }
            }
        };
        size_t nextRepeat = 0;
        for (int r = 1; r <= R; ++r) {
            const bool newPage = r == 1 || rowPage[r - 1] != rowPage[r];
            bool repeated = false;
            if (newPage && nextRepeat < repeats.size() && repeats[nextRepeat].first == rowPage[r]) {
                FinishedPage& pg = pages[repeats[nextRepeat].first - 1];
                double ry = repeats[nextRepeat].second;
                for (int k = 1; k <= headerEnd; ++k) {
                    drawRow(k, pg, ry, k == 1);
                    ry += height[k];
                }
                ++nextRepeat;
                repeated = true;
            }
            drawRow(r, pages[rowPage[r] - 1], top[r], newPage && !repeated);
        }
        if (border == 8) {
            // A heavy frame round each page's part of the table and a rule under the header rows
            // (the first row when none are set) wherever they stand.
            const int ruled = headerEnd > 0 ? headerEnd : 1;
            size_t rep = 0;
            for (int r = 1; r <= R;) {
                int e = r;
                while (e < R && rowPage[e + 1] == rowPage[r]) ++e;
                FinishedPage& pg = pages[rowPage[r] - 1];
                double y0 = top[r];
                const double y1 = top[e] + height[e], x0 = left[0], x1 = left[C];
                if (rep < repeats.size() && repeats[rep].first == rowPage[r]) {
                    y0 = repeats[rep].second;
                    pg.rules.push_back({x0, y0 + headerH, x1, y0 + headerH, kGridRule});
                    ++rep;
                } else if (r == 1 && R > ruled) {
                    pg.rules.push_back(
                        {x0, top[ruled] + height[ruled], x1, top[ruled] + height[ruled], kGridRule});
                }
                pg.rules.push_back({x0, y0, x1, y0, kFrameRule});
                pg.rules.push_back({x0, y1, x1, y1, kFrameRule});
                pg.rules.push_back({x0, y0, x0, y1, kFrameRule});
                pg.rules.push_back({x1, y0, x1, y1, kFrameRule});
                r = e + 1;
            }
        }
        jt.headerRows = headerEnd;
        jt.keptWhole = keptWhole;
        for (const auto& [pageNo, at] : repeats) {
            jt.headerRepeatPages.push_back(pageNo);
            jt.headerRepeatY.push_back(at);
        }
        jt.colWidths = width;
        jt.rowHeights.assign(height.begin() + 1, height.end());
        jt.rowPages.assign(rowPage.begin() + 1, rowPage.end());
        jt.rowY.assign(top.begin() + 1, top.end());
        jt.endPage = pageNumber();
        jt.endY = y;
        journal.addTable(std::move(jt));
        leadInEnds();
    }

    // Rows and columns a TableCell form names, clipped to the table; empty when outside.
    struct Rect {
        int r1, c1, r2, c2;
        bool empty() const { return r1 > r2 || c1 > c2; }
    };
    static Rect rectOf(const TableData& t, int r1, int c1, int r2, int c2) {
        Rect x{1, 1, t.rows, t.cols};
        if (r1 < 0 && c1 < 0) return x;  // table form
        auto pick = [](int a, int n, int& lo, int& hi) {
            if (a == 0) return;  // omitted: all
            if (a < 0 || a > n) {
                lo = 1;
                hi = 0;
                return;
            }
            lo = hi = a;
        };
        if (c1 < 0) {  // row form
            pick(r1, t.rows, x.r1, x.r2);
            return x;
        }
        if (r2 < 0 || c2 < 0) {  // cell or column form
            pick(r1, t.rows, x.r1, x.r2);
            pick(c1, t.cols, x.c1, x.c2);
            return x;
        }
        x.r1 = std::max(1, std::min(r1, r2));
        x.r2 = std::min(t.rows, std::max(r1, r2));
        x.c1 = std::max(1, std::min(c1, c2));
        x.c2 = std::min(t.cols, std::max(c1, c2));
        return x;
    }

    static double asNumber(const CellValue& v, const char* what) {
        if (!v.isText) return v.number;
        const std::string t = trim(v.text);
        if (t == "True") return -1;
        if (t == "False") return 0;
        const char* b = t.c_str();
        char* e = nullptr;
        const double d = std::strtod(b, &e);
        if (e == b || *e != '\0' || !std::isfinite(d))
            throw DocumentError(std::string(what) + ": \"" + v.text + "\" is not a number", 380);
        return d;
    }

    static int asInt(const CellValue& v, const char* what) {
        const double d = asNumber(v, what);
        if (!(d >= -2147483648.0 && d <= 2147483647.0))
            throw DocumentError(std::string(what) + ": value out of range", 380);
        return static_cast<int>(std::lround(d));
    }

    void setCell(CellSetting s, int r1, int c1, int r2, int c2, const CellValue& v) {
        TableData& t = currentTable("TableCell");
        switch (s) {
            case CellRows:
            case CellCols: {
                const int n = asInt(v, s == CellRows ? "CellRows" : "CellCols");
                if (n < 0 || n > kMaxTableSide)
                    throw DocumentError(
                        "a table cannot have " + std::to_string(n) + (s == CellRows ? " rows" : " columns"),
                        380);
                if (s == CellRows)
                    t.resize(n, t.cols);
                else
                    t.resize(t.rows, n);
                return;
            }
            default:
                break;
        }
        // A length or number checked before anything changes.
        double number = 0;
        if (s == CellColWidth || s == CellRowHeight)
            number = v.isText ? parseLength(v.text) : v.number;
        else if (s != CellText)
            number = asNumber(v, "TableCell");
        if (!std::isfinite(number) || (!v.isText && !std::isfinite(v.number)))
            throw DocumentError("TableCell: the value is not a finite number", 380);
        if ((s == CellColWidth || s == CellRowHeight) && number < 0)
            throw DocumentError("TableCell: a width or height cannot be negative", 380);

        if (s == CellColWidth) {
            // Only the columns count; without a column every column is meant.
            int lo = 1, hi = t.cols;
            if (c1 >= 0 && (r2 < 0 || c2 < 0)) {
                if (c1 > 0) lo = hi = c1;
            } else if (c1 >= 0) {
                lo = std::max(1, std::min(c1, c2));
                hi = std::min(t.cols, std::max(c1, c2));
            }
            for (int c = std::max(lo, 1); c <= std::min(hi, t.cols); ++c) t.colWidth[c - 1] = number;
            return;
        }
        const Rect x = rectOf(t, r1, c1, r2, c2);
        if (x.empty()) return;
        if (s == CellRowHeight) {
            for (int r = x.r1; r <= x.r2; ++r) t.rowHeight[r - 1] = number;
            return;
        }
        for (int r = x.r1; r <= x.r2; ++r)
            for (int c = x.c1; c <= x.c2; ++c) {
                CellData& cell = t.at(r, c);
                switch (s) {
                    case CellText:
                        cell.text = v.text;
                        break;
                    case CellColSpan:
                        cell.colSpan = std::max(1, static_cast<int>(std::lround(std::min(number, 1e6))));
                        break;
                    case CellRowSpan:
                        cell.rowSpan = std::max(1, static_cast<int>(std::lround(std::min(number, 1e6))));
                        break;
                    case CellAlign:
                        cell.align = static_cast<int>(std::lround(number));
                        break;
                    case CellForeColor:
                        cell.color = static_cast<Colour>(static_cast<int64_t>(number) & 0xFFFFFF);
                        break;
                    case CellFontSize:
                        if (fontSizeAccepted(number)) cell.fontSize = number;
                        break;
                    case CellFontBold:
                        cell.bold = number != 0;
                        break;
                    case CellFontItalic:
                        cell.italic = number != 0;
                        break;
                    case CellFontUnderline:
                        cell.underline = number != 0;
                        break;
                    default:
                        throw DocumentError(
                            "TableCell: unknown setting " + std::to_string(static_cast<int>(s)), 380);
                }
            }
    }

    std::string getCell(CellSetting s, int r1, int c1, int r2, int c2) {
        TableData& t = currentTable("TableCell");
        if (s == CellRows) return std::to_string(t.rows);
        if (s == CellCols) return std::to_string(t.cols);
        if (s == CellColWidth) {
            const int c = c1 > 0 ? c1 : 1;
            return c <= t.cols ? basic::textForm(t.colWidth[c - 1]) : "";
        }
        const Rect x = rectOf(t, r1, c1, r2, c2);
        if (x.empty()) return "";
        const CellData& cell = t.at(x.r1, x.c1);
        switch (s) {
            case CellText:
                return cell.text;
            case CellRowHeight:
                return basic::textForm(t.rowHeight[x.r1 - 1]);
            case CellColSpan:
                return std::to_string(cell.colSpan);
            case CellRowSpan:
                return std::to_string(cell.rowSpan);
            case CellAlign:
                return std::to_string(cell.align);
            case CellForeColor:
                return std::to_string(cell.color);
            case CellFontSize:
                return basic::textForm(cellFont(cell).size);
            case CellFontBold:
                return cellFont(cell).bold ? "True" : "False";
            case CellFontItalic:
                return cellFont(cell).italic ? "True" : "False";
            case CellFontUnderline:
                return cellFont(cell).underline ? "True" : "False";
            default:
                return "";
        }
    }

    void addTable(const std::string& format, const std::string& header,
                  const std::vector<std::vector<std::string>>& body) {
        const bool inside = table.has_value();
        if (!inside) requireWriting("AddTable");
        std::vector<std::string> entries =
            format.empty() ? std::vector<std::string>{} : detail::splitBars(format);
        const std::vector<std::string> titles =
            header.empty() ? std::vector<std::string>{} : detail::splitBars(header);
        size_t cols = entries.size();
        if (cols == 0) {
            cols = titles.size();
            for (const auto& row : body) cols = std::max(cols, row.size());
        }
        std::vector<int> align(cols, 0);
        std::vector<double> widths(cols, 0.0);
        for (size_t c = 0; c < entries.size(); ++c) {
            const std::string& e = entries[c];
            const size_t plus = e.find('+');
            const std::string marks = e.substr(0, plus);
            if (marks.find('^') != std::string::npos)
                align[c] = 7;
            else if (marks.find('<') != std::string::npos)
                align[c] = 6;
            if (plus != std::string::npos && !trim(e.substr(plus + 1)).empty())
                widths[c] = parseLength(e.substr(plus + 1));
        }
        const size_t rows = (titles.empty() ? 0 : 1) + body.size();
        if (rows > static_cast<size_t>(kMaxTableSide) || cols > static_cast<size_t>(kMaxTableSide))
            throw DocumentError("AddTable: the table is too large", 380);

        TableData fresh;
        TableData& t = inside ? *table : fresh;
        t.resize(static_cast<int>(rows), static_cast<int>(cols));
        int r = 1;
        auto fill = [&](const std::vector<std::string>& texts) {
            for (size_t c = 0; c < cols; ++c) {
                CellData& cell = t.at(r, static_cast<int>(c) + 1);
                cell.text = c < texts.size() ? texts[c] : std::string();
                if (align[c]) cell.align = align[c];
            }
            ++r;
        };
        if (!titles.empty()) fill(titles);
        for (const auto& row : body) fill(row);
        for (size_t c = 0; c < cols; ++c)
            if (widths[c] > 0) t.colWidth[c] = widths[c];
        if (!inside) layoutTable(t);
    }

    FinishedDocument finishedDocument() const {
        FinishedDocument d;
        d.name = docName;
        d.pages = pages;
        if (state == State::Building && !d.pages.empty()) stampPage(d.pages.back());
        return d;
    }

    std::vector<JournalPage> pageTexts() const {
        std::vector<JournalPage> out = journal.pages();
        if (state == State::Building && !pages.empty()) {
            FinishedPage p = pages.back();
            stampPage(p);
            out.push_back(journalPage(p));
        }
        return out;
    }

    std::string rtf() const {
        if (pages.empty()) throw DocumentError("there is no document to export");
        // The writer needs each page's paper and margins, not its drawn items.
        std::vector<FinishedPage> geometry;
        geometry.reserve(pages.size());
        for (const FinishedPage& p : pages) {
            FinishedPage g;
            g.number = p.number;
            g.width = p.width;
            g.height = p.height;
            g.orientation = p.orientation;
            g.marginLeft = p.marginLeft;
            g.marginRight = p.marginRight;
            g.marginTop = p.marginTop;
            g.marginBottom = p.marginBottom;
            g.marginHeader = p.marginHeader;
            g.marginFooter = p.marginFooter;
            geometry.push_back(std::move(g));
        }
        if (state == State::Building) stampPage(geometry.back());
        return detail::buildRtf(journal, geometry, pageTexts(), headerFont, docName);
    }
};

// ---------------------------------------------------------------------------- proxies

TableCellRef& TableCellRef::operator=(const std::string& v) {
    doc_.impl().setCell(setting_, r1_, c1_, r2_, c2_, CellValue{true, v, 0});
    return *this;
}
TableCellRef& TableCellRef::operator=(const char* v) {
    return *this = std::string(v ? v : "");
}
// The text form only of a finite number; setCell refuses the others.
TableCellRef& TableCellRef::operator=(double v) {
    doc_.impl().setCell(setting_, r1_, c1_, r2_, c2_,
                        CellValue{false, std::isfinite(v) ? basic::textForm(v) : std::string(), v});
    return *this;
}
TableCellRef& TableCellRef::operator=(float v) {
    doc_.impl().setCell(setting_, r1_, c1_, r2_, c2_,
                        CellValue{false, std::isfinite(v) ? basic::textForm(v) : std::string(), v});
    return *this;
}
TableCellRef& TableCellRef::operator=(int v) {
    doc_.impl().setCell(setting_, r1_, c1_, r2_, c2_,
                        CellValue{false, basic::textForm(static_cast<int64_t>(v)), static_cast<double>(v)});
    return *this;
}
TableCellRef& TableCellRef::assignWhole(long long v) {
    doc_.impl().setCell(setting_, r1_, c1_, r2_, c2_,
                        CellValue{false, basic::textForm(static_cast<int64_t>(v)), static_cast<double>(v)});
    return *this;
}
TableCellRef& TableCellRef::operator=(bool v) {
    doc_.impl().setCell(setting_, r1_, c1_, r2_, c2_, CellValue{false, v ? "True" : "False", v ? -1.0 : 0.0});
    return *this;
}
std::string TableCellRef::text() const {
    return doc_.impl().getCell(setting_, r1_, c1_, r2_, c2_);
}

std::string FontRef::Name() const {
    return header_ ? doc_.HeaderFontName() : doc_.FontName();
}
double FontRef::Size() const {
    return header_ ? doc_.HeaderFontSize() : doc_.FontSize();
}
void FontRef::setName(const std::string& name) {
    if (header_)
        doc_.setHeaderFontName(name);
    else
        doc_.setFontName(name);
}
void FontRef::setSize(double size) {
    if (header_)
        doc_.setHeaderFontSize(size);
    else
        doc_.setFontSize(size);
}

// ---------------------------------------------------------------------------- document

namespace {
double checkedLength(double v, const char* what) {
    if (!std::isfinite(v) || v < 0) throw DocumentError(std::string(what) + " cannot be negative", 380);
    return v;
}
}  // namespace

ReportDocument::ReportDocument(std::shared_ptr<const TextMetrics> metrics) {
    if (!metrics) throw DocumentError("a report document needs text metrics");
    impl_ = std::make_unique<Impl>(*this, std::move(metrics));
}
ReportDocument::~ReportDocument() = default;

void ReportDocument::setHooks(DocumentHooks hooks) {
    impl_->hooks = std::move(hooks);
}
const TextMetrics& ReportDocument::metrics() const {
    return *impl_->metrics;
}

double ReportDocument::FontSize() const {
    return impl_->font.size;
}
void ReportDocument::setFontSize(double points) {
    if (fontSizeAccepted(points)) impl_->font.size = points;
}
bool ReportDocument::FontBold() const {
    return impl_->font.bold;
}
void ReportDocument::setFontBold(bool v) {
    impl_->font.bold = v;
}
bool ReportDocument::FontItalic() const {
    return impl_->font.italic;
}
void ReportDocument::setFontItalic(bool v) {
    impl_->font.italic = v;
}
bool ReportDocument::FontUnderline() const {
    return impl_->font.underline;
}
void ReportDocument::setFontUnderline(bool v) {
    impl_->font.underline = v;
}
std::string ReportDocument::FontName() const {
    return impl_->font.name;
}
void ReportDocument::setFontName(const std::string& name) {
    // A blank name (a damaged settings file) keeps the font in use.
    if (!trim(name).empty()) impl_->font.name = name;
}
std::string ReportDocument::HeaderFontName() const {
    return impl_->headerFont.name;
}
void ReportDocument::setHeaderFontName(const std::string& name) {
    if (!trim(name).empty()) impl_->headerFont.name = name;
}
double ReportDocument::HeaderFontSize() const {
    return impl_->headerFont.size;
}
void ReportDocument::setHeaderFontSize(double points) {
    if (fontSizeAccepted(points)) impl_->headerFont.size = points;
}
FontSpec ReportDocument::currentFont() const {
    return impl_->font;
}

int ReportDocument::Orientation() const {
    return impl_->orientation;
}
void ReportDocument::setOrientation(int v) {
    if (v != 0 && v != 1) throw DocumentError("Orientation must be 0 (portrait) or 1 (landscape)", 380);
    impl_->orientation = v;
}
void ReportDocument::setPaperSize(double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0)
        throw DocumentError("the paper size must be positive", 380);
    impl_->paperW = width;
    impl_->paperH = height;
}
double ReportDocument::PaperWidth() const {
    return impl_->paperW;
}
double ReportDocument::PaperHeight() const {
    return impl_->paperH;
}
double ReportDocument::PageWidth() const {
    if (impl_->state == State::Building) return impl_->pages.back().width;
    return impl_->orientation == 1 ? impl_->paperH : impl_->paperW;
}
double ReportDocument::PageHeight() const {
    if (impl_->state == State::Building) return impl_->pages.back().height;
    return impl_->orientation == 1 ? impl_->paperW : impl_->paperH;
}
double ReportDocument::MarginLeft() const {
    return impl_->mL;
}
double ReportDocument::MarginRight() const {
    return impl_->mR;
}
double ReportDocument::MarginTop() const {
    return impl_->mT;
}
double ReportDocument::MarginBottom() const {
    return impl_->mB;
}
double ReportDocument::MarginHeader() const {
    return impl_->mH;
}
double ReportDocument::MarginFooter() const {
    return impl_->mF;
}
void ReportDocument::setMarginLeft(double v) {
    impl_->mL = checkedLength(v, "MarginLeft");
}
void ReportDocument::setMarginRight(double v) {
    impl_->mR = checkedLength(v, "MarginRight");
}
void ReportDocument::setMarginTop(double v) {
    impl_->mT = checkedLength(v, "MarginTop");
}
void ReportDocument::setMarginBottom(double v) {
    impl_->mB = checkedLength(v, "MarginBottom");
}
void ReportDocument::setMarginHeader(double v) {
    impl_->mH = checkedLength(v, "MarginHeader");
}
void ReportDocument::setMarginFooter(double v) {
    impl_->mF = checkedLength(v, "MarginFooter");
}
std::string ReportDocument::HeaderText() const {
    return impl_->headerText;
}
std::string ReportDocument::FooterText() const {
    return impl_->footerText;
}
void ReportDocument::setHeaderText(const std::string& t) {
    impl_->headerText = t;
}
void ReportDocument::setFooterText(const std::string& t) {
    impl_->footerText = t;
}
std::string ReportDocument::DocumentName() const {
    return impl_->docName;
}
void ReportDocument::setDocumentName(const std::string& n) {
    impl_->docName = n;
}
std::string ReportDocument::PrinterName() const {
    return impl_->printerName;
}
void ReportDocument::setPrinterName(const std::string& n) {
    // A refusing hook throws before anything changes: the old printer stays.
    impl_->printerName = impl_->hooks.printerName ? impl_->hooks.printerName(*this, n) : n;
}

bool ReportDocument::Preview() const {
    return impl_->preview;
}
void ReportDocument::setPreview(bool v) {
    impl_->preview = v;
}
double ReportDocument::PreviewZoom() const {
    return impl_->zoom;
}
void ReportDocument::setPreviewZoom(double percent) {
    // A zoom typed on the options screen may be anything: a nonsense value keeps the old one.
    if (!(std::isfinite(percent) && percent > 0)) return;
    impl_->zoom = percent;
    impl_->previewSettingsChanged(DocumentHooks::Preview::Zoom);
}
int ReportDocument::PreviewZoomMode() const {
    return impl_->zoomMode;
}
void ReportDocument::setPreviewZoomMode(int mode) {
    // The options screen stores -1 when no mode is chosen: the old mode stays.
    if (mode < 0 || mode > 5) return;
    impl_->zoomMode = mode;
    impl_->previewSettingsChanged(DocumentHooks::Preview::ZoomMode);
}
int ReportDocument::PreviewPage() const {
    return impl_->previewPage;
}
void ReportDocument::setPreviewPage(int page) {
    impl_->previewPage = std::max(1, page);
    impl_->previewSettingsChanged(DocumentHooks::Preview::Page);
}
std::string ReportDocument::ExportFileName() const {
    return impl_->exportFile;
}
void ReportDocument::setExportFileName(const std::string& path) {
    impl_->exportFile = path;
}
int ReportDocument::ExportFormat() const {
    return impl_->exportFormat;
}
void ReportDocument::setExportFormat(int format) {
    impl_->exportFormat = format;
}

void ReportDocument::StartDocument() {
    Impl& d = *impl_;
    // An unfinished document (a render that failed half-way) is dropped, never continued.
    d.pages.clear();
    d.journal.clear();
    d.table.reset();
    d.state = State::Building;
    d.beginPage();
}

void ReportDocument::EndDocument() {
    Impl& d = *impl_;
    d.requireWriting("EndDocument");
    if (d.table) {
        // A table still being defined is laid out rather than lost.
        const TableData t = std::move(*d.table);
        d.table.reset();
        d.layoutTable(t);
    }
    d.completePage();
    d.state = State::Finished;
    // A failed export still leaves the finished document to the preview; its error follows.
    std::exception_ptr exportError;
    if (!d.exportFile.empty()) {
        try {
            if (d.exportFormat != ExportFormatRtf)
                throw DocumentError("export format " + std::to_string(d.exportFormat) + " is not supported",
                                    380);
            writeRtf(d.exportFile);
        } catch (const DocumentError&) {
            exportError = std::current_exception();
        }
    }
    if (d.hooks.endDocument) d.hooks.endDocument(*this, d.finishedDocument());
    if (exportError) std::rethrow_exception(exportError);
}

void ReportDocument::DiscardDocument() {
    Impl& d = *impl_;
    d.pages.clear();
    d.journal.clear();
    d.table.reset();
    d.state = State::Idle;
    d.y = 0;
}

void ReportDocument::NewPage() {
    Impl& d = *impl_;
    d.requireWriting("NewPage");
    if (!CurrentPageHasInk()) {
        // A page that shows nothing is no page to leave behind: it is used from its top, in
        // the orientation now asked for.
        FinishedPage& p = d.page();
        p.orientation = d.orientation;
        p.width = d.orientation == 1 ? d.paperH : d.paperW;
        p.height = d.orientation == 1 ? d.paperW : d.paperH;
        d.y = d.mT;
        return;
    }
    d.breakPage(false);
}

bool ReportDocument::building() const {
    return impl_->state == State::Building;
}
bool ReportDocument::finished() const {
    return impl_->state == State::Finished;
}
int ReportDocument::PageCount() const {
    return impl_->pageNumber();
}
double ReportDocument::CurrentY() const {
    return impl_->y;
}
bool ReportDocument::CurrentPageHasInk() const {
    if (impl_->pages.empty()) return false;
    const FinishedPage& p = impl_->pages.back();
    if (!p.rules.empty()) return true;
    return std::any_of(p.texts.begin(), p.texts.end(),
                       [](const TextItem& t) { return t.text.find_first_not_of(' ') != std::string::npos; });
}
void ReportDocument::setCurrentY(double y) {
    if (!std::isfinite(y)) throw DocumentError("CurrentY must be a finite position", 380);
    impl_->y = y;
}

double ReportDocument::TextWidth(const std::string& text) const {
    double w = 0;
    for (const auto& line : detail::splitHardLines(text))
        w = std::max(w, impl_->metrics->textWidth(impl_->font, line));
    return w;
}

double ReportDocument::TextHeight(const std::string& text) const {
    return static_cast<double>(detail::splitHardLines(text).size()) * impl_->metrics->lineHeight(impl_->font);
}

void ReportDocument::AddParagraph(const std::string& text) {
    impl_->addParagraph(text);
}

void ReportDocument::StartTable() {
    impl_->requireWriting("StartTable");
    if (impl_->table) throw DocumentError("StartTable: a table is already being defined");
    impl_->table.emplace();
}

void ReportDocument::EndTable() {
    Impl& d = *impl_;
    d.currentTable("EndTable");
    const TableData t = std::move(*d.table);
    d.table.reset();
    d.layoutTable(t);
}

void ReportDocument::setTableHeaderRows(int rows) {
    impl_->currentTable("setTableHeaderRows").headerRows = std::max(0, rows);
}

void ReportDocument::setTableKeepsLeftMargin(bool keep) {
    impl_->currentTable("setTableKeepsLeftMargin").keepLeftMargin = keep;
}

std::vector<double> ReportDocument::TableTextWidths(int firstRow) const {
    const auto& table = impl_->table;
    if (!table) throw DocumentError("TableTextWidths: no table is being defined (StartTable first)");
    std::vector<double> widths(static_cast<size_t>(table->cols), 0.0);
    for (int r = std::max(1, firstRow); r <= table->rows; ++r)
        for (int c = 1; c <= table->cols; ++c) {
            const CellData& cell = table->at(r, c);
            if (cell.colSpan > 1 || cell.text.empty()) continue;
            const FontSpec f = impl_->cellFont(cell);
            for (const auto& line : detail::splitHardLines(cell.text))
                widths[static_cast<size_t>(c - 1)] =
                    std::max(widths[static_cast<size_t>(c - 1)], impl_->metrics->textWidth(f, line));
        }
    return widths;
}

void ReportDocument::setTableBorder(int v) {
    impl_->border = v;
}
int ReportDocument::TableBorder() const {
    return impl_->border;
}

void ReportDocument::AddTable(const std::string& format, const std::string& header,
                              const std::vector<std::vector<std::string>>& body) {
    impl_->addTable(format, header, body);
}

void ReportDocument::PrinterSetupDialog(int kind) {
    if (impl_->hooks.printerSetup) impl_->hooks.printerSetup(*this, kind);
}

FinishedDocument ReportDocument::pages() const {
    return impl_->finishedDocument();
}
const Journal& ReportDocument::journal() const {
    return impl_->journal;
}
std::string ReportDocument::toRtf() const {
    return impl_->rtf();
}

void ReportDocument::writeRtf(const std::string& path) const {
    const std::string bytes = toRtf();
    try {
        basic::writeFileAtomically(path, bytes);
    } catch (const basic::VbError& e) {
        throw DocumentError("Cannot write \"" + path + "\": " + e.description(), e.number());
    }
}

}  // namespace vesk::document
