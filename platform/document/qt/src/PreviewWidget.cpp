#include "document/qt/PreviewWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "document/qt/PageRenderer.h"

namespace vesk::document::qt {

namespace {
constexpr double Gap = 12.0;            // pixels around and between pages
constexpr double ThumbnailZoom = 15.0;  // percent of actual size
}  // namespace

class PreviewCanvas : public QWidget {
public:
    explicit PreviewCanvas(PreviewWidget* owner) : QWidget(owner), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        const FinishedDocument* doc = owner_->document();
        if (!doc) return;
        for (const auto& placed : owner_->placedPages()) {
            if (!placed.rect.intersects(event->rect())) continue;
            const FinishedPage& page = doc->pages[placed.page - 1];
            painter.fillRect(placed.rect.translated(3, 3), QColor(0, 0, 0, 90));
            painter.fillRect(placed.rect, Qt::white);
            painter.save();
            painter.setClipRect(placed.rect);
            painter.translate(placed.rect.topLeft());
            paintPage(painter, page, placed.rect.width() / page.width, placed.rect.height() / page.height);
            painter.restore();
            if (placed.page == owner_->previewPage() &&
                owner_->previewZoomMode() == PreviewWidget::Thumbnail) {
                painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
                painter.drawRect(placed.rect.adjusted(-2, -2, 2, 2));
            }
        }
    }

    // A click on a thumbnail, or on the second of two pages, makes it the chosen page.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            for (const auto& placed : owner_->placedPages()) {
                if (placed.rect.contains(event->position())) {
                    owner_->setPreviewPage(placed.page);
                    return;
                }
            }
        }
        QWidget::mousePressEvent(event);
    }

private:
    PreviewWidget* owner_;
};

QString PreviewWidget::zoomModeName(int mode) {
    switch (mode) {
        case Percentage:
            return QStringLiteral("Percentage");
        case Thumbnail:
            return QStringLiteral("Thumbnail");
        case TwoPages:
            return QStringLiteral("Two Pages");
        case WholePage:
            return QStringLiteral("Whole Page");
        case PageWidth:
            return QStringLiteral("Page Width");
        case Stretch:
            return QStringLiteral("Stretch");
        default:
            return QString();
    }
}

PreviewWidget::PreviewWidget(QWidget* parent) : QScrollArea(parent), canvas_(new PreviewCanvas(this)) {
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
    setWidget(canvas_);
    relayout();
}

PreviewWidget::~PreviewWidget() = default;

int PreviewWidget::pageCount() const {
    return doc_ ? static_cast<int>(doc_->pages.size()) : 0;
}

void PreviewWidget::setDocument(std::shared_ptr<const FinishedDocument> doc) {
    doc_ = std::move(doc);
    page_ = pageCount() > 0 ? 1 : 0;
    relayout();
    emit previewPageChanged(page_);
}

void PreviewWidget::setPreviewPage(int page) {
    const int clamped = pageCount() == 0 ? 0 : std::clamp(page, 1, pageCount());
    if (clamped == page_) return;
    page_ = clamped;
    relayout();
    // A newly chosen page is shown from its top; a thumbnail is scrolled into view.
    for (const PlacedPage& placed : placed_) {
        if (placed.page != page_) continue;
        if (mode_ == Thumbnail) {
            const QPoint c = placed.rect.center().toPoint();
            ensureVisible(c.x(), c.y(), static_cast<int>(placed.rect.width() / 2) + 12,
                          static_cast<int>(placed.rect.height() / 2) + 12);
        } else {
            verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        }
    }
    emit previewPageChanged(page_);
}

void PreviewWidget::setPreviewZoom(double percent) {
    if (!std::isfinite(percent)) return;
    zoom_ = std::clamp(percent, MinZoom, MaxZoom);
    relayout();
}

bool PreviewWidget::setPreviewZoomMode(int mode) {
    if (mode < Percentage || mode > Stretch) return false;
    mode_ = mode;
    relayout();
    return true;
}

QSize PreviewWidget::canvasSize() const {
    return canvas_->size();
}

void PreviewWidget::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    relayout();
}

void PreviewWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown:
            nextPage();
            break;
        case Qt::Key_PageUp:
            previousPage();
            break;
        case Qt::Key_Home:
            if (event->modifiers() & Qt::ControlModifier)
                firstPage();
            else
                QScrollArea::keyPressEvent(event);
            break;
        case Qt::Key_End:
            if (event->modifiers() & Qt::ControlModifier)
                lastPage();
            else
                QScrollArea::keyPressEvent(event);
            break;
        default:
            QScrollArea::keyPressEvent(event);
    }
}

void PreviewWidget::relayout() {
    placed_.clear();
    // The fitting modes fill the area a viewport has without scroll bars.
    const QSizeF area = QSizeF(maximumViewportSize()) - QSizeF(2 * Gap, 2 * Gap);
    const double pixelsPerTwip = logicalDpiX() / 1440.0;
    QSizeF canvas(0, 0);
    if (page_ > 0 && area.width() > 0 && area.height() > 0) {
        auto pageSize = [&](int page) {
            const FinishedPage& p = doc_->pages[page - 1];
            return QSizeF(p.width, p.height);
        };
        auto place = [&](int page, QPointF at, QSizeF size) {
            placed_.append({page, QRectF(at, size)});
            canvas = canvas.expandedTo(QSizeF(at.x() + size.width() + Gap, at.y() + size.height() + Gap));
        };
        const QSizeF current = pageSize(page_);
        switch (mode_) {
            case Percentage:
                place(page_, {Gap, Gap}, current * (pixelsPerTwip * zoom_ / 100.0));
                break;
            case WholePage: {
                const double s = std::min(area.width() / current.width(), area.height() / current.height());
                place(page_, {Gap, Gap}, current * s);
                break;
            }
            case PageWidth:
                place(page_, {Gap, Gap}, current * (area.width() / current.width()));
                break;
            case Stretch:
                place(page_, {Gap, Gap}, area);
                break;
            case TwoPages: {
                const int second = page_ < pageCount() ? page_ + 1 : 0;
                const QSizeF next = second ? pageSize(second) : QSizeF(0, 0);
                const double width = current.width() + next.width();
                const double height = std::max(current.height(), next.height());
                const double s =
                    std::min((area.width() - (second ? Gap : 0)) / width, area.height() / height);
                place(page_, {Gap, Gap}, current * s);
                if (second) place(second, {2 * Gap + current.width() * s, Gap}, next * s);
                break;
            }
            case Thumbnail: {
                // Every page small, in rows as wide as the viewport.
                const double s = pixelsPerTwip * ThumbnailZoom / 100.0;
                double x = Gap, y = Gap, rowHeight = 0;
                for (int page = 1; page <= pageCount(); ++page) {
                    const QSizeF size = pageSize(page) * s;
                    if (x > Gap && x + size.width() > area.width() + Gap) {
                        x = Gap;
                        y += rowHeight + Gap;
                        rowHeight = 0;
                    }
                    place(page, {x, y}, size);
                    x += size.width() + Gap;
                    rowHeight = std::max(rowHeight, size.height());
                }
                break;
            }
        }
    }
    canvas_->resize(std::max(1, static_cast<int>(std::ceil(canvas.width()))),
                    std::max(1, static_cast<int>(std::ceil(canvas.height()))));
    canvas_->update();
}

}  // namespace vesk::document::qt
