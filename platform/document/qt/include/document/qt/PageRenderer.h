#pragma once
// Drawing finished report pages with QPainter.

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPainter>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include <document/Output.h>

namespace vesk::document::qt {

// The texts of one painting shaped once each: a report prints the same labels and figures on
// page after page, and shaping a text costs more than drawing it.
class TextShapes {
public:
    // The glyphs of a text, without decorations: Qt draws a glyph run's underline away from its
    // glyphs on a scaled painter, so the painter draws underlines itself.
    struct Shape {
        QList<QGlyphRun> runs;
        double width = 0;  // the text's advance
    };
    const Shape& shape(const FontSpec& font, const std::string& text);

private:
    struct Font {
        QFont font;
        std::unordered_map<std::string, Shape> texts;
    };
    std::map<std::tuple<std::string, double, bool, bool, bool>, Font> fonts_;
};

// Draws `page` with the painter's origin at the paper's top-left corner; one twip becomes
// `scaleX` by `scaleY` device units. Paints no background.
void paintPage(QPainter& painter, const FinishedPage& page, double scaleX, double scaleY);
void paintPage(QPainter& painter, const FinishedPage& page, double scaleX, double scaleY, TextShapes& shapes);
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
