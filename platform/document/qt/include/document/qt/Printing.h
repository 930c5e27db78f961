#pragma once
// Printing finished report documents and the two printer set-up dialogs.

#include <QString>

#include <functional>

#include <document/Output.h>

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
// case, as the print system does), the default printer for "". Refuses any other name with
// a message the caller can show.
bool resolvePrinter(const QString& name, QString* resolved, QString* error);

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
// made in the dialog go into `setup` when it is accepted; returns whether it was.
bool printerSetupDialog(int kind, PageSetup& setup, QWidget* parent = nullptr,
                        const DialogRunner& run = execDialog);

}  // namespace vesk::document::qt
