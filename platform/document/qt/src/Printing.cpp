#include "document/qt/Printing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "document/qt/PageSetupDialog.h"
#include "basic/LineFile.h"
#include "basic/VbError.h"
#include "document/qt/PagedOutput.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace vesk::document::qt {

QStringList installedPrinters() {
    return QPrinterInfo::availablePrinterNames();
}

QString defaultPrinter() {
    return QPrinterInfo::defaultPrinterName();
}

bool resolvePrinter(const QString& name, QString* resolved, QString* error) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) {
        QString fallback = defaultPrinter();
        if (fallback.isEmpty() && !installedPrinters().isEmpty()) fallback = installedPrinters().front();
        if (fallback.isEmpty()) {
            if (error) *error = QStringLiteral("No printer is installed.");
            return false;
        }
        if (resolved) *resolved = fallback;
        return true;
    }
    for (const QString& installed : installedPrinters()) {
        if (installed.compare(wanted, Qt::CaseInsensitive) == 0) {
            if (resolved) *resolved = installed;
            return true;
        }
    }
    if (error)
        *error = QStringLiteral("Invalid printer name: there is no printer called \"%1\".").arg(wanted);
    return false;
}

bool anyPrinterInstalled(const ResolveFunction& resolve) {
    QString resolved, error;
    return resolve && resolve(QString(), &resolved, &error);
}

std::string askPdfFile(const PdfFallback& pdf, const std::string& documentName) {
    if (!pdf.prompts) return std::string();
    ui::FileDialogOptions options;
    options.title = "No Printer Installed - Print to PDF File";
    options.filter = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*";
    options.filterIndex = 1;
    options.initialFolder = pdf.folder ? pdf.folder() : std::string();
    if (options.initialFolder.empty())
        options.initialFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    // A name is offered as a file name: a "/" in it would name a folder.
    std::string name = documentName.empty() ? std::string("Report") : documentName;
    std::replace(name.begin(), name.end(), '/', '-');
    options.fileName = name + ".pdf";
    options.defaultExtension = "pdf";
    std::string path = pdf.prompts->saveFileDialog(options);
    if (path.empty()) return path;
    if (!QString::fromStdString(path).endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += ".pdf";
    return path;
}

bool printToPdf(const FinishedDocument& doc, const QString& path, QString* error, int* errorNumber) {
    if (errorNumber) *errorNumber = 0;
    const auto fail = [&](const QString& why, int number) {
        if (error) *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, why);
        if (errorNumber) *errorNumber = number;
        return false;
    };
    // Printed into a file of its own, then written over the target as the program writes every
    // file: whole or not at all, with the permissions the user's files get.
    QTemporaryFile part(QDir::tempPath() + QStringLiteral("/vesk-print.XXXXXX.pdf"));
    if (!part.open()) return fail(part.errorString(), basic::vberr::kPathFileAccessError);
    part.close();
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(part.fileName());
        printer.setFullPage(true);
        printer.setDocName(QString::fromStdString(doc.name));
        printer.setCreator(QStringLiteral("Vesk"));
        QString why;
        if (!paintDocument(printer, doc, &why)) return fail(why, basic::vberr::kPathFileAccessError);
    }
    QFile printed(part.fileName());
    if (!printed.open(QIODevice::ReadOnly)) return fail(printed.errorString(), basic::vberr::kPathFileAccessError);
    const QByteArray bytes = printed.readAll();
    if (bytes.isEmpty()) return fail(QStringLiteral("nothing was printed."), basic::vberr::kPathFileAccessError);
    try {
        basic::writeFileAtomically(std::filesystem::path(path.toStdString()),
                                   std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    } catch (const basic::VbError& e) {
        return fail(QString::fromStdString(e.description()), e.number());
    }
    return true;
}

std::string printedToPdfText(const std::string& path) {
    return "Printed to the PDF file \"" + path + "\".";
}

bool printToPdfFile(const FinishedDocument& doc, const PdfFallback& pdf, QString* error, int* errorNumber) {
    if (error) error->clear();
    if (errorNumber) *errorNumber = 0;
    const std::string path = askPdfFile(pdf, doc.name);
    if (path.empty()) return false;
    if (!printToPdf(doc, QString::fromStdString(path), error, errorNumber)) return false;
    pdf.prompts->messageBox(printedToPdfText(path), kPrintToPdfTitle, ui::Buttons::OK, ui::Icon::Information);
    return true;
}

void applySetupToPrinter(const PageSetup& setup, QPrinter& printer) {
    if (!setup.printerName.empty()) printer.setPrinterName(QString::fromStdString(setup.printerName));
    const QPageSize size(QSizeF(setup.paperWidth / 20.0, setup.paperHeight / 20.0), QPageSize::Point,
                         QString(), QPageSize::FuzzyMatch);
    printer.setPageSize(size);
    printer.setPageOrientation(setup.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(setup.marginLeft / 20.0, setup.marginTop / 20.0,
                                     setup.marginRight / 20.0, setup.marginBottom / 20.0),
                           QPageLayout::Point);
}

PageSetup setupFromPrinter(const QPrinter& printer, const PageSetup& previous) {
    PageSetup s = previous;
    if (!printer.printerName().isEmpty()) s.printerName = printer.printerName().toStdString();
    const QPageLayout layout = printer.pageLayout();
    // The document keeps its paper in portrait terms; a paper defined wider than high is the
    // same paper turned.
    const QSizeF paper = layout.pageSize().size(QPageSize::Point);
    s.paperWidth = std::min(paper.width(), paper.height()) * 20.0;
    s.paperHeight = std::max(paper.width(), paper.height()) * 20.0;
    s.orientation = layout.orientation() == QPageLayout::Landscape ? 1 : 0;
    const QMarginsF m = layout.margins(QPageLayout::Point);
    s.marginLeft = m.left() * 20.0;
    s.marginRight = m.right() * 20.0;
    s.marginTop = m.top() * 20.0;
    s.marginBottom = m.bottom() * 20.0;
    return s;
}

bool printDocument(const FinishedDocument& doc, const QString& printerName, QString* error,
                   bool* unknownPrinter) {
    QString resolved;
    if (unknownPrinter) *unknownPrinter = false;
    if (!resolvePrinter(printerName, &resolved, error)) {
        if (unknownPrinter) *unknownPrinter = true;
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(resolved);
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(doc.name));
    if (!printer.isValid()) {
        if (error) *error = QStringLiteral("The printer \"%1\" cannot be used.").arg(resolved);
        return false;
    }
    return paintDocument(printer, doc, error);
}

int execDialog(QDialog& dialog) {
    return dialog.exec();
}

bool printerSetupDialog(int kind, PageSetup& setup, QWidget* parent, const DialogRunner& run,
                        const ResolveFunction& resolve) {
    if ((kind == 1 || kind == 2) && !anyPrinterInstalled(resolve)) {
        // Printing goes into PDF files: only their page can be set up.
        if (kind == 2) return false;
        PageSetupDialog dialog(setup, parent);
        if (run(dialog) != QDialog::Accepted) return false;
        setup = dialog.chosen();
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    QString resolved;
    QString unknown;
    if (resolve && resolve(QString::fromStdString(setup.printerName), &resolved, &unknown))
        printer.setPrinterName(resolved);
    PageSetup current = setup;
    current.printerName.clear();
    applySetupToPrinter(current, printer);

    int result = QDialog::Rejected;
    if (kind == 1) {
        QPageSetupDialog dialog(&printer, parent);
        result = run(dialog);
    } else if (kind == 2) {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        result = run(dialog);
    } else {
        return false;
    }
    if (result != QDialog::Accepted) return false;
    setup = setupFromPrinter(printer, setup);
    return true;
}

}  // namespace vesk::document::qt
