#pragma once
// Printing a grid: its cells laid out on report pages, and the print dialog in front.

#include <QString>

#include <functional>

#include <document/Output.h>
#include <document/qt/Printing.h>
#include <grid/Grid.h>

class QWidget;

namespace vesk::grid::qt {

// The grid on portrait Letter pages with 720-twip margins, measured with the screen's fonts,
// as a document called `name`.
document::FinishedDocument gridPages(const Grid& grid, const std::string& name);

// Prints pages on the printer picked in the dialog; printDocument by default.
using PagePrinter = std::function<bool(const document::FinishedDocument&, const QString& printer,
                                       QString* error)>;

// Shows the print dialog, then prints the grid as a job called `documentName` on the printer
// chosen. With no printer installed (as `resolve` finds) it asks for a PDF file through
// `pdf` instead and prints into it. Returns false when the user cancels (error left empty)
// or printing fails (error says why; the caller shows it).
bool printGridWithDialog(const Grid& grid, const QString& documentName, QWidget* parent, QString* error,
                         const document::qt::DialogRunner& run = document::qt::execDialog,
                         const PagePrinter& print = {}, const document::qt::PdfFallback& pdf = {},
                         const document::qt::ResolveFunction& resolve = document::qt::resolvePrinter);

}  // namespace vesk::grid::qt
