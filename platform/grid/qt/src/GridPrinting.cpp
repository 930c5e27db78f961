#include "grid/qt/GridPrinting.h"

#include <memory>

#include <document/ReportDocument.h>
#include <document/qt/QtTextMetrics.h>
#include <grid/GridPrint.h>

namespace vesk::grid::qt {

document::FinishedDocument gridPages(const Grid& grid, const std::string& name) {
    document::ReportDocument doc(std::make_shared<document::qt::QtTextMetrics>());
    doc.setDocumentName(name);
    doc.setMarginLeft(720);
    doc.setMarginRight(720);
    doc.setMarginTop(720);
    doc.setMarginBottom(720);
    doc.setPreview(false);
    doc.StartDocument();
    printGrid(grid, doc);
    doc.EndDocument();
    return doc.pages();
}

bool printGridWithDialog(const Grid& grid, const QString& documentName, QWidget* parent, QString* error,
                         const document::qt::DialogRunner& run, const PagePrinter& print,
                         const document::qt::PdfFallback& pdf, const document::qt::ResolveFunction& resolve) {
    if (error) error->clear();
    if (pdf.prompts && !document::qt::anyPrinterInstalled(resolve))
        return document::qt::printToPdfFile(gridPages(grid, documentName.toStdString()), pdf, error);
    document::qt::PageSetup setup;
    if (!document::qt::printerSetupDialog(2, setup, parent, run, resolve)) {
        if (error && !document::qt::anyPrinterInstalled(resolve)) *error = QStringLiteral("No printer is installed.");
        return false;
    }
    const document::FinishedDocument pages = gridPages(grid, documentName.toStdString());
    const QString printer = QString::fromStdString(setup.printerName);
    if (print) return print(pages, printer, error);
    return document::qt::printDocument(pages, printer, error);
}

}  // namespace vesk::grid::qt
