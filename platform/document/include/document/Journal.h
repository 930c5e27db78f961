#pragma once
// A structured record of what was written into a report document, for tests and for the
// RTF writer. Pages are 1-based; positions are twips from the paper's top edge.

#include <string>
#include <vector>

#include "document/Output.h"

namespace vesk::document {

// One laid-out line of a paragraph.
struct JournalLine {
    std::string text;
    int page = 1;
    double y = 0;       // top of the line
    size_t offset = 0;  // where the line's text starts in the paragraph's text
};

struct JournalParagraph {
    std::string text;  // as given to AddParagraph
    FontSpec font;     // font and styles in force
    int page = 1;      // page and CurrentY where it began
    double startY = 0;
    int endPage = 1;  // page and CurrentY after it
    double endY = 0;
    std::vector<JournalLine> lines;
};

struct JournalCell {
    std::string text;
    int colSpan = 1;
    int rowSpan = 1;
    bool covered = false;  // lies under another cell's span; its text is not shown
    int align = 0;         // CellAlign value (0 when never set)
    Colour color = 0;
    FontSpec font;  // table font with the cell's own size and styles
};

struct JournalTable {
    int rows = 0;
    int cols = 0;
    int border = 0;                               // TableBorder
    std::vector<double> colWidths;                // as laid out, twips
    std::vector<double> rowHeights;               // as laid out, twips
    std::vector<int> rowPages;                    // page of each row
    std::vector<double> rowY;                     // top of each row on its page
    std::vector<std::vector<JournalCell>> cells;  // [row - 1][col - 1]
    int headerRows = 0;                           // rows repeated on each page the table continues on
    std::vector<int> headerRepeatPages;           // pages that show the header rows again
    std::vector<double> headerRepeatY;            // where each repeat begins
    bool keptWhole = false;                       // moved to a new page so as not to be split
    int page = 1;                                 // page and CurrentY where it began
    double startY = 0;
    int endPage = 1;  // page and CurrentY after it
    double endY = 0;

    const JournalCell& cell(int row, int col) const { return cells.at(row - 1).at(col - 1); }
    // The cells' texts, [row - 1][col - 1].
    std::vector<std::vector<std::string>> texts() const;
};

struct JournalPageBreak {
    int newPage = 2;         // number of the page begun
    int orientation = 0;     // orientation of that page
    bool automatic = false;  // begun by text or a table reaching the bottom margin
};

// A completed page, with the header and footer fixed when it completed.
struct JournalPage {
    int number = 1;
    int orientation = 0;
    double width = 0;
    double height = 0;
    std::string headerText;  // the texts in force, "%d" not yet replaced
    std::string footerText;
    std::string header[3];  // printed parts, page number filled in
    std::string footer[3];
};

// What was written, in order.
struct JournalEntry {
    enum Kind { Paragraph, Table, PageBreak } kind;
    size_t index;  // into paragraphs(), tables() or pageBreaks()
};

class Journal {
public:
    const std::vector<JournalParagraph>& paragraphs() const { return paragraphs_; }
    const std::vector<JournalTable>& tables() const { return tables_; }
    const std::vector<JournalPageBreak>& pageBreaks() const { return breaks_; }
    // Completed pages only: all pages after EndDocument.
    const std::vector<JournalPage>& pages() const { return pages_; }
    const std::vector<JournalEntry>& entries() const { return entries_; }

    // All paragraph texts in order.
    std::vector<std::string> paragraphTexts() const;
    // Table k (0-based, in writing order) as texts [row - 1][col - 1].
    std::vector<std::vector<std::string>> tableTexts(size_t k) const;
    // Completed page n (1-based); throws std::out_of_range when there is none.
    const JournalPage& page(int n) const;
    // The page on which the first occurrence of `text` begins, looking through paragraphs
    // (by line) and table cells in writing order; 0 when it was never written.
    int pageOf(const std::string& text) const;
    // A readable plain-text dump of everything recorded.
    std::string dump() const;

    void clear();

    // Recording, used by ReportDocument.
    void addParagraph(JournalParagraph p);
    void addTable(JournalTable t);
    void addPageBreak(JournalPageBreak b);
    void addPage(JournalPage p);
    // The lines of paragraphs from index `fromParagraph` on that lie on page `fromPage` at or
    // below `fromY` now lie on page `toPage`, `shift` further down (a lead-in moved with its table).
    void moveLines(size_t fromParagraph, int fromPage, double fromY, int toPage, double shift);

private:
    std::vector<JournalParagraph> paragraphs_;
    std::vector<JournalTable> tables_;
    std::vector<JournalPageBreak> breaks_;
    std::vector<JournalPage> pages_;
    std::vector<JournalEntry> entries_;
};

}  // namespace vesk::document
