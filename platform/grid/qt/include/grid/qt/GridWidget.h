#pragma once
// The grid on screen: draws a grid::Grid with its fixed rows and columns frozen while the
// rest scrolls a whole row or column at a time, and forwards the user's keys and mouse to
// the grid's edit protocol. It keeps no cell data of its own. The grid and the widget may die
// in either order: a widget whose grid dies first shows an empty grid from then on.
//
// Entry is a spreadsheet's.
// Keys: arrows move; Tab and Shift+Tab move across and wrap to the next or previous row, and
// leave the grid for the next or previous control from its last or first cell; Ctrl+Tab and
// Ctrl+Shift+Tab leave it from any cell (an open entry is ended first); Enter and
// Shift+Enter move down and up (ending an open edit first, which stays open when the screen
// refuses the entry); Home, End, Ctrl+Home, Ctrl+End, Page Up and Page Down; typing starts a
// new entry that replaces the cell's text; F2 edits the text in place; Delete edits it to
// empty; Escape abandons an edit; Space ticks a tick box; Shift+Space chooses the current row
// and Shift+Up/Down extend the choice (for screens that act on chosen rows); Alt+Down or F4
// opens a drop-down. Ctrl+A selects the text of an open text editor and does nothing on a cell:
// it is the grid's, never a shortcut of the window (the main window's Save Simulation As).
// Mouse: a press only makes the cell current, however often it comes; a double click edits
// in place (a drop-down opens its list); while an editor is open a press inside it moves the
// caret; a press on a tick box ticks it; dragging a column's right edge in a fixed row
// changes its width.
// An entry or edit the screen refuses is said at once: its reason shows in a line under the cells
// while the refusal stands (with what Escape puts back while the refused entry stays open), and
// is told to assistive tools on the cell the keyboard is on, again each time a key meets it. The
// line asks the layout for its room and never covers the fixed rows or the row being typed. A
// click on another cell that the refusal keeps from moving, or an action it stops, gives the
// keyboard back to the entry with its text selected whole, so the next key typed replaces it; the
// keyboard coming back to the grid while the entry stays open goes on to it, and assistive tools
// are brought back to its cell, where they hear its value and the refusal again.
// Escape says the value it puts back. A read-only cell is told read-only, and typing there is
// refused so.

#include <QAbstractScrollArea>
#include <QFont>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <grid/Grid.h>
#include "grid/qt/GridAccessible.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace vesk::grid::qt {

// A line of cells on screen: its row or column, where it starts and its size, in pixels.
struct Span {
    int index, start, length;
};

// One direction of the grid on screen: each line's size in pixels (the rows' heights or the
// columns' widths), how many lines are fixed, and how many after those are scrolled away.
struct Axis {
    std::vector<int> sizes;
    int fixed = 0;
    int scrolled = 0;

    bool shown(int i) const { return i < fixed || i >= fixed + scrolled; }
    int start(int i) const;  // -1 when scrolled away
    int at(int pos) const;   // the line under a pixel, or -1
    int fixedSize() const;
    // The most lines that may be scrolled away while the last one still shows in `room`.
    int maxScrolled(int room) const;
    // The lines to scroll away so that line i shows whole, moving as little as may be.
    int scrolledToShow(int i, int room) const;
    int visibleCount(int room) const;  // lines after the fixed ones that show whole
    std::vector<Span> spans(int room) const;  // the lines drawn in `room` pixels
};

class GridWidget : public QAbstractScrollArea, private GridListener {
    Q_OBJECT
public:
    explicit GridWidget(Grid& grid, QWidget* parent = nullptr);
    ~GridWidget() override;

    Grid& grid() { return *grid_; }

    // The cell under a point of the viewport; (-1, -1) where there is none.
    std::pair<int, int> cellAt(const QPoint& viewportPos) const;
    // The cell's rectangle in viewport coordinates; empty when it is scrolled out of view.
    QRect cellRect(int row, int col) const;
    // The open editor: a line edit for free text or a combo box for a choice list.
    QWidget* editor() const;
    QLineEdit* lineEditor() const;
    QComboBox* choiceEditor() const;

    // The line under the cells that says why an entry was refused; hidden while none stands.
    QLabel* refusalLine() const { return refusalLine_; }
    // What that line says: the reason, and what Escape puts back while the entry stays open.
    QString refusalText() const;
    // The height the line asks for at the grid's width, which sizeHint and minimumSizeHint add
    // while it shows; 0 while none does.
    int refusalRoom() const { return lineRoom_; }

    // The whole text of a cell too narrow to show all of it, else empty: the cell's tooltip.
    QString cutCellText(int row, int col);

    // Marks a control whose commands end the grids' open entries before they act (the program
    // tree): the keyboard going there leaves an entry open for its command to end, so one click
    // asks once and a refusal is told once.
    static void endsEntriesItself(QWidget* control);

    int topRow() const { return topRow_; }  // first scrollable row in view
    int leftCol() const { return leftCol_; }
    int pixels(double twips) const;  // across, at this screen's resolution
    int pixelsDown(double twips) const;
    // All the cells' width and height in pixels, each line rounded as it is drawn.
    int cellsWidth() const;
    int cellsHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void gridChanged(unsigned changes) override;
    void gridDetached(Grid& grid) override;
    void updateScrollBars();
    void ensureCurrentVisible();
    void syncEditor(bool showList);
    void showRefusal();
    void placeRefusalLine();
    // An action stopped by the refused entry: its tab is turned to and the entry takes the keyboard.
    void bringBackToEntry();
    // A press of the mouse on the viewport: a cell made current, a tick box ticked, a column's
    // edge taken to drag. True when the open entry kept the current cell from moving.
    bool pressAt(QMouseEvent* e);
    // The keyboard back on the refused entry (its editor, else the grid), its text selected whole.
    void giveKeysBackToEntry(Qt::FocusReason reason);
    // The height of the fixed rows and of the row being typed (else the current one), which the
    // refusal line leaves in view.
    int keptRowsHeight() const;
    int barHeight() const;  // the horizontal scroll bar's, while it shows
    // Tells assistive tools `text` on the current cell, once the keyboard has settled, if the grid
    // has it.
    void sayOnCurrentCell(const QString& text);
    void closeEditor();
    void placeEditor();
    bool editorKey(QKeyEvent* event);
    bool startEdit(const QString& typed, bool showList);
    // Tab or Shift+Tab: to the next or previous cell, or out of the grid at its ends or
    // when `leave` (Ctrl held).
    void tabKey(bool forward, bool leave);
    int visibleRows() const;
    Axis rowAxis() const;
    Axis colAxis() const;
    int columnEdgeAt(const QPoint& pos) const;  // column whose right edge is under pos, or -1
    QRect checkBoxRect(const QRect& cell) const;
    const QFont& fontFor(const FontSpec& spec);
    void paintCell(QPainter& p, int row, int col, const QRect& rect);

    Grid* grid_;  // the screen's grid, or detached_ once that one is gone
    std::unique_ptr<Grid> detached_;
    int topRow_ = 0;   // index of the first scrollable row shown
    int leftCol_ = 0;  // likewise for columns
    QPointer<QLineEdit> line_;
    QPointer<QComboBox> combo_;
    bool openListOnEdit_ = false;
    bool updatingBars_ = false;
    int resizingCol_ = -1;
    int resizeStartX_ = 0;
    double resizeStartWidth_ = 0;
    std::map<std::pair<double, bool>, QFont> fonts_;
    QString fontFamily_;
    // Where the cursor was in the grid the keyboard came from straight to this one.
    std::optional<TableCell> enteredFrom_;
    bool backFromEditor_ = false;  // the keyboard comes back from the grid's own editor
    QLabel* refusalLine_ = nullptr;
    int lineRoom_ = 0;  // the height the refusal line asks for, 0 while none shows
    QString pendingSay_;  // what is to be told once the keyboard settles
};

}  // namespace vesk::grid::qt
