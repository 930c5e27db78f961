#include "grid/Grid.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace vesk::grid {

void GridHandler::beforeEdit(Grid&, int, int, bool&) {}
void GridHandler::validateEdit(Grid&, int, int, Verdict&) {}
void GridHandler::afterEdit(Grid&, int, int) {}
void GridHandler::leaveCell(Grid&) {}
void GridHandler::enterCell(Grid&) {}
void GridHandler::click(Grid&) {}
void GridHandler::mouseUp(Grid&, MouseButton, int, int) {}
void GridHandler::selectRow(Grid&, int, RowSelect) {}

namespace {

struct Cell {
    std::string text;
    std::string filled;
    bool hasFilled = false;
    bool bold = false;
    bool hasAlign = false;
    Align align = Align::Left;
    Check check = Check::None;
    Colour back = 0;
    Colour fore = 0;
    double fontSize = 0;  // 0: the grid's
    bool chosen = false;  // its row is one the screen chose
    bool readOnly = false;
};

const std::string kEmpty;
const std::string kReadOnlyRefusal = "This cell is read-only.";

}  // namespace

struct Grid::Impl {
    std::shared_ptr<const TextMetrics> metrics;
    GridHandler* handler = nullptr;
    GridListener* listener = nullptr;

    int rows = 0, cols = 0, fixedRows = 0, fixedCols = 0;
    std::vector<Cell> cells;  // row-major
    std::vector<double> colWidths;   // < 0: default
    std::vector<Align> colAligns;
    std::vector<double> rowHeights;  // < 0: automatic

    std::string fontName = "Arial";
    double fontSize = 8.25;
    Colour back = rgb(255, 255, 255);
    Colour fore = rgb(0, 0, 0);
    Colour fixedBack = rgb(224, 224, 224);
    Colour fixedFore = rgb(0, 0, 0);
    Colour emptyArea = rgb(224, 224, 224);
    double defaultColWidth = 960;
    ScrollBars scrollBars = ScrollBars::Both;
    bool editable = true;
    std::function<bool()> decimalComma;

    bool redraw = true;
    unsigned pending = 0;

    int row = -1, col = -1;
    bool editing = false;
    bool validating = false;
    std::optional<std::string> heldText;  // an entry refused with this text is refused again unasked
    int editRow = -1, editCol = -1;
    std::string editText;
    std::string choiceList;
    int mouseRow = -1, mouseCol = -1;
    std::string refusal;
    bool refusedInStep = false;  // a handler refused during the step under way
    int steps = 0;               // steps of the edit protocol under way

    Cell& at(int r, int c) { return cells[static_cast<size_t>(r) * cols + c]; }
    const Cell& at(int r, int c) const { return cells[static_cast<size_t>(r) * cols + c]; }

    void check(int r, int c) const {
        if (r < 0 || r >= rows || c < 0 || c >= cols)
            throw GridError("Cell (" + std::to_string(r) + ", " + std::to_string(c) +
                            ") is outside the grid of " + std::to_string(rows) + " x " +
                            std::to_string(cols));
    }
    void checkCol(int c) const {
        if (c < 0 || c >= cols) throw GridError("Column " + std::to_string(c) + " is outside the grid");
    }
    void checkRow(int r) const {
        if (r < 0 || r >= rows) throw GridError("Row " + std::to_string(r) + " is outside the grid");
    }

    void notify(unsigned what) {
        if (!listener) return;
        if (!redraw && !(what & (GridListener::Editor | GridListener::Refusal | GridListener::Attention))) {
            pending |= what;
            return;
        }
        listener->gridChanged(what);
    }

    // Calls f on every cell of the clipped range.
    template <typename F>
    void forRange(int r1, int c1, int r2, int c2, F f) {
        if (r1 > r2) std::swap(r1, r2);
        if (c1 > c2) std::swap(c1, c2);
        r1 = std::max(r1, 0);
        c1 = std::max(c1, 0);
        r2 = std::min(r2, rows - 1);
        c2 = std::min(c2, cols - 1);
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c) f(at(r, c));
        notify(GridListener::Cells);
    }

    void reshape(int newRows, int newCols) {
        std::vector<Cell> next(static_cast<size_t>(newRows) * newCols);
        int keepR = std::min(rows, newRows), keepC = std::min(cols, newCols);
        for (int r = 0; r < keepR; ++r)
            for (int c = 0; c < keepC; ++c)
                next[static_cast<size_t>(r) * newCols + c] = std::move(at(r, c));
        cells = std::move(next);
        rows = newRows;
        cols = newCols;
        colWidths.resize(newCols, -1);
        colAligns.resize(newCols, Align::Left);
        rowHeights.resize(newRows, -1);
        fixedRows = std::min(fixedRows, rows);
        fixedCols = std::min(fixedCols, cols);
        bool closed = editing && (editRow >= rows || editCol >= cols);
        if (closed) editing = false;
        const bool withdrawn = closed && !std::exchange(refusal, std::string()).empty();
        settleCurrent();
        notify(GridListener::Layout | GridListener::Cells | GridListener::Current |
               (closed ? unsigned(GridListener::Editor) : 0u) | (withdrawn ? unsigned(GridListener::Refusal) : 0u));
    }

    // Keeps the current cell inside the scrollable part without raising events.
    void settleCurrent() {
        if (fixedRows >= rows || fixedCols >= cols) {
            row = col = -1;
            return;
        }
        row = std::clamp(row < 0 ? fixedRows : row, fixedRows, rows - 1);
        col = std::clamp(col < 0 ? fixedCols : col, fixedCols, cols - 1);
    }

    bool scrollable(int r, int c) const {
        return r >= fixedRows && r < rows && c >= fixedCols && c < cols;
    }

    // A step of the edit protocol the user makes (an entry begun or ended, a tick): the refusal
    // that stood is withdrawn, and one the handler makes meanwhile is told as the step ends.
    bool beginStep() {
        ++steps;
        refusedInStep = false;
        return !std::exchange(refusal, std::string()).empty();
    }
    void endStep(bool hadRefusal) {
        --steps;
        if (refusedInStep || hadRefusal) notify(GridListener::Refusal);
        refusedInStep = false;
    }
    // The screen writes the cell of an open entry (or clears every cell) outside the edit
    // protocol: a refill, which the entry and its reason would stand over without describing it.
    // The entry goes with its reason, as Escape takes it; an entry the refill must not pass is
    // the screen's to end first.
    void dropEntryUnderRefill(int r, int c) {
        if (!editing || validating || steps > 0) return;
        if (r >= 0 && (r != editRow || c != editCol)) return;
        dropEntry();
    }
    // The open entry closed, its text and its refusal gone.
    void dropEntry() {
        if (!editing) return;
        editing = false;
        choiceList.clear();
        const bool hadRefusal = !std::exchange(refusal, std::string()).empty();
        notify(GridListener::Editor | GridListener::Cells | (hadRefusal ? unsigned(GridListener::Refusal) : 0u));
    }
    void withdrawRefusal() {
        if (!refusal.empty() && steps == 0) {
            refusal.clear();
            notify(GridListener::Refusal);
        }
    }
};

Grid::Grid(std::shared_ptr<const TextMetrics> metrics, int rows, int cols, int fixedRows,
           int fixedCols)
    : d_(std::make_unique<Impl>()) {
    if (!metrics) throw GridError("The grid needs text metrics", 380);
    d_->metrics = std::move(metrics);
    if (rows < 0 || cols < 0) throw GridError("Negative grid size", 380);
    d_->reshape(rows, cols);
    setFixedRows(fixedRows);
    setFixedCols(fixedCols);
}

Grid::~Grid() {
    if (GridListener* listener = std::exchange(d_->listener, nullptr)) listener->gridDetached(*this);
}

void Grid::setHandler(GridHandler* handler) { d_->handler = handler; }
GridHandler* Grid::handler() const { return d_->handler; }
void Grid::setListener(GridListener* listener) {
    GridListener* old = std::exchange(d_->listener, listener);
    if (old && old != listener) old->gridDetached(*this);
}
GridListener* Grid::listener() const { return d_->listener; }
void Grid::dropListener(GridListener* listener) {
    if (d_->listener == listener) d_->listener = nullptr;
}
const TextMetrics& Grid::metrics() const { return *d_->metrics; }
const std::shared_ptr<const TextMetrics>& Grid::sharedMetrics() const { return d_->metrics; }

// ---- shape

int Grid::rows() const { return d_->rows; }
int Grid::cols() const { return d_->cols; }
void Grid::setRows(int rows) {
    if (rows < 0) throw GridError("Invalid number of rows", 380);
    if (rows != d_->rows) d_->reshape(rows, d_->cols);
}
void Grid::setCols(int cols) {
    if (cols < 0) throw GridError("Invalid number of columns", 380);
    if (cols != d_->cols) d_->reshape(d_->rows, cols);
}
int Grid::fixedRows() const { return d_->fixedRows; }
int Grid::fixedCols() const { return d_->fixedCols; }
void Grid::setFixedRows(int n) {
    if (n < 0 || n > d_->rows) throw GridError("Invalid number of fixed rows", 380);
    d_->fixedRows = n;
    d_->settleCurrent();
    d_->notify(GridListener::Layout | GridListener::Cells | GridListener::Current);
}
void Grid::setFixedCols(int n) {
    if (n < 0 || n > d_->cols) throw GridError("Invalid number of fixed columns", 380);
    d_->fixedCols = n;
    d_->settleCurrent();
    d_->notify(GridListener::Layout | GridListener::Cells | GridListener::Current);
}
bool Grid::isFixed(int row, int col) const { return row < d_->fixedRows || col < d_->fixedCols; }

void Grid::clear() {
    d_->dropEntryUnderRefill(-1, -1);
    for (Cell& c : d_->cells) c = Cell{};
    d_->notify(GridListener::Cells | GridListener::Layout);
}

// ---- text

const std::string& Grid::text(int row, int col) const {
    d_->check(row, col);
    return d_->at(row, col).text;
}
void Grid::setText(int row, int col, const std::string& text) {
    d_->check(row, col);
    d_->dropEntryUnderRefill(row, col);
    d_->at(row, col).text = text;
    d_->notify(GridListener::Cells);
}

bool Grid::rowChosen(int row) const {
    d_->check(row, 0);
    return d_->at(row, 0).chosen;
}
void Grid::setRowChosen(int row, bool chosen) {
    d_->check(row, 0);
    if (d_->at(row, 0).chosen == chosen) return;
    d_->forRange(row, 0, row, d_->cols - 1, [chosen](Cell& x) { x.chosen = chosen; });
    d_->notify(GridListener::Cells);
}

// ---- cell formats

Colour Grid::cellBackColour(int row, int col) const {
    d_->check(row, col);
    return d_->at(row, col).back;
}
void Grid::setCellBackColour(int row, int col, Colour c) {
    d_->check(row, col);
    setCellBackColour(row, col, row, col, c);
}
void Grid::setCellBackColour(int r1, int c1, int r2, int c2, Colour c) {
    d_->forRange(r1, c1, r2, c2, [c](Cell& x) { x.back = c; });
}
Colour Grid::cellForeColour(int row, int col) const {
    d_->check(row, col);
    return d_->at(row, col).fore;
}
void Grid::setCellForeColour(int row, int col, Colour c) {
    d_->check(row, col);
    setCellForeColour(row, col, row, col, c);
}
void Grid::setCellForeColour(int r1, int c1, int r2, int c2, Colour c) {
    d_->forRange(r1, c1, r2, c2, [c](Cell& x) { x.fore = c; });
}
bool Grid::cellBold(int row, int col) const {
    d_->check(row, col);
    return d_->at(row, col).bold;
}
void Grid::setCellBold(int r1, int c1, int r2, int c2, bool bold) {
    d_->forRange(r1, c1, r2, c2, [bold](Cell& x) { x.bold = bold; });
    d_->notify(GridListener::Layout);
}
double Grid::cellFontSize(int row, int col) const {
    d_->check(row, col);
    double s = d_->at(row, col).fontSize;
    return s > 0 ? s : d_->fontSize;
}
void Grid::setCellFontSize(int r1, int c1, int r2, int c2, double points) {
    if (points < 0 || points > 1638 || !std::isfinite(points))
        throw GridError("Invalid font size", 380);
    d_->forRange(r1, c1, r2, c2, [points](Cell& x) { x.fontSize = points; });
    d_->notify(GridListener::Layout);
}
Align Grid::cellAlignment(int row, int col) const {
    d_->check(row, col);
    const Cell& x = d_->at(row, col);
    return x.hasAlign ? x.align : d_->colAligns[col];
}
void Grid::setCellAlignment(int r1, int c1, int r2, int c2, Align a) {
    d_->forRange(r1, c1, r2, c2, [a](Cell& x) {
        x.hasAlign = true;
        x.align = a;
    });
}
Align Grid::colAlignment(int col) const {
    d_->checkCol(col);
    return d_->colAligns[col];
}
void Grid::setColAlignment(int col, Align a) {
    d_->checkCol(col);
    setColAlignment(col, col, a);
}
void Grid::setColAlignment(int c1, int c2, Align a) {
    if (c1 > c2) std::swap(c1, c2);
    for (int c = std::max(c1, 0); c <= std::min(c2, d_->cols - 1); ++c) d_->colAligns[c] = a;
    d_->forRange(0, c1, d_->rows - 1, c2, [](Cell& x) { x.hasAlign = false; });
}
bool Grid::cellReadOnly(int row, int col) const {
    d_->check(row, col);
    return d_->at(row, col).readOnly;
}
void Grid::setCellReadOnly(int r1, int c1, int r2, int c2, bool readOnly) {
    d_->forRange(r1, c1, r2, c2, [readOnly](Cell& x) { x.readOnly = readOnly; });
}
Check Grid::cellCheck(int row, int col) const {
    d_->check(row, col);
    return d_->at(row, col).check;
}
void Grid::setCellCheck(int row, int col, Check check) {
    d_->check(row, col);
    d_->at(row, col).check = check;
    d_->notify(GridListener::Cells);
}
FontSpec Grid::cellFont(int row, int col) const {
    FontSpec f;
    f.name = d_->fontName;
    f.size = cellFontSize(row, col);
    f.bold = d_->at(row, col).bold;
    return f;
}

// ---- grid-wide look

const std::string& Grid::fontName() const { return d_->fontName; }
void Grid::setFontName(const std::string& name) {
    if (name.empty()) return;
    d_->fontName = name;
    d_->notify(GridListener::Cells | GridListener::Layout);
}
double Grid::fontSize() const { return d_->fontSize; }
void Grid::setFontSize(double points) {
    if (!(points >= 1 && points <= 1638)) throw GridError("Invalid font size", 380);
    d_->fontSize = points;
    d_->notify(GridListener::Cells | GridListener::Layout);
}
Colour Grid::backColour() const { return d_->back; }
void Grid::setBackColour(Colour c) {
    d_->back = c;
    d_->notify(GridListener::Cells);
}
Colour Grid::foreColour() const { return d_->fore; }
void Grid::setForeColour(Colour c) {
    d_->fore = c;
    d_->notify(GridListener::Cells);
}
Colour Grid::fixedBackColour() const { return d_->fixedBack; }
void Grid::setFixedBackColour(Colour c) {
    d_->fixedBack = c;
    d_->notify(GridListener::Cells);
}
Colour Grid::fixedForeColour() const { return d_->fixedFore; }
void Grid::setFixedForeColour(Colour c) {
    d_->fixedFore = c;
    d_->notify(GridListener::Cells);
}
Colour Grid::emptyAreaColour() const { return d_->emptyArea; }
void Grid::setEmptyAreaColour(Colour c) {
    d_->emptyArea = c;
    d_->notify(GridListener::Cells);
}
Colour Grid::shownBackColour(int row, int col) const {
    Colour c = cellBackColour(row, col);
    if (c != 0) return c;
    return isFixed(row, col) || d_->at(row, col).readOnly ? d_->fixedBack : d_->back;
}
Colour Grid::shownForeColour(int row, int col) const {
    Colour c = cellForeColour(row, col);
    if (c != 0) return c;
    return isFixed(row, col) ? d_->fixedFore : d_->fore;
}
ScrollBars Grid::scrollBars() const { return d_->scrollBars; }
void Grid::setScrollBars(ScrollBars s) {
    d_->scrollBars = s;
    d_->notify(GridListener::Layout);
}
bool Grid::editable() const { return d_->editable; }
void Grid::setEditable(bool e) {
    d_->editable = e;
    if (!e && d_->editing) cancelEdit();
}
void Grid::setDecimalComma(std::function<bool()> option) { d_->decimalComma = std::move(option); }
char Grid::decimalSeparator() const { return d_->decimalComma && d_->decimalComma() ? ',' : '.'; }

// ---- geometry

double Grid::colWidth(int col) const {
    d_->checkCol(col);
    double w = d_->colWidths[col];
    return w < 0 ? d_->defaultColWidth : w;
}
void Grid::setColWidth(int col, double twips) {
    d_->checkCol(col);
    if (!std::isfinite(twips)) throw GridError("Invalid column width", 380);
    d_->colWidths[col] = twips < 0 ? -1 : std::round(twips);
    d_->notify(GridListener::Layout);
}
double Grid::defaultColWidth() const { return d_->defaultColWidth; }
void Grid::setDefaultColWidth(double twips) {
    if (!(twips >= 0) || !std::isfinite(twips)) throw GridError("Invalid column width", 380);
    d_->defaultColWidth = std::round(twips);
    d_->notify(GridListener::Layout);
}
double Grid::rowHeight(int row) const {
    d_->checkRow(row);
    double h = d_->rowHeights[row];
    if (h >= 0) return h;
    double size = d_->fontSize;
    for (int c = 0; c < d_->cols; ++c) size = std::max(size, d_->at(row, c).fontSize);
    FontSpec f;
    f.name = d_->fontName;
    f.size = size;
    return std::round(d_->metrics->lineHeight(f) + 2 * kPadY);
}
void Grid::setRowHeight(int row, double twips) {
    d_->checkRow(row);
    if (!std::isfinite(twips)) throw GridError("Invalid row height", 380);
    d_->rowHeights[row] = twips < 0 ? -1 : std::round(twips);
    d_->notify(GridListener::Layout);
}
double Grid::totalWidth() const {
    double w = 0;
    for (int c = 0; c < d_->cols; ++c) w += colWidth(c);
    return w;
}
double Grid::totalHeight() const {
    double h = 0;
    for (int r = 0; r < d_->rows; ++r) h += rowHeight(r);
    return h;
}
double Grid::cellTextWidth(int row, int col) const {
    d_->check(row, col);
    const std::string& t = d_->at(row, col).text;
    if (t.empty()) return 0;
    return d_->metrics->textWidth(cellFont(row, col), t);
}
void Grid::autoSize(int c1, int c2, double extra) {
    if (c1 > c2) std::swap(c1, c2);
    d_->checkCol(c1);
    d_->checkCol(c2);
    for (int c = c1; c <= c2; ++c) {
        double widest = 0;
        for (int r = 0; r < d_->rows; ++r) {
            double w = cellTextWidth(r, c);
            if (d_->at(r, c).check != Check::None) w += kCheckSize + (w > 0 ? kPadX : 0);
            widest = std::max(widest, w);
        }
        d_->colWidths[c] = std::round(widest + 2 * kPadX + extra);
    }
    d_->notify(GridListener::Layout);
}

// ---- drawing

bool Grid::redraw() const { return d_->redraw; }
void Grid::setRedraw(bool on) {
    d_->redraw = on;
    if (on && d_->pending) {
        unsigned what = std::exchange(d_->pending, 0u);
        if (d_->listener) d_->listener->gridChanged(what);
    }
}

// ---- filled texts

void Grid::recordFilled() {
    for (Cell& c : d_->cells) {
        c.filled = c.text;
        c.hasFilled = true;
    }
}
bool Grid::changed(int row, int col) const {
    d_->check(row, col);
    const Cell& c = d_->at(row, col);
    return !c.hasFilled || c.text != c.filled;
}
const std::string& Grid::filledText(int row, int col) const {
    d_->check(row, col);
    const Cell& c = d_->at(row, col);
    return c.hasFilled ? c.filled : kEmpty;
}
void Grid::setFilledText(int row, int col, const std::string& text) {
    d_->check(row, col);
    Cell& c = d_->at(row, col);
    c.filled = text;
    c.hasFilled = true;
}

// ---- current cell

int Grid::row() const { return d_->row; }
int Grid::col() const { return d_->col; }

void Grid::setCurrent(int row, int col) {
    d_->check(row, col);
    if (d_->editing && commitEdit() == Verdict::RefuseKeepEditing) cancelEdit();
    if (row == d_->row && col == d_->col) return;
    d_->withdrawRefusal();
    if (d_->handler && d_->row >= 0) d_->handler->leaveCell(*this);
    d_->row = row;
    d_->col = col;
    d_->notify(GridListener::Current);
    if (d_->handler) d_->handler->enterCell(*this);
}

// ---- edit protocol

bool Grid::editing() const { return d_->editing; }
int Grid::editRow() const { return d_->editRow; }
int Grid::editCol() const { return d_->editCol; }
const std::string& Grid::editText() const { return d_->editText; }
void Grid::setEditText(const std::string& t) { d_->editText = t; }
const std::string& Grid::choiceList() const { return d_->choiceList; }
void Grid::setChoiceList(const std::string& list) { d_->choiceList = list; }

std::vector<std::string> Grid::choices() const {
    std::vector<std::string> items;
    if (d_->choiceList.empty()) return items;
    size_t start = 0;
    for (;;) {
        size_t bar = d_->choiceList.find('|', start);
        items.push_back(d_->choiceList.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return items;
}

bool Grid::beginEdit() { return beginEdit(std::string()); }

bool Grid::beginEdit(const std::string& typed) {
    Impl& d = *d_;
    if (d.editing) return true;
    d.heldText.reset();
    if (!d.editable || d.row < 0 || isFixed(d.row, d.col)) return false;
    if (d.at(d.row, d.col).check != Check::None) return false;  // tick boxes toggle instead
    const bool hadRefusal = d.beginStep();
    if (d.at(d.row, d.col).readOnly) {
        refuse(kReadOnlyRefusal);
        d.endStep(hadRefusal);
        return false;
    }
    int r = d.row, c = d.col;
    d.choiceList.clear();
    bool cancel = false;
    d.editRow = r;
    d.editCol = c;
    try {
        if (d.handler) d.handler->beforeEdit(*this, r, c, cancel);
    } catch (...) {
        --d.steps;
        throw;
    }
    if (cancel || r >= d.rows || c >= d.cols) {
        d.choiceList.clear();
        d.endStep(hadRefusal);
        return false;
    }
    d.editText = d.at(r, c).text;
    if (!typed.empty()) {
        if (d.choiceList.empty()) {
            d.editText = typed;
        } else {
            auto lower = [](std::string s) {
                for (char& ch : s)
                    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
                return s;
            };
            std::string key = lower(typed);
            for (const std::string& item : choices())
                if (lower(item).rfind(key, 0) == 0) {
                    d.editText = item;
                    break;
                }
        }
    }
    d.editing = true;
    d.notify(GridListener::Editor | GridListener::Cells);
    d.endStep(hadRefusal);
    return true;
}

Verdict Grid::commitEdit() {
    Impl& d = *d_;
    if (!d.editing) return Verdict::Accept;
    if (d.validating) return Verdict::RefuseKeepEditing;  // a message box took the focus
    if (d.heldText == d.editText) return Verdict::RefuseKeepEditing;
    int r = d.editRow, c = d.editCol;
    Verdict verdict = Verdict::Accept;
    const bool hadRefusal = d.beginStep();
    d.validating = true;
    try {
        if (d.handler) d.handler->validateEdit(*this, r, c, verdict);
    } catch (...) {
        d.validating = false;
        --d.steps;
        throw;
    }
    d.validating = false;
    if (!d.editing) {  // the handler closed it
        d.endStep(hadRefusal);
        return Verdict::RefuseDropEntry;
    }
    if (verdict == Verdict::RefuseKeepEditing) {
        d.endStep(hadRefusal);
        return verdict;
    }
    // An entry taken leaves no refusal standing.
    if (verdict == Verdict::Accept) d.refusal.clear();
    d.editing = false;
    if (verdict == Verdict::Accept && r < d.rows && c < d.cols) d.at(r, c).text = d.editText;
    d.choiceList.clear();
    d.notify(GridListener::Editor | GridListener::Cells);
    d.endStep(hadRefusal);
    if (verdict == Verdict::Accept && d.handler && r < d.rows && c < d.cols)
        d.handler->afterEdit(*this, r, c);
    return verdict;
}

void Grid::cancelEdit() { d_->dropEntry(); }

const std::string& Grid::refusal() const { return d_->refusal; }

void Grid::refuse(const std::string& why) {
    d_->refusal = why;
    d_->refusedInStep = true;
    if (d_->steps == 0) {
        d_->refusedInStep = false;
        d_->notify(GridListener::Refusal);
    }
}

bool Grid::endEntry() {
    if (!d_->editing) return true;
    if (commitEdit() == Verdict::Accept) return true;
    d_->notify(GridListener::Attention);
    return false;
}

void Grid::holdRefusal() {
    if (d_->editing) d_->heldText = d_->editText;
}

void Grid::releaseRefusal() { d_->heldText.reset(); }

bool Grid::moveTo(int row, int col) {
    if (!d_->scrollable(row, col)) return false;
    // A refused entry keeps the user on its cell, whether or not its editor stays open.
    if (d_->editing && (commitEdit() != Verdict::Accept || !d_->scrollable(row, col))) return false;
    setCurrent(row, col);
    return true;
}

namespace {

// The cell a move reaches from (r, c) inside the scrollable part.
std::pair<int, int> moveTarget(Move m, int r, int c, int firstR, int lastR, int firstC, int lastC, int pageRows) {
    pageRows = std::max(pageRows, 1);
    switch (m) {
    case Move::Up:
    case Move::BackEnter: r = std::max(r - 1, firstR); break;
    case Move::Down:
    case Move::Enter: r = std::min(r + 1, lastR); break;
    case Move::Left: c = std::max(c - 1, firstC); break;
    case Move::Right: c = std::min(c + 1, lastC); break;
    case Move::Next:
        if (c < lastC) ++c;
        else if (r < lastR) { ++r; c = firstC; }
        break;
    case Move::Previous:
        if (c > firstC) --c;
        else if (r > firstR) { --r; c = lastC; }
        break;
    case Move::RowStart: c = firstC; break;
    case Move::RowEnd: c = lastC; break;
    case Move::First: r = firstR; c = firstC; break;
    case Move::Last: r = lastR; c = lastC; break;
    case Move::PageUp: r = std::max(r - pageRows, firstR); break;
    case Move::PageDown: r = std::min(r + pageRows, lastR); break;
    }
    return {r, c};
}

}  // namespace

bool Grid::canMove(Move m, int pageRows) const {
    const Impl& d = *d_;
    if (d.row < 0) return false;
    const auto [r, c] = moveTarget(m, d.row, d.col, d.fixedRows, d.rows - 1, d.fixedCols, d.cols - 1, pageRows);
    return r != d.row || c != d.col;
}

bool Grid::navigate(Move m, int pageRows) {
    const Impl& d = *d_;
    if (d.row < 0) return false;
    const auto [r, c] = moveTarget(m, d.row, d.col, d.fixedRows, d.rows - 1, d.fixedCols, d.cols - 1, pageRows);
    if (d_->editing && commitEdit() != Verdict::Accept) return false;
    if (!d_->scrollable(r, c)) return false;  // the edit reshaped the grid
    setCurrent(r, c);
    return true;
}

bool Grid::selectCurrentRow() {
    if (d_->row < 0 || d_->editing) return false;
    if (d_->handler) d_->handler->selectRow(*this, d_->row, RowSelect::Toggle);
    return true;
}

bool Grid::extendRowSelection(Move m, int pageRows) {
    if (d_->row < 0 || d_->editing) return false;
    const int left = d_->row;
    if (d_->handler) d_->handler->selectRow(*this, left, RowSelect::Add);
    if (!navigate(m, pageRows)) return false;
    if (d_->handler && d_->row >= 0 && d_->row != left) d_->handler->selectRow(*this, d_->row, RowSelect::Add);
    return true;
}

bool Grid::toggleCheck() {
    Impl& d = *d_;
    if (!d.editable || d.editing || d.row < 0 || isFixed(d.row, d.col)) return false;
    int r = d.row, c = d.col;
    Check now = d.at(r, c).check;
    if (now == Check::None) return false;
    Check next = now == Check::Checked ? Check::Unchecked : Check::Checked;
    const bool hadRefusal = d.beginStep();
    if (d.at(r, c).readOnly) {
        refuse(kReadOnlyRefusal);
        d.endStep(hadRefusal);
        return false;
    }
    d.choiceList.clear();
    d.editRow = r;
    d.editCol = c;
    bool cancel = false;
    Verdict verdict = Verdict::Accept;
    try {
        if (d.handler) d.handler->beforeEdit(*this, r, c, cancel);
        if (!cancel) {
            d.editText = next == Check::Checked ? "True" : "False";
            if (d.handler) d.handler->validateEdit(*this, r, c, verdict);
        }
    } catch (...) {
        --d.steps;
        throw;
    }
    if (cancel || verdict != Verdict::Accept || r >= d.rows || c >= d.cols) {
        d.endStep(hadRefusal);
        return false;
    }
    d.at(r, c).check = next;
    d.notify(GridListener::Cells);
    d.endStep(hadRefusal);
    if (d.handler) d.handler->afterEdit(*this, r, c);
    return true;
}

void Grid::mouseUp(MouseButton button, int row, int col) {
    d_->mouseRow = row;
    d_->mouseCol = col;
    if (!d_->handler) return;
    d_->handler->mouseUp(*this, button, row, col);
    if (button == MouseButton::Left) d_->handler->click(*this);
}
int Grid::mouseRow() const { return d_->mouseRow; }
int Grid::mouseCol() const { return d_->mouseCol; }

}  // namespace vesk::grid
