// The Mix Feeds screen and the Create Feed dialog driven as a user drives them.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <optional>
#include <gtest/gtest.h>

#include "../../tests/FeedLibrarySupport.h"
#include "ViewsSupport.h"
#include "document/Output.h"
#include "editors/FeedsScreenPresenter.h"
#include "editors/FeedTemplates.h"
#include "editors/qt/AddFeedsDialog.h"
#include "editors/qt/CreateFeedDialog.h"
#include "editors/qt/MixFeedsScreen.h"
#include "feeddb/BaseLibraries.h"
#include "grid/qt/GridWidget.h"
#include "ui/qt/QtPrompts.h"

using namespace vesk;
using namespace vesk::editors;
using namespace vesk::editors::testing;

namespace {

// The program around the screen: the mix editor is open and the Add Feeds dialog redraws it.
class MixShell : public RecordingHost {
public:
    views::MixFeedsScreen* screen = nullptr;
    void SetUpMixFeedsList(const std::string& mix) override {
        RecordingHost::SetUpMixFeedsList(mix);
        if (screen) {
            screen->presenter().SetUpMixFeedsList(mix, 0);
            screen->refresh();
        }
    }
};

struct MixViews : ::testing::Test {
    TempFolder dir;
    Simulation sim;
    ProgramSettings settings;
    ui::ScriptedPrompts prompts;
    MixShell host;
    ShellState shell;

    void SetUp() override {
        app();
        shell.DocumentsFolder = dir.str();
        buildSimulation(sim);
        applyStandardSettings(settings, dir.str());
        settings.TreeVisible = false;
        host.mixEditorOpen = true;
        feeddb::LibraryError error;
        ASSERT_TRUE(feeddb::ensureBaseLibraries(settings.FeedLibraries[0].LibraryFilePath, standardLibraryFeeds(), error))
            << error.description;
        // The components of "Mix 1" get dry matter of their own.
        sim.findFeed("C (M)")->DM = 40;
        sim.findFeed("D (M)")->DM = 80;
    }

    void typeIntoCell(views::MixFeedsScreen& screen, int row, int col, const QString& text) {
        auto* view = screen.quantitiesView();
        view->setFocus();
        screen.presenter().quantities().setCurrent(row, col);
        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit* edit = view->lineEditor();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void click(views::MixFeedsScreen& screen, const char* name) {
        QPushButton* b = screen.button(name);
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    float qty(const char* group, const char* feed) { return sim.findGroup(group)->QtyFed[feed]; }
};

}  // namespace

TEST_F(MixViews, MixesAreEditedCreatedRenamedSavedDeletedLoadedAndPrinted) {
    views::MixFeedsScreen screen(sim, settings, prompts, host, shell);
    host.screen = &screen;
    std::string printedName;
    const auto printAnswer = [](QDialog&) { return int(QDialog::Accepted); };
    const auto printPages = [&](const document::FinishedDocument& doc, const QString&, QString*) {
        printedName = doc.name;
        return true;
    };
    screen.setPrinting(printAnswer, printPages, [](const QString&, QString* resolved, QString*) {
        *resolved = "Office Laser";  // one printer installed
        return true;
    });
    bool returned = false;
    screen.setReturned([&] { returned = true; });
    screen.resize(1100, 640);
    screen.show();
    screen.activate();
    ASSERT_EQ(screen.mixCombo()->currentText(), "Mix 1");
    ASSERT_EQ(screen.componentList()->count(), 2);
    ASSERT_TRUE(screen.quantitiesView()->isVisible());

    // Group 1 feeds 3 and 4 kg of the components: 7 kg of the mix, split 60/40 once typed.
    typeIntoCell(screen, 2, 1, "6");
    typeIntoCell(screen, 3, 2, "5");  // 5 kg as fed at 80 % DM: 4 kg DM
    auto& g = screen.presenter().quantities();
    EXPECT_EQ(g.text(3, 1), "4.0000");
    EXPECT_EQ(g.text(5, 1), "10.0000");
    EXPECT_EQ(g.text(2, 3), "60.0000%");
    EXPECT_TRUE(screen.presenter().MixOK("Mix 1"));
    EXPECT_NEAR(qty("Group 1", "C (M)"), 4.2, 1e-5);
    EXPECT_NEAR(qty("Group 1", "D (M)"), 2.8, 1e-5);
    EXPECT_NEAR(qty("Group 2", "C (M)") + qty("Group 2", "D (M)"), 70, 1e-4);
    EXPECT_EQ(rationKeys(*sim.findGroup("Group 1")), feedKeys(sim));
    // 15 kg as fed of 40 % DM and 5 kg of 80 %: 50 % DM.
    EXPECT_EQ(screen.presenter().averages().text(1, 0), "50.00 (%)");
    shoot(&screen, "mix-feeds.png");

    // Create: the name is asked, then the Add Feeds dialog adds a library feed to the new mix.
    prompts.queueInput("Silage Mix");
    click(screen, "cmdCreateMix");
    ASSERT_EQ(screen.mixCombo()->currentText(), "Silage Mix");
    auto* dialog = screen.addFeedsDialog();
    ASSERT_NE(dialog, nullptr) << prompts.lastMessage().text;
    ASSERT_GT(dialog->categoryList(0)->count(), 0);
    const QRect r = dialog->categoryList(0)->visualItemRect(dialog->categoryList(0)->item(0));
    QTest::mouseClick(dialog->categoryList(0)->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    ASSERT_EQ(screen.componentList()->count(), 1) << prompts.lastMessage().text;
    const std::string part = screen.componentList()->item(0)->text().toStdString();
    EXPECT_TRUE(sim.FeedsCollection.contains(part));
    typeIntoCell(screen, 2, 1, "12");
    EXPECT_TRUE(screen.presenter().MixOK("Silage Mix"));
    EXPECT_EQ(rationKeys(*sim.findGroup("Group 2")), feedKeys(sim));
    shoot(&screen, "mix-feeds-created.png");

    // Rename.
    prompts.queueInput("Barley Mix");
    click(screen, "cmdRenameMix");
    EXPECT_EQ(screen.mixCombo()->currentText(), "Barley Mix");
    EXPECT_EQ(sim.findFeed(part)->MixName, "Barley Mix");

    // An amount still being typed is ended first: one refused (its box says why) saves nothing.
    for (const char* typed : {"abc", "1e39"}) {
        SCOPED_TRACE(typed);
        auto* view = screen.quantitiesView();
        view->setFocus();
        screen.presenter().quantities().setCurrent(2, 1);
        QTest::keyClick(view, Qt::Key_F2);
        ASSERT_NE(view->lineEditor(), nullptr);
        view->lineEditor()->selectAll();
        QTest::keyClicks(view->lineEditor(), typed);
        const size_t dialogs = prompts.fileDialogs().size();
        click(screen, "cmdSaveMix");
        EXPECT_EQ(prompts.fileDialogs().size(), dialogs);
        EXPECT_EQ(prompts.lastMessage().title, "Error");
        EXPECT_EQ(prompts.lastMessage().text, std::string(typed) == "abc" ? "You can only enter numbers and a decimal point."
                                                                         : "This value is too large.");
        EXPECT_EQ(screen.presenter().quantities().text(2, 1), "12.0000");
    }

    // Save under a file that does not exist yet.
    const std::string file = (dir.path() / "Barley Mix.vskx").string();
    prompts.queueFile(file);
    click(screen, "cmdSaveMix");
    EXPECT_EQ(prompts.lastMessage().text, "Data File Saved");
    ASSERT_TRUE(std::filesystem::exists(file));

    // Print the quantities grid.
    click(screen, "cmdPrintMixQtys");
    EXPECT_EQ(printedName, sim.SimulationFileName + " - Barley Mix");
    // No printer installed: the grid goes into the PDF file named in the save dialog.
    screen.setPrinting(printAnswer, printPages, [](const QString&, QString*, QString* error) {
        *error = "No printer is installed.";
        return false;
    });
    printedName.clear();
    const std::string pdf = (dir.path() / "Barley Mix quantities").string();
    prompts.queueFile(pdf);
    click(screen, "cmdPrintMixQtys");
    EXPECT_EQ(printedName, "");
    EXPECT_EQ(prompts.fileDialogs().back().options.fileName, sim.SimulationFileName + " - Barley Mix.pdf");
    EXPECT_EQ(prompts.fileDialogs().back().options.initialFolder, dir.str() + "/Kelmor/Vesk Files");
    EXPECT_TRUE(std::filesystem::exists(pdf + ".pdf"));

    // Delete: the mix and its component go; the first mix is shown.
    click(screen, "cmdDeleteMix");
    EXPECT_EQ(prompts.lastMessage().title, "Confirm Delete");
    EXPECT_EQ(screen.mixCombo()->count(), 1);
    EXPECT_EQ(screen.mixCombo()->currentText(), "Mix 1");
    EXPECT_FALSE(sim.FeedsCollection.contains(part));

    // Load it back.
    prompts.queueFile(file);
    click(screen, "cmdLoadMix");
    EXPECT_EQ(screen.mixCombo()->currentText(), "Barley Mix");
    EXPECT_TRUE(sim.FeedsCollection.contains(part));
    EXPECT_TRUE(screen.presenter().MixOK("Barley Mix"));

    // Components move with the arrows; the combo switches mixes.
    screen.mixCombo()->setCurrentIndex(0);
    ASSERT_EQ(screen.mixCombo()->currentText(), "Mix 1");
    screen.componentList()->setCurrentRow(1);
    QTest::mouseClick(screen.moveUpButton(), Qt::LeftButton);
    EXPECT_EQ(screen.componentList()->item(0)->text(), "D (M)");
    EXPECT_EQ(screen.componentList()->currentRow(), 0);

    click(screen, "cmdReturn");
    EXPECT_TRUE(returned);
    if (dialog) dialog->close();
}

// Save Mix's proposed file name, accepted by Enter in the program's own file dialog, names the
// file and keeps the mix's name, whatever the name holds.
TEST_F(MixViews, TheProposedMixFileNameAcceptedKeepsTheMixsName) {
    namespace input = vesk::ui::qt::testing;
    MixFeedsPresenter mixes(sim, settings, prompts, host, std::make_shared<document::FixedMetrics>(), shell);
    mixes.MixesSetUp();
    ASSERT_TRUE(mixes.editCell(2, 1, "6"));
    ASSERT_TRUE(mixes.editCell(3, 1, "4"));
    for (const char* name : {"Mix 1", "50/50 Mix", "Mix \"A\""}) {
        SCOPED_TRACE(name);
        if (sim.CurrentMixName != name) {
            prompts.queueInput(name);
            mixes.renameMix();
            ASSERT_EQ(sim.CurrentMixName, name);
        }
        // The scripted dialog, cancelled, shows what the program asks of a real one.
        mixes.saveMix();
        const ui::FileDialogOptions options = prompts.fileDialogs().back().options;
        std::filesystem::create_directories(options.initialFolder);
        QFileDialog dialog;
        ui::QtPrompts::setUpFileDialog(dialog, options, true);
        ASSERT_TRUE(input::showActive(&dialog));
        input::key(&dialog, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000));
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        const std::filesystem::path chosen = dialog.selectedFiles().front().toStdString();
        EXPECT_EQ(chosen, std::filesystem::path(options.initialFolder) / options.fileName);

        prompts.queueFile(chosen.string());
        mixes.saveMix();
        EXPECT_EQ(prompts.lastMessage().text, "Data File Saved");
        EXPECT_EQ(sim.CurrentMixName, name);
        EXPECT_EQ(mixes.comboText(), name);
        EXPECT_TRUE(std::filesystem::exists(chosen.string() + ".vskx"));
    }
}

// The mix list and the component list: keys choose as clicks do, and the presenter holds the
// choice.
TEST_F(MixViews, KeysChooseTheMixAndComponentAsClicksDo) {
    namespace input = vesk::ui::qt::testing;
    auto second = std::make_shared<MixClass>();
    second->MixName = "Mix 2";
    for (const char* n : {"E (M)", "F (M)"}) {
        auto f = makeFeed(n);
        f->MixFeed = true;
        f->MixName = "Mix 2";
        sim.addFeed(f);
        second->MixFeeds.add(f, n);
    }
    second->NumMixFds = 2;
    sim.MixesCollection.add(second, "Mix 2");
    for (const char* n : {"E (M)", "F (M)"}) sim.findFeed(n)->DM = 50;
    views::MixFeedsScreen screen(sim, settings, prompts, host, shell);
    host.screen = &screen;
    screen.resize(1100, 640);
    ASSERT_TRUE(input::showActive(&screen));
    screen.activate();
    expectKeysMoveAsClicks(screen.componentList(), [&] { return screen.presenter().selectedComponent(); });

    ASSERT_EQ(screen.mixCombo()->count(), 2);
    QComboBox* combo = screen.mixCombo();
    // A mix is left only when whole: equal shares of its two components.
    const auto whole = [&] {
        ASSERT_TRUE(screen.presenter().editCell(2, 1, "1"));
        ASSERT_TRUE(screen.presenter().editCell(3, 1, "1"));
    };
    const struct {
        Qt::Key key;
        const char* mix;
        const char* firstComponent;
    } steps[] = {
        {Qt::Key_End, "Mix 2", "E (M)"}, {Qt::Key_Up, "Mix 1", "C (M)"}, {Qt::Key_Down, "Mix 2", "E (M)"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.mix);
        whole();
        combo->setFocus();
        input::key(&screen, step.key);
        EXPECT_EQ(screen.presenter().comboText(), step.mix);
        EXPECT_EQ(combo->currentText().toStdString(), step.mix);
        EXPECT_EQ(screen.componentList()->item(0)->text().toStdString(), step.firstComponent);
    }
    EXPECT_TRUE(prompts.messages().empty()) << prompts.lastMessage().text;
}

// However little room the screen has, the averages show their heading and their row; the
// quantities scroll instead.
TEST_F(MixViews, AveragesKeepTheirRowsInASmallScreen) {
    views::MixFeedsScreen screen(sim, settings, prompts, host, shell);
    host.screen = &screen;
    screen.activate();
    for (QSize size : {QSize(1000, 640), QSize(700, 420), screen.minimumSizeHint()}) {
        SCOPED_TRACE(size.width());
        screen.resize(size);
        screen.show();
        QApplication::processEvents();
        grid::qt::GridWidget* averages = screen.averagesView();
        const int rows = averages->cellsHeight();  // as drawn, each row rounded to whole pixels
        EXPECT_GE(averages->viewport()->height(), rows);
    }
}

// The category is chosen with the keyboard alone, keys sent to the dialog's window: the arrows
// move the choice, which the dialog's presenter holds at every step; Enter makes a feed of it,
// Escape and the close box make none.
TEST_F(MixViews, CreateFeedDialogTakesItsCategoryFromTheKeys) {
    namespace input = vesk::ui::qt::testing;
    struct Case {
        const char* what;
        std::vector<Qt::Key> keys;
        std::vector<int> chosen;  // the presenter's option after each key
        enum { Enter, Escape, CloseBox } end;
        std::optional<std::string> category;
    };
    const Case cases[] = {
        {"down twice", {Qt::Key_Down, Qt::Key_Down}, {1, 2}, Case::Enter, "Grain Type Forage"},
        {"right, down, up, down", {Qt::Key_Right, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down}, {3, 4, 3, 4},
         Case::Enter, "Protein Concentrate"},
        {"to the last and Space on it", {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space}, {3, 4, 5, 5},
         Case::Enter, "Mineral"},
        {"right and back", {Qt::Key_Right, Qt::Key_Left}, {3, 0}, Case::Enter, "Grass Forage"},
        {"chosen, then Escape", {Qt::Key_Down}, {1}, Case::Escape, std::nullopt},
        {"chosen, then the close box", {Qt::Key_Right}, {3}, Case::CloseBox, std::nullopt},
    };
    FeedsScreenPresenter feeds(sim, settings, prompts, host, shell);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto keys = feedKeys(sim);
        auto chooser = views::CreateFeedDialog::chooser(nullptr, [&](QDialog& d) {
            auto& dialog = static_cast<views::CreateFeedDialog&>(d);
            EXPECT_TRUE(input::showActive(&dialog));
            EXPECT_EQ(dialog.choice().selected(), 0);
            // The dialog opens with the focus on its chosen option, ready for the arrows.
            EXPECT_TRUE(dialog.option(0)->hasFocus());
            for (size_t i = 0; i < c.keys.size(); ++i) {
                input::key(&dialog, c.keys[i]);
                EXPECT_EQ(dialog.choice().selected(), c.chosen[i]) << "after key " << i + 1;
                EXPECT_TRUE(dialog.option(c.chosen[i])->isChecked());
            }
            if (c.end == Case::Enter)
                input::key(&dialog, Qt::Key_Return);
            else if (c.end == Case::Escape)
                input::key(&dialog, Qt::Key_Escape);
            else
                input::windowOf(&dialog)->close();
            EXPECT_FALSE(dialog.isVisible());
            return dialog.result();
        });
        feeds.createFeed(chooser);
        if (!c.category) {
            EXPECT_EQ(feedKeys(sim), keys);
            continue;
        }
        ASSERT_EQ(feedKeys(sim).size(), keys.size() + 1);
        const FeedClass* made = sim.findFeed(sim.CurrentFeedName);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Category, *c.category);
    }
}

TEST_F(MixViews, ScreenWithoutMixesShowsNoGrids) {
    sim.MixesCollection.clear();
    views::MixFeedsScreen screen(sim, settings, prompts, host, shell);
    screen.resize(1100, 640);
    screen.show();
    screen.activate();
    EXPECT_EQ(screen.mixCombo()->count(), 0);
    EXPECT_FALSE(screen.quantitiesView()->isVisible());
    EXPECT_FALSE(screen.averagesLabel()->isVisible());
    shoot(&screen, "mix-feeds-empty.png");
}

TEST_F(MixViews, CreateFeedDialogMakesAFeedOfEachTemplate) {
    FeedsScreenPresenter feeds(sim, settings, prompts, host, shell);
    for (int k = 0; k < 6; ++k) {
        const size_t before = static_cast<size_t>(sim.FeedsCollection.count());
        auto chooser = views::CreateFeedDialog::chooser(nullptr, [&](QDialog& d) {
            auto& dialog = static_cast<views::CreateFeedDialog&>(d);
            dialog.show();
            EXPECT_TRUE(dialog.option(0)->isChecked());  // every showing starts on Grass Forage
            QTest::mouseClick(dialog.option(k), Qt::LeftButton, {}, QPoint(8, dialog.option(k)->height() / 2));
            EXPECT_TRUE(dialog.option(k)->isChecked());
            if (k == 1) shoot(&dialog, "create-feed.png");
            QTest::mouseClick(dialog.createButton(), Qt::LeftButton);
            return dialog.result();
        });
        feeds.createFeed(chooser);
        const std::string name = std::string("Default ") + kTemplateCategories[static_cast<size_t>(k)];
        ASSERT_EQ(sim.CurrentFeedName, name);
        ASSERT_EQ(static_cast<size_t>(sim.FeedsCollection.count()), before + 1);
        const FeedClass& f = *sim.findFeed(name);
        EXPECT_EQ(f.Category, kTemplateCategories[static_cast<size_t>(k)]);
        EXPECT_FLOAT_EQ(f.Protein_A, 100000);
        EXPECT_FLOAT_EQ(f.ZnBio, 1);
        EXPECT_FALSE(f.MixFeed);
        // Behind the ordinary feeds, ahead of the mix components; every ration follows.
        EXPECT_EQ(sim.FeedsCollection.indexOf(name), 2 + k + 1);
        EXPECT_EQ(rationKeys(*sim.findGroup("Group 1")), feedKeys(sim));
    }
    EXPECT_FLOAT_EQ(sim.findFeed("Default Legume Forage")->CP, 23.4f);
    EXPECT_FLOAT_EQ(sim.findFeed("Default Legume Forage")->Fe, 240);
    EXPECT_FLOAT_EQ(sim.findFeed("Default Mineral")->Ash, 100);
    EXPECT_FLOAT_EQ(sim.findFeed("Default Mineral")->Conc, 100);
    EXPECT_FLOAT_EQ(sim.findFeed("Default Mineral")->CP, 0);
    EXPECT_FLOAT_EQ(sim.findFeed("Default Grain Type Forage")->DM, 33);

    // Cancel changes nothing.
    const auto keys = feedKeys(sim);
    const std::string current = sim.CurrentFeedName;
    feeds.createFeed(views::CreateFeedDialog::chooser(nullptr, [](QDialog& d) {
        auto& dialog = static_cast<views::CreateFeedDialog&>(d);
        dialog.show();
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        return dialog.result();
    }));
    EXPECT_EQ(feedKeys(sim), keys);
    EXPECT_EQ(sim.CurrentFeedName, current);
}
