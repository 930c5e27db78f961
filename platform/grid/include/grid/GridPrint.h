#pragma once
// A grid on paper: its cells as one table of the report document, as the screen shows
// them (texts, column widths, alignment, bold, font size, text colour) with full rulings.

#include "document/ReportDocument.h"
#include "grid/Grid.h"

namespace vesk::grid {

// Writes `grid` into `doc`, which must be between StartDocument and EndDocument. Columns
// keep their widths unless together they are wider than the page's text width; then all
// shrink in proportion and long texts wrap. Columns of no width are left out. Right-aligned
// cells print at the left, as the document sets text only at the left or centre. Cell
// background colours are not printed, nor a text colour set together with one.
void printGrid(const Grid& grid, document::ReportDocument& doc);

}  // namespace vesk::grid
