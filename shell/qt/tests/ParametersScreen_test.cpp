// The simulation parameters screen in the main window: group commands with the list, the tree
// and the saved file following, the option buttons, the numeric boxes and the comments file.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BoxAnswers.h"
#include "ShellTestSupport.h"
#include "WindowInput.h"
#include "document/qt/QtTextMetrics.h"
#include "editors/InputsPresenter.h"
#include "editors/qt/CreateGroupView.h"
#include "grid/Grid.h"
#include "quillet/Quillet.h"
#include "shell/qt/ProgramTree.h"
#include "shell/qt/frmSimParameters.h"
#include "simulation/SimulationFile.h"
#include "ui/qt/QtPrompts.h"

namespace vesk::shell::screens {
namespace {

using shell::testing::ShellWorld;
using Names = std::vector<std::string>;
namespace input = vesk::ui::qt::testing;

void screenshot(QWidget& w, const char* name) {
    QDir().mkpath(VESK_SCREENSHOTS);
    w.grab().save(QString(VESK_SCREENSHOTS) + "/" + name + ".png");
}

struct ParametersScreenTest : ::testing::Test {
    ParametersScreenTest() {
        world.registry.add(ScreenKind::Parameters, makeParametersScreen);
        world.start();
        w = world.window.get();
        view = dynamic_cast<frmSimParameters*>(w->screen(ScreenKind::Parameters)->widget());
        w->MoveTo("Parameters");
        EXPECT_TRUE(input::showActive(w));
    }
    Names listed() const {
        Names out;
        for (int i = 0; i < view->lstAnimalGroup->count(); ++i)
            out.push_back(view->lstAnimalGroup->item(i)->text().toStdString());
        return out;
    }
    Names inCollection() {
        Names out;
        for (const auto& g : world.sim().AnimalGroupsCollection) out.push_back(g->Name);
        return out;
    }
    Names inTree() const {
        Names out;
        QTreeWidgetItem* groups = w->tree()->node(TreeNodeKind::Groups);
        for (int i = 0; groups && i < groups->childCount(); ++i)
            out.push_back(groups->child(i)->text(0).toStdString());
        return out;
    }
    Names inFile() {
        const auto path = world.home->root() / "order.vsks";
        EXPECT_TRUE(General::SaveSimulationDataFile(world.program->context, path));
        SimulationFileContent content;
        SimulationFileReader reader;
        EXPECT_TRUE(reader.read(path, content));
        Names out;
        for (const auto& g : content.groups) out.push_back(g->Name);
        return out;
    }
    // The list, the collection, the tree and a saved file all show this order, with the
    // current group selected.
    void expectEverywhere(const Names& order, const std::string& current) {
        EXPECT_EQ(listed(), order);
        EXPECT_EQ(inCollection(), order);
        EXPECT_EQ(inTree(), order);
        EXPECT_EQ(inFile(), order);
        EXPECT_EQ(world.sim().CurrentGroupName, current);
        ASSERT_NE(view->lstAnimalGroup->currentItem(), nullptr);
        EXPECT_EQ(view->lstAnimalGroup->currentItem()->text().toStdString(), current);
    }
    void click(QAbstractButton* b) { input::click(b); }
    void selectInList(const std::string& name) {
        const auto items = view->lstAnimalGroup->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        view->lstAnimalGroup->scrollToItem(items[0]);
        input::click(view->lstAnimalGroup->viewport(),
                     view->lstAnimalGroup->visualItemRect(items[0]).center());
    }
    // A button's keyboard accelerator: the button clicks itself a moment later.
    void accelerator(Qt::Key key, const std::function<bool()>& done) {
        input::key(w, key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor(done, 2000));
    }

    ShellWorld world;
    MainWindow* w = nullptr;
    frmSimParameters* view = nullptr;
};

TEST_F(ParametersScreenTest, CreateCopyRenameMoveAndDeleteWithListTreeAndFileFollowing) {
    const std::string first = world.sim().CurrentGroupName;  // "Default Animal Group"
    ASSERT_TRUE(world.settings().TreeVisible);
    expectEverywhere({first}, first);

    // Create: the group editor's dialog, a dry cow, named at once.
    view->setDialogRunner([](QDialog& d) {
        auto& dialog = static_cast<editors::views::CreateGroupView&>(d);
        ASSERT_TRUE(input::showActive(&dialog));
        // On the button and its caption, which need not fill the widget.
        input::click(dialog.option(1), QPoint(8, dialog.option(1)->height() / 2));
        EXPECT_EQ(dialog.option(1)->text(), "Dry Cow");
        input::click(dialog.findChild<QPushButton*>("cmdCreateGroup"));
        EXPECT_FALSE(dialog.isVisible());
    });
    world.prompts.queueInput("Heifers");
    click(view->cmdCreateAnimalGroup);
    expectEverywhere({first, "Heifers"}, "Heifers");
    EXPECT_EQ(world.sim().findGroup("Heifers")->AnimalType, "Dry Cow");

    // Copy three times, then a copy of the copy.
    click(view->cmdCopyAnimalGroup);
    selectInList("Heifers");
    click(view->cmdCopyAnimalGroup);
    selectInList("Heifers");
    click(view->cmdCopyAnimalGroup);
    expectEverywhere({first, "Heifers", "Copy of Heifers", "Copy of Heifers #2", "Copy of Heifers #3"},
                     "Copy of Heifers #3");
    selectInList("Copy of Heifers");
    click(view->cmdCopyAnimalGroup);
    EXPECT_EQ(world.sim().CurrentGroupName, "Copy of Copy of Heifers");

    // Rename keeps the place; a name taken in any letter case is refused.
    selectInList("Heifers");
    world.prompts.queueInput(" Bred Heifers ");
    click(view->cmdRenameAnimalGroup);
    const Names afterRename = {first, " Bred Heifers ", "Copy of Heifers", "Copy of Heifers #2",
                               "Copy of Heifers #3", "Copy of Copy of Heifers"};
    expectEverywhere(afterRename, " Bred Heifers ");
    world.prompts.queueInput("copy of heifers #2");
    click(view->cmdRenameAnimalGroup);
    EXPECT_EQ(world.prompts.lastMessage().text,
              "This name is already assigned to an Animal Group.  You will need to choose another.");
    EXPECT_EQ(world.prompts.lastMessage().title, "Animal Group Names Must Be Unique");
    expectEverywhere(afterRename, " Bred Heifers ");

    // Move: down past its neighbour, up at the top changes nothing.
    click(view->cmdMoveDown);
    expectEverywhere({first, "Copy of Heifers", " Bred Heifers ", "Copy of Heifers #2", "Copy of Heifers #3",
                      "Copy of Copy of Heifers"},
                     " Bred Heifers ");
    selectInList(first);
    click(view->cmdMoveUp);
    EXPECT_EQ(inCollection().front(), first);

    // Delete the last group of the list: the first becomes current.
    selectInList("Copy of Copy of Heifers");
    world.prompts.queueAnswer(ui::Answer::OK);
    click(view->cmdDeleteAnimalGroup);
    EXPECT_EQ(world.prompts.lastMessage().text,
              "Animal Group \"Copy of Copy of Heifers\"\r\n\r\nOnce deleted, this group cannot be retrieved. "
              " Continue?");
    expectEverywhere({first, "Copy of Heifers", " Bred Heifers ", "Copy of Heifers #2", "Copy of Heifers #3"},
                     first);
    screenshot(*w, "parameters_screen");
}

// The list's current entry is the presenter's current group, whichever way it moved: keys
// select exactly as clicks do, and the group commands act on the entry highlighted.
TEST_F(ParametersScreenTest, KeysSelectTheCurrentGroupAsClicksDo) {
    for (const char* name : {"Bulls", "Calves", "Dry Cows", "Heifers"}) {
        click(view->cmdCopyAnimalGroup);
        world.prompts.queueInput(name);
        click(view->cmdRenameAnimalGroup);
        world.sim().findGroup(name)->NumberInGroup = static_cast<int16_t>(10 + listed().size());
    }
    const Names order = {"Default Animal Group", "Bulls", "Calves", "Dry Cows", "Heifers"};
    ASSERT_EQ(listed(), order);
    struct Case {
        const char* from;
        Qt::Key key;
        const char* to;
    };
    const Case cases[] = {
        {"Calves", Qt::Key_Down, "Dry Cows"},
        {"Calves", Qt::Key_Up, "Bulls"},
        {"Calves", Qt::Key_Home, "Default Animal Group"},
        {"Calves", Qt::Key_End, "Heifers"},
        {"Bulls", Qt::Key_PageDown, "Heifers"},
        {"Dry Cows", Qt::Key_PageUp, "Default Animal Group"},
        {"Bulls", Qt::Key_H, "Heifers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " then key " + QKeySequence(c.key).toString().toStdString());
        selectInList(c.from);
        ASSERT_EQ(world.sim().CurrentGroupName, c.from);
        input::key(w, c.key);
        EXPECT_EQ(world.sim().CurrentGroupName, c.to);
        EXPECT_EQ(view->lstAnimalGroup->currentItem()->text().toStdString(), c.to);
        EXPECT_EQ(view->txtNumberInGroup->Text().toStdString(),
                  std::to_string(world.sim().findGroup(c.to)->NumberInGroup));
    }
}

// A number typed for the group the screen shows stays with that group, whichever node of another
// group the tree is clicked at next, with or without Tab first: the other group is shown, and Save
// As writes the number into the group it was typed for and leaves the other as it was.
TEST_F(ParametersScreenTest, ANumberTypedStaysWithItsGroupWhenTheTreeShowsAnother) {
    const std::string steers = world.sim().CurrentGroupName;
    click(view->cmdCopyAnimalGroup);
    world.prompts.queueInput("Heifers");
    click(view->cmdRenameAnimalGroup);
    ASSERT_EQ(listed(), (Names{steers, "Heifers"}));
    const struct {
        bool tab;
        TreeNodeKind node;
        int page;
    } cases[] = {{false, TreeNodeKind::Group, -1}, {true, TreeNodeKind::Group, -1},
                 {false, TreeNodeKind::GroupPage, 3}, {true, TreeNodeKind::GroupPage, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tab ? "Tab, " : "") + (c.page < 0 ? "group node" : "page node"));
        for (const auto& g : world.sim().AnimalGroupsCollection) g->NumberInGroup = 1;
        ASSERT_EQ(w->MoveTo("Parameters"), "OK");
        selectInList(steers);
        view->presenter().SetUp();
        ASSERT_EQ(view->txtNumberInGroup->Text().toStdString(), "1");
        input::click(view->txtNumberInGroup->txtValue());
        input::type(w, "250");
        if (c.tab) input::key(w, Qt::Key_Tab);
        QTreeWidgetItem* node = w->tree()->node(c.node, "Heifers", c.page);
        ASSERT_NE(node, nullptr);
        w->tree()->scrollToItem(node);
        input::click(w->tree()->viewport(), w->tree()->visualItemRect(node).center());
        ASSERT_TRUE(input::runQueued());
        EXPECT_TRUE(world.flags().GroupsScreenActive);
        EXPECT_EQ(world.sim().CurrentGroupName, "Heifers");
        const auto saved = shell::testing::savedAs(world, world.home->root() / "moved.vsks");
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->groups.item(steers)->NumberInGroup, 250);
        EXPECT_EQ(saved->groups.item("Heifers")->NumberInGroup, 1);
    }
}

TEST_F(ParametersScreenTest, CopyThenUpThenDeleteDeletesTheGroupHighlighted) {
    const std::string first = world.sim().CurrentGroupName;
    selectInList(first);
    accelerator(Qt::Key_C, [&] { return listed().size() == 2; });
    EXPECT_EQ(world.sim().CurrentGroupName, "Copy of " + first);
    input::key(w, Qt::Key_Up);
    EXPECT_EQ(world.sim().CurrentGroupName, first);

    // Copy and Rename take the highlighted group too.
    accelerator(Qt::Key_C, [&] { return listed().size() == 3; });
    EXPECT_EQ(listed(), (Names{first, "Copy of " + first, "Copy of " + first + " #2"}));
    input::key(w, Qt::Key_Home);
    world.prompts.queueInput("Milking Herd");
    accelerator(Qt::Key_R, [&] { return listed().front() == "Milking Herd"; });

    world.prompts.queueAnswer(ui::Answer::OK);
    accelerator(Qt::Key_D, [&] { return listed().size() == 2; });
    EXPECT_EQ(world.prompts.lastMessage().title, "Confirm Delete");
    expectEverywhere({"Copy of " + first, "Copy of " + first + " #2"}, "Copy of " + first);
}

// Alt+D, Return, Alt+D, Return with the program's own boxes: after a delete the first group is
// current, and the second question names it, so the user sees which group the second Return takes.
TEST(ParametersScreenBoxes, EachDeleteQuestionNamesTheGroupItDeletes) {
    ui::QtPrompts boxes;
    ShellWorld world({}, &boxes);
    world.registry.add(ScreenKind::Parameters, makeParametersScreen);
    MainWindow& w = world.start();
    boxes.setParent(&w);
    auto* view = dynamic_cast<frmSimParameters*>(w.screen(ScreenKind::Parameters)->widget());
    ASSERT_NE(view, nullptr);
    w.MoveTo("Parameters");
    ASSERT_TRUE(input::showActive(&w));
    for (const char* name : {"Bulls", "Calves"}) {
        auto copy = std::make_shared<AnimalGroupClass>(*world.sim().currentGroup());
        copy->Name = name;
        world.sim().AnimalGroupsCollection.add(copy, name);
    }
    world.sim().CurrentGroupName = "Calves";
    view->presenter().SetUp();
    ASSERT_EQ(view->lstAnimalGroup->currentItem()->text(), "Calves");
    view->lstAnimalGroup->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->lstAnimalGroup->hasFocus(); }));

    const auto names = [&] {
        Names out;
        for (const auto& g : world.sim().AnimalGroupsCollection) out.push_back(g->Name);
        return out;
    };
    const std::string question = "\n\nOnce deleted, this group cannot be retrieved.  Continue?";
    ui::qt::testing::BoxAnswers answers;
    input::key(&w, Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return names().size() == 2; }, 5000));
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.titles[0], "Confirm Delete");
    EXPECT_EQ(answers.texts[0], "Animal Group \"Calves\"" + question);
    EXPECT_EQ(names(), (Names{"Default Animal Group", "Bulls"}));
    EXPECT_EQ(world.sim().CurrentGroupName, "Default Animal Group");

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr && w.isActiveWindow(); }));
    input::key(&w, Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return names().size() == 1; }, 5000));
    ASSERT_EQ(answers.texts.size(), 2u);
    EXPECT_EQ(answers.texts[1], "Animal Group \"Default Animal Group\"" + question);
    EXPECT_EQ(names(), Names{"Bulls"});
}

// Tab leaves the comments for the button that opens them in a text editor and changes nothing;
// Ctrl+Tab and Ctrl+Shift+Tab, the keys that leave the grids, leave the comments too and type nothing.
TEST_F(ParametersScreenTest, TabAndCtrlTabLeaveTheCommentsAndTypeNothing) {
    world.sim().SimulationComments = "Pen 4 ration";
    view->presenter().SetUp();
    // From the end of the comments; where the focus then is.
    const auto pressIn = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        input::click(view->txtComments->viewport());
        EXPECT_EQ(QApplication::focusWidget(), view->txtComments);
        input::key(w, Qt::Key_End, Qt::ControlModifier);
        input::key(w, key, modifiers);
        EXPECT_EQ(view->txtComments->toPlainText().toStdString(), "Pen 4 ration");
        return QApplication::focusWidget();
    };
    QWidget* const after = pressIn(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(after, view->Command20);
    QWidget* const before = pressIn(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_NE(before, view->txtComments);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* to;
    };
    const Case cases[] = {
        {Qt::Key_Tab, Qt::ControlModifier, after},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, before},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        EXPECT_EQ(pressIn(c.key, c.modifiers), c.to);
    }
    w->MoveTo("Reports");  // leaving stores
    EXPECT_EQ(world.sim().SimulationComments, "Pen 4 ration");
}

TEST_F(ParametersScreenTest, RenamePromptRefusesNumbersAndIgnoresBlanksAndCancel) {
    const std::string name = world.sim().CurrentGroupName;
    for (auto answer : {std::optional<std::string>{}, std::optional<std::string>{"   "},
                        std::optional<std::string>{name}}) {
        world.prompts.queueInput(answer);
        click(view->cmdRenameAnimalGroup);
        EXPECT_EQ(world.sim().CurrentGroupName, name);
    }
    world.prompts.queueInput("12");
    world.prompts.queueInput(" 1.5 ");
    world.prompts.queueInput("Group 12");
    click(view->cmdRenameAnimalGroup);
    ASSERT_GE(world.prompts.messages().size(), 2u);
    EXPECT_EQ(world.prompts.lastMessage().text, "The animal group name must contain at least one non-numeric character.");
    EXPECT_EQ(world.prompts.lastMessage().title, "Invalid Animal Group Name");
    EXPECT_EQ(world.prompts.inputs().back().defaultText, name);  // asked again with the old name
    EXPECT_EQ(world.sim().CurrentGroupName, "Group 12");
    EXPECT_EQ(listed(), Names{"Group 12"});
    EXPECT_EQ(inTree(), Names{"Group 12"});

    // A change of letter case alone renames the group.
    world.prompts.queueInput("GROUP 12");
    click(view->cmdRenameAnimalGroup);
    EXPECT_EQ(world.sim().CurrentGroupName, "GROUP 12");
}

TEST_F(ParametersScreenTest, DeletingTheOnlyGroupLeavesTheDefaultGroup) {
    world.prompts.queueInput("Steers");
    click(view->cmdRenameAnimalGroup);
    world.prompts.queueAnswer(ui::Answer::Cancel);
    click(view->cmdDeleteAnimalGroup);
    EXPECT_EQ(inCollection(), Names{"Steers"});
    world.prompts.queueAnswer(ui::Answer::OK);
    click(view->cmdDeleteAnimalGroup);
    const auto& messages = world.prompts.messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2].title, "Remove Last Animal Group?");
    EXPECT_EQ(messages.back().text,
              "The program requires there to be least one Animal Group so a Default Animal Group has been created.");
    expectEverywhere({"Default Animal Group"}, "Default Animal Group");
}

TEST_F(ParametersScreenTest, OptionButtonsNumbersAndCommentsReachTheRecords) {
    world.settings().DefaultGroupReportComponents = 9;
    // SetUp selecting Level 1 neither clears the report choice nor rebuilds the tree.
    world.sim().LevelOneSolution = true;
    view->presenter().SetUp();
    EXPECT_TRUE(view->optLevelOne->isChecked());
    EXPECT_EQ(world.settings().DefaultGroupReportComponents, 9);
    click(view->optLevelTwo);
    EXPECT_FALSE(world.sim().LevelOneSolution);
    EXPECT_EQ(world.settings().DefaultGroupReportComponents, 0);
    click(view->optEnglish);
    EXPECT_FALSE(world.sim().MetricUnits);
    EXPECT_EQ(w->tree()->node(TreeNodeKind::Units)->text(0).toStdString(), "English Units");

    // Out-of-range numbers show at the nearer bound; leaving keeps them unless their own box is
    // edited: an edit of the comments or of the other box stores nothing of them.
    AnimalGroupClass& g = *world.sim().currentGroup();
    g.NumberInGroup = 6000;
    g.DaysToFeed = 0;
    view->presenter().SetUp();
    EXPECT_EQ(view->txtNumberInGroup->Text().toStdString(), "5000");
    EXPECT_EQ(view->txtDaysToFeed->Text().toStdString(), "1");
    view->presenter().RetrieveData();
    EXPECT_EQ(g.NumberInGroup, 6000);
    EXPECT_EQ(g.DaysToFeed, 0);
    click(view->optMJ);  // acts only when stored
    EXPECT_TRUE(world.sim().CalorieUnits);
    view->txtComments->setPlainText("First line\nSecond line");
    w->MoveTo("Reports");  // leaving stores
    EXPECT_EQ(g.NumberInGroup, 6000);
    EXPECT_EQ(g.DaysToFeed, 0);
    EXPECT_FALSE(world.sim().CalorieUnits);
    EXPECT_EQ(world.sim().SimulationComments, "First line\r\nSecond line");
    w->MoveTo("Parameters");
    view->presenter().txtDaysToFeed = "30";
    view->presenter().RetrieveData();
    EXPECT_EQ(g.DaysToFeed, 30);
    EXPECT_EQ(g.NumberInGroup, 6000);
}

// Number In Group typed by keys, with the decimal-comma option off and on, is the number every grid
// reads: "1 200" is 1200, "1,200" with the option off and "1.250" with it on are thousands, and a
// text every grid refuses ("1 20", "1,20") is refused in the same words, the number kept.
TEST_F(ParametersScreenTest, NumberInGroupTypedByKeysIsReadAsEveryGridReadsIt) {
    const struct {
        bool europe;
        const char* typed;
        int16_t stored;
        const char* why;  // the refusal, or nullptr
    } cases[] = {
        {false, "1 200", 1200, nullptr},
        {true, "1 200", 1200, nullptr},
        {true, "1.250", 1250, nullptr},
        {false, "1,200", 1200, nullptr},
        // A fraction is kept as the all-inputs table keeps one, rounded half to even, never 25.
        {false, "2.5", 2, nullptr},
        {true, "2,5", 2, nullptr},
        {false, "3.8", 4, nullptr},
        {true, "25,5", 26, nullptr},
        {true, "1 20", 7, "\"1 20\" is not a number: a blank only separates thousands, as in 1 200."},
        {false, "1,20", 7,
         "\"1,20\" is not a number: a comma only separates thousands, as in 1,200. Type the decimal point as \".\"."},
    };
    AnimalGroupClass& g = *world.sim().currentGroup();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.europe ? ", option on" : ", option off"));
        world.settings().EuropeSettings = c.europe ? 1 : 0;
        g.NumberInGroup = 7;
        view->presenter().SetUp();
        quillet::Quillet* box = view->txtNumberInGroup;
        const size_t messages = world.prompts.messages().size();
        input::click(box->txtValue());
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->txtValue()->hasFocus(); }));
        input::type(w, c.typed);
        input::key(w, Qt::Key_Tab);
        if (c.why == nullptr) {
            EXPECT_EQ(world.prompts.messages().size(), messages) << world.prompts.lastMessage().text;
            EXPECT_EQ(box->Text().toStdString(), std::to_string(c.stored) + " ");  // no unit after its blank
        } else {
            ASSERT_EQ(world.prompts.messages().size(), messages + 1);
            EXPECT_EQ(world.prompts.lastMessage().text, c.why);
            EXPECT_TRUE(box->txtValue()->hasFocus());
            EXPECT_EQ(box->Text().toStdString(), "7");
        }
        w->MoveTo("Reports");  // leaving stores
        EXPECT_EQ(g.NumberInGroup, c.stored);
        w->MoveTo("Parameters");
    }
}

// Number In Group and Days To Feed take in their boxes what their columns of the all-inputs table
// take, checked on the number kept: a group has at least 1 head and 1 day on feed, "0.6" is kept
// as 1, and a text beyond the most is taken only where it rounds to it.
TEST_F(ParametersScreenTest, NumberInGroupAndDaysToFeedTakeWhatTheirColumnsTake) {
    AnimalGroupClass& g = *world.sim().currentGroup();
    editors::InputsPresenter table(world.sim(), world.settings(), world.prompts, world.program->engine,
                                   std::make_shared<document::qt::QtTextMetrics>());
    for (const int col : {1, 2}) {
        const bool head = col == 1;
        const std::string most = head ? "5000" : "365";
        for (const std::string& text : {std::string("0"), std::string("0.4"), std::string("0.6"), std::string("-1"), most,
                                        most + ".4", most + ".5", most + ".6"}) {
            SCOPED_TRACE((head ? "Number In Group " : "Days To Feed ") + text);
            g.NumberInGroup = 7;
            g.DaysToFeed = 100;
            table.open();
            grid::Grid& cells = table.groups();
            cells.setCurrent(1, col);
            ASSERT_TRUE(cells.beginEdit());
            cells.setEditText(text);
            const bool columnTook = cells.commitEdit() == grid::Verdict::Accept;
            if (!columnTook) cells.cancelEdit();
            const std::string columnShows = cells.text(1, col);
            world.prompts.queueAnswer(ui::Answer::OK);
            ASSERT_TRUE(table.cancelPressed());

            view->presenter().SetUp();
            quillet::Quillet* box = head ? view->txtNumberInGroup : view->txtDaysToFeed;
            const size_t messages = world.prompts.messages().size();
            input::click(box->txtValue());
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->txtValue()->hasFocus(); }));
            input::key(w, Qt::Key_A, Qt::ControlModifier);
            input::type(w, QString::fromStdString(text));
            input::key(w, Qt::Key_Tab);
            const bool boxTook = world.prompts.messages().size() == messages;
            EXPECT_EQ(boxTook, columnTook) << world.prompts.lastMessage().text;
            w->MoveTo("Reports");  // leaving stores
            const int16_t kept = head ? g.NumberInGroup : g.DaysToFeed;
            if (boxTook && columnTook) {
                EXPECT_EQ(std::to_string(kept), columnShows);
            }
            if (!boxTook) {
                EXPECT_EQ(kept, head ? 7 : 100);
            }
            w->MoveTo("Parameters");
        }
    }
}

// The comments button writes the simulation's comments file ("Comments NNNN.TXT", the first free
// number) and opens it; later clicks write that same file again; another simulation gets a file
// of its own. When nothing opens the file, a message names it.
TEST_F(ParametersScreenTest, CommentsButtonReusesTheSimulationsFileAndSaysWhenNothingOpensIt) {
    namespace fs = std::filesystem;
    world.program->systemFolder.setOpener("true");
    world.flags().DocumentsFolder = world.home->root().string();
    fs::create_directories(world.home->documents());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    auto clickComments = [&] {
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, view->Command20->mapTo(w, view->Command20->rect().center()));
    };
    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    auto commentFiles = [&] {
        Names out;
        for (const auto& e : fs::directory_iterator(world.home->documents()))
            if (e.path().filename().string().rfind("Comments ", 0) == 0) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const fs::path first = world.home->documents() / "Comments 0000.TXT";

    const std::vector<pid_t> before = testsupport::startedPrograms();
    view->txtComments->setPlainText("Pen 4 ration\nCheck silage DM");
    clickComments();
    view->txtComments->setPlainText("Pen 5 ration");
    clickComments();
    EXPECT_EQ(commentFiles(), Names{"Comments 0000.TXT"});
    EXPECT_EQ(read(first), "Pen 5 ration\n");
    // The editor that opened the file says nothing, even once it has ended.
    ASSERT_TRUE(shell::testing::startedProgramsEnded(world, before));
    EXPECT_TRUE(world.prompts.messages().empty());

    world.sim().SimulationFileName = "Second herd.vsks";
    clickComments();
    EXPECT_EQ(commentFiles(), (Names{"Comments 0000.TXT", "Comments 0001.TXT"}));

    // No editor for the file: the opener gives up, and the message names the file.
    world.sim().SimulationFileName = "Default Simulation.vsks";
    world.program->systemFolder.setOpener("false");
    clickComments();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !world.prompts.messages().empty(); }, 120000));
    ASSERT_EQ(world.prompts.messages().size(), 1u);
    EXPECT_NE(world.prompts.lastMessage().text.find("\"" + (world.home->documents() / "Comments 0002.TXT").string() + "\""),
              std::string::npos)
        << world.prompts.lastMessage().text;
}

}  // namespace
}  // namespace vesk::shell::screens
