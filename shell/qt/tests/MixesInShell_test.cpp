// The mix editor inside the main window, driven by keys as a user drives it: the amounts typed
// stay through the editor's Return and reopening, Save Mix, Save and the next start; every file
// dialog of the mix editor and the feeds screen opens under the documents folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <functional>

#include "BoxAnswers.h"
#include "FileDialogAnswers.h"
#include "ShellTestSupport.h"
#include "editors/qt/AddFeedsDialog.h"
#include "editors/qt/FeedsScreen.h"
#include "editors/qt/MixFeedsScreen.h"
#include "grid/qt/GridWidget.h"
#include "ui/qt/QtPrompts.h"

namespace vesk::shell {
namespace {

namespace input = vesk::ui::qt::testing;
using testing::ShellWorld;

void key(MainWindow& w, Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    input::key(&w, k, mods);
    QApplication::processEvents();
}

void type(MainWindow& w, const char* text) {
    input::type(&w, text);
    QApplication::processEvents();
}

// A button's access key clicks it a moment later, as its press is shown first.
bool pressUntil(MainWindow& w, Qt::Key k, const std::function<bool()>& done) {
    key(w, k, Qt::AltModifier);
    return QTest::qWaitFor(done, 5000);
}

// View, then Feeds, then the feeds screen's Add/Edit/Remove Mixes by its access key.
editors::views::MixFeedsScreen* openMixEditor(ShellWorld& world, MainWindow& w) {
    key(w, Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.menu("mnuView")->isVisible(); }, 5000));
    key(w, Qt::Key_F);
    EXPECT_TRUE(QTest::qWaitFor([&] { return world.flags().FeedsScreenActive; }, 5000));
    pressUntil(w, Qt::Key_M, [&] { return w.presenter().mixEditorOpen(); });
    auto* mixes = w.findChild<editors::views::MixFeedsScreen*>();
    return mixes != nullptr && mixes->isVisible() && w.presenter().mixEditorOpen() ? mixes : nullptr;
}

// Return to Feeds by its access key; true once the editor has let the window go.
bool returnToFeeds(MainWindow& w) {
    return pressUntil(w, Qt::Key_T, [&] { return !w.presenter().mixEditorOpen(); });
}

// Tab until the quantities grid has the keyboard, as a user does.
bool tabToQuantities(MainWindow& w, editors::views::MixFeedsScreen& mixes) {
    for (int i = 0; i < 30 && QApplication::focusWidget() != mixes.quantitiesView(); ++i) key(w, Qt::Key_Tab);
    return QApplication::focusWidget() == mixes.quantitiesView();
}

// Wet A without dry matter and Wet B at 50 % DM, 10 kg of each as fed.
void expectWetMixShown(editors::views::MixFeedsScreen& mixes) {
    const grid::Grid& g = mixes.quantitiesView()->grid();
    EXPECT_EQ(g.text(2, 0), "Wet A");
    EXPECT_EQ(g.text(2, 1), "0.0000");
    EXPECT_EQ(g.text(2, 2), "10.0000");
    EXPECT_EQ(g.text(2, 4), "50.0000%");
    EXPECT_EQ(g.text(3, 1), "5.0000");
    EXPECT_EQ(g.text(3, 2), "10.0000");
    EXPECT_EQ(g.text(5, 2), "20.0000");
    EXPECT_EQ(g.text(5, 3), "100.0000%");
    EXPECT_EQ(g.text(5, 4), "100.0000%");
    EXPECT_EQ(mixes.presenter().averages().text(1, 0), "25.00 (%)");
}

TEST(MixesInShell, AnAsFedAmountWithoutDryMatterIsKeptToTheNextStart) {
    auto home = std::make_shared<testing::TempHome>();
    const std::string mixFile = (home->root() / "Wet.vskx").string();
    {
        ShellWorld world(home);
        MainWindow* w = testing::startOnRealScreens(world);
        ASSERT_NE(w, nullptr);
        Simulation& sim = world.sim();
        auto mix = std::make_shared<MixClass>();
        mix->MixName = "Wet";
        for (auto [name, dm] : {std::pair{"Wet A (M)", 0.0f}, std::pair{"Wet B (M)", 50.0f}}) {
            auto f = std::make_shared<FeedClass>(*sim.FeedsCollection.item(1));
            f->FeedName = name;
            f->DM = dm;
            f->MixFeed = true;
            f->MixName = mix->MixName;
            f->MixPercent = f->MixAFPercent = 0;
            sim.addFeed(f);
            mix->MixFeeds.add(f, f->FeedName);
        }
        mix->NumMixFds = 2;
        sim.MixesCollection.add(mix, mix->MixName);
        sim.NumMixes = 1;

        editors::views::MixFeedsScreen* mixes = openMixEditor(world, *w);
        ASSERT_NE(mixes, nullptr);
        ASSERT_TRUE(tabToQuantities(*w, *mixes));
        // From Wet A's kg (DM) to its kg (AF); Return ends each entry and goes down a row.
        key(*w, Qt::Key_Right);
        type(*w, "10");
        key(*w, Qt::Key_Return);
        type(*w, "10");
        key(*w, Qt::Key_Return);
        expectWetMixShown(*mixes);
        QDir().mkpath(VESK_SCREENSHOTS);
        EXPECT_TRUE(w->grab().save(QString(VESK_SCREENSHOTS) + "/mix-feeds-without-dry-matter.png"));

        // Return to Feeds and open the mix again; then an entry in the other row.
        ASSERT_TRUE(returnToFeeds(*w)) << world.prompts.lastMessage().text;
        mixes = openMixEditor(world, *w);
        ASSERT_NE(mixes, nullptr);
        expectWetMixShown(*mixes);
        ASSERT_TRUE(tabToQuantities(*w, *mixes));
        key(*w, Qt::Key_Down);
        type(*w, "5");
        key(*w, Qt::Key_Return);
        expectWetMixShown(*mixes);

        // Save Mix under the name it proposes: the mix keeps its name.
        world.prompts.queueFile(mixFile);
        ASSERT_TRUE(pressUntil(*w, Qt::Key_S, [&] { return !world.prompts.messages().empty(); }));
        EXPECT_EQ(world.prompts.lastMessage().text, "Data File Saved");
        EXPECT_EQ(world.prompts.fileDialogs().back().options.fileName, "Wet");
        EXPECT_EQ(sim.CurrentMixName, "Wet");
        expectWetMixShown(*mixes);
        ASSERT_TRUE(returnToFeeds(*w)) << world.prompts.lastMessage().text;
        // Save the simulation.
        key(*w, Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(std::filesystem::exists(home->defaultSimulation()));
        EXPECT_EQ(world.trapped, 0);
        // The program ends; the next start takes up the simulation it saved.
        world.prompts.queueAnswer(ui::Answer::OK);
        ASSERT_TRUE(w->close());
    }
    {
        // The next start reads the mix as it was left.
        ShellWorld world(home);
        MainWindow* w = testing::startOnRealScreens(world);
        ASSERT_NE(w, nullptr);
        const MixClass* wet = world.sim().findMix("Wet");
        ASSERT_NE(wet, nullptr);
        EXPECT_EQ(wet->MixFeeds.item(1)->MixAFPercent, 0.5f);
        editors::views::MixFeedsScreen* mixes = openMixEditor(world, *w);
        ASSERT_NE(mixes, nullptr);
        expectWetMixShown(*mixes);

        // The mix file holds the same: loaded into a simulation without that mix.
        ASSERT_TRUE(tabToQuantities(*w, *mixes));
        world.prompts.queueAnswer(ui::Answer::OK);
        ASSERT_TRUE(pressUntil(*w, Qt::Key_D, [&] { return world.sim().findMix("Wet") == nullptr; }));
        world.prompts.queueFile(mixFile);
        ASSERT_TRUE(pressUntil(*w, Qt::Key_L, [&] { return world.sim().CurrentMixName == "Wet"; }))
            << world.prompts.lastMessage().text;
        expectWetMixShown(*mixes);
    }
}


// The Add Feeds dialog opened from the mix editor stays open beside it: an amount still being typed
// in the quantities grid is taken before the dialog's Add puts a component into the mix and redraws
// the editor, so the amount stays with the component it was typed for.
TEST(MixesInShell, AddFeedsTakesTheAmountBeingTypedBeforeItRedrawsTheMix) {
    ShellWorld world;
    MainWindow* w = testing::startOnRealScreens(world);
    ASSERT_NE(w, nullptr);
    Simulation& sim = world.sim();
    auto hay = std::make_shared<FeedClass>(*sim.FeedsCollection.item(1));
    hay->FeedName = "Hay";
    sim.addFeed(hay);
    const std::string first = sim.FeedsCollection.item(1)->FeedName;
    testing::addMixOfFirstFeeds(sim, "Wet", {0.5f, 0.5f}, 10);
    MixClass* mix = sim.findMix("Wet");
    ASSERT_NE(mix, nullptr);

    editors::views::MixFeedsScreen* mixes = openMixEditor(world, *w);
    ASSERT_NE(mixes, nullptr);
    editors::views::AddFeedsDialog* dialog =
        testing::addFeedsWithLegumeChosen(mixes->button("cmdAddFeed"), [&] { return mixes->addFeedsDialog(); });
    ASSERT_NE(dialog, nullptr) << world.prompts.lastMessage().text;

    // Back in the main window: the first component's amount typed and left open.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, 120000));
    ASSERT_TRUE(tabToQuantities(*w, *mixes));
    type(*w, "8");
    ASSERT_TRUE(mixes->quantitiesView()->grid().editing());
    input::click(dialog->addButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(mix->NumMixFds, 3);
    const grid::Grid& g = mixes->quantitiesView()->grid();
    EXPECT_FALSE(g.editing());
    EXPECT_EQ(g.text(2, 0), first);
    EXPECT_EQ(g.text(2, 1), "8.0000");
    EXPECT_EQ(g.text(4, 0), "Default Legume Forage");
    // Its share of the mix is the amount typed: 8 of 8 + 5.
    EXPECT_FLOAT_EQ(mix->MixFeeds.item(1)->MixPercent, 8.0f / 13.0f);
    EXPECT_EQ(world.trapped, 0);
}

// Started from another folder than the documents folder, as a launcher starts the program from
// the home folder: Save Collection and Load Collection open in Feed Collections, Save Mix and Load
// Mix in Feed Mixes, and a mix printed without a printer goes into Vesk Files; what is saved lands
// there and is loaded from there, typed by its name alone.
TEST(MixesInShell, EveryFileDialogOpensUnderTheDocumentsFolderWhereverTheProgramStarts) {
    namespace fs = std::filesystem;
    QTemporaryDir startedFrom;
    ASSERT_TRUE(startedFrom.isValid());
    const testing::WorkingFolder cd(startedFrom.path());
    ui::QtPrompts boxes;
    ShellWorld world({}, &boxes);
    MainWindow* w = testing::startOnRealScreens(world);
    ASSERT_NE(w, nullptr);
    boxes.setParent(w);
    const fs::path vesk = world.home->documents();
    ASSERT_EQ(fs::path(world.flags().DocumentsFolder) / "Kelmor" / "Vesk Files", vesk);
    ASSERT_NE(fs::current_path(), fs::path(world.flags().DocumentsFolder));
    input::BoxAnswers told;
    input::FileDialogAnswers dialogs;
    QDir().mkpath(VESK_SCREENSHOTS);
    dialogs.onMet = [](QFileDialog& dialog) {
        if (dialog.windowTitle() == "Save Mix") {
            EXPECT_TRUE(dialog.grab().save(QString(VESK_SCREENSHOTS) + "/save-mix-dialog.png"));
        }
    };
    // An access key once the window has the keyboard back from the last box or dialog, then the
    // wait until done.
    const auto pressWhenBack = [&](Qt::Key k, const std::function<bool()>& done) {
        if (!QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr && w->isActiveWindow(); },
                             30000))
            return false;
        key(*w, k, Qt::AltModifier);
        return QTest::qWaitFor(done, 30000);
    };
    // The same, until the next message the program shows begins with start.
    const auto pressUntilTold = [&](Qt::Key k, const std::string& start) {
        const size_t before = told.texts.size();
        return pressWhenBack(k, [&] { return told.texts.size() > before && told.texts.back().rfind(start, 0) == 0; });
    };
    const auto lastTold = [&] { return told.texts.empty() ? std::string() : told.texts.back(); };

    // The feeds screen's collections: saved under a name alone, loaded back by it.
    key(*w, Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->menu("mnuView")->isVisible(); }, 5000));
    key(*w, Qt::Key_F);
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.flags().FeedsScreenActive; }, 5000));
    dialogs.queue("Herd");
    ASSERT_TRUE(pressUntilTold(Qt::Key_E, "Data File Saved")) << lastTold();
    EXPECT_TRUE(fs::exists(vesk / "Feed Collections" / "Herd.vskf"));
    AnimalGroupClass* group = world.sim().currentGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->QtyFed.item(1), 10.0f);
    dialogs.queue("Herd.vskf");
    // A collection loaded gives every group 0 of each of its feeds.
    ASSERT_TRUE(pressWhenBack(Qt::Key_L, [&] { return group->QtyFed.item(1) == 0.0f; })) << lastTold();

    // A whole mix of the first two feeds, 75 % and 25 %.
    Simulation& sim = world.sim();
    testing::addMixOfFirstFeeds(sim, "Grain", {0.75f, 0.25f}, 4);
    editors::views::MixFeedsScreen* mixes = openMixEditor(world, *w);
    ASSERT_NE(mixes, nullptr);
    // Under the name it proposes; then deleted, and loaded back from the folder Load Mix shows.
    dialogs.queue("Grain");
    ASSERT_TRUE(pressUntilTold(Qt::Key_S, "Data File Saved")) << lastTold();
    EXPECT_TRUE(fs::exists(vesk / "Feed Mixes" / "Grain.vskx"));
    ASSERT_TRUE(pressWhenBack(Qt::Key_D, [&] { return sim.findMix("Grain") == nullptr; })) << lastTold();
    dialogs.queue("Grain.vskx");
    ASSERT_TRUE(pressWhenBack(Qt::Key_L, [&] { return sim.CurrentMixName == "Grain"; })) << lastTold();
    // No printer: the quantities go into a PDF file.
    mixes->setPrinting(document::qt::execDialog, {}, [](const QString&, QString*, QString* error) {
        *error = "No printer is installed.";
        return false;
    });
    dialogs.queue("Grain");
    ASSERT_TRUE(pressUntilTold(Qt::Key_P, "Printed to the PDF file")) << lastTold();
    EXPECT_TRUE(fs::exists(vesk / "Grain.pdf"));

    // Save and Load Collection, Save and Load Mix, the PDF file.
    const std::string collections = (vesk / "Feed Collections").string(), mixFiles = (vesk / "Feed Mixes").string();
    const std::vector<std::string> folders{collections, collections, mixFiles, mixFiles, vesk.string()};
    ASSERT_EQ(dialogs.met.size(), folders.size());
    for (size_t i = 0; i < folders.size(); ++i) EXPECT_EQ(dialogs.met[i].folder, folders[i]) << dialogs.met[i].title;
    // Nothing went where the program was started from.
    EXPECT_TRUE(fs::is_empty(startedFrom.path().toStdString()));
    EXPECT_EQ(world.trapped, 0);
}

}  // namespace
}  // namespace vesk::shell
