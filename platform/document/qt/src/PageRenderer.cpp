#include "document/qt/PageRenderer.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/qt/QtTextMetrics.h"

namespace vesk::document::qt {
namespace {

// Report colours keep red in the low byte.
QColor fromRgbLowRed(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void drawText(QPainter& painter, const QFont& font, double x, double top, const QString& text) {
    painter.setFont(font);
    painter.drawText(QPointF(x, top + QFontMetricsF(font).ascent()), text);
}

// Left, centre and right parts of a header or footer line whose text starts at `top`.
void drawThreeParts(QPainter& painter, const FinishedPage& page, const std::string (&parts)[3], double top) {
    const QFont font = twipFont(page.headerFont);
    const QFontMetricsF fm(font);
    const double left = page.marginLeft;
    const double right = page.width - page.marginRight;
    painter.setPen(Qt::black);
    for (int i = 0; i < 3; ++i) {
        const QString text = QString::fromStdString(parts[i]);
        if (text.isEmpty()) continue;
        const double w = fm.horizontalAdvance(text);
        const double x = i == 0 ? left : i == 1 ? (left + right - w) / 2.0 : right - w;
        drawText(painter, font, x, top, text);
    }
}

}  // namespace

const TextShapes::Shape& TextShapes::shape(const FontSpec& font, const std::string& text) {
    auto key = std::make_tuple(font.name, font.size, font.bold, font.italic, font.underline);
    auto f = fonts_.find(key);
    if (f == fonts_.end()) f = fonts_.emplace(std::move(key), Font{twipFont(font), {}}).first;
    auto it = f->second.texts.find(text);
    if (it != f->second.texts.end()) return it->second;
    QTextLayout layout(QString::fromStdString(text), f->second.font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    Shape s;
    s.runs = layout.glyphRuns();
    for (QGlyphRun& run : s.runs) run.setUnderline(false);
    s.width = line.isValid() ? line.naturalTextWidth() : 0.0;
    return f->second.texts.emplace(text, std::move(s)).first->second;
}

void paintPage(QPainter& painter, const FinishedPage& page, double scaleX, double scaleY) {
    TextShapes shapes;
    paintPage(painter, page, scaleX, scaleY, shapes);
}

void paintPage(QPainter& painter, const FinishedPage& page, double scaleX, double scaleY,
               TextShapes& shapes) {
    painter.save();
    painter.scale(scaleX, scaleY);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    // Rules of one thickness in one call, and texts with the font and pen set only where they
    // change: a page holds hundreds of each, and every state change is written into a PDF.
    std::vector<QLineF> lines;
    double thickness = -1;
    const auto flushLines = [&] {
        if (lines.empty()) return;
        QPen pen(Qt::black);
        pen.setWidthF(std::max(1.0, thickness));
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        lines.clear();
    };
    // A grid is drawn cell edge by cell edge; edges that continue one another on one line are
    // drawn as one rule.
    std::vector<RuleItem> rules(page.rules);
    const auto horizontal = [](const RuleItem& r) { return r.y1 == r.y2; };
    std::stable_sort(rules.begin(), rules.end(), [&](const RuleItem& a, const RuleItem& b) {
        const bool ha = horizontal(a), hb = horizontal(b);
        if (a.thickness != b.thickness) return a.thickness < b.thickness;
        if (ha != hb) return ha;
        if (ha) return a.y1 != b.y1 ? a.y1 < b.y1 : std::min(a.x1, a.x2) < std::min(b.x1, b.x2);
        if (a.x1 != b.x1) return a.x1 < b.x1;
        return std::min(a.y1, a.y2) < std::min(b.y1, b.y2);
    });
    std::vector<RuleItem> merged;
    for (RuleItem r : rules) {
        if (horizontal(r) && r.x1 > r.x2) std::swap(r.x1, r.x2);
        if (!horizontal(r) && r.y1 > r.y2) std::swap(r.y1, r.y2);
        if (!merged.empty()) {
            RuleItem& m = merged.back();
            if (m.thickness == r.thickness && horizontal(m) && horizontal(r) && m.y1 == r.y1 &&
                r.x1 <= m.x2 && !(m.x1 == m.x2)) {
                m.x2 = std::max(m.x2, r.x2);
                continue;
            }
            if (m.thickness == r.thickness && !horizontal(m) && !horizontal(r) && m.x1 == r.x1 &&
                r.y1 <= m.y2) {
                m.y2 = std::max(m.y2, r.y2);
                continue;
            }
        }
        merged.push_back(r);
    }
    for (const RuleItem& r : merged) {
        if (r.thickness != thickness) {
            flushLines();
            thickness = r.thickness;
        }
        lines.emplace_back(r.x1, r.y1, r.x2, r.y2);
    }
    flushLines();

    bool penSet = false;
    Colour colour = 0;
    std::vector<std::pair<const TextItem*, double>> underlined;
    for (const TextItem& t : page.texts) {
        if (!penSet || t.color != colour) {
            painter.setPen(fromRgbLowRed(t.color));
            colour = t.color;
            penSet = true;
        }
        // The runs' glyphs stand on the line's baseline, an ascent below its top.
        const TextShapes::Shape& shape = shapes.shape(t.font, t.text);
        for (const QGlyphRun& run : shape.runs) painter.drawGlyphRun(QPointF(t.x, t.y), run);
        if (t.font.underline && shape.width > 0) underlined.emplace_back(&t, shape.width);
    }
    // Underlines as the font places them, under the glyphs they belong to.
    for (const auto& [t, width] : underlined) {
        const QFontMetricsF fm(twipFont(t->font));
        QPen pen(fromRgbLowRed(t->color));
        pen.setWidthF(fm.lineWidth());
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        const double y = t->y + fm.ascent() + fm.underlinePos();
        painter.drawLine(QPointF(t->x, y), QPointF(t->x + width, y));
    }

    const double lineHeight = QFontMetricsF(twipFont(page.headerFont)).lineSpacing();
    drawThreeParts(painter, page, page.header, page.marginHeader);
    drawThreeParts(painter, page, page.footer, page.height - page.marginFooter - lineHeight);
    painter.restore();
}

QImage renderPage(const FinishedPage& page, double dpi) {
    const double scale = dpi / 1440.0;
    QImage image(std::max(1, static_cast<int>(std::ceil(page.width * scale))),
                 std::max(1, static_cast<int>(std::ceil(page.height * scale))), QImage::Format_RGB32);
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, scale);
    return image;
}

}  // namespace vesk::document::qt
