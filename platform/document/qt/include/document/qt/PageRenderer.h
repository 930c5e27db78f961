#pragma once
// Drawing finished report pages with QPainter.

#include <QImage>
#include <QPainter>

#include <document/Output.h>

namespace vesk::document::qt {

// Draws `page` with the painter's origin at the paper's top-left corner; one twip becomes
// `scaleX` by `scaleY` device units. Paints no background.
void paintPage(QPainter& painter, const FinishedPage& page, double scaleX, double scaleY);
inline void paintPage(QPainter& painter, const FinishedPage& page, double scale) {
    paintPage(painter, page, scale, scale);
}

// The page on white paper at `dpi` dots per inch.
QImage renderPage(const FinishedPage& page, double dpi);

// Device units per twip of a paint device.
inline double unitsPerTwip(const QPaintDevice& device) {
    return device.logicalDpiX() / 1440.0;
}

}  // namespace vesk::document::qt
