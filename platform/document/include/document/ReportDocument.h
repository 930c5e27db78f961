#pragma once
// The paginated document every report writes into: paragraphs flowing down the page,
// tables defined cell by cell, explicit and automatic page breaks, portrait and landscape
// pages, headers and footers with page numbers, and RTF export. Lengths are twips (1440
// to the inch) from the paper's top-left corner; font sizes are points.
//
// Layout choices:
//   - CellAlign 7 centres a cell's text across and down the cell; 6 sets it at the left,
//     centred down the cell; any other value (and no value) at the left and top.
//   - TableBorder 0 draws no lines; 7 a full grid (outer frame and every cell edge, 15
//     twips); 8 a heavy frame (30 twips) with a rule under the first row and no inner lines.
//   - CellRowHeight is the least height of its row; a taller text makes the row taller.
//   - A cell's text wraps at its column's width, so a column as wide as its widest text
//     keeps that text on one line; left-set text keeps kCellMargin from the cell's left edge
//     where the column has room for it (a column sized to its text plus twice kCellMargin
//     keeps centred text that far from both rules); a text too long for its column wraps short
//     of those margins, so each of its lines starts where the others do. In a table set to keep
//     the left margin (setTableKeepsLeftMargin), so does a left-set text that would fit only by
//     reaching into its cell's left margin, and a line that cannot wrap so without breaking a word
//     starts at the margin all the same, reaching past its cell's right edge by at most
//     kCellMargin (not in the last column). Ruled rows have 40 twips above and below their
//     text. The titles of a ruled table's header rows break between words short of the
//     margins, unless a word would not fit there.
//   - A column without a width takes an equal share of what is left of the text width
//     after the columns that have one (never less than 720 twips).
//   - A table wider than the text width has all its columns narrowed by the same factor so
//     that it ends at the right margin; the texts of the narrowed cells wrap.
//   - No column is narrower than the longest word of its header rows' texts, nor, in a narrowed
//     table, of any of its texts (with the cell margins where ruled): the width comes from the
//     room to the right margin, then from columns wider than their own longest word. Where
//     that is not enough the widths stay and a word may break.
//   - A table that fits on a page but not below CurrentY starts on a new page, whole; the
//     short lead-in written since the page's last table (its heading) goes along, unless that
//     would leave the page empty. A page that shows nothing is used from its top instead.
//     A table with header rows is split instead, as a taller one is, where moving it would
//     leave more than a third of the page empty.
//   - A taller table is split between rows onto new pages; rows joined by a row span stay
//     together, and the table's header rows (setTableHeaderRows) are repeated at the top of
//     every page it continues on and never left alone at the foot of a page. It starts on a
//     new page (with its lead-in) when fewer than three of its body rows would stand at the
//     foot of this one, and its last page takes rows from the one before so that it holds at
//     least three (a totals row never stands alone). Only rows with something written in them
//     count: a blank spacer row is none of the three.
//   - A paragraph whose first text starts a new page takes along the one-line paragraph that
//     ended the page before (a heading, a label line) with the empty lines after it, unless
//     that line is all its page shows.
//   - FontSize refuses sizes below 1 point or above 1638 points: the old size stays.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "basic/VbError.h"
#include "document/Journal.h"
#include "document/Output.h"

namespace vesk::document {

// A failed document operation: writing outside a started document, a bad setting value,
// an export that could not be written.
// It is a run-time error like any other (number 5, or the file error number of a failed
// export; 380 for a bad property value), so report error traps catch it as basic::VbError.
class DocumentError : public basic::VbError {
public:
    explicit DocumentError(const std::string& message, int number = 5)
        : basic::VbError(number, "ReportDocument", message) {}
};

enum CellSetting {
    CellRows = 1,
    CellCols = 2,
    CellRowHeight = 7,
    CellColWidth = 13,
    CellColSpan = 17,
    CellText = 18,
    CellAlign = 19,
    CellForeColor = 21,
    CellFontSize = 24,
    CellFontBold = 25,
    CellFontItalic = 26,
    CellFontUnderline = 27,
    CellRowSpan = 41,
};

inline constexpr int ExportFormatRtf = 4;

// Ruled cells keep their text this far from the rules at the left and right, where the
// column has room (twips).
inline constexpr double kCellMargin = 60.0;

// "3.5in" → 5040; also "cm", "mm", "pt", "tw" and a bare number (twips). Throws
// DocumentError for a text that is no length.
double parseLength(const std::string& text);

class ReportDocument;

// The target of vp.TableCell(setting, ...) = value.
class TableCellRef {
public:
    TableCellRef(ReportDocument& doc, CellSetting setting, int row1, int col1, int row2, int col2)
        : doc_(doc), setting_(setting), r1_(row1), c1_(col1), r2_(row2), c2_(col2) {}
    TableCellRef& operator=(const std::string& v);
    TableCellRef& operator=(const char* v);
    TableCellRef& operator=(double v);
    TableCellRef& operator=(float v);
    TableCellRef& operator=(int v);
    TableCellRef& operator=(bool v);
    // Other whole-number types (16-bit Integers, colours as uint32_t, counts as size_t).
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int> &&
             !std::is_same_v<T, char>) TableCellRef&
    operator=(T v) {
        return assignWhole(static_cast<long long>(v));
    }
    // The setting of the first cell the reference names, as text ("" when unset).
    std::string text() const;

private:
    TableCellRef& assignWhole(long long v);
    ReportDocument& doc_;
    CellSetting setting_;
    int r1_, c1_, r2_, c2_;  // -1: not given
};

// BodyFont() / HeaderFont(): a font object with Name and Size.
class FontRef {
public:
    FontRef(ReportDocument& doc, bool header) : doc_(doc), header_(header) {}
    std::string Name() const;
    double Size() const;
    void setName(const std::string& name);
    void setSize(double size);

private:
    ReportDocument& doc_;
    bool header_;
};

// What the screens install so the finished document is shown, printed or set up; without
// hooks EndDocument only finishes the document and PrinterSetupDialog does nothing.
struct DocumentHooks {
    // Called at EndDocument after the pages are final and any export was tried (a failed
    // export raises its DocumentError after this hook has run): show the
    // document in the preview when doc.Preview() is true, else print it to doc.PrinterName().
    // May throw DocumentError (e.g. an unknown printer).
    std::function<void(ReportDocument& doc, const FinishedDocument& pages)> endDocument;
    // PrinterSetupDialog(kind): 1 page set-up, 2 printer selection; the hook applies the
    // user's choices through setPaperSize, setOrientation, setMargin*, setPrinterName.
    std::function<void(ReportDocument& doc, int kind)> printerSetup;
    // Called by setPrinterName with the name asked for, before it is taken: returns the name
    // to keep (the installed printer's own spelling), or throws DocumentError 380 for a
    // printer that does not exist, and the document keeps the printer it had.
    std::function<std::string(ReportDocument& doc, const std::string& name)> printerName;
    // Called after PreviewZoom, PreviewZoomMode or PreviewPage (the one named) has taken a
    // value (not after a refused one), so a preview on screen follows the document's settings.
    enum class Preview { Zoom, ZoomMode, Page };
    std::function<void(ReportDocument& doc, Preview setting)> previewSettings;
};

// Defaults before any setting: US Letter portrait, margins 1440, header and footer margins
// 720, body font Arial 10 points, header font Arial 8 points, TableBorder 0, Preview true.
class ReportDocument {
public:
    explicit ReportDocument(std::shared_ptr<const TextMetrics> metrics);
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    void setHooks(DocumentHooks hooks);
    const TextMetrics& metrics() const;

    // ---- fonts (apply to text written from now on)
    double FontSize() const;
    void setFontSize(double points);  // refused (ignored) outside 1..1638 points
    bool FontBold() const;
    void setFontBold(bool v);
    bool FontItalic() const;
    void setFontItalic(bool v);
    bool FontUnderline() const;
    void setFontUnderline(bool v);
    std::string FontName() const;
    void setFontName(const std::string& name);  // blank: ignored
    FontRef BodyFont() { return FontRef(*this, false); }
    FontRef HeaderFont() { return FontRef(*this, true); }
    // Same as BodyFont().setName / setSize and HeaderFont().…
    void setBodyFontName(const std::string& name) { setFontName(name); }
    void setBodyFontSize(double points) { setFontSize(points); }
    std::string HeaderFontName() const;
    void setHeaderFontName(const std::string& name);
    double HeaderFontSize() const;
    void setHeaderFontSize(double points);  // refused like FontSize
    FontSpec currentFont() const;

    // ---- page set-up
    int Orientation() const;     // of pages begun from now on
    void setOrientation(int v);  // 0 portrait, 1 landscape; other values: DocumentError
    // Paper size in portrait terms (US Letter 12240 × 15840 by default).
    void setPaperSize(double width, double height);
    double PaperWidth() const;
    double PaperHeight() const;
    // Paper width and height in the orientation of the page being written (of the next
    // page when no document is being built).
    double PageWidth() const;
    double PageHeight() const;
    double MarginLeft() const;
    double MarginRight() const;
    double MarginTop() const;
    double MarginBottom() const;
    double MarginHeader() const;
    double MarginFooter() const;
    void setMarginLeft(double v);  // negative or non-finite: DocumentError
    void setMarginRight(double v);
    void setMarginTop(double v);
    void setMarginBottom(double v);
    void setMarginHeader(double v);
    void setMarginFooter(double v);
    std::string HeaderText() const;
    std::string FooterText() const;
    void setHeaderText(const std::string& t);  // "left|centre|right"; "%d" is the page number
    void setFooterText(const std::string& t);
    std::string DocumentName() const;
    void setDocumentName(const std::string& n);
    std::string PrinterName() const;
    void setPrinterName(const std::string& n);  // through the printerName hook when installed

    // ---- preview and export settings
    bool Preview() const;
    void setPreview(bool v);
    double PreviewZoom() const;
    void setPreviewZoom(double percent);  // not positive: ignored
    int PreviewZoomMode() const;
    void setPreviewZoomMode(int mode);  // outside 0..5: ignored
    int PreviewPage() const;
    void setPreviewPage(int page);
    std::string ExportFileName() const;
    void setExportFileName(const std::string& path);
    int ExportFormat() const;
    void setExportFormat(int format);  // only 4 (RTF) is written

    // ---- the document
    void StartDocument();
    void EndDocument();
    void DiscardDocument();
    void NewPage();
    bool building() const;  // between StartDocument and EndDocument/DiscardDocument
    bool finished() const;  // EndDocument done and not started again
    int PageCount() const;  // pages begun so far (0 before the first StartDocument)
    double CurrentY() const;
    void setCurrentY(double y);  // non-finite: DocumentError
    // True when the page being written shows anything (a non-blank text or a ruling), so a
    // caller that moves CurrentY back up can tell whether it would write over something.
    bool CurrentPageHasInk() const;

    double TextWidth(const std::string& text) const;   // widest line, current font
    double TextHeight(const std::string& text) const;  // lines × line height, current font

    void AddParagraph(const std::string& text);

    // ---- tables
    void StartTable();
    void EndTable();
    // The first `rows` rows of the table being defined are its header: repeated at the top of
    // each page it continues on. DocumentError outside a table.
    void setTableHeaderRows(int rows);
    // Left-set texts of the table being defined never reach into their cell's left margin: one
    // that would fit its column only so wraps short of the margins, as a longer one does, so all
    // start at one edge; a line that would break a word there stays whole and reaches past the
    // cell's right edge instead, at most into the next column's left margin. For columns sized on
    // blank samples rather than on the texts they hold. DocumentError outside a table.
    void setTableKeepsLeftMargin(bool keep);
    // For the table being defined: the width of each column's widest text from row `firstRow`
    // on (cells of one column only, each line of a text, in the cell's font), so a report can
    // size columns on what it prints. DocumentError outside a table.
    std::vector<double> TableTextWidths(int firstRow = 1) const;
    // Ruling of the tables laid out from now on (0, 7 or 8); it stays until changed.
    void setTableBorder(int v);
    int TableBorder() const;
    // Whole table in one call. Format: "|"-separated entries, each an optional alignment mark
    // ("^" centre, "<" or nothing left) then "+" and a width as a length text ("^+1.5in").
    // Header: "|"-separated column titles, row 1 of the table when not empty. Body:
    // body[row][column], one table row per body row. Between StartTable and EndTable it
    // defines the current table (later TableCell settings still apply); otherwise it lays
    // the table out at once.
    void AddTable(const std::string& format, const std::string& header,
                  const std::vector<std::vector<std::string>>& body);
    // vp.TableCell(CellText, 2, 3) = "x"; forms: (s) table, (s, row) row, (s, 0, col) column,
    // (s, row, col) cell, (s, r1, c1, r2, c2) range. Writes outside the table's rows and
    // columns are ignored; a range is clipped to the table.
    TableCellRef TableCell(CellSetting s) { return TableCellRef(*this, s, -1, -1, -1, -1); }
    TableCellRef TableCell(CellSetting s, int row) { return TableCellRef(*this, s, row, -1, -1, -1); }
    TableCellRef TableCell(CellSetting s, int row, int col) {
        return TableCellRef(*this, s, row, col, -1, -1);
    }
    TableCellRef TableCell(CellSetting s, int r1, int c1, int r2, int c2) {
        return TableCellRef(*this, s, r1, c1, r2, c2);
    }

    void PrinterSetupDialog(int kind);

    // ---- output
    // Pages so far (all of them after EndDocument), with headers and footers of completed
    // pages final; the page being written carries the texts in force now.
    FinishedDocument pages() const;
    const Journal& journal() const;
    std::string toRtf() const;
    void writeRtf(const std::string& path) const;  // atomically; DocumentError on failure

    // Internal: used by TableCellRef and FontRef.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace vesk::document
