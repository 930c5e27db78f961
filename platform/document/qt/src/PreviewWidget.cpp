#include "document/qt/PreviewWidget.h"

#include "ui/qt/AccessibleRoles.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "document/qt/PageRenderer.h"

namespace vesk::document::qt {

namespace {
constexpr double Gap = 12.0;            // pixels around and between pages
constexpr double ThumbnailZoom = 15.0;  // percent of actual size
constexpr double ZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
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
            if (!placed.rect.adjusted(-3, -3, 5, 5).intersects(event->rect())) continue;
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

    // A click on a page makes it the preview's page, where it stands.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            for (const auto& placed : owner_->placedPages()) {
                if (placed.rect.contains(event->position())) {
                    owner_->choosePage(placed.page);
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
    // The document whose pages the keys scroll through, not a filler around something else.
    ui::qt::setAccessibleRole(this, QAccessible::Document);
    setWidget(canvas_);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { followScroll(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { followScroll(); });
    // The page reached by the keys, the bar or the scroll bars is said where the keyboard is.
    connect(this, &PreviewWidget::previewPageChanged, this,
            [this] { ui::qt::setToldAccessibleDescription(this, pageText()); });
    setAccessibleDescription(pageText());
    relayout();
}

PreviewWidget::~PreviewWidget() = default;

int PreviewWidget::pageCount() const {
    return doc_ ? static_cast<int>(doc_->pages.size()) : 0;
}

QString PreviewWidget::pageText() const {
    return pageCount() > 0 ? tr("Page %1 of %2").arg(page_).arg(pageCount()) : tr("No pages");
}

void PreviewWidget::setDocument(std::shared_ptr<const FinishedDocument> doc) {
    doc_ = std::move(doc);
    page_ = pageCount() > 0 ? 1 : 0;
    anchor_ = -1;  // from the top
    // The program's own showing of a document is not told.
    setAccessibleDescription(pageText());
    relayout();
    emit previewPageChanged(page_);
}

void PreviewWidget::setPreviewPage(int page) {
    const int clamped = pageCount() == 0 ? 0 : std::clamp(page, 1, pageCount());
    const bool changed = clamped != page_;
    page_ = clamped;
    showPage(page_);
    canvas_->update();
    if (changed) emit previewPageChanged(page_);
}

void PreviewWidget::choosePage(int page) {
    if (page == page_ || page < 1 || page > pageCount()) return;
    page_ = page;
    const QRectF r = pageRect(page_);
    if (r.height() > 0) anchor_ = (visibleArea().top() - r.top()) / r.height();
    canvas_->update();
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

double PreviewWidget::shownZoom() const {
    const QRectF r = pageRect(page_);
    if (r.isEmpty()) return zoom_;
    const double pixelsPerTwip = logicalDpiX() / 1440.0;
    return r.width() / (doc_->pages[page_ - 1].width * pixelsPerTwip) * 100.0;
}

bool PreviewWidget::canZoomIn() const {
    return pageCount() > 0 && shownZoom() < MaxZoom - 0.5;
}

bool PreviewWidget::canZoomOut() const {
    return pageCount() > 0 && shownZoom() > MinZoom + 0.5;
}

void PreviewWidget::zoomIn() {
    const double shown = shownZoom();
    for (double step : ZoomSteps) {
        if (step > shown + 0.5) {
            mode_ = Percentage;
            setPreviewZoom(step);
            return;
        }
    }
}

void PreviewWidget::zoomOut() {
    const double shown = shownZoom();
    for (auto it = std::rbegin(ZoomSteps); it != std::rend(ZoomSteps); ++it) {
        if (*it < shown - 0.5) {
            mode_ = Percentage;
            setPreviewZoom(*it);
            return;
        }
    }
}

QRectF PreviewWidget::pageRect(int page) const {
    for (const PlacedPage& placed : placed_)
        if (placed.page == page) return placed.rect;
    return QRectF();
}

QSize PreviewWidget::canvasSize() const {
    return canvas_->size();
}

QRectF PreviewWidget::visibleArea() const {
    return QRectF(canvas_->mapFrom(viewport(), QPoint(0, 0)), QSizeF(viewport()->size()));
}

void PreviewWidget::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    relayout();
}

void PreviewWidget::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    relayout();
}

bool PreviewWidget::event(QEvent* event) {
    const bool done = QScrollArea::event(event);
    if (event->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        const int width = std::max(frameWidth(), 2);
        painter.setPen(QPen(palette().color(QPalette::Highlight), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
    }
    return done;
}

void PreviewWidget::focusInEvent(QFocusEvent* event) {
    QScrollArea::focusInEvent(event);
    update();
}

void PreviewWidget::focusOutEvent(QFocusEvent* event) {
    QScrollArea::focusOutEvent(event);
    update();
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

void PreviewWidget::showPage(int page) {
    const QRectF r = pageRect(page);
    if (r.isEmpty()) return;
    // Wanted: the page from its top, the gap above it in view.
    anchor_ = -Gap / r.height();
    if (!isVisible()) return;  // the scroll bars follow when the preview is laid out on screen
    const QScopedValueRollback<bool> guard(scrolling_, true);
    const QRectF visible = visibleArea();
    if (mode_ == Thumbnail) {
        if (!visible.contains(r)) {
            const QPoint c = r.center().toPoint();
            ensureVisible(c.x(), c.y(), static_cast<int>(r.width() / 2 + Gap), static_cast<int>(r.height() / 2 + Gap));
        }
    } else {
        verticalScrollBar()->setValue(static_cast<int>(std::floor(r.top() - Gap)));
        if (r.left() < visible.left() || r.right() > visible.right())
            horizontalScrollBar()->setValue(static_cast<int>(std::floor(r.left() - Gap)));
    }
    anchor_ = (visibleArea().top() - r.top()) / r.height();
}

void PreviewWidget::followScroll() {
    if (scrolling_ || placed_.isEmpty()) return;
    const QRectF visible = visibleArea();
    int best = page_;
    double bestArea = -1;
    const QRectF current = pageRect(page_).intersected(visible);
    const double currentArea = current.width() * current.height();
    for (const PlacedPage& placed : placed_) {
        const QRectF shown = placed.rect.intersected(visible);
        const double area = shown.width() * shown.height();
        if (area > bestArea + 0.5) {
            best = placed.page;
            bestArea = area;
        }
    }
    // The page in view stays the preview's page as long as no other shows more of itself.
    if (currentArea >= bestArea - 0.5) best = page_;
    const QRectF r = pageRect(best);
    if (r.height() > 0) anchor_ = (visible.top() - r.top()) / r.height();
    if (best != page_) {
        page_ = best;
        canvas_->update();
        emit previewPageChanged(page_);
    }
}

void PreviewWidget::relayout() {
    const QScopedValueRollback<bool> guard(scrolling_, true);
    const QSizeF room = QSizeF(maximumViewportSize());
    double width = room.width() - 2 * Gap, height = room.height() - 2 * Gap;
    layoutPages(width, height);
    // Pages taller than the room bring the vertical scroll bar, which takes some width.
    if (canvasSize_.height() > room.height() && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
        layoutPages(width, height);
    }
    // Whole pixels; a fraction over the room must not bring a scroll bar.
    canvas_->resize(std::max(1, static_cast<int>(std::ceil(canvasSize_.width() - 0.01))),
                    std::max(1, static_cast<int>(std::ceil(canvasSize_.height() - 0.01))));
    // The same place of the same page stays in view.
    const QRectF r = pageRect(page_);
    if (!r.isEmpty() && isVisible()) {
        verticalScrollBar()->setValue(static_cast<int>(std::lround(r.top() + anchor_ * r.height())));
    }
    canvas_->update();
    emit viewChanged();
}

void PreviewWidget::layoutPages(double areaWidth, double areaHeight) {
    placed_.clear();
    canvasSize_ = QSizeF(0, 0);
    if (pageCount() == 0 || areaWidth <= 0 || areaHeight <= 0) return;
    const double pixelsPerTwip = logicalDpiX() / 1440.0;
    auto paper = [&](int page) {
        const FinishedPage& p = doc_->pages[page - 1];
        return QSizeF(p.width, p.height);
    };
    struct Row {
        QList<int> pages;
        QList<QSizeF> sizes;
        double width = 0, height = 0;
        void add(int page, QSizeF size) {
            width += (pages.isEmpty() ? 0 : Gap) + size.width();
            height = std::max(height, size.height());
            pages.append(page);
            sizes.append(size);
        }
    };
    QList<Row> rows;
    const int count = pageCount();
    switch (mode_) {
        case TwoPages:
            for (int page = 1; page <= count; page += 2) {
                const QSizeF a = paper(page);
                const QSizeF b = page < count ? paper(page + 1) : QSizeF(0, 0);
                const double s = std::min((areaWidth - (b.isEmpty() ? 0 : Gap)) / (a.width() + b.width()),
                                          areaHeight / std::max(a.height(), b.height()));
                Row row;
                row.add(page, a * s);
                if (!b.isEmpty()) row.add(page + 1, b * s);
                rows.append(row);
            }
            break;
        case Thumbnail: {
            // Every page small, in rows as wide as the room.
            const double s = pixelsPerTwip * ThumbnailZoom / 100.0;
            Row row;
            for (int page = 1; page <= count; ++page) {
                const QSizeF size = paper(page) * s;
                if (!row.pages.isEmpty() && row.width + Gap + size.width() > areaWidth) {
                    rows.append(row);
                    row = Row();
                }
                row.add(page, size);
            }
            rows.append(row);
            break;
        }
        default:
            for (int page = 1; page <= count; ++page) {
                const QSizeF p = paper(page);
                QSizeF size;
                switch (mode_) {
                    case WholePage:
                        size = p * std::min(areaWidth / p.width(), areaHeight / p.height());
                        break;
                    case PageWidth:
                        size = p * (areaWidth / p.width());
                        break;
                    case Stretch:
                        size = QSizeF(areaWidth, areaHeight);
                        break;
                    default:
                        size = p * (pixelsPerTwip * zoom_ / 100.0);
                }
                Row row;
                row.add(page, size);
                rows.append(row);
            }
    }
    double widest = 0;
    for (const Row& row : rows) widest = std::max(widest, row.width);
    double y = Gap;
    for (const Row& row : rows) {
        double x = Gap + (widest - row.width) / 2.0;
        for (int i = 0; i < row.pages.size(); ++i) {
            placed_.append({row.pages[i], QRectF(QPointF(x, y), row.sizes[i])});
            x += row.sizes[i].width() + Gap;
        }
        y += row.height + Gap;
    }
    canvasSize_ = QSizeF(widest + 2 * Gap, y);
}

}  // namespace vesk::document::qt
