#include "document/qt/PageRenderer.h"

#include <QFontMetricsF>

#include <cmath>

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

void paintPage(QPainter& painter, const FinishedPage& page, double scaleX, double scaleY) {
    painter.save();
    painter.scale(scaleX, scaleY);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    for (const RuleItem& r : page.rules) {
        QPen pen(Qt::black);
        pen.setWidthF(std::max(1.0, r.thickness));
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2));
    }
    for (const TextItem& t : page.texts) {
        painter.setPen(fromRgbLowRed(t.color));
        drawText(painter, twipFont(t.font), t.x, t.y, QString::fromStdString(t.text));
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
