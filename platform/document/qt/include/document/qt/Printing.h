#pragma once
// Printing finished report documents and the two printer set-up dialogs.

#include <QString>

#include <functional>
#include <string>

#include <document/Output.h>
#include <ui/Prompts.h>

class QDialog;
class QPrinter;
class QWidget;

namespace vesk::document::qt {

// Page settings the set-up dialogs show and change. Paper sizes are portrait, in twips.
struct PageSetup {
    std::string printerName;
    double paperWidth = 12240;   // 8.5 in
    double paperHeight = 15840;  // 11 in
    int orientation = 0;         // 0 portrait, 1 landscape
    double marginLeft = 720, marginRight = 720, marginTop = 720, marginBottom = 720;
};

// Installed printers; the default printer's name or "" when there is none.
QStringList installedPrinters();
QString defaultPrinter();

// The installed printer a name means: itself when installed (compared without regard to
// case, as the print system does), the default printer for "" (the first one when none is
// the default). Refuses any other name with a message the caller can show, and "" on a
// machine without printers with "No printer is installed."
bool resolvePrinter(const QString& name, QString* resolved, QString* error);

// Finds the installed printer a name means; resolvePrinter, or a test's stand-in.
using ResolveFunction = std::function<bool(const QString& name, QString* resolved, QString* error)>;

// Whether any printer is installed: the default one can be found.
bool anyPrinterInstalled(const ResolveFunction& resolve = resolvePrinter);

// Where printing goes on a machine without a printer: into a PDF file the user names in the
// program's save dialog, which opens in folder() (the documents folder when not set).
struct PdfFallback {
    ui::Prompts* prompts = nullptr;  // none: printing without a printer is refused
    std::function<std::string()> folder;
};

// Asks for the PDF file a document is printed to: a save dialog offering "<name>.pdf" (a "/"
// in the name becomes "-"); ".pdf" is added to a name without it. "" when the user cancels or
// no prompts are set.
std::string askPdfFile(const PdfFallback& pdf, const std::string& documentName);

// Prints `doc` into a PDF file through Qt's PDF printer, each page in its own size and
// orientation. The file appears complete or not at all, written as every file of the program
// is (a new file gets the permissions the user's umask gives, a replaced one keeps its own).
// On failure `error` says why and `errorNumber` is the run-time error number (70 permission
// denied, 76 path not found, 61 disk full, 75 otherwise).
bool printToPdf(const FinishedDocument& doc, const QString& path, QString* error, int* errorNumber = nullptr);

// The message that names the PDF file a document was printed to.
inline constexpr const char* kPrintToPdfTitle = "Print to PDF File";
std::string printedToPdfText(const std::string& path);

// With no printer installed: asks for the PDF file, prints `doc` into it and says where it
// went (printedToPdfText). False when the user cancels (error left empty) or the file could
// not be written (error and errorNumber as printToPdf gives them).
bool printToPdfFile(const FinishedDocument& doc, const PdfFallback& pdf, QString* error,
                    int* errorNumber = nullptr);

// Puts `setup` on `printer` (the printer's name only when `setup` names one) and reads it back.
void applySetupToPrinter(const PageSetup& setup, QPrinter& printer);
PageSetup setupFromPrinter(const QPrinter& printer, const PageSetup& previous);

// Prints `doc` on the named printer (the default one for ""), each page in its own
// orientation, as a job called `doc.name`. Returns false with a message when the printer is
// unknown (`unknownPrinter` set) or the job fails.
bool printDocument(const FinishedDocument& doc, const QString& printerName, QString* error,
                   bool* unknownPrinter = nullptr);

// Runs a modal dialog; returns its result code. Tests substitute one that shows nothing.
using DialogRunner = std::function<int(QDialog&)>;
int execDialog(QDialog& dialog);

// Kind 1: page set-up (paper, orientation, margins); kind 2: printer choice. The choices
// made in the dialog go into `setup` when it is accepted; returns whether it was. With no
// printer installed there is no printer to choose: kind 2 shows nothing, and kind 1 shows
// the program's own page set-up (PageSetupDialog), which applies to the PDF files printed.
bool printerSetupDialog(int kind, PageSetup& setup, QWidget* parent = nullptr,
                        const DialogRunner& run = execDialog, const ResolveFunction& resolve = resolvePrinter);

}  // namespace vesk::document::qt
