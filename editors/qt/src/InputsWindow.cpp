#include "editors/qt/InputsWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "document/qt/QtTextMetrics.h"
#include "grid/qt/GridWidget.h"
#include "model/Pelto.h"
#include "ui/qt/AccessibleRoles.h"
#include "ui/qt/Labels.h"

namespace vesk::editors::views {

namespace {

QLabel* caption(const char* text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font("Arial");
    font.setPointSizeF(8.25);
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

InputsWindow::InputsWindow(InputsPresenter& presenter,
                           std::function<void(const basic::VbError&, const std::string&)> onError, QWidget* parent)
    : QWidget(parent, Qt::Window), presenter_(presenter), onError_(std::move(onError)) {
    setObjectName("frmInputs");
    setWindowTitle("Edit Inputs");
    // A window of its own (a plain widget reads as a filler inside something else).
    vesk::ui::qt::setAccessibleRole(this, QAccessible::Dialog);
    // 11340 x 8055 twips as designed.
    resize(756, 537);

    groupLabel_ = caption("Group Data", this);
    groupLabel_->setObjectName("lblGroupData");
    groupLabel_->setAlignment(Qt::AlignCenter);
    groups_ = new grid::qt::GridWidget(presenter_.groups(), this);
    groups_->setObjectName("grdGroups");
    groups_->setAccessibleName(tr("Group Data"));
    feedLabel_ = caption("Feed Data", this);
    feedLabel_->setObjectName("lblFeedData");
    feedLabel_->setAlignment(Qt::AlignCenter);
    feeds_ = new grid::qt::GridWidget(presenter_.feeds(), this);
    feeds_->setObjectName("grdFeeds");
    feeds_->setAccessibleName(tr("Feed Data"));

    auto* sizeLabel = caption("Re-Set Font Size :", this);
    sizeLabel->setObjectName("lblFontSize");
    fontSize_ = new QComboBox(this);
    fontSize_->setObjectName("cboFontSize");
    for (const char* size : kInputsFontSizes) fontSize_->addItem(size);
    sizeLabel->setBuddy(fontSize_);
    vesk::ui::qt::setAccessibleNames(fontSize_, "Font Size");
    return_ = new QPushButton("&Return", this);
    return_->setObjectName("cmdReturn");
    cancel_ = new QPushButton("&Cancel", this);
    cancel_->setObjectName("cmdCancel");
    for (QPushButton* b : {return_, cancel_}) {
        b->setFont(sizeLabel->font());
        b->setMinimumWidth(100);
        b->setAutoDefault(false);
    }

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addStretch();
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(fontSize_);
    sizeRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(3);
    buttons->addWidget(return_);
    buttons->addStretch(2);
    buttons->addWidget(cancel_);
    buttons->addStretch(3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(19, 8, 19, 8);
    layout->addWidget(groupLabel_);
    layout->addWidget(groups_, 1);
    layout->addSpacing(12);
    layout->addWidget(feedLabel_);
    layout->addWidget(feeds_, 100);
    layout->addStretch(1);
    layout->addSpacing(12);
    layout->addLayout(sizeRow);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    // Tab goes from the group grid to the feed grid, the font size and the two buttons.
    setTabOrder(groups_, feeds_);
    setTabOrder(feeds_, fontSize_);
    setTabOrder(fontSize_, return_);
    setTabOrder(return_, cancel_);

    connect(fontSize_, &QComboBox::currentIndexChanged, this, &InputsWindow::fontSizeChosen);
    connect(return_, &QPushButton::clicked, this, &InputsWindow::returnClicked);
    connect(cancel_, &QPushButton::clicked, this, &InputsWindow::cancelClicked);
}

bool InputsWindow::guarded(const char* procedure, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const basic::VbError& e) {
        if (onError_) onError_(e, procedure);
        else throw;
    }
    return false;
}

void InputsWindow::open() {
    bool filled = false;
    guarded("Form_Load", [&] { filled = presenter_.request(); });
    if (!filled) return;  // already open: the edits in its grids stay
    filling_ = true;
    // The window is kept between openings: each starts at the top left, as a new one would.
    for (grid::qt::GridWidget* g : {groups_, feeds_})
        if (g->grid().rows() > 1 && g->grid().cols() > 1) g->grid().setCurrent(1, 1);
    fontSize_->setCurrentText("10");
    filling_ = false;
    fitGridHeights();
    // Each opening starts in the group grid.
    groups_->setFocus(Qt::OtherFocusReason);
}

void InputsWindow::fitGridHeights() {
    // The group grid takes at most three tenths of the window; the feed grid, usually the longer,
    // may use what is left. Neither grows past its rows and the line of a refusal, nor shrinks
    // below what keeps the row being typed in view beside that line.
    const int most = static_cast<int>(height() * 0.3);
    for (grid::qt::GridWidget* g : {groups_, feeds_}) {
        const int frame = 2 * g->frameWidth();
        int content = g->pixelsDown(g->grid().totalHeight()) + frame + g->refusalRoom();
        if (g->pixels(g->grid().totalWidth()) + frame > g->width())
            content += g->horizontalScrollBar()->sizeHint().height();
        int least = g->pixelsDown(g->grid().rowHeight(0)) + frame;
        if (g->refusalRoom() > 0) least = std::max(least, g->minimumSizeHint().height());
        const int shown = std::max(g == groups_ ? std::min(content, most) : content, least);
        g->setMaximumHeight(shown);
        // The feed grid gives way to the group grid, never the other way round.
        if (g == groups_) g->setMinimumHeight(shown);
    }
}

void InputsWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitGridHeights();
}

bool InputsWindow::event(QEvent* event) {
    // A grid asks for other room as a refusal's line comes or goes.
    if (event->type() == QEvent::LayoutRequest) fitGridHeights();
    return QWidget::event(event);
}

void InputsWindow::fontSizeChosen(int index) {
    if (filling_ || !isVisible() || index < 0) return;
    guarded("cboFontSize_Click", [&] { presenter_.chooseFontSize(index); });
    fitGridHeights();
}

void InputsWindow::returnClicked() {
    bool done = false;
    guarded("cmdReturn_Click", [&] { done = presenter_.returnPressed(); });
    if (done) close();
}

void InputsWindow::cancelClicked() {
    if (presenter_.cancelPressed()) close();
}

void InputsWindow::keyPressEvent(QKeyEvent* event) {
    // Esc that no control took (a grid's open editor takes it first) is Cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        cancelClicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InputsWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    presenter_.closed();
    // The user goes back to the window it was opened from.
    if (QWidget* owner = parentWidget(); owner != nullptr && owner->window()->isVisible())
        owner->window()->activateWindow();
}

void InputsWindow::closeEvent(QCloseEvent* event) {
    if (presenter_.queryClose())
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------- the shell's screen

namespace {

class InputsScreen : public shell::Screen {
public:
    InputsScreen(shell::AppState& state, shell::ScreenHost& host)
        : presenter_(state.simulation(), state.settings(), state.prompts(), state.engine,
                     std::make_shared<document::qt::QtTextMetrics>(), [&host] { host.SetUpCurrentScreen(); }),
          window_(new InputsWindow(
              presenter_, [&state](const basic::VbError& e, const std::string& procedure) {
                  state.errorTrap().UnrecoverableError(e, "frmInputs", procedure);
              })) {}

    shell::ScreenKind kind() const override { return shell::ScreenKind::Inputs; }
    QWidget* widget() override { return window_.get(); }
    // Opening fills the grids; nothing is held outside them.
    void refill() override { window_->open(); }
    // Called only as the desktop ends without letting anyone be asked: the open window's edits go
    // in as its Return writes them.
    void store() override { presenter_.takeUnasked(); }

private:
    InputsPresenter presenter_;
    std::unique_ptr<InputsWindow> window_;
};

}  // namespace

std::unique_ptr<shell::Screen> makeInputsScreen(shell::AppState& state, shell::ScreenHost& host) {
    return std::make_unique<InputsScreen>(state, host);
}

}  // namespace vesk::editors::views
