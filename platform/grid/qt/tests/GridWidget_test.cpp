// The grid on screen, driven with real key and mouse events: the edit protocol's sequences
// as a user makes them (typing, Enter, Tab, Escape, a refused entry, drop-down choices),
// the frozen fixed rows, the colours drawn, tick boxes and column resizing.

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>

#include "QtTestSupport.h"
#include "SampleGrid.h"
#include "WindowInput.h"
#include "grid/qt/GridWidget.h"
#include "ui/qt/PageKeys.h"

namespace vesk::grid::qt {
namespace {

using grid::testing::joined;

class GridWidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { document::qt::testing::ensureApp(); }
    void SetUp() override {
        view.resize(760, 260);
        ASSERT_TRUE(ui::qt::testing::showActive(&view));
        sample.rules.log.clear();
    }
    QPoint at(int r, int c) const { return view.cellRect(r, c).center(); }
    void click(int r, int c, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(view.viewport(), b, {}, at(r, c));
    }
    // Keys go where the user's keys would: the open editor, else the grid.
    QWidget* keys() { return view.editor() ? view.editor() : static_cast<QWidget*>(&view); }
    void type(const QString& text) {
        for (QChar ch : text) QTest::keyClicks(keys(), QString(ch));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(keys(), key, mods); }
    std::string log() const { return joined(sample.rules.log); }
    // Puts the grid in `form` between a text box and a button, in that Tab order.
    std::pair<QLineEdit*, QPushButton*> between(QWidget& form) {
        auto* before = new QLineEdit(&form);
        auto* after = new QPushButton("After", &form);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(before);
        view.setParent(&form);
        layout->addWidget(&view);
        layout->addWidget(after);
        QWidget::setTabOrder(before, &view);
        QWidget::setTabOrder(&view, after);
        form.resize(760, 360);
        return {before, after};
    }
    // The sample's rules, saying why they refuse a number.
    static void refuseWithReason(grid::testing::SampleGrid& s) {
        s.rules.onValidate = [rule = s.rules.onValidate](Grid& g, int r, int c, Verdict& v) {
            rule(g, r, c, v);
            if (v != Verdict::Accept) g.refuse("\"" + g.editText() + "\" is not a number from 0 to 100.");
        };
    }
    const std::string& text(int r, int c) const { return sample.grid.text(r, c); }

    grid::testing::SampleGrid sample;
    GridWidget view{sample.grid};
};

TEST_F(GridWidgetTest, TypingThenEnterStoresTheTextAndMovesDown) {
    click(1, 3);
    type("55");
    ASSERT_TRUE(view.lineEditor());
    EXPECT_EQ(view.lineEditor()->text(), "55");
    press(Qt::Key_Return);
    EXPECT_EQ(text(1, 3), "55.00");
    EXPECT_EQ(sample.grid.row(), 2);
    EXPECT_EQ(view.editor(), nullptr);
    EXPECT_EQ(log(), "leave(1,1) enter(1,3) up(L,1,3) click(1,3) before(1,3) validate(1,3:55) after(1,3) "
                     "leave(1,3) enter(2,3)");
    EXPECT_TRUE(sample.grid.changed(1, 3));
    EXPECT_FALSE(sample.grid.changed(2, 3));
}

TEST_F(GridWidgetTest, TabStoresTheTextAndMovesRightThenWrapsToTheNextRow) {
    sample.grid.setCurrent(1, 3);
    sample.rules.log.clear();
    type("7");
    press(Qt::Key_Tab);
    EXPECT_EQ(text(1, 3), "7.00");
    EXPECT_EQ(sample.grid.col(), 4);
    press(Qt::Key_Tab);
    EXPECT_EQ(sample.grid.row(), 2);
    EXPECT_EQ(sample.grid.col(), 1);
    press(Qt::Key_Backtab);
    EXPECT_EQ(sample.grid.row(), 1);
    EXPECT_EQ(sample.grid.col(), 4);
    EXPECT_EQ(log(), "before(1,3) validate(1,3:7) after(1,3) leave(1,3) enter(1,4) leave(1,4) enter(2,1) "
                     "leave(2,1) enter(1,4)");
}

TEST_F(GridWidgetTest, EscapeAbandonsTheEditAndKeepsTheOldText) {
    sample.grid.setCurrent(1, 3);
    sample.rules.log.clear();
    type("9");
    press(Qt::Key_Escape);
    EXPECT_EQ(text(1, 3), "35.00");
    EXPECT_EQ(view.editor(), nullptr);
    EXPECT_EQ(log(), "before(1,3)");
    EXPECT_TRUE(view.hasFocus()) << "the grid takes the keys back";
}

TEST_F(GridWidgetTest, ARefusedEntryKeepsTheEditorOpenOnTheTypedTextUntilCorrected) {
    const auto rule = sample.rules.onValidate;
    sample.rules.onValidate = [&](Grid& g, int r, int c, Verdict& v) {
        rule(g, r, c, v);
        if (v != Verdict::Accept) g.refuse("\"" + g.editText() + "\" is not a number from 0 to 100.");
    };
    sample.grid.setCurrent(1, 3);
    sample.rules.log.clear();
    const int cellsHigh = view.viewport()->height();
    type("abc");
    press(Qt::Key_Return);
    ASSERT_TRUE(view.lineEditor());
    EXPECT_EQ(view.lineEditor()->text(), "abc");
    EXPECT_EQ(text(1, 3), "35.00");
    EXPECT_EQ(sample.grid.row(), 1);
    // Why, under the cells, which give it room.
    QLabel* why = view.refusalLine();
    ASSERT_TRUE(why->isVisible());
    EXPECT_EQ(why->text(), "\"abc\" is not a number from 0 to 100. Escape puts back 35.00.");
    EXPECT_EQ(view.viewport()->height() + why->height(), cellsHigh);
    EXPECT_GE(why->geometry().top(), view.viewport()->geometry().bottom());
    click(3, 3);  // clicking away cannot leave a refused entry either, and the keys stay on it
    EXPECT_EQ(sample.grid.row(), 1);
    ASSERT_TRUE(view.lineEditor());
    EXPECT_TRUE(view.lineEditor()->hasFocus());
    EXPECT_EQ(view.lineEditor()->selectedText(), "abc");
    type("40");
    press(Qt::Key_Return);
    EXPECT_EQ(text(1, 3), "40.00");
    EXPECT_FALSE(why->isVisible());
    EXPECT_EQ(view.viewport()->height(), cellsHigh);
    EXPECT_EQ(log(), "before(1,3) validate(1,3:abc) validate(1,3:abc) up(L,3,3) click(3,3) validate(1,3:40) after(1,3) "
                     "leave(1,3) enter(2,3)");
}

// The reason line never covers the row being typed, nor the header above it, whatever room the
// grid is given: a grid its layout lets grow is given the line's room besides; one held to the
// height of its rows gives the line only what they leave; a full grid scrolls the row into view.
TEST_F(GridWidgetTest, TheReasonLineNeverCoversTheRowBeingTyped) {
    const struct {
        const char* what;
        int rows, typedRow;
        bool held;
    } cases[] = {
        {"a header and one row, room to grow", 2, 1, false},
        {"a header and one row, held to their height", 2, 1, true},
        {"every row held in view, the last typed", 7, 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid::testing::SampleGrid s;
        refuseWithReason(s);
        s.grid.setRows(c.rows);
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        GridWidget grid(s.grid);
        grid.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        layout->addWidget(&grid);
        layout->addStretch(1);
        const int rowsHigh = 2 * grid.frameWidth() + grid.cellsHeight();
        if (c.held) grid.setFixedHeight(rowsHigh);
        form.resize(760, 400);
        ASSERT_TRUE(ui::qt::testing::showActive(&form));
        grid.setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid.hasFocus(); }));
        ASSERT_EQ(grid.height(), rowsHigh);
        s.grid.setCurrent(c.typedRow, 3);
        ui::qt::testing::type(&form, "abc");
        ui::qt::testing::key(&form, Qt::Key_Return);
        ASSERT_TRUE(grid.lineEditor());
        ASSERT_GT(grid.refusalRoom(), 0);
        QLabel* why = grid.refusalLine();
        if (c.held) {
            ASSERT_TRUE(ui::qt::testing::runQueued());
            EXPECT_EQ(grid.height(), rowsHigh);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return grid.height() == rowsHigh + grid.refusalRoom(); }));
            EXPECT_TRUE(why->isVisible());
            EXPECT_EQ(why->height(), grid.refusalRoom()) << "the line is shown whole";
        }
        const QRect cells = grid.viewport()->rect();
        const QRect typed = grid.cellRect(c.typedRow, 3);
        ASSERT_FALSE(typed.isEmpty());
        EXPECT_TRUE(cells.contains(typed));
        EXPECT_TRUE(cells.contains(grid.cellRect(0, 3)));
        EXPECT_TRUE(cells.contains(grid.lineEditor()->geometry()));
        if (why->isVisible()) {
            EXPECT_FALSE(typed.translated(grid.viewport()->pos()).intersects(why->geometry()));
            EXPECT_GE(why->geometry().top(), grid.viewport()->geometry().bottom());
        }
        // The line gone, the grid asks for its rows alone again.
        ui::qt::testing::key(&form, Qt::Key_Escape);
        EXPECT_EQ(grid.refusalRoom(), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid.height() == rowsHigh; }));
        EXPECT_FALSE(why->isVisible());
    }
}

// After a click on another cell that the refused entry stops, the keys are back on the entry with
// its text selected whole: what is typed next replaces it, never adds to it unseen. End or an arrow
// puts the caret in it to mend it; Escape still puts back the cell's value. The same after an
// action the entry stopped (Grid::endEntry), which gives the keyboard back to it.
TEST_F(GridWidgetTest, KeysTypedAfterTheKeyboardComesBackReplaceTheRefusedText) {
    refuseWithReason(sample);
    // As X delivers them: to the window, which hands them to whatever has the keyboard.
    const auto typeIn = [&](const char* text) { ui::qt::testing::type(&view, text); };
    const auto keyIn = [&](Qt::Key k) { ui::qt::testing::key(&view, k); };
    const struct {
        const char* what;
        std::function<void()> keys;
        const char* stored;  // the cell's text once the keys are done
        bool open;           // the entry still open, refused
    } cases[] = {
        {"typed over", [&] { typeIn("0.5"); }, "0.50", false},
        {"typed over, refused on its own", [&] { typeIn("500"); }, "35.00", true},
        {"End, then mended in place", [&] { keyIn(Qt::Key_End); keyIn(Qt::Key_Backspace); keyIn(Qt::Key_Backspace); },
         "2.00", false},
        {"End, Left, then mended in place", [&] { keyIn(Qt::Key_End); keyIn(Qt::Key_Left); typeIn("."); }, "24.60", false},
        {"Escape", [&] { keyIn(Qt::Key_Escape); }, "35.00", false},
    };
    for (const bool byClick : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(byClick ? "a click elsewhere, " : "an action stopped, ") + c.what);
            sample.grid.setText(1, 3, "35.00");
            sample.grid.setCurrent(1, 3);
            typeIn("246");
            keyIn(Qt::Key_Return);
            ASSERT_TRUE(view.lineEditor());
            if (byClick) {
                ui::qt::testing::click(view.viewport(), at(3, 3));
            } else {
                EXPECT_FALSE(sample.grid.endEntry());  // as a command the entry stops
            }
            ASSERT_TRUE(view.lineEditor());
            EXPECT_TRUE(view.lineEditor()->hasFocus());
            EXPECT_EQ(view.lineEditor()->selectedText().toStdString(), "246");
            c.keys();
            if (view.lineEditor() && !c.open) keyIn(Qt::Key_Return);
            EXPECT_EQ(text(1, 3), c.stored);
            EXPECT_EQ(view.editor() != nullptr, c.open);
            if (c.open) {
                EXPECT_EQ(view.lineEditor()->text().toStdString(), "500");
                keyIn(Qt::Key_Escape);
            }
        }
    }
}

// A press that moves nothing while an entry is typed (on a column's header, by the right button)
// leaves the keys on the entry: what is typed next goes on with it.
TEST_F(GridWidgetTest, APressThatMovesNothingLeavesTheKeysOnTheEntry) {
    const struct {
        const char* what;
        int row, col;
        Qt::MouseButton button;
    } presses[] = {{"a header", 0, 3, Qt::LeftButton}, {"the right button", 3, 3, Qt::RightButton}};
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        sample.grid.setText(1, 3, "35.00");
        sample.grid.setCurrent(1, 3);
        ui::qt::testing::type(&view, "1");
        ASSERT_TRUE(view.lineEditor());
        ui::qt::testing::click(view.viewport(), at(p.row, p.col), p.button);
        EXPECT_EQ(sample.grid.row(), 1);
        ASSERT_TRUE(view.lineEditor());
        EXPECT_TRUE(view.lineEditor()->hasFocus());
        ui::qt::testing::type(&view, "2");
        ui::qt::testing::key(&view, Qt::Key_Return);
        EXPECT_EQ(text(1, 3), "12.00");
    }
}

// A refused entry stays open while the keyboard goes to another control (by a click there); the
// keyboard coming back to the grid, by Tab or Shift+Tab, goes on to the entry, its text selected
// whole, so what is typed next replaces it.
TEST_F(GridWidgetTest, TheKeyboardComingBackToTheGridGoesOnToTheRefusedEntry) {
    refuseWithReason(sample);
    QWidget form;
    const auto [before, after] = between(form);
    ASSERT_TRUE(ui::qt::testing::showActive(&form));
    const struct {
        QWidget* away;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } ways[] = {{before, Qt::Key_Tab, {}}, {after, Qt::Key_Backtab, Qt::ShiftModifier}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.key);
        sample.grid.setText(1, 3, "35.00");
        sample.grid.setCurrent(1, 3);
        view.setFocus();
        ui::qt::testing::type(&form, "246");
        ui::qt::testing::key(&form, Qt::Key_Return);
        ASSERT_TRUE(view.lineEditor());
        ui::qt::testing::click(way.away);
        ASSERT_TRUE(way.away->hasFocus());
        ASSERT_TRUE(view.lineEditor()) << "the refused entry stays open";
        ui::qt::testing::key(&form, way.key, way.mods);
        ASSERT_TRUE(view.lineEditor());
        EXPECT_TRUE(view.lineEditor()->hasFocus());
        EXPECT_EQ(view.lineEditor()->selectedText().toStdString(), "246");
        ui::qt::testing::type(&form, "0.5");
        ui::qt::testing::key(&form, Qt::Key_Return);
        EXPECT_EQ(text(1, 3), "0.50");
        EXPECT_EQ(view.editor(), nullptr);
    }
    view.setParent(nullptr);
}

TEST_F(GridWidgetTest, AMessageBoxShownByARefusalDoesNotEndTheEditAgain) {
    int shown = 0;
    sample.rules.onValidate = [&](Grid&, int, int, Verdict& v) {
        v = Verdict::RefuseKeepEditing;
        ++shown;
        QMessageBox box(QMessageBox::Critical, "Error", "You can only enter numbers and a decimal point.",
                        QMessageBox::Ok, &view);
        QTimer::singleShot(0, &box, [&box] { box.accept(); });
        box.exec();  // takes the focus from the editor while it is open
    };
    sample.grid.setCurrent(1, 3);
    type("x");
    press(Qt::Key_Return);
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(view.lineEditor());
    EXPECT_EQ(view.lineEditor()->text(), "x");
    EXPECT_EQ(sample.grid.row(), 1);
}

// The entry is gone and the user stays on its cell, whatever ended it: Return, an arrow, Tab, a
// click on another cell, or Tab out of the grid.
TEST_F(GridWidgetTest, ARefusalThatDropsTheEntryClosesTheEditorAndKeepsTheCell) {
    QWidget form;
    auto* after = new QPushButton("After", &form);
    auto* layout = new QVBoxLayout(&form);
    view.setParent(&form);
    layout->addWidget(&view);
    layout->addWidget(after);
    form.resize(760, 360);
    ASSERT_TRUE(ui::qt::testing::showActive(&form));
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasFocus(); }));
    sample.rules.onValidate = [](Grid&, int, int, Verdict& v) { v = Verdict::RefuseDropEntry; };
    const struct {
        const char* what;
        std::function<void()> end;
    } cases[] = {
        {"Return", [&] { press(Qt::Key_Return); }},
        {"Down", [&] { press(Qt::Key_Down); }},
        {"Tab", [&] { press(Qt::Key_Tab); }},
        {"a click", [&] { click(3, 3); }},
        {"Ctrl+Tab", [&] { press(Qt::Key_Tab, Qt::ControlModifier); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sample.grid.setCurrent(1, 3);
        sample.rules.log.clear();
        type("12");
        ASSERT_TRUE(view.lineEditor());
        c.end();
        EXPECT_EQ(view.editor(), nullptr);
        EXPECT_EQ(text(1, 3), "35.00");
        EXPECT_EQ(sample.grid.row(), 1);
        EXPECT_EQ(sample.grid.col(), 3);
        EXPECT_EQ(QApplication::focusWidget(), &view);
        EXPECT_EQ(log().find("leave"), std::string::npos) << log();
    }
    view.setParent(nullptr);
}

TEST_F(GridWidgetTest, ACancelInBeforeEditOpensNoEditor) {
    sample.rules.onBefore = [](Grid&, int r, int, bool& cancel) { cancel = r == 5; };
    sample.grid.setCurrent(5, 3);
    type("1");
    EXPECT_EQ(view.editor(), nullptr);
    press(Qt::Key_F2);
    EXPECT_EQ(view.editor(), nullptr);
    EXPECT_EQ(text(5, 3), "100.00");
}

TEST_F(GridWidgetTest, ADoubleClickDropsTheListAndAChoiceEndsTheEdit) {
    click(1, 1);  // (1,1) is current from the start: a click opens nothing
    EXPECT_EQ(view.editor(), nullptr);
    sample.rules.log.clear();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at(1, 1));
    QComboBox* combo = view.choiceEditor();
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 9);
    EXPECT_EQ(combo->currentText(), "Grain Type Forage");
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }));
    QAbstractItemView* list = combo->view();
    const QRect item = list->visualRect(list->model()->index(7, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(text(1, 1), "Mineral");
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.editor() == nullptr; })) << "the choice ends the edit";
    EXPECT_EQ(sample.grid.row(), 1) << "a choice stays on its cell";
    EXPECT_EQ(log(), "before(1,1) validate(1,1:Mineral) after(1,1)");
}

TEST_F(GridWidgetTest, KeysMoveTheChoiceWithoutEndingTheEditUntilEnter) {
    sample.grid.setCurrent(6, 2);
    sample.rules.log.clear();
    press(Qt::Key_F2);
    ASSERT_TRUE(view.choiceEditor());
    EXPECT_EQ(view.choiceEditor()->currentText(), "True");
    press(Qt::Key_Down);
    EXPECT_EQ(view.choiceEditor()->currentText(), "False");
    EXPECT_EQ(text(6, 2), "True") << "still editing";
    press(Qt::Key_Return);
    EXPECT_EQ(text(6, 2), "False");
    EXPECT_EQ(log(), "before(6,2) validate(6,2:False) after(6,2)");
}

TEST_F(GridWidgetTest, TypingALetterOnADropDownCellPicksTheFirstItemWithIt) {
    sample.grid.setCurrent(3, 1);
    type("p");
    ASSERT_TRUE(view.choiceEditor());
    EXPECT_EQ(view.choiceEditor()->currentText(), "Protein Concentrate");
    type("g");
    EXPECT_EQ(view.choiceEditor()->currentText(), "Grass Forage");
    press(Qt::Key_Tab);
    EXPECT_EQ(text(3, 1), "Grass Forage");
    EXPECT_EQ(sample.grid.col(), 2);
}

TEST_F(GridWidgetTest, AltDownOpensTheListAndEnterInItChooses) {
    sample.grid.setCurrent(2, 2);
    press(Qt::Key_Down, Qt::AltModifier);
    QComboBox* combo = view.choiceEditor();
    ASSERT_TRUE(combo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }));
    QTest::keyClick(combo->view(), Qt::Key_Up);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_EQ(text(2, 2), "True");
}

TEST_F(GridWidgetTest, MouseReleaseNamesTheCellUnderThePointerFixedCellsIncluded) {
    click(3, 0);
    click(2, 2, Qt::RightButton);
    EXPECT_EQ(log(), "up(L,3,0) click(3,0) up(R,2,2)");
    EXPECT_EQ(sample.grid.row(), 1) << "fixed cells and the right button do not move the cell";
    EXPECT_EQ(sample.grid.col(), 1);
}

TEST_F(GridWidgetTest, FixedRowsAndColumnsStayWhileTheRestScrolls) {
    view.resize(360, 120);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QSize inside = view.viewport()->size();
        return inside.width() <= 360 && inside.height() <= 120;
    }));
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(sample.grid.row(), 6);
    EXPECT_EQ(sample.grid.col(), 4);
    EXPECT_GT(view.topRow(), 0);
    EXPECT_GT(view.leftCol(), 0);
    EXPECT_EQ(view.cellRect(0, 4).top(), 0) << "the header row stays on top";
    EXPECT_EQ(view.cellRect(6, 0).left(), 0) << "the name column stays on the left";
    EXPECT_TRUE(view.cellRect(1, 1).isEmpty()) << "scrolled out of view";
    EXPECT_FALSE(view.cellRect(6, 4).isEmpty());
    auto [r, c] = view.cellAt(view.cellRect(0, 4).center());
    EXPECT_EQ(r, 0);
    EXPECT_EQ(c, 4);
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.topRow(), 0);
    EXPECT_EQ(view.leftCol(), 0);
}

// A cell too narrow for its text gives the whole text as its tooltip; one that shows all of it
// gives none.
TEST_F(GridWidgetTest, ACutTextShowsWholeInTheCellsTooltip) {
    const QString whole = "Corn Silage, 35% DM, well eared, kernels processed, medium chop";
    sample.grid.setText(2, 0, whole.toStdString());
    sample.grid.setText(3, 3, "1");
    const auto hover = [&](int r, int c) {
        QHelpEvent help(QEvent::ToolTip, at(r, c), view.viewport()->mapToGlobal(at(r, c)));
        QApplication::sendEvent(view.viewport(), &help);
    };
    EXPECT_EQ(view.cutCellText(3, 3), "");
    hover(3, 3);
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_EQ(view.cutCellText(2, 0), whole);
    hover(2, 0);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), whole);
    QToolTip::hideText();
}

TEST_F(GridWidgetTest, CellsAreDrawnInTheirColours) {
    const QImage shot = view.viewport()->grab().toImage();
    auto colourAt = [&](int r, int c) { return shot.pixelColor(view.cellRect(r, c).topLeft() + QPoint(3, 3)); };
    EXPECT_EQ(colourAt(0, 2), QColor(224, 224, 224)) << "fixed row";
    EXPECT_EQ(colourAt(3, 0), QColor(224, 224, 224)) << "fixed column";
    EXPECT_EQ(colourAt(2, 0), QColor(255, 255, 0)) << "highlighted name";
    EXPECT_EQ(colourAt(4, 3), QColor(0, 0, 255)) << "blue current-cell colours";
    EXPECT_EQ(colourAt(3, 3), QColor(255, 255, 255));
}

TEST_F(GridWidgetTest, ATickBoxIsTickedByClickOrSpaceThroughTheProtocol) {
    sample.grid.setCellCheck(1, 4, Check::Unchecked);
    sample.grid.setText(1, 4, "");
    sample.rules.onValidate = nullptr;
    sample.rules.onAfter = nullptr;
    const QRect cell = view.cellRect(1, 4);
    const int side = view.pixels(Grid::kCheckSize);
    const QPoint box(cell.left() + view.pixels(Grid::kPadX) + side / 2, cell.center().y());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(sample.grid.cellCheck(1, 4), Check::Checked);
    press(Qt::Key_Space);
    EXPECT_EQ(sample.grid.cellCheck(1, 4), Check::Unchecked);
    EXPECT_EQ(log(), "leave(1,1) enter(1,4) before(1,4) validate(1,4:True) after(1,4) up(L,1,4) click(1,4) "
                     "before(1,4) validate(1,4:False) after(1,4)");
}

TEST_F(GridWidgetTest, DraggingAColumnEdgeInTheHeaderResizesIt) {
    const QRect head = view.cellRect(0, 1);
    const double before = sample.grid.colWidth(1);
    const QPoint edge(head.right() + 1, head.center().y());
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, edge);
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + QPoint(30, 0)), view.viewport()->mapToGlobal(QPointF(edge + QPoint(30, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, edge + QPoint(30, 0));
    EXPECT_NEAR(sample.grid.colWidth(1), before + 30 * 1440.0 / view.logicalDpiX(), 1);
    EXPECT_EQ(log(), "") << "a resize is no click";
}

TEST_F(GridWidgetTest, EditsMadeByCodeOpenNoEditorAndRedrawWaitsForTheEnd) {
    sample.grid.setRedraw(false);
    sample.grid.setText(1, 3, "1.00");
    sample.grid.setRows(30);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0) << "layout waits for redraw";
    sample.grid.setRedraw(true);
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.editor(), nullptr);
    EXPECT_EQ(log(), "");
}

TEST_F(GridWidgetTest, AGridOfHeadersAloneTakesKeysAndClicksWithoutACell) {
    sample.grid.setRows(1);
    press(Qt::Key_Down);
    type("5");
    press(Qt::Key_F2);
    click(0, 2);
    EXPECT_EQ(sample.grid.row(), -1);
    EXPECT_EQ(view.editor(), nullptr);
    EXPECT_EQ(log(), "up(L,0,2) click(0,2)");
    EXPECT_FALSE(view.viewport()->grab().isNull());
}

// Typing into a cell replaces its text, as in a spreadsheet, however often the cell was clicked
// first; F2 or a double click edits in place, and only then does a click in the editor move the
// caret. Mouse and keys go to the window, as X delivers them.
struct EntryCase {
    const char* how;
    void (*start)(GridWidget& view, QPoint cell);
    const char* stored;  // what the cell holds after "9" and Enter
};

const EntryCase kEntryCases[] = {
    {"a click on the current cell, then a digit",
     [](GridWidget& view, QPoint cell) { ui::qt::testing::click(view.viewport(), cell); }, "9.00"},
    {"a click, a pause of 0.6 s and a second click, then a digit",
     [](GridWidget& view, QPoint cell) {
         ui::qt::testing::click(view.viewport(), cell);
         QTest::qWait(600);
         ui::qt::testing::click(view.viewport(), cell);
         EXPECT_EQ(view.editor(), nullptr) << "clicks open no editor";
     },
     "9.00"},
    {"three clicks from another cell, then a digit",
     [](GridWidget& view, QPoint cell) {
         view.grid().setCurrent(2, 3);
         for (int i = 0; i < 3; ++i) ui::qt::testing::click(view.viewport(), cell);
     },
     "9.00"},
    {"a digit on the current cell", [](GridWidget&, QPoint) {}, "9.00"},
    {"F2 edits in place",
     [](GridWidget& view, QPoint) {
         ui::qt::testing::key(&view, Qt::Key_F2);
         ui::qt::testing::key(&view, Qt::Key_End);
     },
     "35.01"},
    {"a double click edits in place",
     [](GridWidget& view, QPoint cell) {
         ui::qt::testing::doubleClick(view.viewport(), cell);
         ASSERT_TRUE(view.lineEditor());
         EXPECT_EQ(view.lineEditor()->text(), "35.00");
         EXPECT_FALSE(view.lineEditor()->hasSelectedText());
         ui::qt::testing::key(&view, Qt::Key_End);
     },
     "35.01"},
    {"a click in the open editor moves the caret",
     [](GridWidget& view, QPoint) {
         ui::qt::testing::key(&view, Qt::Key_F2);
         ui::qt::testing::key(&view, Qt::Key_Home);
         ASSERT_TRUE(view.lineEditor());
         QLineEdit* line = view.lineEditor();
         ui::qt::testing::click(line, QPoint(line->width() - 2, line->height() / 2));
         EXPECT_EQ(line->cursorPosition(), 5);
     },
     "35.01"},
};

TEST_F(GridWidgetTest, TypingReplacesTheTextAndEditingInPlaceKeepsIt) {
    for (const EntryCase& c : kEntryCases) {
        SCOPED_TRACE(c.how);
        sample.grid.setText(1, 3, "35.00");
        sample.grid.setCurrent(1, 3);
        view.setFocus();
        c.start(view, at(1, 3));
        ui::qt::testing::type(&view, "9");
        ui::qt::testing::key(&view, Qt::Key_Return);
        EXPECT_EQ(text(1, 3), c.stored);
        EXPECT_EQ(view.editor(), nullptr);
    }
}

// The keypad's decimal key types the decimal separator the screen's option names, whichever of
// "." and "," the keyboard's layout puts on it: as the key that starts an entry on a cell, and in
// an open entry.
TEST_F(GridWidgetTest, TheKeypadsDecimalKeyTypesTheScreensDecimalSeparator) {
    bool decimalComma = false;
    sample.grid.setDecimalComma([&decimalComma] { return decimalComma; });
    struct Case {
        bool decimalComma;
        Qt::Key key;
        bool startsTheEntry;
        const char* typed;
    };
    const Case cases[] = {
        {false, Qt::Key_Period, false, "2.5"}, {false, Qt::Key_Comma, false, "2.5"},
        {true, Qt::Key_Period, false, "2,5"},  {true, Qt::Key_Comma, false, "2,5"},
        {false, Qt::Key_Comma, true, ".5"},    {true, Qt::Key_Period, true, ",5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        decimalComma = c.decimalComma;
        sample.grid.setCurrent(1, 3);
        view.setFocus();
        if (!c.startsTheEntry) ui::qt::testing::key(&view, Qt::Key_2, Qt::KeypadModifier);
        ui::qt::testing::key(&view, c.key, Qt::KeypadModifier);
        ui::qt::testing::key(&view, Qt::Key_5, Qt::KeypadModifier);
        ASSERT_NE(view.lineEditor(), nullptr);
        EXPECT_EQ(view.lineEditor()->text().toStdString(), c.typed);
        EXPECT_EQ(sample.grid.editText(), c.typed);
        ui::qt::testing::key(&view, Qt::Key_Escape);
    }
    // A grid whose screen names no option types the point.
    sample.grid.setDecimalComma({});
    ui::qt::testing::key(&view, Qt::Key_Comma, Qt::KeypadModifier);
    ASSERT_NE(view.lineEditor(), nullptr);
    EXPECT_EQ(view.lineEditor()->text().toStdString(), ".");
    ui::qt::testing::key(&view, Qt::Key_Escape);
    // Off the keypad, the keys type what they carry.
    ui::qt::testing::type(&view, "1,5");
    EXPECT_EQ(view.lineEditor()->text().toStdString(), "1,5");
}

// Tab moves between cells inside the grid and leaves it at its ends; Ctrl+Tab and
// Ctrl+Shift+Tab leave it from any cell. Keys alone, sent to the window; the focus read back.
TEST_F(GridWidgetTest, TabLeavesTheGridAtItsEndsAndCtrlTabFromAnyCell) {
    QWidget form;
    const auto [before, after] = between(form);
    ASSERT_TRUE(ui::qt::testing::showActive(&form));
    before->setFocus();
    QWidget* focus = nullptr;
    const auto keyTo = [&](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        ui::qt::testing::key(&form, k, mods);
        focus = QApplication::focusWidget();
    };
    const auto at = [&](int r, int c) { return sample.grid.row() == r && sample.grid.col() == c; };

    keyTo(Qt::Key_Tab);
    EXPECT_EQ(focus, &view);
    EXPECT_TRUE(at(1, 1));
    keyTo(Qt::Key_Tab);
    EXPECT_EQ(focus, &view) << "Tab moves inside";
    EXPECT_TRUE(at(1, 2));
    keyTo(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focus, after);
    keyTo(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focus, &view);
    EXPECT_TRUE(at(1, 2)) << "the grid is entered at its current cell";
    keyTo(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(focus, before);

    // From the last cell Tab leaves; from the first, Shift+Tab does.
    keyTo(Qt::Key_Tab);
    keyTo(Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(at(6, 4));
    keyTo(Qt::Key_Tab);
    EXPECT_EQ(focus, after);
    keyTo(Qt::Key_Backtab, Qt::ShiftModifier);
    keyTo(Qt::Key_Home, Qt::ControlModifier);
    keyTo(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focus, before);

    // An entry being typed is stored on the way out; a refused one keeps the focus in the grid.
    keyTo(Qt::Key_Tab);
    keyTo(Qt::Key_Right);
    keyTo(Qt::Key_Right);
    ui::qt::testing::type(&form, "7");
    keyTo(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focus, after);
    EXPECT_EQ(text(1, 3), "7.00");
    keyTo(Qt::Key_Backtab, Qt::ShiftModifier);
    ui::qt::testing::type(&form, "x");
    keyTo(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focus, view.lineEditor());
    EXPECT_EQ(text(1, 3), "7.00");
    keyTo(Qt::Key_Escape);
    EXPECT_EQ(focus, &view);
    view.setParent(nullptr);
}

// On a tabbed screen Ctrl+Tab and Ctrl+Shift+Tab leave every grid, a read-only one too, and turn no
// page; Ctrl+Page Down turns the page from the grid.
TEST_F(GridWidgetTest, CtrlTabLeavesEveryGridOfATabbedScreenAndCtrlPageDownTurnsItsPage) {
    for (const bool editable : {true, false}) {
        SCOPED_TRACE(editable ? "editable" : "read-only");
        sample.grid.setEditable(editable);
        QWidget screen;
        auto* tabs = new QTabWidget(&screen);
        auto* page = new QWidget;
        auto* before = new QLineEdit(page);
        auto* after = new QPushButton("After", page);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(before);
        view.setParent(page);
        layout->addWidget(&view);
        layout->addWidget(after);
        QWidget::setTabOrder(before, &view);
        QWidget::setTabOrder(&view, after);
        tabs->addTab(page, "Grid");
        tabs->addTab(new QLineEdit, "Other");
        (new QVBoxLayout(&screen))->addWidget(tabs);
        ui::qt::addPageKeys(&screen);
        screen.resize(760, 420);
        ASSERT_TRUE(ui::qt::testing::showActive(&screen));
        before->setFocus();
        const auto keyTo = [&](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
            ui::qt::testing::key(&screen, k, mods);
            return QApplication::focusWidget();
        };
        EXPECT_EQ(keyTo(Qt::Key_Tab), &view);
        EXPECT_EQ(keyTo(Qt::Key_Tab, Qt::ControlModifier), after);
        EXPECT_EQ(keyTo(Qt::Key_Backtab, Qt::ShiftModifier), &view);
        EXPECT_EQ(keyTo(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier), before);
        EXPECT_EQ(tabs->currentIndex(), 0);
        keyTo(Qt::Key_Tab);
        keyTo(Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(tabs->currentIndex(), 1);
        view.setParent(nullptr);
    }
}

// Ctrl+A in a grid is the grid's: on a cell it does nothing, in a text editor it selects the text
// being typed, in a drop-down nothing; it never reaches a shortcut of the window (the main window
// has Save Simulation As there), wherever the cell and whether or not it can be edited.
TEST_F(GridWidgetTest, CtrlAInAGridNeverReachesTheWindowsShortcut) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    view.setParent(&form);
    layout->addWidget(&view);
    QAction saveAs("Save As", &form);
    saveAs.setShortcut(QKeySequence("Ctrl+A"));
    saveAs.setShortcutContext(Qt::WindowShortcut);
    form.addAction(&saveAs);
    int fired = 0;
    QObject::connect(&saveAs, &QAction::triggered, &form, [&] { ++fired; });
    auto* other = new QPushButton("Other", &form);
    layout->addWidget(other);
    form.resize(760, 300);
    ASSERT_TRUE(ui::qt::testing::showActive(&form));
    const auto ctrlA = [&] { ui::qt::testing::key(&form, Qt::Key_A, Qt::ControlModifier); };
    // The window's shortcut does fire from a control that does not take the key.
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    ctrlA();
    ASSERT_EQ(fired, 1) << "the window's shortcut is not wired";
    fired = 0;
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasFocus(); }));

    const struct {
        const char* what;
        int row, col;
        bool editable;
        bool edit;  // typed into first
    } cases[] = {
        {"a number's cell", 1, 3, true, false},
        {"a number being typed", 1, 3, true, true},
        {"a drop-down being chosen", 2, 1, true, true},
        {"a read-only grid's cell", 3, 4, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sample.grid.setEditable(c.editable);
        sample.grid.setCurrent(c.row, c.col);
        const std::string before = text(c.row, c.col);
        if (c.edit) {
            ui::qt::testing::type(&form, c.col == 1 ? "M" : "1.5");
            ASSERT_NE(view.editor(), nullptr);
        }
        ctrlA();
        EXPECT_EQ(fired, 0);
        if (view.lineEditor() != nullptr) {
            EXPECT_EQ(view.lineEditor()->selectedText(), "1.5") << "the editor's own Ctrl+A selects its text";
            ui::qt::testing::type(&form, "2");
            EXPECT_EQ(view.lineEditor()->text(), "2");
        }
        if (view.editor() != nullptr) ui::qt::testing::key(&form, Qt::Key_Escape);
        EXPECT_EQ(view.editor(), nullptr);
        EXPECT_EQ(text(c.row, c.col), before);
    }
    sample.grid.setEditable(true);
    view.setParent(nullptr);
}

// Shift+Space and Shift+Up/Down hand the rows to the screen, which keeps the choice.
TEST_F(GridWidgetTest, ShiftSpaceAndShiftArrowsChooseRowsThroughTheScreen) {
    sample.grid.setCurrent(2, 3);
    sample.rules.log.clear();
    press(Qt::Key_Space, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(log(), "select(2,toggle) select(2,add) leave(2,3) enter(3,3) select(3,add) select(3,add) "
                     "leave(3,3) enter(2,3) select(2,add)");
    EXPECT_EQ(view.editor(), nullptr) << "Shift+Space starts no entry";
    EXPECT_EQ(text(2, 3), "89.00");
}

// Screenshots for people to review: the sample grid, an open drop-down, an open editor.
class GridScreenshots : public GridWidgetTest {
protected:
    static QString dir() {
        QDir().mkpath(VESK_SCREENSHOT_DIR);
        return QString(VESK_SCREENSHOT_DIR) + "/";
    }
};

TEST_F(GridScreenshots, SampleGridDropDownAndEditor) {
    view.setFocus();
    sample.grid.setCurrent(3, 4);
    ASSERT_TRUE(view.grab().save(dir() + "grid-sample.png"));

    sample.grid.setCurrent(3, 1);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at(3, 1));
    QComboBox* combo = view.choiceEditor();
    ASSERT_TRUE(combo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }));
    QWidget* popup = combo->view()->window();
    // The list is a window of its own: paint it over the grid where it stands.
    const QPoint offset = popup->mapToGlobal(QPoint(0, 0)) - view.mapToGlobal(QPoint(0, 0));
    const QPixmap under = view.grab();
    QImage shot(std::max(under.width(), offset.x() + popup->width()),
                std::max(under.height(), offset.y() + popup->height()), QImage::Format_RGB32);
    shot.fill(Qt::white);
    QPainter p(&shot);
    p.drawPixmap(0, 0, under);
    p.drawPixmap(offset, popup->grab());
    p.end();
    EXPECT_TRUE(shot.save(dir() + "grid-dropdown.png"));
    press(Qt::Key_Escape);

    sample.grid.setCurrent(2, 3);
    type("1O4");  // a slip of the finger the rules refuse
    press(Qt::Key_Return);
    ASSERT_TRUE(view.lineEditor());
    EXPECT_TRUE(view.grab().save(dir() + "grid-refused-entry.png"));
}

}  // namespace
}  // namespace vesk::grid::qt
