#pragma once
// Joins a report document to the screen: the finished document shows in a preview widget
// or goes to its printer, and the printer set-up dialogs change the document's settings.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include <document/ReportDocument.h>

#include "document/qt/PreviewWidget.h"
#include "document/qt/Printing.h"

namespace vesk::document::qt {

class QtDocumentHost : public QObject {
    Q_OBJECT
public:
    // Prints pages on a printer; returns false with a message on failure, telling whether
    // the printer was unknown. printDocument by default.
    using PrintFunction = std::function<bool(const FinishedDocument&, const QString& printer, QString* error,
                                             bool* unknownPrinter)>;

    // Finds the installed printer a name means (see resolvePrinter); resolvePrinter by default.
    using ResolveFunction = document::qt::ResolveFunction;

    // Installs itself as the document's hooks until destroyed, so it must not outlive `doc`.
    // `preview` may be null for a document that is only printed; `dialogParent` owns dialogs.
    // From then on doc.setPrinterName refuses a printer that is not installed with
    // DocumentError 380 (keeping the old one), and the preview follows the document's
    // PreviewZoom, PreviewZoomMode and PreviewPage as they are set.
    QtDocumentHost(ReportDocument& doc, PreviewWidget* preview, QWidget* dialogParent = nullptr);
    ~QtDocumentHost() override;

    // Puts the document's PreviewZoom, PreviewZoomMode and PreviewPage on the preview. Setting
    // them on the document does this already; the preview's page choices flow back at once.
    void syncPreview();

    // Sets the document's printer after checking that it is installed; an unknown name, and
    // "" when no printer is installed at all, throw DocumentError 380 and keep the printer the
    // document had. (doc.setPrinterName takes "" as "no printer" where there is none.)
    void setPrinterName(const std::string& name);

    // On a machine without printers, printing asks for a PDF file through these prompts,
    // prints into it and names the file in a message; a file that cannot be written raises
    // DocumentError with its file error number. Without prompts printing is refused
    // (DocumentError 380).
    void setPdfFallback(PdfFallback pdf) { pdf_ = std::move(pdf); }

    // Stand-ins for tests: the printer, the installed printers and the way a dialog is run.
    void setPrintFunction(PrintFunction print) { print_ = std::move(print); }
    void setResolveFunction(ResolveFunction resolve) { resolve_ = std::move(resolve); }
    void setDialogRunner(DialogRunner run) { run_ = std::move(run); }

private:
    void endDocument(ReportDocument& doc, const FinishedDocument& pages);
    void printerSetup(ReportDocument& doc, int kind);
    std::string printerNameFor(const std::string& name) const;
    void followDocument(DocumentHooks::Preview setting);
    void showDocumentPage();

    ReportDocument& doc_;
    QPointer<PreviewWidget> preview_;
    QPointer<QWidget> dialogParent_;
    PrintFunction print_;
    ResolveFunction resolve_;
    DialogRunner run_;
    PdfFallback pdf_;
    bool following_ = false;
};

}  // namespace vesk::document::qt
