// The mix editor as Orca says it, reached and driven by keys alone (View > Feeds, then the Feeds
// screen's Add/Edit/Remove Mixes by its access key). While it is open the File, View and Options
// menus are unavailable: their access keys say so and open nothing. Remove Feed with no component
// to remove asks nothing. CTest runs it under scripts/a11y-exec, which starts the buses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "OrcaShellTest.h"
#include "OrcaSpeech.h"
#include "editors/qt/MixFeedsScreen.h"

namespace vesk::shell {
namespace {

using testing::accessibleName;
using testing::saying;
using ui::qt::testing::OrcaSpeech;

struct MixEditorSpokenByOrca : testing::OrcaShellTest {
    editors::views::MixFeedsScreen* mixes = nullptr;

    // Orca on the screen the program starts on; View > Feeds; Alt+M: the mix editor, with the
    // keyboard in it (the keys that follow wait for what they must make Orca say).
    void openTheMixEditor() {
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu(Qt::Key_V, Qt::Key_F));
        ASSERT_TRUE(world.flags().FeedsScreenActive);
        press(Qt::Key_M, Qt::AltModifier);
        mixes = w->findChild<editors::views::MixFeedsScreen*>();
        ASSERT_NE(mixes, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return w->presenter().mixEditorOpen() && mixes->isVisible() &&
                   mixes->isAncestorOf(QApplication::focusWidget());
        }));
    }
};

// Alt+F, Alt+V and Alt+O each reach their menu on the bar, said unavailable ("grayed"), and open
// nothing; Down opens nothing either; Escape gives the keyboard back to the control it was on.
TEST_F(MixEditorSpokenByOrca, TheLockedMenusAreSaidUnavailable) {
    ASSERT_NO_FATAL_FAILURE(openTheMixEditor());
    QWidget* control = QApplication::focusWidget();
    const QString controlName = accessibleName(control);
    const struct {
        Qt::Key key;
        const char* menu;
    } menus[] = {{Qt::Key_F, "File"}, {Qt::Key_V, "View"}, {Qt::Key_O, "Options"}};
    for (const auto& c : menus) {
        SCOPED_TRACE(c.menu);
        int m = orca->mark();
        press(c.key, Qt::AltModifier);
        const int said = orca->waitFor(QRegularExpression(QString("^%1\\b.*\\bgrayed\\b").arg(c.menu)), m);
        EXPECT_GE(said, 0) << orca->said(m);
        press(Qt::Key_Down);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        m = orca->mark();
        press(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == control; }));
        ASSERT_GE(orca->waitFor(saying(controlName), m), 0) << orca->said(m);
    }
}

// With no component in the list (the default simulation has no mix), Alt+R presses Remove Feed,
// which asks nothing: no question box comes, the keyboard stays where it was, and Tab then moves on
// to the next control, said with nothing of a question before it.
TEST_F(MixEditorSpokenByOrca, RemoveFeedWithNothingToRemoveAsksNothing) {
    ASSERT_NO_FATAL_FAILURE(openTheMixEditor());
    auto* remove = mixes->findChild<QPushButton*>("cmdRemoveFeed");
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(world.sim().MixesCollection.empty());
    // A box that comes is noted and closed, so a failure ends the test instead of waiting in it.
    std::vector<std::string> boxes;
    QPointer<QMessageBox> seen;
    QTimer guard;
    guard.setInterval(20);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == seen) return;
        seen = box;
        boxes.push_back(box->text().toStdString());
        box->reject();
    });
    guard.start();
    int m = orca->mark();
    bool pressed = false;
    QObject::connect(remove, &QPushButton::clicked, [&] { pressed = true; });
    press(Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed; }));
    QWidget* at = QApplication::focusWidget();
    ASSERT_TRUE(mixes->isAncestorOf(at));
    press(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != at; }));
    const int next = orca->waitFor(saying(accessibleName(QApplication::focusWidget())), m);
    ASSERT_GE(next, 0) << orca->said(m);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    for (int i = m; i <= next; ++i)
        EXPECT_FALSE(orca->spoken()[i].contains("Are you sure") ||
                     orca->spoken()[i].contains("Confirm Delete"))
            << orca->said(m);
}

}  // namespace
}  // namespace vesk::shell
