// The animal group screen as the program holds it, driven from the keyboard and the mouse through
// its window: every choice and tick reaches the presenter as it is made, and whatever ends an edit
// (Tab, Enter, a click elsewhere, another page, Save, exit, leaving the screen) puts it in the
// group.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../../platform/document/qt/tests/QtTestSupport.h"
#include "../../tests/GroupsFixture.h"
#include "WindowInput.h"
#include "editors/qt/GroupsShellScreen.h"
#include "editors/qt/GroupsView.h"
#include "grid/qt/GridWidget.h"
#include "quillet/Quillet.h"

namespace vesk::editors::views {
namespace {

namespace input = vesk::ui::qt::testing;

// The program around the screen: nothing of it matters here.
class QuietHost : public shell::ScreenHost {
public:
    void SetStatusBar(const std::string&, const std::string&) override {}
    void RetrieveCurrentInputs() override {}
    std::string MoveTo(const std::string&) override { return "OK"; }
    void SimParametersSetUp() override {}
    void SetUpTree() override {}
    void RemoveGroupFromTree(const std::string&) override {}
    void StartUp() override {}
    bool MainWindowVisible() const override { return true; }
    WindowPlacement MainWindowPlacement() const override { return {}; }
    void SetAutoSaveChecked(bool) override {}
    shell::Screen* screen(shell::ScreenKind) override { return nullptr; }
    QWidget* mainWindow() override { return nullptr; }
    void SetUpButtons(const std::string&) override {}
    void SetToolbarText(bool) override {}
    void SetViewMenuCaptions() override {}
    void SetUpCurrentScreen() override {}
    std::string CurrentLocation() const override { return {}; }
    void AddFeedToTree(const std::string&, const std::string&, const std::string&) override {}
    void RemoveFeedFromTree(const std::string&) override {}
    void RenameFeedInTree(const std::string&, const std::string&) override {}
    void AddGroupToTree(const std::string&, const std::string&, const std::string&) override {}
    void RenameGroupInTree(const std::string&, const std::string&) override {}
    void SelectCurrentTreeNode() override {}
    void setMixEditorOpen(bool) override {}
    bool mixEditorOpen() const override { return false; }
    void showInputs(bool) override {}
    bool simulationFree(const std::string&) override { return true; }
    shell::Screen* currentScreen() override { return nullptr; }
    void recordsChangedBeside() override {}
};

// A growing steer on the screen the shell registers, shown on a page and made current.
struct ScreenWorld : testing::GroupsWorld {
    QuietHost host;
    brenix::SystemFolder folders;
    lumet::EventPump pump;
    shell::AppState state{program, engine, folders, pump};
    std::unique_ptr<shell::Screen> screen;
    GroupsView* view = nullptr;

    explicit ScreenWorld(int page) {
        addGroup("Steers", "Growing/Finishing");
        sim.CurrentGroupName = "Steers";
        settings.CurrentInputsTab = static_cast<int16_t>(page);
        screen = makeGroupsScreen(state, host);
        view = static_cast<GroupsView*>(screen->widget());
        screen->refill();
        screen->enter();
        view->resize(1100, 760);
    }
    AnimalGroupClass& steers() { return *sim.findGroup("Steers"); }
    GroupPageControls& controls() { return view->screen().controls(); }
    // Tab until the control has the focus, as a user gets there without the mouse.
    ::testing::AssertionResult tabTo(QWidget* control) {
        for (int i = 0; i < 60; ++i) {
            if (control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()))
                return ::testing::AssertionSuccess();
            input::key(view, Qt::Key_Tab);
        }
        return ::testing::AssertionFailure() << "Tab never reached " << control->objectName().toStdString();
    }
};

void ensureApp() {
    std::filesystem::current_path(VESK_BUILD_DIR);  // where the shared fixtures find their data
    document::qt::testing::ensureApp();
}

void save(QWidget* w, const char* name) {
    QDir().mkpath(VESK_SCREENSHOTS);
    ASSERT_TRUE(w->grab().save(QString(VESK_SCREENSHOTS) + "/" + name + ".png"));
}

// A list reached with Tab and moved with a key: the presenter holds the entry at once, before
// anything is saved; Save (what the File menu's Save asks of the screen) then puts it in the group.
// The view takes nothing back from its widgets, so a change the presenter makes stands.
TEST(GroupsShellScreen, AListChosenByKeysAloneIsThePresentersAndIsSaved) {
    ensureApp();
    struct Case {
        int page;
        const char* list;
        Qt::Key key;
        std::function<std::string(const AnimalGroupClass&)> stored;
    };
    const Case cases[] = {
        {0, "cboSex", Qt::Key_Down, [](const AnimalGroupClass& g) { return g.Sex; }},
        {0, "cboBreedType", Qt::Key_End, [](const AnimalGroupClass& g) { return g.BreedType; }},
        {2, "cboAdditive", Qt::Key_End, [](const AnimalGroupClass& g) { return g.Additive; }},
        {2, "cboHide", Qt::Key_Down, [](const AnimalGroupClass& g) { return g.Hide; }},
        {2, "cboHairCoat", Qt::Key_End, [](const AnimalGroupClass& g) { return g.HairCoat; }},
        {2, "cboCattlePanting", Qt::Key_End, [](const AnimalGroupClass& g) { return g.HeatStress; }},
        {2, "cboActivity", Qt::Key_Home, [](const AnimalGroupClass& g) { return g.Activity; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        ScreenWorld w(c.page);
        ASSERT_TRUE(input::showActive(w.view));
        QComboBox* list = w.view->choiceBox(c.list);
        ChoiceField* field = w.controls().choice(c.list);
        ASSERT_TRUE(list && field);
        const std::string before = field->text;
        const std::string held = c.stored(w.steers());
        ASSERT_TRUE(w.tabTo(list));
        input::key(w.view, c.key);
        EXPECT_NE(field->text, before) << "the key chose another entry";
        EXPECT_EQ(field->text, list->currentText().toStdString());
        EXPECT_EQ(c.stored(w.steers()), held) << "nothing saved yet";
        w.screen->store();
        EXPECT_EQ(c.stored(w.steers()), field->text);
        EXPECT_EQ(list->currentText().toStdString(), field->text);

        // The presenter's own change, not yet painted, is what a save stores; painting it is no
        // change of the user's.
        field->text = before;
        w.screen->store();
        EXPECT_EQ(c.stored(w.steers()), before);
        w.view->showState();
        EXPECT_EQ(list->currentText().toStdString(), before);
        EXPECT_EQ(field->text, before);
    }
}

// A tick box ticked with Space: the presenter has it at once; Save puts it in the group. A
// presenter that changes its state afterwards is not overruled by what the box last showed.
TEST(GroupsShellScreen, TickBoxesTickedBySpaceAreThePresentersAtOnce) {
    ensureApp();
    struct Case {
        const char* box;
        bool GroupPageControls::*ticked;
        bool AnimalGroupClass::*stored;
    };
    for (const Case& c : {Case{"chkAddedFat", &GroupPageControls::chkAddedFat, &AnimalGroupClass::AddedFat},
                          Case{"chkStormExposure", &GroupPageControls::chkStormExposure,
                               &AnimalGroupClass::StormExposure}}) {
        SCOPED_TRACE(c.box);
        ScreenWorld w(2);
        ASSERT_TRUE(input::showActive(w.view));
        auto* box = w.view->findChild<QCheckBox*>(c.box);
        ASSERT_NE(box, nullptr);
        const bool before = w.controls().*c.ticked;
        ASSERT_EQ(box->isChecked(), before);
        ASSERT_TRUE(w.tabTo(box));
        input::key(w.view, Qt::Key_Space);
        EXPECT_EQ(w.controls().*c.ticked, !before);
        EXPECT_EQ(box->isChecked(), !before);
        EXPECT_EQ(w.steers().*c.stored, before) << "nothing saved yet";
        w.screen->store();
        EXPECT_EQ(w.steers().*c.stored, !before);

        // The presenter's own change, not yet painted, is what a save stores.
        w.controls().*c.ticked = before;
        w.screen->store();
        EXPECT_EQ(w.steers().*c.stored, before);
        w.view->showState();
        EXPECT_EQ(box->isChecked(), before);
        EXPECT_EQ(w.controls().*c.ticked, before) << "painting is no change of the user's";
    }
}

// A number typed into a box reaches the group whichever way its edit ends, also when the box
// still holds the focus (Save from the menu, exit, leaving the screen).
TEST(GroupsShellScreen, ATypedNumberReachesTheGroupHoweverItsEditEnds) {
    ensureApp();
    struct Case {
        const char* how;
        std::function<void(ScreenWorld&)> end;
        bool stores;        // the ending itself puts the page in the group
        const char* shown;  // the box's text afterwards
    };
    const Case cases[] = {
        {"Tab", [](ScreenWorld& w) { input::key(w.view, Qt::Key_Tab); }, false, "412 kg"},
        {"Enter",
         [](ScreenWorld& w) {
             input::key(w.view, Qt::Key_Return);
             QApplication::processEvents();  // the box moves on once the key is done with
         },
         false, "412 kg"},
        {"a click on another box", [](ScreenWorld& w) { input::click(w.view->numericBox("txtAge")->txtValue()); },
         false, "412 kg"},
        {"a click on another page",
         [](ScreenWorld& w) {
             QTabBar* bar = w.view->tabs()->tabBar();
             input::click(bar, bar->tabRect(1).center());
         },
         true, "412 kg"},
        // Save from the File menu and the program's exit both ask the screen to store.
        {"Save or exit", [](ScreenWorld& w) { w.screen->store(); }, true, "412 kg"},
        {"leaving the screen", [](ScreenWorld& w) { w.screen->leave(); }, true, "412 kg"},
        {"a View switch",
         [](ScreenWorld& w) { ASSERT_TRUE(w.screen->beforeViewChange(shell::ViewSetting::Units)); }, true,
         "412 kg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ScreenWorld w(0);
        ASSERT_TRUE(input::showActive(w.view));
        quillet::Quillet* box = w.view->numericBox("txtBodyWeight");
        ASSERT_NE(w.steers().SBW, 412);
        ASSERT_TRUE(w.tabTo(box));
        input::type(w.view, "412");
        EXPECT_EQ(w.controls().txtBodyWeight.text, "412") << "typed text is the presenter's as it is typed";
        c.end(w);
        EXPECT_EQ(box->Text().toStdString(), c.shown);
        EXPECT_EQ(w.controls().txtBodyWeight.text, c.shown);
        if (!c.stores) {
            EXPECT_NE(w.steers().SBW, 412);
            w.screen->store();
        }
        EXPECT_FLOAT_EQ(w.steers().SBW, 412);
        if (std::string(c.how) == "Tab") save(w.view, "groups_screen_typed_weight");
    }
}

// A number outside its box's range is refused whichever way the edit ends, also when the box still
// holds the focus: the message, and the group keeps the number the box held when entered.
TEST(GroupsShellScreen, ANumberOutsideItsRangeIsRefusedHoweverItsEditEnds) {
    ensureApp();
    struct Case {
        const char* how;
        std::function<void(ScreenWorld&)> end;
        bool stores;
    };
    const Case cases[] = {
        {"Tab", [](ScreenWorld& w) { input::key(w.view, Qt::Key_Tab); }, false},
        {"Save or exit", [](ScreenWorld& w) { w.screen->store(); }, true},
        {"leaving the screen", [](ScreenWorld& w) { w.screen->leave(); }, true},
        {"a View switch",
         [](ScreenWorld& w) { ASSERT_TRUE(w.screen->beforeViewChange(shell::ViewSetting::Units)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ScreenWorld w(0);
        ASSERT_TRUE(input::showActive(w.view));
        quillet::Quillet* box = w.view->numericBox("txtBodyWeight");
        const float before = w.steers().SBW;
        const std::string shown = box->Text().toStdString();
        ASSERT_EQ(w.controls().txtBodyWeight.maxValue, 1500);
        ASSERT_TRUE(w.tabTo(box));
        input::type(w.view, "99999");
        c.end(w);
        EXPECT_EQ(w.prompts.lastMessage().text, "Value must be between 1 and 1500.");
        EXPECT_EQ(box->Text().toStdString(), w.controls().txtBodyWeight.text);
        if (!c.stores) w.screen->store();
        EXPECT_FLOAT_EQ(w.steers().SBW, before);
        EXPECT_EQ(w.controls().txtBodyWeight.value(), std::optional<double>(before));
    }
}

// A quantity typed into the ration grid reaches the group whichever way its edit ends, also with
// the cell's editor still open (Save from the menu, exit, a View switch, leaving the screen).
TEST(GroupsShellScreen, ATypedQuantityReachesTheGroupHoweverItsEditEnds) {
    ensureApp();
    struct Case {
        const char* how;
        std::function<void(ScreenWorld&)> end;
    };
    const Case cases[] = {
        {"Enter", [](ScreenWorld& w) { input::key(w.view, Qt::Key_Return); }},
        {"Save or exit", [](ScreenWorld& w) { w.screen->store(); }},
        {"leaving the screen", [](ScreenWorld& w) { w.screen->leave(); }},
        {"a View switch, answered OK",
         [](ScreenWorld& w) {
             w.prompts.queueAnswer(ui::Answer::OK);
             ASSERT_TRUE(w.screen->beforeViewChange(shell::ViewSetting::Basis));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ScreenWorld w(3);
        ASSERT_TRUE(input::showActive(w.view));
        grid::qt::GridWidget* grid = w.view->rationGrid();
        const RationGrid& shown = w.view->screen().grid;
        int row = 1;
        while (row < shown.rows() && shown.text(row, 0) != "Grass Hay") ++row;
        ASSERT_LT(row, shown.rows());
        ASSERT_NE(w.steers().QtyFed.item("Grass Hay"), 6);
        input::click(grid->viewport(), grid->cellRect(row, 1).center());
        input::type(w.view, "6");
        ASSERT_NE(grid->lineEditor(), nullptr) << "the cell is being edited";
        c.end(w);
        EXPECT_FLOAT_EQ(w.steers().QtyFed.item("Grass Hay"), 6);
    }
}

}  // namespace
}  // namespace vesk::editors::views
