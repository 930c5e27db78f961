#include "document/qt/PagedOutput.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

#include "document/qt/PageRenderer.h"

namespace vesk::document::qt {

QPageLayout pageLayoutFor(const FinishedPage& page) {
    const double shortSide = std::min(page.width, page.height);
    const double longSide = std::max(page.width, page.height);
    const bool landscape = page.width > page.height || (page.width == page.height && page.orientation == 1);
    // Twips to points; a near match snaps to the named size, so printers pick the right tray.
    const QPageSize size(QSizeF(shortSide / 20.0, longSide / 20.0), QPageSize::Point, QString(),
                         QPageSize::FuzzyMatch);
    QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Point);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

bool paintDocument(QPagedPaintDevice& device, const FinishedDocument& doc, QString* error) {
    if (doc.pages.empty()) {
        if (error) *error = QStringLiteral("The report has no pages.");
        return false;
    }
    device.setPageLayout(pageLayoutFor(doc.pages.front()));
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error) *error = QStringLiteral("The report could not be started on the output device.");
        return false;
    }
    TextShapes shapes;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            // The layout set just before the break belongs to the page it begins.
            device.setPageLayout(pageLayoutFor(doc.pages[i]));
            if (!device.newPage()) {
                painter.end();
                if (error) *error = QStringLiteral("Page %1 of the report could not be begun.").arg(i + 1);
                return false;
            }
        }
        paintPage(painter, doc.pages[i], unitsPerTwip(device), unitsPerTwip(device), shapes);
    }
    if (!painter.end()) {
        if (error) *error = QStringLiteral("The report could not be completed on the output device.");
        return false;
    }
    return true;
}

bool writePdf(const FinishedDocument& doc, const QString& path, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(QString::fromStdString(doc.name));
        writer.setCreator(QStringLiteral("Vesk"));
        if (!paintDocument(writer, doc, error)) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        if (error) *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace vesk::document::qt
