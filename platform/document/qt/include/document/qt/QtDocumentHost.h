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

    // Installs itself as the document's hooks until destroyed, so it must not outlive `doc`.
    // `preview` may be null for a document that is only printed; `dialogParent` owns dialogs.
    QtDocumentHost(ReportDocument& doc, PreviewWidget* preview, QWidget* dialogParent = nullptr);
    ~QtDocumentHost() override;

    // Puts the document's PreviewZoom, PreviewZoomMode and PreviewPage on the preview; the
    // screens call it after setting them. The preview's page choices flow back at once.
    void syncPreview();

    // Sets the document's printer after checking that it is installed; an unknown name
    // throws DocumentError 380 and keeps the printer the document had.
    void setPrinterName(const std::string& name);

    // Stand-ins for tests: the printer and the way a dialog is run.
    void setPrintFunction(PrintFunction print) { print_ = std::move(print); }
    void setDialogRunner(DialogRunner run) { run_ = std::move(run); }

private:
    void endDocument(ReportDocument& doc, const FinishedDocument& pages);
    void printerSetup(ReportDocument& doc, int kind);

    ReportDocument& doc_;
    QPointer<PreviewWidget> preview_;
    QPointer<QWidget> dialogParent_;
    PrintFunction print_;
    DialogRunner run_;
};

}  // namespace vesk::document::qt
