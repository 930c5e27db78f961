#pragma once
// The editable grid every grid screen is built on: a table of texts with fixed (header)
// rows and columns, per-cell colours and fonts, column widths and row heights in twips, a
// current cell, and the edit protocol screens hook into through GridHandler. It holds no
// widget; platform/grid/qt draws one and forwards the user's keys and clicks to it.
//
// How a screen uses it:
//   1. Fill: setRedraw(false); setRows/setCols/setFixedRows/setFixedCols; setText and the
//      cell formats; autoSize or setColWidth; recordFilled(); setRedraw(true).
//      Nothing a screen does through these calls raises a handler, except moving the
//      current cell (setCurrent), which raises LeaveCell and EnterCell like a user's move.
//   2. Edit rules: derive from GridHandler and install it with setHandler. The view calls
//      beginEdit/commitEdit/cancelEdit/moveTo/navigate/toggleCheck/mouseUp for the user,
//      and those raise, in order:
//        beforeEdit(row, col, cancel)   before the editor opens (never for a read-only cell,
//                                       which refuses by itself). Set cancel to refuse; set a
//                                       choice list with setChoiceList("a|b") for a drop-down
//                                       ("" types freely); the cell's text may be rewritten
//                                       here and the editor then opens on the new text.
//        validateEdit(row, col, verdict) when the user ends the edit; editText() is the
//                                       typed text and the cell still holds the old one.
//                                       Verdict::RefuseKeepEditing leaves the editor open on
//                                       the typed text, RefuseDropEntry closes it and keeps
//                                       the old text; either way the user's move that ended
//                                       the edit is not made. Other cells may be written here.
//                                       A handler that refuses or cancels says why with
//                                       refuse(why): the view shows and tells it.
//        afterEdit(row, col)            the typed text is in the cell; may rewrite it.
//        leaveCell()                    before the current cell changes (row()/col() still
//                                       name the cell being left), by the user or by code.
//        enterCell()                    after it changed.
//        click(), mouseUp(button, row, col) for the mouse; mouseRow()/mouseCol() too.
//        selectRow(row, how)            the user chose a row by keys (Shift+Space, Shift+Up/
//                                       Down); a screen that acts on chosen rows records it
//                                       where it records a click on the row's name.
//   3. Write back (decision: viewing never rounds a record): changed(row, col) tells whether
//      a cell's text differs from what it held at the last recordFilled(); write back only
//      those cells.
//
// Screens that fit columns themselves measure texts with metrics() in twips, as the cells are.
//
// Colours are 24-bit RGB with red in the low byte (rgb(255, 255, 0) is 65535, yellow).
// A cell colour of 0 means the grid's own colour for that cell (fixed or normal).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "basic/VbError.h"
#include "document/Output.h"

namespace vesk::grid {

using document::Colour;
using document::FontSpec;
using document::TextMetrics;

constexpr Colour rgb(int red, int green, int blue) {
    return static_cast<Colour>(red & 0xFF) | (static_cast<Colour>(green & 0xFF) << 8) |
           (static_cast<Colour>(blue & 0xFF) << 16);
}

// A cell or row/column index outside the grid, or a bad setting value (number 381,
// "Subscript out of range" of the grid, or 380 for a value), caught by error traps as any
// other run-time error.
class GridError : public basic::VbError {
public:
    explicit GridError(const std::string& message, int number = 381)
        : basic::VbError(number, "Grid", message) {}
};

enum class Align { Left, Centre, Right };  // across the cell; text is always centred down it
enum class Check { None, Unchecked, Checked };  // a tick box in the cell, or none
enum class MouseButton { Left, Right, Middle };
enum class Verdict { Accept, RefuseKeepEditing, RefuseDropEntry };
enum class ScrollBars { None, Horizontal, Vertical, Both };
// How a row chosen by keys joins the screen's selection: Shift+Space toggles the current row;
// Shift+Up/Down adds the row left and the row reached.
enum class RowSelect { Toggle, Add };

// Keyboard moves as a spreadsheet makes them (the view maps keys onto these).
enum class Move {
    Up, Down, Left, Right,
    Next,      // Tab: right, then the first column of the next row
    Previous,  // Shift+Tab
    Enter,     // Enter: down
    BackEnter, // Shift+Enter: up
    RowStart, RowEnd,      // Home, End
    First, Last,           // Ctrl+Home, Ctrl+End
    PageUp, PageDown,
};

class Grid;

// The screen's edit rules. Every member does nothing unless overridden.
class GridHandler {
public:
    virtual ~GridHandler() = default;
    virtual void beforeEdit(Grid& grid, int row, int col, bool& cancel);
    virtual void validateEdit(Grid& grid, int row, int col, Verdict& verdict);
    virtual void afterEdit(Grid& grid, int row, int col);
    virtual void leaveCell(Grid& grid);
    virtual void enterCell(Grid& grid);
    virtual void click(Grid& grid);
    virtual void mouseUp(Grid& grid, MouseButton button, int row, int col);
    // The grid keeps no selection of its own: a screen that lets rows be chosen keeps it.
    virtual void selectRow(Grid& grid, int row, RowSelect how);
};

// What a view hears. Changes are held back while redraw is off and come together when it is
// switched on again; editor changes always come at once.
//
// A grid and its view may die in either order: the grid tells its listener gridDetached when
// it is destroyed or another listener takes its place, and a listener that goes away first
// calls dropListener. After gridDetached the listener never touches the grid again.
class GridListener {
public:
    // Refusal: a refusal was told (again) or withdrawn (refusal()). Attention: an action that needs
    // the refused entry ended was stopped by it; the view brings the user back to it.
    enum Change : unsigned { Cells = 1, Layout = 2, Current = 4, Editor = 8, Refusal = 16, Attention = 32 };
    virtual ~GridListener() = default;
    virtual void gridChanged(unsigned changes) = 0;
    // The grid is still whole while this runs.
    virtual void gridDetached(Grid& grid) = 0;
};

class Grid {
public:
    // Twips around a cell's text: each side across, and above and below.
    static constexpr double kPadX = 60;
    static constexpr double kPadY = 30;
    static constexpr double kCheckSize = 195;  // a tick box, square

    explicit Grid(std::shared_ptr<const TextMetrics> metrics, int rows = 2, int cols = 2,
                  int fixedRows = 1, int fixedCols = 1);
    ~Grid();
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    void setHandler(GridHandler* handler);  // not owned; nullptr for none
    GridHandler* handler() const;
    // Not owned; the view. A listener it replaces is told gridDetached.
    void setListener(GridListener* listener);
    GridListener* listener() const;
    // The listener is going away: forgets it if it is the grid's, without telling it.
    void dropListener(GridListener* listener);
    const TextMetrics& metrics() const;
    const std::shared_ptr<const TextMetrics>& sharedMetrics() const;

    // ---- shape. Cells that stay keep their text and format; new cells are empty.
    int rows() const;
    void setRows(int rows);  // negative: GridError 380
    int cols() const;
    void setCols(int cols);
    int fixedRows() const;
    void setFixedRows(int n);  // 0 .. rows; otherwise GridError 380
    int fixedCols() const;
    void setFixedCols(int n);
    bool isFixed(int row, int col) const;
    // Every cell empty with no format of its own; shape, widths and heights stay. An open entry
    // is dropped with its refusal, as by setText on its cell.
    void clear();

    // ---- text (cell outside the grid: GridError 381)
    const std::string& text(int row, int col) const;
    // Outside the edit protocol's handlers, writing the cell of an open entry (a refill) drops the
    // entry with its refusal, as Escape would: a screen whose refill must not pass an entry ends
    // it first (endEntry).
    void setText(int row, int col, const std::string& text);

    // ---- cell formats; range setters take two corners in any order, clipped to the grid
    Colour cellBackColour(int row, int col) const;  // 0: the grid's colour
    void setCellBackColour(int row, int col, Colour c);
    void setCellBackColour(int r1, int c1, int r2, int c2, Colour c);
    Colour cellForeColour(int row, int col) const;  // 0: the grid's colour
    void setCellForeColour(int row, int col, Colour c);
    void setCellForeColour(int r1, int c1, int r2, int c2, Colour c);
    bool cellBold(int row, int col) const;
    void setCellBold(int r1, int c1, int r2, int c2, bool bold);
    double cellFontSize(int row, int col) const;  // the grid's size unless set
    void setCellFontSize(int r1, int c1, int r2, int c2, double points);  // 0: the grid's
    Align cellAlignment(int row, int col) const;  // the cell's own, else its column's
    void setCellAlignment(int r1, int c1, int r2, int c2, Align a);
    Align colAlignment(int col) const;  // Left unless set
    void setColAlignment(int col, Align a);  // clears the column's cell alignments
    void setColAlignment(int c1, int c2, Align a);
    // A read-only cell takes no entry and no tick: the user's attempt is refused with a reason, and
    // it is drawn shaded (in the fixed cells' colour) unless it has a colour of its own.
    bool cellReadOnly(int row, int col) const;
    void setCellReadOnly(int r1, int c1, int r2, int c2, bool readOnly);
    Check cellCheck(int row, int col) const;
    void setCellCheck(int row, int col, Check check);
    bool checked(int row, int col) const { return cellCheck(row, col) == Check::Checked; }
    // The font the cell's text is drawn and measured in.
    FontSpec cellFont(int row, int col) const;

    // ---- grid-wide look
    const std::string& fontName() const;
    void setFontName(const std::string& name);
    double fontSize() const;
    void setFontSize(double points);  // outside 1..1638: GridError 380
    Colour backColour() const;
    void setBackColour(Colour c);
    Colour foreColour() const;
    void setForeColour(Colour c);
    Colour fixedBackColour() const;
    void setFixedBackColour(Colour c);
    Colour fixedForeColour() const;
    void setFixedForeColour(Colour c);
    Colour emptyAreaColour() const;  // beyond the last row and column
    void setEmptyAreaColour(Colour c);
    // The colours a cell is drawn in, its own or the grid's.
    Colour shownBackColour(int row, int col) const;
    Colour shownForeColour(int row, int col) const;
    ScrollBars scrollBars() const;
    void setScrollBars(ScrollBars s);
    bool editable() const;  // false: no editor opens and no edit event is raised
    void setEditable(bool e);
    // The decimal-comma option the screen reads its cells under, asked at each key: the keypad's
    // decimal key types the decimal separator it names ("," on, "." off; "." while none is set).
    void setDecimalComma(std::function<bool()> option);
    char decimalSeparator() const;

    // ---- geometry, in twips
    double colWidth(int col) const;
    void setColWidth(int col, double twips);  // negative: back to the default width
    double defaultColWidth() const;
    void setDefaultColWidth(double twips);
    double rowHeight(int row) const;  // set, else one line of the row's largest font
    void setRowHeight(int row, double twips);  // negative: back to the automatic height
    double totalWidth() const;
    double totalHeight() const;
    // Width of the cell's text in its font, without padding, as the metrics measure it.
    double cellTextWidth(int row, int col) const;
    // Fit each column c1..c2 to its widest cell (padding included) plus extra twips.
    void autoSize(int c1, int c2, double extra = 0);
    void autoSize(int col) { autoSize(col, col); }

    // ---- drawing
    bool redraw() const;
    void setRedraw(bool on);  // on again: what changed meanwhile is reported once

    // ---- what each cell held when the screen filled it
    void recordFilled();  // the present text of every cell becomes its filled text
    bool changed(int row, int col) const;  // text differs (or no fill was recorded)
    // The filled text; empty when none was recorded for the cell.
    const std::string& filledText(int row, int col) const;
    // For a screen that writes a kept cell's text again in another form (the decimal comma turned
    // on or off): its filled text in that form too, so the cell counts as changed only where the
    // user changed it.
    void setFilledText(int row, int col, const std::string& text);

    // ---- current cell (-1, -1 when the grid has no cell below/right of the fixed ones)
    int row() const;
    int col() const;
    // Moves the current cell; raises leaveCell and enterCell when it changes. An open
    // editor is ended first as the user's edit would be; a refused entry is dropped.
    void setCurrent(int row, int col);

    // ---- the edit protocol, driven by the view (or a test) for the user
    bool editing() const;
    int editRow() const;  // the cell being edited (or whose edit is being raised)
    int editCol() const;
    const std::string& editText() const;
    void setEditText(const std::string& t);
    const std::string& choiceList() const;  // "a|b"; "" for free text
    void setChoiceList(const std::string& list);
    std::vector<std::string> choices() const;  // the list's items in order
    // Opens the editor on the current cell after beforeEdit allows it; the editor starts
    // with the cell's text. `typed` is a first key typed onto the cell: free text starts
    // with it; a choice list takes its first item that starts with it.
    bool beginEdit();
    bool beginEdit(const std::string& typed);
    // Ends the edit with editText() through validateEdit (and afterEdit when accepted).
    // Returns Accept when no editor was open.
    Verdict commitEdit();
    void cancelEdit();  // Escape: the old text stays, no event
    // The user moves to a cell (a click, or a key): a scrollable cell only. Commits an open
    // editor first; false, the current cell kept, when the entry is refused (whether or not its
    // editor stays open) or the cell is not one to move to.
    bool moveTo(int row, int col);
    bool navigate(Move m, int pageRows = 10);
    // Whether the move would reach another cell: false at the grid's edge that way, or with
    // no cell (Tab from the last cell leaves the grid).
    bool canMove(Move m, int pageRows = 10) const;
    // Rows chosen by keys, raised as selectRow: the current row toggled (Shift+Space), or the
    // row left and the row reached by an Up or Down move (Shift+Up/Down), the move made as
    // navigate makes it. False when there is no current cell or an edit stays open.
    bool selectCurrentRow();
    bool extendRowSelection(Move m, int pageRows = 10);
    // The rows the screen has chosen (what selectRow asked for, as the screen decided): they
    // read as selected to assistive tools. Emptied by clear(). Row outside: GridError 381.
    bool rowChosen(int row) const;
    void setRowChosen(int row, bool chosen);
    // ---- refusals
    // Why the user's entry was refused, or the edit asked for not begun, as the handler said with
    // refuse(); empty when none stands. It stands while a refused entry stays open, and otherwise
    // until the user's next entry or move.
    const std::string& refusal() const;
    // For a handler, as it refuses an entry or cancels an edit: the reason the user is told. Told
    // again each time, so a key that meets the same refusal has it said again.
    void refuse(const std::string& why);
    // Ends an open entry as Return would, without moving: for an action that uses what the grid
    // shows (a run, a save, OK). True when no entry is left, or the entry was taken. False when it
    // was refused: the action must not go on; the refusal is told again and the view brings the
    // user back to the entry (Attention).
    bool endEntry();
    // For the view, as the keyboard leaves a refused entry in the middle of a click that goes on
    // to end it again (a tab turned, an entry chosen in a list): until released, ending it with
    // the same text refuses it without asking the handler again, so its box shows once.
    void holdRefusal();
    void releaseRefusal();

    // The user ticks or clears the current cell's tick box (a click on it, or Space):
    // beforeEdit, validateEdit (editText() "True" for ticked, "False" for cleared), the
    // change, afterEdit. False when the cell has no box or the change was refused.
    bool toggleCheck();
    // The mouse was released over (row, col) (-1 where no cell): raises mouseUp, then click
    // for the left button. The view moves the current cell on the press, with moveTo.
    void mouseUp(MouseButton button, int row, int col);
    int mouseRow() const;
    int mouseCol() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace vesk::grid
