#include "document/qt/PreviewToolBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <cmath>

#include "document/qt/PreviewWidget.h"
#include "ui/qt/AccessibleRoles.h"

namespace vesk::document::qt {

namespace {

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& tip,
                        QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::TabFocus);
    if (icon != QStyle::SP_CustomBase) {
        b->setIcon(parent->style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    return b;
}

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

PreviewToolBar::PreviewToolBar(PreviewWidget* preview, QWidget* parent) : QWidget(parent), preview_(preview) {
    setObjectName("previewToolBar");
    first_ = toolButton(this, "firstPage", tr("First"), tr("First Page"), QStyle::SP_MediaSkipBackward);
    previous_ = toolButton(this, "previousPage", tr("Previous"), tr("Previous Page"), QStyle::SP_ArrowLeft);
    next_ = toolButton(this, "nextPage", tr("Next"), tr("Next Page"), QStyle::SP_ArrowRight);
    last_ = toolButton(this, "lastPage", tr("Last"), tr("Last Page"), QStyle::SP_MediaSkipForward);
    page_ = new QLabel(this);
    page_->setObjectName("pageInView");
    page_->setAlignment(Qt::AlignCenter);
    fitWidth_ = toolButton(this, "fitWidth", tr("Fit Width"), tr("Fit the Page Width"));
    fitPage_ = toolButton(this, "fitPage", tr("Fit Page"), tr("Fit the Whole Page"));
    fitWidth_->setCheckable(true);
    fitPage_->setCheckable(true);
    zoomOut_ = toolButton(this, "zoomOut", QStringLiteral("\u2212"), tr("Zoom Out"));
    zoomIn_ = toolButton(this, "zoomIn", QStringLiteral("+"), tr("Zoom In"));
    zoom_ = new QLabel(this);
    zoom_->setObjectName("zoomShown");
    zoom_->setAlignment(Qt::AlignCenter);
    // Room for the longest texts, so the bar does not jump as they change.
    page_->setMinimumWidth(page_->fontMetrics().horizontalAdvance(tr("Page %1 of %2").arg(8888).arg(8888)) + 8);
    zoom_->setMinimumWidth(zoom_->fontMetrics().horizontalAdvance(QStringLiteral("8888%")) + 8);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addStretch(1);
    for (QWidget* w : {static_cast<QWidget*>(first_), static_cast<QWidget*>(previous_), static_cast<QWidget*>(page_),
                       static_cast<QWidget*>(next_), static_cast<QWidget*>(last_)})
        row->addWidget(w);
    row->addSpacing(8);
    row->addWidget(separator(this));
    row->addSpacing(8);
    for (QWidget* w : {static_cast<QWidget*>(fitWidth_), static_cast<QWidget*>(fitPage_),
                       static_cast<QWidget*>(zoomOut_), static_cast<QWidget*>(zoom_), static_cast<QWidget*>(zoomIn_)})
        row->addWidget(w);
    row->addStretch(1);

    // The buttons act on the preview; what the bar shows always comes back from it.
    connect(first_, &QToolButton::clicked, this, [this] { if (preview_) preview_->firstPage(); });
    connect(previous_, &QToolButton::clicked, this, [this] { if (preview_) preview_->previousPage(); });
    connect(next_, &QToolButton::clicked, this, [this] { if (preview_) preview_->nextPage(); });
    connect(last_, &QToolButton::clicked, this, [this] { if (preview_) preview_->lastPage(); });
    connect(fitWidth_, &QToolButton::clicked, this, [this] {
        if (preview_) preview_->setPreviewZoomMode(PreviewWidget::PageWidth);
        showState();
    });
    connect(fitPage_, &QToolButton::clicked, this, [this] {
        if (preview_) preview_->setPreviewZoomMode(PreviewWidget::WholePage);
        showState();
    });
    connect(zoomOut_, &QToolButton::clicked, this, [this] { if (preview_) preview_->zoomOut(); });
    connect(zoomIn_, &QToolButton::clicked, this, [this] { if (preview_) preview_->zoomIn(); });
    if (preview_) {
        connect(preview_, &PreviewWidget::previewPageChanged, this, [this] { showState(); });
        connect(preview_, &PreviewWidget::viewChanged, this, [this] { showState(); });
    }
    showState();
}

void PreviewToolBar::showState() {
    const int pages = preview_ ? preview_->pageCount() : 0;
    const int page = preview_ ? preview_->previewPage() : 0;
    const QString pageText = preview_ ? preview_->pageText() : tr("No pages");
    const QString zoomText = pages > 0 ? QStringLiteral("%1%").arg(std::lround(preview_->shownZoom())) : QString();
    page_->setText(pageText);
    zoom_->setText(zoomText);
    const int mode = preview_ ? preview_->previewZoomMode() : PreviewWidget::Percentage;
    fitWidth_->setChecked(mode == PreviewWidget::PageWidth);
    fitPage_->setChecked(mode == PreviewWidget::WholePage);

    // Each button is available where it can act; the page buttons are described by the page in
    // view, the zoom buttons by the zoom shown, so a screen reader says them with the button and
    // says a change made from it.
    struct Button {
        QToolButton* button;
        bool available;
        const QString& description;
        QToolButton* other;  // the one that turns the other way
    };
    const Button buttons[] = {
        {first_, page > 1, pageText, next_},
        {previous_, page > 1, pageText, next_},
        {next_, page < pages, pageText, previous_},
        {last_, page < pages, pageText, previous_},
        {fitWidth_, pages > 0, zoomText, nullptr},
        {fitPage_, pages > 0, zoomText, nullptr},
        {zoomOut_, preview_ && preview_->canZoomOut(), zoomText, zoomIn_},
        {zoomIn_, preview_ && preview_->canZoomIn(), zoomText, zoomOut_},
    };
    // A button with the keyboard that can act no more hands it to the one that turns the other
    // way, which is said with the new page or zoom (Qt would pass it on to the next control, where
    // the next Space would act on something else, and the page or zoom reached would go unsaid).
    QToolButton* heir = nullptr;
    for (const Button& b : buttons)
        if (!b.available && b.button->hasFocus())
            for (const Button& o : buttons)
                if (o.button == b.other && o.available) heir = o.button;
    for (const Button& b : buttons) {
        if (heir != nullptr)
            b.button->setAccessibleDescription(b.description);
        else
            ui::qt::setToldAccessibleDescription(b.button, b.description);
    }
    for (const Button& b : buttons)
        if (b.available) b.button->setEnabled(true);
    if (heir != nullptr) heir->setFocus(Qt::OtherFocusReason);
    for (const Button& b : buttons)
        if (!b.available) b.button->setEnabled(false);
}

}  // namespace vesk::document::qt
