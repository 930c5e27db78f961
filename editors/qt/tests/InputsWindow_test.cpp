// The "Edit Inputs" window driven with the mouse and keyboard, and pictures of both grids.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "ViewsSupport.h"
#include "WindowInput.h"
#include "document/qt/QtTextMetrics.h"
#include "editors/GroupRules.h"
#include "editors/qt/InputsWindow.h"
#include "grid/qt/GridWidget.h"
#include "model/Pelto.h"
#include "simulation/Defaults.h"
#include "ui/ScriptedPrompts.h"

using namespace vesk;
using namespace vesk::editors;
using vesk::editors::testing::app;
using vesk::editors::testing::shoot;

namespace {

// Feeds a nutritionist would recognise, with their dry matter and cost per metric ton.
struct FeedLine {
    const char* name;
    const char* category;
    float dm, cost, cp, ndf, forage;
};
constexpr FeedLine kFeeds[] = {
    {"Corn Silage", "Grain Type Forage", 35, 45, 8.8f, 45, 100},
    {"Alfalfa Haylage", "Legume Forage", 40, 90, 20, 42, 100},
    {"Grass Hay", "Grass Forage", 88, 120, 10.5f, 63, 100},
    {"Ground Corn", "Energy Concentrate", 88, 180, 9.4f, 9.5f, 0},
    {"Soybean Meal 48", "Protein Concentrate", 89, 420, 53.8f, 8.9f, 0},
    {"Whole Cottonseed", "By-Product Feed", 90, 260, 23.5f, 50.3f, 0},
    {"Distillers Grains", "By-Product Feed", 90, 200, 29.7f, 38.8f, 0},
    {"Beet Pulp", "By-Product Feed", 88, 190, 10, 45.8f, 0},
    {"Limestone", "Mineral", 100, 60, 0, 0, 0},
    {"Mineral Premix", "Mineral", 98, 900, 0, 0, 0},
};

struct WindowFixture : ::testing::Test {
    Simulation sim;
    ProgramSettings settings;
    ui::ScriptedPrompts prompts;
    Pelto engine;
    int refreshes = 0;
    std::unique_ptr<InputsPresenter> presenter;
    std::unique_ptr<views::InputsWindow> window;

    void SetUp() override {
        app();
        applyStandardSettings(settings, "/nonexistent");
        for (const FeedLine& line : kFeeds) {
            auto f = std::make_shared<FeedClass>();
            f->FeedName = line.name;
            f->Category = line.category;
            f->DM = line.dm;
            f->Cost = line.cost;
            f->CP = line.cp;
            f->NDF = line.ndf;
            f->Forage = line.forage;
            f->Conc = 100 - f->Forage;
            f->Co = 0.004f;
            f->Ca = 0.3f;
            f->P = 0.25f;
            f->Se = 1.0f / 3.0f;
            if (std::string(line.name) == "Mineral Premix") {
                f->Ca = 12;
                f->Co = 25;
                f->Cu = 1500;
                f->Zn = 4000;
                f->Mn = 3200;
                f->Se = 40;
                f->VitA = 440;
            }
            sim.addFeed(f);
        }
        const char* names[] = {"Beef Cows", "Feedlot Steers", "High Cows", "Dry Cows", "Heifers"};
        for (size_t i = 0; i < kAnimalTypes.size(); ++i) {
            auto g = General::DefaultAnimalGroup(sim);
            g->Name = names[i];
            General::SetDefaultsByAnimalType(*g, kAnimalTypes[i]);
            g->Grade = "27% Body Fat";
            sim.AnimalGroupsCollection.add(g, g->Name);
            sim.alignRation(*g);
            g->QtyFed.item("Corn Silage") = 7.5f;
            g->QtyFed.item("Alfalfa Haylage") = 3.2f;
            g->QtyFed.item("Ground Corn") = 4.1f + static_cast<float>(i);
            g->QtyFed.item("Soybean Meal 48") = 1.6f;
            g->QtyFed.item("Mineral Premix") = 0.12f;
        }
        sim.CurrentGroupName = "High Cows";
        presenter = std::make_unique<InputsPresenter>(sim, settings, prompts, engine,
                                                      std::make_shared<document::qt::QtTextMetrics>(),
                                                      [this] { ++refreshes; });
        window = std::make_unique<views::InputsWindow>(*presenter);
    }

    void show() {
        window->open();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Clicks a cell, types over it and ends with Enter, as a user does.
    void typeInto(grid::qt::GridWidget* view, int row, int col, const QString& text) {
        view->setFocus();
        view->grid().setCurrent(row, col);
        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit* edit = view->lineEditor();
        ASSERT_NE(edit, nullptr) << row << "," << col;
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    int groupRow(const std::string& name) {
        for (int r = 1; r < presenter->groups().rows(); ++r)
            if (presenter->groups().text(r, 0) == name) return r;
        return -1;
    }
};

TEST_F(WindowFixture, ShowsBothGridsAndTheirPictures) {
    sim.MetricUnits = false;
    sim.DryMatterBasis = false;
    window->resize(1100, 720);
    show();
    EXPECT_EQ(window->windowTitle(), "Edit Inputs");
    EXPECT_EQ(window->fontSizeList()->currentText(), "10");
    EXPECT_EQ(presenter->groups().rows(), 6);
    EXPECT_EQ(presenter->feeds().rows(), 11);
    // The group grid takes no more than three tenths of the window.
    EXPECT_LE(window->groupGrid()->height(), static_cast<int>(window->height() * 0.3) + 1);
    shoot(window.get(), "inputs_window_english_as_fed.png");

    // The inputs one screenful at a time, as the user scrolls through them.
    auto* groups = window->groupGrid();
    groups->setFocus();
    presenter->groups().setCurrent(1, 16);
    QApplication::processEvents();
    shoot(groups, "inputs_group_grid_production.png");
    presenter->groups().setCurrent(1, presenter->groups().cols() - 1);
    QApplication::processEvents();
    shoot(groups, "inputs_group_grid_ration.png");
    presenter->feeds().setCurrent(1, 60);
    QApplication::processEvents();
    shoot(window->feedGrid(), "inputs_feed_grid_minerals.png");

    sim.MetricUnits = true;
    sim.DryMatterBasis = true;
    settings.EuropeSettings = 1;
    window->hide();
    window->open();
    window->show();
    presenter->groups().setCurrent(1, 20);
    presenter->feeds().setCurrent(1, 55);
    QApplication::processEvents();
    shoot(window.get(), "inputs_window_metric_decimal_comma.png");
}

TEST_F(WindowFixture, TypedEditsReachTheRecordsOnReturn) {
    show();
    const int r = groupRow("Dry Cows");
    typeInto(window->groupGrid(), r, 4, "33");
    EXPECT_EQ(presenter->groups().text(r, 4), "33");
    typeInto(window->groupGrid(), r, 23, "3");  // the 1-9 score follows
    EXPECT_EQ(presenter->groups().text(r, 24), "5.0");
    typeInto(window->groupGrid(), r, 6, "5000");  // out of range: the editor stays open
    ASSERT_NE(window->groupGrid()->lineEditor(), nullptr);
    QTest::keyClick(window->groupGrid()->lineEditor(), Qt::Key_Escape);
    typeInto(window->feedGrid(), 2, 4, "70");
    EXPECT_EQ(presenter->feeds().text(2, 5), "30.00");
    // Not yet in the records.
    EXPECT_NE(sim.findGroup("Dry Cows")->Age, 33.0f);

    QTest::mouseClick(window->returnButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(sim.findGroup("Dry Cows")->Age, 33.0f);
    EXPECT_EQ(sim.findGroup("Dry Cows")->CS5, 3.0f);
    EXPECT_EQ(sim.findGroup("Dry Cows")->CS9, 5.0f);
    EXPECT_EQ(sim.FeedsCollection.item(2)->Conc, 70.0f);
    EXPECT_EQ(sim.FeedsCollection.item(2)->Forage, 30.0f);
    EXPECT_EQ(refreshes, 1);
}

// Asked to open again while it is open (only the program itself can: the window is modal), the
// window keeps the edit typed into it.
TEST_F(WindowFixture, OpeningAgainKeepsTheEditsOfTheWindowAlreadyOpen) {
    namespace input = vesk::ui::qt::testing;
    window->open();
    ASSERT_TRUE(input::showActive(window.get()));
    const int r = groupRow("Dry Cows");
    auto* grid = window->groupGrid();
    grid->setFocus();
    grid->grid().setCurrent(r, 4);
    input::type(window.get(), "33");
    input::key(window.get(), Qt::Key_Return);
    ASSERT_EQ(presenter->groups().text(r, 4), "33");
    grid->grid().setCurrent(r, 6);

    window->open();
    EXPECT_EQ(presenter->groups().text(r, 4), "33");
    EXPECT_EQ(grid->grid().row(), r);
    EXPECT_EQ(grid->grid().col(), 6) << "the window stays where the user was";
    EXPECT_TRUE(prompts.messages().empty());

    // Closed, it opens afresh from the records.
    prompts.queueAnswer(ui::Answer::OK);
    input::click(window->cancelButton());
    ASSERT_FALSE(window->isVisible());
    window->open();
    EXPECT_NE(presenter->groups().text(r, 4), "33");
}

// The window finished by keyboard: it opens in the group grid; Tab and Shift+Tab go through the
// feed grid, the font size and both buttons; Alt+R is Return; Esc is Cancel, asking first.
TEST_F(WindowFixture, FinishedByKeyboard) {
    namespace input = vesk::ui::qt::testing;
    window->open();
    ASSERT_TRUE(input::showActive(window.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == window->groupGrid(); }));
    const int r = groupRow("Dry Cows");
    window->groupGrid()->grid().setCurrent(r, 4);
    input::type(window.get(), "33");
    input::key(window.get(), Qt::Key_Return);
    ASSERT_EQ(presenter->groups().text(r, 4), "33");

    // Beyond the grids, whose own keys decide when Tab leaves them.
    window->fontSizeList()->setFocus();
    const struct {
        Qt::KeyboardModifiers modifiers;
        QWidget* reached;
    } steps[] = {{Qt::NoModifier, window->returnButton()}, {Qt::NoModifier, window->cancelButton()},
                 {Qt::ShiftModifier, window->returnButton()}, {Qt::ShiftModifier, window->fontSizeList()},
                 {Qt::ShiftModifier, window->feedGrid()}};
    for (const auto& step : steps) {
        input::key(window.get(), Qt::Key_Tab, step.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), step.reached) << step.reached->objectName().toStdString();
    }

    // Esc asks as Cancel does; kept, the window stays with its edit.
    window->fontSizeList()->setFocus();
    prompts.queueAnswer(ui::Answer::Cancel);
    input::key(window.get(), Qt::Key_Escape);
    EXPECT_EQ(prompts.lastMessage().title, "Cancel Changes?");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(presenter->groups().text(r, 4), "33");

    input::key(window.get(), Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
    EXPECT_EQ(sim.findGroup("Dry Cows")->Age, 33.0f);
}

// A number refused says why under its grid at once; Return (by its key or a click) then writes
// nothing and keeps the window, the keys back on the entry; with the number set right it closes.
TEST_F(WindowFixture, ARefusedNumberSaysWhyAndReturnWaitsForIt) {
    namespace input = vesk::ui::qt::testing;
    window->open();
    ASSERT_TRUE(input::showActive(window.get()));
    grid::qt::GridWidget* view = window->groupGrid();
    grid::Grid& g = view->grid();
    const int r = groupRow("Dry Cows");
    const float head = sim.findGroup("Dry Cows")->NumberInGroup;
    const std::string header = g.text(0, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }));
    g.setCurrent(r, 1);
    input::type(window.get(), "99999");
    input::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(g.editing());
    const std::string why = header + " 99999 is above 5000, the most it may be.";
    EXPECT_TRUE(view->refusalLine()->isVisible());
    EXPECT_EQ(view->refusalLine()->text().toStdString(), why + " Escape puts back " + g.text(r, 1) + ".");
    shoot(window.get(), "inputs-refused-entry.png");
    // An access key presses its button at once and lets it go, clicking it, a moment later.
    const auto released = [&] { return QTest::qWaitFor([&] { return !window->returnButton()->isDown(); }); };
    for (const auto& returned : std::initializer_list<std::function<void()>>{
             [&] { input::click(window->returnButton()); }, [&] { input::key(window.get(), Qt::Key_R, Qt::AltModifier); }}) {
        returned();
        ASSERT_TRUE(released());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->lineEditor() != nullptr && view->lineEditor()->hasFocus(); }));
        EXPECT_EQ(view->lineEditor()->text().toStdString(), "99999");
        EXPECT_EQ(sim.findGroup("Dry Cows")->NumberInGroup, head);
        EXPECT_TRUE(prompts.messages().empty()) << prompts.lastMessage().title;
    }
    input::key(window.get(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(view->lineEditor()->selectedText(), "99999");
    input::type(window.get(), "120");
    ASSERT_NE(view->lineEditor(), nullptr);
    ASSERT_EQ(view->lineEditor()->text(), "120");
    input::key(window.get(), Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(released());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 30000));
    EXPECT_EQ(g.text(r, 1), "120");
    EXPECT_EQ(sim.findGroup("Dry Cows")->NumberInGroup, 120);
}

// With one group the group grid is a header and one row: a number refused there has its reason
// shown under them, the grid grown to hold it, so the row being typed and its header still show.
TEST_F(WindowFixture, WithOneGroupTheReasonShowsBelowTheRowBeingTyped) {
    namespace input = vesk::ui::qt::testing;
    for (const char* name : {"Beef Cows", "Feedlot Steers", "High Cows", "Heifers"})
        sim.AnimalGroupsCollection.remove(name);
    sim.CurrentGroupName = "Dry Cows";
    window->open();
    ASSERT_TRUE(input::showActive(window.get()));
    grid::qt::GridWidget* view = window->groupGrid();
    grid::Grid& g = view->grid();
    ASSERT_EQ(g.rows(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }));
    const int rowsHigh = view->height();
    g.setCurrent(1, 1);
    input::type(window.get(), "99999");
    input::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(g.editing());
    QLabel* why = view->refusalLine();
    ASSERT_GT(view->refusalRoom(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return why->isVisible() && why->height() == view->refusalRoom() && view->height() == rowsHigh + view->refusalRoom();
    }));
    const QRect cells = view->viewport()->rect();
    const QRect typed = view->cellRect(1, 1);
    ASSERT_FALSE(typed.isEmpty());
    EXPECT_TRUE(cells.contains(typed));
    EXPECT_TRUE(cells.contains(view->cellRect(0, 1)));
    EXPECT_FALSE(typed.translated(view->viewport()->pos()).intersects(why->geometry()));
    EXPECT_TRUE(view->lineEditor()->isVisible());
    shoot(window.get(), "inputs-one-group-refused-entry.png");
    // Escape puts the number back and the grid back to its rows' height.
    input::key(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(g.editing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->height() == rowsHigh; }));
    EXPECT_FALSE(why->isVisible());
}

TEST_F(WindowFixture, EscapeAnsweredOKLeavesTheRecordsAsTheyWere) {
    namespace input = vesk::ui::qt::testing;
    window->open();
    ASSERT_TRUE(input::showActive(window.get()));
    const float age = sim.findGroup("Dry Cows")->Age;
    window->groupGrid()->grid().setCurrent(groupRow("Dry Cows"), 4);
    input::type(window.get(), "33");
    input::key(window.get(), Qt::Key_Return);
    prompts.queueAnswer(ui::Answer::OK);
    input::key(window.get(), Qt::Key_Escape);
    EXPECT_EQ(prompts.lastMessage().text, "Exit without saving changes?");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(sim.findGroup("Dry Cows")->Age, age);
}

TEST_F(WindowFixture, ChoiceListOpensOnADropDown) {
    show();
    const int r = groupRow("Feedlot Steers");
    auto* view = window->groupGrid();
    view->setFocus();
    presenter->groups().setCurrent(r, 5);
    QTest::keyClick(view, Qt::Key_F2);
    QComboBox* list = view->choiceEditor();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), "Bull");
    QTest::keyClick(view, Qt::Key_Escape);
}

TEST_F(WindowFixture, CancelAndTheCloseBoxAskFirst) {
    show();
    const float age = sim.findGroup("Dry Cows")->Age;
    typeInto(window->groupGrid(), groupRow("Dry Cows"), 4, "33");
    prompts.queueAnswer(ui::Answer::Cancel);
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompts.lastMessage().text, "Exit without saving changes?");
    prompts.queueAnswer(ui::Answer::OK);
    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(sim.findGroup("Dry Cows")->Age, age);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(WindowFixture, FontSizeRedrawsBothGridsAfterStoringTheEdits) {
    show();
    typeInto(window->groupGrid(), groupRow("Heifers"), 4, "14");
    prompts.queueAnswer(ui::Answer::OK);
    const int index = window->fontSizeList()->findText("14");
    window->fontSizeList()->setCurrentIndex(index);
    EXPECT_EQ(presenter->groups().fontSize(), 14);
    EXPECT_EQ(presenter->feeds().fontSize(), 14);
    EXPECT_EQ(sim.findGroup("Heifers")->Age, 14.0f);
    // At the window's own size the group rows stay in view beside the larger feed grid.
    QApplication::processEvents();
    EXPECT_GE(window->groupGrid()->height(), static_cast<int>(window->height() * 0.3) - 1);
    QApplication::processEvents();
    shoot(window.get(), "inputs_window_font_14.png");
}

}  // namespace
