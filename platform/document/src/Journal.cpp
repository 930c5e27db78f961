#include "document/Journal.h"

#include <sstream>
#include <stdexcept>

namespace vesk::document {

namespace {
std::string fontText(const FontSpec& f) {
    std::ostringstream os;
    os << f.name << ' ' << f.size << "pt";
    if (f.bold) os << " bold";
    if (f.italic) os << " italic";
    if (f.underline) os << " underline";
    return os.str();
}

// Line breaks shown so a dump stays one record per line.
std::string visible(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}
}  // namespace

std::vector<std::vector<std::string>> JournalTable::texts() const {
    std::vector<std::vector<std::string>> out;
    out.reserve(cells.size());
    for (const auto& row : cells) {
        std::vector<std::string> r;
        r.reserve(row.size());
        for (const auto& c : row) r.push_back(c.text);
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<std::string> Journal::paragraphTexts() const {
    std::vector<std::string> out;
    out.reserve(paragraphs_.size());
    for (const auto& p : paragraphs_) out.push_back(p.text);
    return out;
}

std::vector<std::vector<std::string>> Journal::tableTexts(size_t k) const {
    return tables_.at(k).texts();
}

const JournalPage& Journal::page(int n) const {
    for (const auto& p : pages_)
        if (p.number == n) return p;
    throw std::out_of_range("no completed page " + std::to_string(n));
}

int Journal::pageOf(const std::string& text) const {
    for (const auto& e : entries_) {
        if (e.kind == JournalEntry::Paragraph) {
            const auto& p = paragraphs_[e.index];
            const size_t at = p.text.find(text);
            if (at == std::string::npos) continue;
            int page = p.page;
            // The line holding the match's first character (line breaks belong to the line before).
            for (const auto& line : p.lines) {
                if (line.offset > at) break;
                page = line.page;
            }
            return page;
        }
        if (e.kind == JournalEntry::Table) {
            const auto& t = tables_[e.index];
            for (size_t r = 0; r < t.cells.size(); ++r)
                for (const auto& c : t.cells[r])
                    if (!c.covered && c.text.find(text) != std::string::npos)
                        return r < t.rowPages.size() ? t.rowPages[r] : t.page;
        }
    }
    return 0;
}

std::string Journal::dump() const {
    std::ostringstream os;
    for (const auto& e : entries_) {
        switch (e.kind) {
            case JournalEntry::Paragraph: {
                const auto& p = paragraphs_[e.index];
                os << "paragraph page " << p.page << " y " << p.startY << " [" << fontText(p.font) << "] \""
                   << visible(p.text) << "\" -> page " << p.endPage << " y " << p.endY << '\n';
                break;
            }
            case JournalEntry::Table: {
                const auto& t = tables_[e.index];
                os << "table " << e.index << " page " << t.page << " y " << t.startY << " rows " << t.rows
                   << " cols " << t.cols << " border " << t.border << " widths";
                for (double w : t.colWidths) os << ' ' << w;
                os << " -> page " << t.endPage << " y " << t.endY << '\n';
                for (size_t r = 0; r < t.cells.size(); ++r) {
                    os << "  row " << r + 1 << " page " << (r < t.rowPages.size() ? t.rowPages[r] : 0) << ':';
                    for (const auto& c : t.cells[r]) {
                        if (c.covered) {
                            os << " | ~";
                            continue;
                        }
                        os << " | \"" << visible(c.text) << '"';
                        if (c.colSpan > 1) os << " colspan " << c.colSpan;
                        if (c.rowSpan > 1) os << " rowspan " << c.rowSpan;
                        if (c.align) os << " align " << c.align;
                        if (c.color) os << " color " << c.color;
                        if (c.font.bold) os << " bold";
                        if (c.font.italic) os << " italic";
                        if (c.font.underline) os << " underline";
                    }
                    os << '\n';
                }
                break;
            }
            case JournalEntry::PageBreak: {
                const auto& b = breaks_[e.index];
                os << "page break to page " << b.newPage << (b.automatic ? " (automatic)" : " (explicit)")
                   << (b.orientation == 1 ? " landscape" : " portrait") << '\n';
                break;
            }
        }
    }
    for (const auto& p : pages_) {
        os << "page " << p.number << (p.orientation == 1 ? " landscape" : " portrait") << " header \""
           << p.header[0] << "|" << p.header[1] << "|" << p.header[2] << "\" footer \"" << p.footer[0] << "|"
           << p.footer[1] << "|" << p.footer[2] << "\"\n";
    }
    return os.str();
}

void Journal::clear() {
    *this = Journal();
}

void Journal::addParagraph(JournalParagraph p) {
    entries_.push_back({JournalEntry::Paragraph, paragraphs_.size()});
    paragraphs_.push_back(std::move(p));
}

void Journal::addTable(JournalTable t) {
    entries_.push_back({JournalEntry::Table, tables_.size()});
    tables_.push_back(std::move(t));
}

void Journal::addPageBreak(JournalPageBreak b) {
    entries_.push_back({JournalEntry::PageBreak, breaks_.size()});
    breaks_.push_back(b);
}

void Journal::addPage(JournalPage p) {
    pages_.push_back(std::move(p));
}

void Journal::moveLines(size_t fromParagraph, int fromPage, double fromY, int toPage, double shift) {
    size_t firstMoved = paragraphs_.size();
    for (size_t i = fromParagraph; i < paragraphs_.size(); ++i) {
        JournalParagraph& p = paragraphs_[i];
        bool moved = false;
        for (JournalLine& l : p.lines) {
            if (l.page != fromPage || l.y < fromY) continue;
            l.page = toPage;
            l.y += shift;
            moved = true;
        }
        if (!moved) continue;
        firstMoved = std::min(firstMoved, i);
        if (p.page == fromPage && p.startY >= fromY) {
            p.page = toPage;
            p.startY += shift;
        }
        if (p.endPage == fromPage) {
            p.endPage = toPage;
            p.endY += shift;
        }
    }
    // The page break the move made comes before the moved paragraphs in writing order.
    if (firstMoved == paragraphs_.size() || entries_.empty() ||
        entries_.back().kind != JournalEntry::PageBreak)
        return;
    const JournalEntry pageBreak = entries_.back();
    entries_.pop_back();
    for (size_t k = 0; k < entries_.size(); ++k)
        if (entries_[k].kind == JournalEntry::Paragraph && entries_[k].index == firstMoved) {
            entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(k), pageBreak);
            return;
        }
    entries_.push_back(pageBreak);
}

}  // namespace vesk::document
