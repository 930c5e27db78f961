#include "document/qt/PreviewToolBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <cmath>

#include "document/qt/PreviewWidget.h"
#include "ui/qt/AccessibleRoles.h"

namespace vesk::document::qt {

namespace {

QToolButton* setUp(QToolButton* b, QWidget* parent, const char* name, const QString& text, const QString& tip,
                   QStyle::StandardPixmap icon) {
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

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& tip,
                        QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
    return setUp(new QToolButton(parent), parent, name, text, tip, icon);
}

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

// A page or zoom button that can go no further keeps the keyboard: shown and told unavailable, it
// takes no press until the keyboard leaves it, and only then is it disabled. Qt would pass the
// keyboard on as the button is disabled, and the user's next Space would act on another control.
class PreviewToolBar::TurnButton : public QToolButton {
public:
    TurnButton(QWidget* parent, const char* name, const QString& text, const QString& tip,
               QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
        : QToolButton(parent) {
        setUp(this, parent, name, text, tip, icon);
        ui::qt::setAccessibleRole(this, QAccessible::Button);
    }

    void setAvailable(bool available) {
        if (available) {
            setInert(false);
            setEnabled(true);
        } else if (isEnabled() && window()->focusWidget() == this) {
            // Also while the window is inactive: the keyboard comes back here.
            setInert(true);
        } else {
            setInert(false);
            setEnabled(false);
        }
    }

protected:
    void initStyleOption(QStyleOptionToolButton* option) const override {
        QToolButton::initStyleOption(option);
        if (!inert_) return;
        option->state &= ~(QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken);
        option->palette.setCurrentColorGroup(QPalette::Disabled);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (inert_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select))
            event->accept();
        else
            QToolButton::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (inert_)
            event->accept();
        else
            QToolButton::mousePressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QToolButton::focusOutEvent(event);
        if (inert_ && window()->focusWidget() != this) setAvailable(false);
    }

private:
    void setInert(bool inert) {
        if (inert == inert_) return;
        inert_ = inert;
        ui::qt::setAccessibleUnavailable(this, inert);
        update();
    }

    bool inert_ = false;
};

PreviewToolBar::PreviewToolBar(PreviewWidget* preview, QWidget* parent) : QWidget(parent), preview_(preview) {
    setObjectName("previewToolBar");
    first_ = new TurnButton(this, "firstPage", tr("First"), tr("First Page"), QStyle::SP_MediaSkipBackward);
    previous_ = new TurnButton(this, "previousPage", tr("Previous"), tr("Previous Page"), QStyle::SP_ArrowLeft);
    next_ = new TurnButton(this, "nextPage", tr("Next"), tr("Next Page"), QStyle::SP_ArrowRight);
    last_ = new TurnButton(this, "lastPage", tr("Last"), tr("Last Page"), QStyle::SP_MediaSkipForward);
    page_ = new QLabel(this);
    page_->setObjectName("pageInView");
    page_->setAlignment(Qt::AlignCenter);
    fitWidth_ = toolButton(this, "fitWidth", tr("Fit Width"), tr("Fit the Page Width"));
    fitPage_ = toolButton(this, "fitPage", tr("Fit Page"), tr("Fit the Whole Page"));
    fitWidth_->setCheckable(true);
    fitPage_->setCheckable(true);
    zoomOut_ = new TurnButton(this, "zoomOut", QStringLiteral("\u2212"), tr("Zoom Out"));
    zoomIn_ = new TurnButton(this, "zoomIn", QStringLiteral("+"), tr("Zoom In"));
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

QToolButton* PreviewToolBar::firstButton() const { return first_; }
QToolButton* PreviewToolBar::previousButton() const { return previous_; }
QToolButton* PreviewToolBar::nextButton() const { return next_; }
QToolButton* PreviewToolBar::lastButton() const { return last_; }
QToolButton* PreviewToolBar::zoomOutButton() const { return zoomOut_; }
QToolButton* PreviewToolBar::zoomInButton() const { return zoomIn_; }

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
    // says a change made from it, the end reached too, on the button that keeps the keyboard.
    const struct {
        QToolButton* button;
        const QString& description;
    } described[] = {{first_, pageText},   {previous_, pageText}, {next_, pageText},    {last_, pageText},
                     {fitWidth_, zoomText}, {fitPage_, zoomText},  {zoomOut_, zoomText}, {zoomIn_, zoomText}};
    for (const auto& d : described) ui::qt::setToldAccessibleDescription(d.button, d.description);
    first_->setAvailable(page > 1);
    previous_->setAvailable(page > 1);
    next_->setAvailable(page < pages);
    last_->setAvailable(page < pages);
    fitWidth_->setEnabled(pages > 0);
    fitPage_->setEnabled(pages > 0);
    zoomOut_->setAvailable(preview_ && preview_->canZoomOut());
    zoomIn_->setAvailable(preview_ && preview_->canZoomIn());
}

}  // namespace vesk::document::qt
