// The mix editor inside the main window, driven by keys as a user drives it: the amounts typed
// stay through the editor's Return and reopening, Save Mix, Save and the next start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <functional>

#include "ShellTestSupport.h"
#include "editors/qt/MixFeedsScreen.h"
#include "grid/qt/GridWidget.h"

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

}  // namespace
}  // namespace vesk::shell
