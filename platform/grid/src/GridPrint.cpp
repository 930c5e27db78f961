#include "grid/GridPrint.h"

#include <cmath>
#include <string>
#include <vector>

namespace vesk::grid {

using document::CellAlign;
using document::CellFontBold;
using document::CellFontSize;
using document::CellForeColor;

void printGrid(const Grid& grid, document::ReportDocument& doc) {
    std::vector<int> shown;  // grid columns with a width
    double total = 0;
    for (int c = 0; c < grid.cols(); ++c)
        if (grid.colWidth(c) > 0) {
            shown.push_back(c);
            total += grid.colWidth(c);
        }
    if (shown.empty() || grid.rows() == 0) return;

    const double room = doc.PageWidth() - doc.MarginLeft() - doc.MarginRight();
    const double scale = total > room && room > 0 ? room / total : 1.0;
    std::string format;
    for (int c : shown) {
        if (!format.empty()) format += "|";
        format += "<+" + std::to_string(static_cast<long>(std::floor(grid.colWidth(c) * scale)));
    }
    std::vector<std::vector<std::string>> body(static_cast<size_t>(grid.rows()));
    for (int r = 0; r < grid.rows(); ++r)
        for (int c : shown) body[r].push_back(grid.text(r, c));

    const std::string oldFont = doc.FontName();
    const double oldSize = doc.FontSize();
    doc.setFontName(grid.fontName());
    doc.setFontSize(grid.fontSize());
    const int oldBorder = doc.TableBorder();
    doc.setTableBorder(7);
    doc.StartTable();
    doc.AddTable(format, "", body);
    for (int r = 0; r < grid.rows(); ++r) {
        for (size_t i = 0; i < shown.size(); ++i) {
            const int c = shown[i], tr = r + 1, tc = static_cast<int>(i) + 1;
            if (grid.cellAlignment(r, c) == Align::Centre) doc.TableCell(CellAlign, tr, tc) = 7;
            else doc.TableCell(CellAlign, tr, tc) = 6;
            if (grid.cellBold(r, c)) doc.TableCell(CellFontBold, tr, tc) = true;
            if (grid.cellFontSize(r, c) != grid.fontSize())
                doc.TableCell(CellFontSize, tr, tc) = grid.cellFontSize(r, c);
            // A text colour set against a cell colour (white on a blue highlight) would
            // vanish on white paper.
            if (grid.cellForeColour(r, c) != 0 && grid.cellBackColour(r, c) == 0)
                doc.TableCell(CellForeColor, tr, tc) = grid.cellForeColour(r, c);
        }
    }
    doc.EndTable();
    doc.setTableBorder(oldBorder);
    doc.setFontName(oldFont);
    doc.setFontSize(oldSize);
}

}  // namespace vesk::grid
