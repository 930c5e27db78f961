#include "document/qt/QtDocumentHost.h"

#include <QScopedValueRollback>

namespace vesk::document::qt {

namespace {
// Run-time error numbers the screens already handle: invalid property value, printer error.
constexpr int InvalidPropertyValue = 380;
constexpr int PrinterError = 482;
}  // namespace

QtDocumentHost::QtDocumentHost(ReportDocument& doc, PreviewWidget* preview, QWidget* dialogParent)
    : doc_(doc),
      preview_(preview),
      dialogParent_(dialogParent),
      print_(printDocument),
      resolve_(resolvePrinter),
      run_(execDialog) {
    // The document starts on the printer the system prints to.
    if (doc_.PrinterName().empty()) doc_.setPrinterName(defaultPrinter().toStdString());
    DocumentHooks hooks;
    hooks.endDocument = [this](ReportDocument& d, const FinishedDocument& pages) { endDocument(d, pages); };
    hooks.printerSetup = [this](ReportDocument& d, int kind) { printerSetup(d, kind); };
    hooks.printerName = [this](ReportDocument&, const std::string& name) { return printerNameFor(name); };
    hooks.previewSettings = [this](ReportDocument&, DocumentHooks::Preview setting) {
        followDocument(setting);
    };
    doc_.setHooks(std::move(hooks));
    if (preview_) {
        // The preview's own page choice is only recorded: nothing goes back to the preview.
        connect(preview_, &PreviewWidget::previewPageChanged, this, [this](int page) {
            if (page <= 0) return;
            const QScopedValueRollback<bool> guard(following_, true);
            doc_.setPreviewPage(page);
        });
    }
}

QtDocumentHost::~QtDocumentHost() {
    doc_.setHooks({});
}

void QtDocumentHost::syncPreview() {
    if (!preview_) return;
    preview_->setPreviewZoom(doc_.PreviewZoom());
    preview_->setPreviewZoomMode(doc_.PreviewZoomMode());
    showDocumentPage();
}

void QtDocumentHost::showDocumentPage() {
    preview_->setPreviewPage(doc_.PreviewPage());
    // The page the preview could take (its last for one past the end) is the one the document
    // reports.
    if (preview_->previewPage() > 0) doc_.setPreviewPage(preview_->previewPage());
}

void QtDocumentHost::followDocument(DocumentHooks::Preview setting) {
    // Only the setting the document changed, so a zoom chosen on the preview itself stays
    // until the document says otherwise.
    if (!preview_ || following_) return;
    const QScopedValueRollback<bool> guard(following_, true);
    switch (setting) {
        case DocumentHooks::Preview::Zoom:
            preview_->setPreviewZoom(doc_.PreviewZoom());
            break;
        case DocumentHooks::Preview::ZoomMode:
            preview_->setPreviewZoomMode(doc_.PreviewZoomMode());
            break;
        case DocumentHooks::Preview::Page:
            showDocumentPage();
            break;
    }
}

void QtDocumentHost::setPrinterName(const std::string& name) {
    QString resolved, error;
    if (!resolve_(QString::fromStdString(name), &resolved, &error))
        throw DocumentError(error.toStdString(), InvalidPropertyValue);
    doc_.setPrinterName(resolved.toStdString());
}

std::string QtDocumentHost::printerNameFor(const std::string& name) const {
    QString resolved, error;
    if (resolve_(QString::fromStdString(name), &resolved, &error)) return resolved.toStdString();
    // No name on a machine without printers is "no printer": printing then says so.
    if (QString::fromStdString(name).trimmed().isEmpty()) return std::string();
    throw DocumentError(error.toStdString(), InvalidPropertyValue);
}

void QtDocumentHost::endDocument(ReportDocument& doc, const FinishedDocument& pages) {
    if (doc.Preview()) {
        if (!preview_) return;
        preview_->setDocument(std::make_shared<const FinishedDocument>(pages));
        preview_->setPreviewZoom(doc.PreviewZoom());
        preview_->setPreviewZoomMode(doc.PreviewZoomMode());
        return;
    }
    QString error;
    if (pdf_.prompts && !anyPrinterInstalled(resolve_)) {
        // Cancelling the file dialog prints nothing and says nothing; a file that could not be
        // written fails the printing as a printer's error does, so the caller logs and shows it.
        int number = 0;
        if (!printToPdfFile(pages, pdf_, &error, &number) && !error.isEmpty())
            throw DocumentError(error.toStdString(), number != 0 ? number : PrinterError);
        return;
    }
    bool unknown = false;
    if (!print_(pages, QString::fromStdString(doc.PrinterName()), &error, &unknown))
        throw DocumentError(error.toStdString(), unknown ? InvalidPropertyValue : PrinterError);
}

void QtDocumentHost::printerSetup(ReportDocument& doc, int kind) {
    PageSetup setup;
    setup.printerName = doc.PrinterName();
    setup.paperWidth = doc.PaperWidth();
    setup.paperHeight = doc.PaperHeight();
    setup.orientation = doc.Orientation();
    setup.marginLeft = doc.MarginLeft();
    setup.marginRight = doc.MarginRight();
    setup.marginTop = doc.MarginTop();
    setup.marginBottom = doc.MarginBottom();
    if (!printerSetupDialog(kind, setup, dialogParent_, run_, resolve_)) return;
    doc.setPaperSize(setup.paperWidth, setup.paperHeight);
    doc.setOrientation(setup.orientation);
    doc.setMarginLeft(setup.marginLeft);
    doc.setMarginRight(setup.marginRight);
    doc.setMarginTop(setup.marginTop);
    doc.setMarginBottom(setup.marginBottom);
    // Last, so a printer the system no longer knows leaves the page choices applied.
    doc.setPrinterName(setup.printerName);
}

}  // namespace vesk::document::qt
