#include "grid/qt/GridWidget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

#include <document/qt/QtTextMetrics.h>
#include <ui/qt/AccessibleRoles.h>

#include "grid/qt/GridAccessible.h"

namespace vesk::grid::qt {

namespace {

// The property that marks a control whose commands end the grids' entries themselves.
constexpr const char* kEndsEntries = "veskEndsEntries";

QColor qcolour(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The keypad's decimal key, which types the grid's decimal separator whatever the keyboard's
// layout puts on it (a comma country's keypad often types a point).
bool keypadDecimal(const QKeyEvent& e) {
    return (e.modifiers() & Qt::KeypadModifier) && (e.key() == Qt::Key_Period || e.key() == Qt::Key_Comma);
}

Qt::Alignment qalign(Align a) {
    switch (a) {
    case Align::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

// ---- one direction of the grid

int Axis::start(int i) const {
    if (!shown(i)) return -1;
    int pos = 0;
    for (int k = 0; k < i; ++k)
        if (shown(k)) pos += sizes[k];
    return pos;
}

int Axis::at(int pos) const {
    int p = 0;
    for (int k = 0; k < static_cast<int>(sizes.size()) && p <= pos; ++k) {
        if (!shown(k)) continue;
        if (pos >= p && pos < p + sizes[k]) return k;
        p += sizes[k];
    }
    return -1;
}

int Axis::fixedSize() const {
    int total = 0;
    for (int k = 0; k < fixed && k < static_cast<int>(sizes.size()); ++k) total += sizes[k];
    return total;
}

int Axis::maxScrolled(int room) const {
    room -= fixedSize();
    const int n = static_cast<int>(sizes.size());
    int most = n - fixed;
    for (int k = n - 1; k >= fixed; --k) {  // walk back from the end while lines fit
        room -= sizes[k];
        if (room < 0) break;
        most = k - fixed;
    }
    return std::max(0, most);
}

int Axis::scrolledToShow(int i, int room) const {
    if (i < fixed) return scrolled;
    int s = std::min(scrolled, i - fixed);
    room -= fixedSize();
    for (;;) {
        int used = 0;
        for (int k = fixed + s; k <= i; ++k) used += sizes[k];
        if (used <= room || fixed + s >= i) return s;
        ++s;
    }
}

int Axis::visibleCount(int room) const {
    room -= fixedSize();
    int n = 0;
    for (int k = fixed + scrolled; k < static_cast<int>(sizes.size()); ++k) {
        room -= sizes[k];
        if (room < 0) break;
        ++n;
    }
    return n;
}

std::vector<Span> Axis::spans(int room) const {
    std::vector<Span> out;
    int pos = 0;
    for (int k = 0; k < static_cast<int>(sizes.size()) && pos < room; ++k) {
        if (!shown(k)) continue;
        if (sizes[k] > 0) out.push_back({k, pos, sizes[k]});
        pos += sizes[k];
    }
    return out;
}

GridWidget::GridWidget(Grid& grid, QWidget* parent) : QAbstractScrollArea(parent), grid_(&grid) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    grid_->setListener(this);
    fontFamily_ = document::qt::resolveFamily(grid_->fontName());
    refusalLine_ = new QLabel(this);
    refusalLine_->setObjectName(QStringLiteral("gridRefusal"));
    refusalLine_->setWordWrap(true);
    refusalLine_->setAutoFillBackground(true);
    refusalLine_->setMargin(3);
    // Where the line gets less room than its text, its first words show.
    refusalLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette warning = refusalLine_->palette();
    warning.setColor(QPalette::Window, QColor(255, 244, 206));
    warning.setColor(QPalette::WindowText, QColor(96, 40, 0));
    refusalLine_->setPalette(warning);
    refusalLine_->hide();
    // Told on the cell the keyboard is on, where a screen reader says it; the line would repeat it.
    ui::qt::keepAsideFromAssistiveTools(refusalLine_, tr("Why the entry was refused"));
    updateScrollBars();
    installGridAccessibility();
}

GridWidget::~GridWidget() {
    grid_->dropListener(this);
}

int GridWidget::pixels(double twips) const {
    return static_cast<int>(std::lround(twips * logicalDpiX() / 1440.0));
}
int GridWidget::pixelsDown(double twips) const {
    return static_cast<int>(std::lround(twips * logicalDpiY() / 1440.0));
}

int GridWidget::cellsWidth() const {
    int sum = 0;
    for (int size : colAxis().sizes) sum += size;
    return sum;
}

int GridWidget::cellsHeight() const {
    int sum = 0;
    for (int size : rowAxis().sizes) sum += size;
    return sum;
}

const QFont& GridWidget::fontFor(const FontSpec& spec) {
    auto key = std::make_pair(spec.size, spec.bold);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        QFont f(fontFamily_);
        f.setPointSizeF(spec.size);
        f.setBold(spec.bold);
        // Widths are measured unhinted in twips; drawing the same way keeps measured
        // columns wide enough for their text.
        f.setHintingPreference(QFont::PreferNoHinting);
        it = fonts_.emplace(key, f).first;
    }
    return it->second;
}

// ---- geometry

Axis GridWidget::rowAxis() const {
    Axis a;
    a.fixed = grid_->fixedRows();
    a.scrolled = topRow_;
    a.sizes.reserve(grid_->rows());
    for (int r = 0; r < grid_->rows(); ++r) a.sizes.push_back(pixelsDown(grid_->rowHeight(r)));
    return a;
}

Axis GridWidget::colAxis() const {
    Axis a;
    a.fixed = grid_->fixedCols();
    a.scrolled = leftCol_;
    a.sizes.reserve(grid_->cols());
    for (int c = 0; c < grid_->cols(); ++c) a.sizes.push_back(pixels(grid_->colWidth(c)));
    return a;
}

QRect GridWidget::cellRect(int row, int col) const {
    if (row < 0 || col < 0 || row >= grid_->rows() || col >= grid_->cols()) return {};
    const Axis rows = rowAxis(), cols = colAxis();
    const int x = cols.start(col), y = rows.start(row);
    if (x < 0 || y < 0) return {};
    return QRect(x, y, cols.sizes[col], rows.sizes[row]);
}

std::pair<int, int> GridWidget::cellAt(const QPoint& pos) const {
    const int row = rowAxis().at(pos.y()), col = colAxis().at(pos.x());
    if (row < 0 || col < 0) return {-1, -1};
    return {row, col};
}

int GridWidget::columnEdgeAt(const QPoint& pos) const {
    auto [row, col] = cellAt(pos);
    if (row < 0 || row >= grid_->fixedRows()) return -1;
    for (int c : {col - 1, col}) {
        QRect r = cellRect(row, c);
        if (!r.isEmpty() && std::abs(pos.x() - (r.right() + 1)) <= 3) return c;
    }
    return -1;
}

int GridWidget::visibleRows() const {
    return std::max(rowAxis().visibleCount(viewport()->height()), 1);
}

QRect GridWidget::checkBoxRect(const QRect& cell) const {
    const int side = pixels(Grid::kCheckSize);
    return QRect(cell.left() + pixels(Grid::kPadX), cell.top() + (cell.height() - side) / 2, side, side);
}

int GridWidget::keptRowsHeight() const {
    const Axis rows = rowAxis();
    const int row = grid_->editing() ? grid_->editRow() : grid_->row();
    const bool scrollable = row >= rows.fixed && row < static_cast<int>(rows.sizes.size());
    return rows.fixedSize() + (scrollable ? rows.sizes[std::size_t(row)] : 0);
}

int GridWidget::barHeight() const {
    return horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
               ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
               : 0;
}

// While a refusal shows, the grid asks for its line's room besides, and at least for the fixed
// rows, the row being typed and the line, so a layout that can give it lets the line cover nothing.
QSize GridWidget::sizeHint() const {
    const int w = 2 * frameWidth() + cellsWidth(), h = 2 * frameWidth() + cellsHeight();
    return QSize(std::min(w, 900), std::min(h, 600) + lineRoom_);
}

QSize GridWidget::minimumSizeHint() const {
    if (lineRoom_ == 0) return QSize(60, 40);
    return QSize(60, std::max(40, 2 * frameWidth() + keptRowsHeight() + barHeight() + lineRoom_));
}

// ---- scrolling

void GridWidget::updateScrollBars() {
    // A bar shown or hidden here resizes the viewport, which asks again: that answer is this one.
    if (updatingBars_) return;
    const QScopedValueRollback<bool> updating(updatingBars_, true);
    const ScrollBars s = grid_->scrollBars();
    const bool mayDown = s == ScrollBars::Vertical || s == ScrollBars::Both;
    const bool mayAcross = s == ScrollBars::Horizontal || s == ScrollBars::Both;
    // Decided on the room without bars, so bars shown for a smaller size never keep each other.
    const QSize room = contentsRect().size() - QSize(0, viewportMargins().bottom());
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int wide = cellsWidth(), high = cellsHeight();
    bool down = mayDown && high > room.height(), across = mayAcross && wide > room.width();
    if (across && !down) down = mayDown && high > room.height() - bar;
    if (down && !across) across = mayAcross && wide > room.width() - bar;
    const auto policy = [](bool on) { return on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff; };
    if (verticalScrollBarPolicy() != policy(down)) setVerticalScrollBarPolicy(policy(down));
    if (horizontalScrollBarPolicy() != policy(across)) setHorizontalScrollBarPolicy(policy(across));
    const int maxTop = rowAxis().maxScrolled(viewport()->height());
    const int maxLeft = colAxis().maxScrolled(viewport()->width());
    verticalScrollBar()->setRange(0, maxTop);
    verticalScrollBar()->setPageStep(visibleRows());
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(0, maxLeft);
    horizontalScrollBar()->setPageStep(1);
    horizontalScrollBar()->setSingleStep(1);
    topRow_ = std::clamp(topRow_, 0, maxTop);
    leftCol_ = std::clamp(leftCol_, 0, maxLeft);
    verticalScrollBar()->setValue(topRow_);
    horizontalScrollBar()->setValue(leftCol_);
}

void GridWidget::scrollContentsBy(int, int) {
    topRow_ = verticalScrollBar()->value();
    leftCol_ = horizontalScrollBar()->value();
    placeEditor();
    viewport()->update();
}

void GridWidget::ensureCurrentVisible() {
    if (grid_->row() < 0) return;
    const int top = rowAxis().scrolledToShow(grid_->row(), viewport()->height());
    const int left = colAxis().scrolledToShow(grid_->col(), viewport()->width());
    if (top != topRow_) verticalScrollBar()->setValue(top);
    if (left != leftCol_) horizontalScrollBar()->setValue(left);
    topRow_ = top;
    leftCol_ = left;
}

void GridWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    placeRefusalLine();
    updateScrollBars();
    // The row being typed stays in view beside the line, whatever room the grid is given.
    if (lineRoom_ > 0) ensureCurrentVisible();
    placeEditor();
}

// ---- painting

void GridWidget::paintCell(QPainter& p, int row, int col, const QRect& rect) {
    const bool fixed = grid_->isFixed(row, col);
    p.fillRect(rect, qcolour(grid_->shownBackColour(row, col)));
    p.setPen(fixed ? QColor(128, 128, 128) : QColor(192, 192, 192));
    p.drawLine(rect.topRight(), rect.bottomRight());
    p.drawLine(rect.bottomLeft(), rect.bottomRight());

    QRect textRect = rect.adjusted(pixels(Grid::kPadX), 0, -pixels(Grid::kPadX), 0);
    const Check check = grid_->cellCheck(row, col);
    if (check != Check::None) {
        QStyleOptionButton box;
        box.rect = checkBoxRect(rect);
        box.state = QStyle::State_Enabled | (check == Check::Checked ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, this);
        textRect.setLeft(box.rect.right() + pixels(Grid::kPadX));
    }
    const std::string& text = grid_->text(row, col);
    if (text.empty()) return;
    p.setFont(fontFor(grid_->cellFont(row, col)));
    p.setPen(qcolour(grid_->shownForeColour(row, col)));
    p.save();
    p.setClipRect(rect.adjusted(0, 0, -1, -1));
    p.drawText(textRect, static_cast<int>(qalign(grid_->cellAlignment(row, col))) | Qt::TextSingleLine,
               QString::fromStdString(text));
    p.restore();
}

QString GridWidget::cutCellText(int row, int col) {
    if (row < 0 || col < 0 || row >= grid_->rows() || col >= grid_->cols()) return {};
    const QString text = QString::fromStdString(grid_->text(row, col));
    if (text.isEmpty()) return {};
    int room = pixels(grid_->colWidth(col)) - 2 * pixels(Grid::kPadX);
    if (grid_->cellCheck(row, col) != Check::None) room -= pixels(Grid::kCheckSize) + pixels(Grid::kPadX);
    const QFontMetrics metrics(fontFor(grid_->cellFont(row, col)));
    return metrics.horizontalAdvance(text) > room ? text : QString();
}

bool GridWidget::event(QEvent* event) {
    // Ctrl+A is the grid's key, as it is its editor's (select all): it never falls through to a
    // shortcut of the window, where it may be a command (the main window's Save Simulation As).
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

bool GridWidget::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto [row, col] = cellAt(help->pos());
        const QString whole = cutCellText(row, col);
        if (whole.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), whole, viewport(), cellRect(row, col));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void GridWidget::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), qcolour(grid_->emptyAreaColour()));
    const int width = viewport()->width(), height = viewport()->height();

    const std::vector<Span> rows = rowAxis().spans(height), cols = colAxis().spans(width);
    const bool editorOpen = editor() != nullptr;
    for (const Span& r : rows)
        for (const Span& c : cols) {
            if (editorOpen && r.index == grid_->editRow() && c.index == grid_->editCol()) {
                p.fillRect(QRect(c.start, r.start, c.length, r.length), Qt::white);
                continue;
            }
            paintCell(p, r.index, c.index, QRect(c.start, r.start, c.length, r.length));
        }

    // The current cell's frame: bold while the grid has the focus.
    QRect cur = cellRect(grid_->row(), grid_->col());
    if (!cur.isEmpty()) {
        QPen pen(hasFocus() || editorOpen ? QColor(0, 0, 128) : QColor(96, 96, 96));
        pen.setWidth(hasFocus() || editorOpen ? 2 : 1);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(cur.adjusted(1, 1, -1, -1));
    }
}

// ---- the model talking

void GridWidget::gridChanged(unsigned changes) {
    if (changes & Layout) {  // font changes come as layout changes
        fontFamily_ = document::qt::resolveFamily(grid_->fontName());
        fonts_.clear();
        updateScrollBars();
        updateGeometry();
    }
    if (changes & Current) ensureCurrentVisible();
    if (changes & Editor) syncEditor(openListOnEdit_);
    if (changes & (Refusal | Attention | Editor)) showRefusal();
    placeEditor();
    viewport()->update();
    notifyGridAccessibility(*this, changes);
    if (changes & Attention) bringBackToEntry();
    if (changes & (Refusal | Attention)) sayOnCurrentCell(refusalText());
}

// ---- refusals

QString GridWidget::refusalText() const {
    const std::string& why = grid_->refusal();
    if (why.empty()) return {};
    QString text = QString::fromStdString(why);
    if (grid_->editing()) {
        const std::string& old = grid_->text(grid_->editRow(), grid_->editCol());
        text += old.empty() ? tr(" Escape leaves the cell as it was.")
                            : tr(" Escape puts back %1.").arg(QString::fromStdString(old));
    }
    return text;
}

void GridWidget::showRefusal() {
    const QString text = refusalText();
    if (text == refusalLine_->text() && refusalLine_->isVisible() == !text.isEmpty()) return;
    refusalLine_->setText(text);
    refusalLine_->setToolTip(text);
    placeRefusalLine();
    updateScrollBars();
    ensureCurrentVisible();
}

// The line takes the bottom of the grid, above a horizontal scroll bar, as the cells' room shrinks.
// It asks the layout for its room (sizeHint); where the grid gets no more, it takes only what the
// fixed rows and the row being typed leave, so it never covers the cell being typed.
void GridWidget::placeRefusalLine() {
    const bool on = !refusalLine_->text().isEmpty();
    const QRect inside = contentsRect();
    int wanted = 0, height = 0;
    if (on) {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const int width = inside.width() - (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? bar : 0);
        wanted = refusalLine_->heightForWidth(std::max(width, 1));
        if (wanted <= 0) wanted = refusalLine_->sizeHint().height();
        height = std::clamp(inside.height() - barHeight() - keptRowsHeight(), 0, wanted);
    }
    if (wanted != lineRoom_) {
        lineRoom_ = wanted;
        updateGeometry();
    }
    if (viewportMargins().bottom() != height) setViewportMargins(0, 0, 0, height);
    refusalLine_->setVisible(on && height > 0);
    if (!refusalLine_->isVisibleTo(this)) return;
    const QRect cells = viewport()->geometry();
    refusalLine_->setGeometry(cells.left(), cells.bottom() + 1, cells.width(), height);
    refusalLine_->raise();
}

void GridWidget::bringBackToEntry() {
    // A tab not in front is turned to, as the user would turn to it.
    for (QWidget* w = this; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        auto* tabs = parent != nullptr ? qobject_cast<QTabWidget*>(parent->parentWidget()) : nullptr;
        if (tabs != nullptr && tabs->indexOf(w) >= 0 && tabs->currentWidget() != w) tabs->setCurrentWidget(w);
    }
    if (!window()->isActiveWindow()) window()->activateWindow();
    giveKeysBackToEntry(Qt::OtherFocusReason);
    // Assistive tools are back on the cell, where the refusal is told, as while the entry was typed.
    announceCurrentCell(*this);
}

void GridWidget::giveKeysBackToEntry(Qt::FocusReason reason) {
    QWidget* ed = editor();
    if (ed == nullptr) {
        setFocus(reason);
        return;
    }
    ed->setFocus(reason);
    // The next key typed replaces the refused text, which the user may not be looking at, rather
    // than adding to it; an arrow, Home or End puts the caret in it to mend it.
    if (line_) line_->selectAll();
}

void GridWidget::sayOnCurrentCell(const QString& text) {
    if (text.isEmpty()) return;
    const bool queued = !pendingSay_.isEmpty();
    pendingSay_ = text;
    if (queued) return;
    // Said once the keyboard has settled (a click gives it back to the entry after the refusal).
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QString said = std::exchange(pendingSay_, QString());
            const QWidget* focus = QApplication::focusWidget();
            if (grid_->row() < 0 || focus == nullptr || !(focus == this || isAncestorOf(focus))) return;
            auto* table = static_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(this));
            ui::qt::sayAsDescription(table->gridCell(grid_->row(), grid_->col()), said);
        },
        Qt::QueuedConnection);
}

// The screen's grid is going (its owner's members can die before this widget, a child, is
// deleted): drop its open editor unanswered and show an empty grid of our own, so nothing
// that reaches this widget later (focus leaving, painting, an assistive tool) reads the dead one.
void GridWidget::gridDetached(Grid& grid) {
    detached_ = std::make_unique<Grid>(grid.sharedMetrics(), 0, 0, 0, 0);
    grid_ = detached_.get();
    gridChanged(Layout | Cells | Current | Editor);
}

// ---- the editor

QWidget* GridWidget::editor() const {
    if (line_) return line_;
    if (combo_) return combo_;
    return nullptr;
}
QLineEdit* GridWidget::lineEditor() const { return line_; }
QComboBox* GridWidget::choiceEditor() const { return combo_; }

void GridWidget::syncEditor(bool showList) {
    if (!grid_->editing()) {
        closeEditor();
        return;
    }
    if (editor()) return;
    const int row = grid_->editRow(), col = grid_->editCol();
    const QFont& font = fontFor(grid_->cellFont(row, col));
    const std::vector<std::string> items = grid_->choices();
    if (!items.empty()) {
        auto* combo = new QComboBox(viewport());
        combo->setObjectName(QStringLiteral("gridChoiceEditor"));
        combo->setFont(font);
        combo->setEditable(false);
        for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
        combo->setCurrentIndex(combo->findText(QString::fromStdString(grid_->editText())));
        connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (combo_ && index >= 0) grid_->setEditText(combo_->itemText(index).toStdString());
        });
        // Only a choice in the list ends the edit; keys move the choice without ending it.
        connect(combo, &QComboBox::activated, this, [this](int index) {
            if (!combo_ || index < 0) return;
            grid_->setEditText(combo_->itemText(index).toStdString());
            grid_->commitEdit();
        });
        combo->installEventFilter(this);
        combo_ = combo;
    } else {
        auto* line = new QLineEdit(viewport());
        line->setObjectName(QStringLiteral("gridTextEditor"));
        line->setFont(font);
        line->setFrame(false);
        line->setText(QString::fromStdString(grid_->editText()));
        line->setAlignment(qalign(grid_->cellAlignment(row, col)));
        connect(line, &QLineEdit::textEdited, this,
                [this](const QString& t) { grid_->setEditText(t.toStdString()); });
        line->installEventFilter(this);
        line_ = line;
    }
    // The open editor has the focus, so assistive tools read it by itself: it carries the grid's name.
    editor()->setAccessibleName(accessibleName());
    placeEditor();
    editor()->show();
    editor()->setFocus(Qt::OtherFocusReason);
    if (combo_ && showList) combo_->showPopup();
}

void GridWidget::closeEditor() {
    QWidget* ed = editor();
    if (!ed) return;
    const bool hadFocus = ed->hasFocus() || (combo_ && combo_->view() && combo_->view()->isVisible());
    ed->removeEventFilter(this);
    ed->disconnect(this);
    if (combo_) combo_->hidePopup();
    ed->hide();
    ed->deleteLater();
    line_.clear();
    combo_.clear();
    if (hadFocus) {
        backFromEditor_ = true;
        setFocus(Qt::OtherFocusReason);
        backFromEditor_ = false;
    }
    viewport()->update();
}

void GridWidget::placeEditor() {
    QWidget* ed = editor();
    if (!ed) return;
    QRect r = cellRect(grid_->editRow(), grid_->editCol());
    if (r.isEmpty()) {
        ed->setGeometry(-1000, -1000, 10, 10);  // scrolled away; keeps the focus and text
        return;
    }
    r = r.adjusted(1, 1, -1, -1);
    if (combo_) r.setHeight(std::max(r.height(), combo_->sizeHint().height()));
    ed->setGeometry(r);
}

bool GridWidget::startEdit(const QString& typed, bool showList) {
    openListOnEdit_ = showList;
    const bool ok = grid_->beginEdit(typed.toStdString());
    openListOnEdit_ = false;
    if (ok && line_) line_->end(false);
    return ok;
}

void GridWidget::tabKey(bool forward, bool leave) {
    const Move m = forward ? Move::Next : Move::Previous;
    if (!leave && grid_->canMove(m)) {
        grid_->navigate(m, visibleRows());
        return;
    }
    // Leaving the grid ends an open entry first; one the screen refuses keeps the focus here.
    if (grid_->editing() && grid_->commitEdit() != Verdict::Accept) return;
    if (!hasFocus()) setFocus(Qt::TabFocusReason);  // the next control is found from the grid
    QAbstractScrollArea::focusNextPrevChild(forward);
}

bool GridWidget::editorKey(QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool alt = e->modifiers() & Qt::AltModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        grid_->navigate(shift ? Move::BackEnter : Move::Enter, visibleRows());
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        tabKey(e->key() == Qt::Key_Tab && !shift, ctrl);
        return true;
    case Qt::Key_Escape: {
        grid_->cancelEdit();
        const std::string& back = grid_->row() >= 0 ? grid_->text(grid_->row(), grid_->col()) : std::string();
        sayOnCurrentCell(back.empty() ? tr("blank") : QString::fromStdString(back));
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (combo_) {
            if (alt) {
                combo_->showPopup();
                return true;
            }
            int i = combo_->currentIndex() + (e->key() == Qt::Key_Down ? 1 : -1);
            if (i >= 0 && i < combo_->count()) combo_->setCurrentIndex(i);
            return true;
        }
        grid_->navigate(e->key() == Qt::Key_Down ? Move::Down : Move::Up, visibleRows());
        return true;
    case Qt::Key_F4:
        if (combo_) combo_->showPopup();
        return combo_ != nullptr;
    default:
        break;
    }
    if (line_ && keypadDecimal(*e)) {
        line_->insert(QString(QLatin1Char(grid_->decimalSeparator())));
        grid_->setEditText(line_->text().toStdString());
        return true;
    }
    // Ctrl+A selects a text editor's whole text (the editor's own key); a choice has none.
    if (combo_ && e->matches(QKeySequence::SelectAll)) return true;
    if (combo_) {
        // A letter picks the next item that starts with it, as a list box does.
        const QString t = e->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const int n = combo_->count();
            for (int step = 1; step <= n; ++step) {
                int i = (std::max(combo_->currentIndex(), -1) + step) % n;
                if (combo_->itemText(i).startsWith(t, Qt::CaseInsensitive)) {
                    combo_->setCurrentIndex(i);
                    break;
                }
            }
            return true;
        }
        return e->key() == Qt::Key_Left || e->key() == Qt::Key_Right || e->key() == Qt::Key_Home ||
               e->key() == Qt::Key_End || e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown;
    }
    return false;
}

bool GridWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor()) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (event->type() == QEvent::ShortcutOverride) {
                // Keep Escape and Enter away from dialogs' default buttons, and Ctrl+A, which
                // selects the text being typed, away from the window's shortcuts.
                if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                    key->matches(QKeySequence::SelectAll)) {
                    event->accept();
                    return true;
                }
                return false;
            }
            return editorKey(key);
        }
        case QEvent::Wheel:
            return combo_ != nullptr;  // the wheel scrolls the grid, never the choice
        case QEvent::FocusIn:
            // The keyboard back on a refused entry, from a menu, another window or page: Qt tells
            // assistive tools of the editor, where a screen reader hears no refusal. Once it has,
            // they are brought back to the cell, which tells its value and why it was refused.
            if (!grid_->refusal().empty())
                QMetaObject::invokeMethod(this, [this] { announceCurrentCell(*this); }, Qt::QueuedConnection);
            return false;
        case QEvent::FocusOut: {
            auto* focus = static_cast<QFocusEvent*>(event);
            QWidget* now = QApplication::focusWidget();
            const bool insideGrid = now == this || (now && isAncestorOf(now));
            const bool toList = combo_ && now && combo_->view()->window()->isAncestorOf(now);
            const bool endsItself = now && now->property(kEndsEntries).toBool();
            // Our own keys and clicks end the edit; the drop-down list belongs to the editor.
            if (focus->reason() != Qt::PopupFocusReason && !insideGrid && !toList && !endsItself &&
                !QApplication::activePopupWidget() && grid_->editing() &&
                grid_->commitEdit() == Verdict::RefuseKeepEditing) {
                // What the same click does next (a tab turned, which hid this grid) ends the entry
                // again: the user has just been told why it was refused.
                grid_->holdRefusal();
                QMetaObject::invokeMethod(this, [this] { grid_->releaseRefusal(); }, Qt::QueuedConnection);
            }
            return false;
        }
        default:
            break;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- user input on the grid

bool GridWidget::focusNextPrevChild(bool) {
    return false;  // Tab moves between cells; keyPressEvent lets it leave at the ends
}

void GridWidget::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The keyboard coming back to the grid while an entry stays open (one refused as the keyboard
    // left) goes on to the entry, so what is typed reaches it; a click gives it back itself.
    if (editor() != nullptr && event->reason() != Qt::MouseFocusReason) {
        giveKeysBackToEntry(event->reason());
        return;
    }
    // Qt tells assistive tools the grid itself took the focus once this returns; the current cell
    // is told after that, so a screen reader lands on the cell (on entering, after a box closes).
    if (std::exchange(backFromEditor_, false)) {
        QMetaObject::invokeMethod(this, [this] { announceCurrentCell(*this); }, Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, from = std::exchange(enteredFrom_, std::nullopt)] { announceGridEntered(*this, from); },
        Qt::QueuedConnection);
}

void GridWidget::endsEntriesItself(QWidget* control) { control->setProperty(kEndsEntries, true); }

void GridWidget::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    forgetGridEntered(*this);
    // Qt has given the keyboard to its new holder by now. A grid that takes it straight from here
    // is told where this one's cursor was, the cell a screen reader last spoke of.
    auto* next = qobject_cast<GridWidget*>(QApplication::focusWidget());
    if (next != nullptr && next != this && grid_->row() >= grid_->fixedRows())
        next->enteredFrom_ = TableCell{grid_->row() - grid_->fixedRows(), grid_->col()};
}

void GridWidget::keyPressEvent(QKeyEvent* e) {
    // Ctrl+A: a cell's text is selected as its editor opens (typing replaces it, F2 edits it);
    // the grid selects no cells, so the key does nothing here, and goes nowhere else.
    if (e->matches(QKeySequence::SelectAll)) return;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool alt = e->modifiers() & Qt::AltModifier;
    const int page = visibleRows();
    switch (e->key()) {
    case Qt::Key_Up:
        if (shift) grid_->extendRowSelection(Move::Up, page);
        else grid_->navigate(Move::Up, page);
        return;
    case Qt::Key_Down:
        if (alt) startEdit(QString(), true);
        else if (shift) grid_->extendRowSelection(Move::Down, page);
        else grid_->navigate(Move::Down, page);
        return;
    case Qt::Key_Left: grid_->navigate(Move::Left, page); return;
    case Qt::Key_Right: grid_->navigate(Move::Right, page); return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: tabKey(e->key() == Qt::Key_Tab && !shift, ctrl); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: grid_->navigate(shift ? Move::BackEnter : Move::Enter, page); return;
    case Qt::Key_Home: grid_->navigate(ctrl ? Move::First : Move::RowStart, page); return;
    case Qt::Key_End: grid_->navigate(ctrl ? Move::Last : Move::RowEnd, page); return;
    case Qt::Key_PageUp: grid_->navigate(Move::PageUp, page); return;
    case Qt::Key_PageDown: grid_->navigate(Move::PageDown, page); return;
    case Qt::Key_F2: startEdit(QString(), false); return;
    case Qt::Key_F4: startEdit(QString(), true); return;
    case Qt::Key_Escape: e->ignore(); return;
    case Qt::Key_Delete:
        if (startEdit(QString(), false)) {
            grid_->setEditText("");
            if (line_) line_->clear();
            grid_->commitEdit();
        }
        return;
    case Qt::Key_Backspace:
        if (startEdit(QString(), false)) {
            grid_->setEditText("");
            if (line_) line_->clear();
        }
        return;
    case Qt::Key_Space:
        if (shift && !ctrl && !alt) {
            grid_->selectCurrentRow();
            return;
        }
        if (grid_->row() >= 0 && grid_->cellCheck(grid_->row(), grid_->col()) != Check::None) {
            grid_->toggleCheck();
            return;
        }
        break;
    default:
        break;
    }
    const QString t = keypadDecimal(*e) ? QString(QLatin1Char(grid_->decimalSeparator())) : e->text();
    if (!t.isEmpty() && t.at(0).isPrint() && !ctrl && !alt) {
        startEdit(t, false);
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void GridWidget::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    const bool stopped = pressAt(e);
    // A press that leaves an entry open (on a header, a column's edge, by another button) leaves the
    // keys on it. One that the entry keeps from another cell, or while its refusal stands, gives
    // them back with its text selected and has the refusal said again.
    if (QWidget* ed = editor(); ed != nullptr && !ed->hasFocus()) {
        if (stopped || !grid_->refusal().empty()) {
            giveKeysBackToEntry(Qt::MouseFocusReason);
            announceCurrentCell(*this);
        } else {
            ed->setFocus(Qt::MouseFocusReason);
        }
    }
}

bool GridWidget::pressAt(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return false;
    const QPoint pos = e->position().toPoint();
    const int edge = columnEdgeAt(pos);
    if (edge >= 0) {
        resizingCol_ = edge;
        resizeStartX_ = pos.x();
        resizeStartWidth_ = grid_->colWidth(edge);
        return false;
    }
    auto [row, col] = cellAt(pos);
    if (row < 0 || grid_->isFixed(row, col)) return false;
    // A press only makes the cell current, however often it comes: no editor opens.
    const bool current = row == grid_->row() && col == grid_->col() && !grid_->editing();
    if (!current && !grid_->moveTo(row, col)) return true;
    if (grid_->cellCheck(row, col) != Check::None && checkBoxRect(cellRect(row, col)).contains(pos))
        grid_->toggleCheck();
    return false;
}

void GridWidget::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (resizingCol_ >= 0) {
        const double twips = resizeStartWidth_ + (pos.x() - resizeStartX_) * 1440.0 / logicalDpiX();
        grid_->setColWidth(resizingCol_, std::max(0.0, twips));
        return;
    }
    viewport()->setCursor(columnEdgeAt(pos) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void GridWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (resizingCol_ >= 0) {
        resizingCol_ = -1;
        return;
    }
    auto [row, col] = cellAt(e->position().toPoint());
    MouseButton b = e->button() == Qt::RightButton ? MouseButton::Right
                    : e->button() == Qt::MiddleButton ? MouseButton::Middle
                                                       : MouseButton::Left;
    grid_->mouseUp(b, row, col);
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint pos = e->position().toPoint();
    auto [row, col] = cellAt(pos);
    if (row < 0 || grid_->isFixed(row, col) || grid_->cellCheck(row, col) != Check::None) return;
    if (row != grid_->row() || col != grid_->col() || grid_->editing()) return;
    // Edits in place, the caret where the pointer is.
    if (startEdit(QString(), true) && line_)
        line_->setCursorPosition(line_->cursorPositionAt(line_->mapFrom(viewport(), pos)));
}

}  // namespace vesk::grid::qt
