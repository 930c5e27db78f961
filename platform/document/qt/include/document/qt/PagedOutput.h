#pragma once
// Finished report documents on paged devices: PDF files and printers.

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QString>

#include <document/Output.h>

namespace vesk::document::qt {

// The paper of one page: its own size and orientation, no margins (pages carry their own).
QPageLayout pageLayoutFor(const FinishedPage& page);

// Paints every page of `doc` on `device`, each in its own size and orientation. The
// device must not be painted on yet. Returns false with a message when nothing could be
// painted.
bool paintDocument(QPagedPaintDevice& device, const FinishedDocument& doc, QString* error);

// Writes `doc` as a PDF file. The file appears complete or not at all: an existing file
// is replaced only after the new one has been written in full.
bool writePdf(const FinishedDocument& doc, const QString& path, QString* error);

}  // namespace vesk::document::qt
