// What a key changes, as Orca says it where the keyboard is, with the program driven by keys alone:
// the report preview's page and zoom (the Reports screen's and the group screen's quick report),
// Create Feed's categories named as one group as the keyboard comes to them, and a new feed or a
// copied group said as the list's new entry. CTest runs it under scripts/a11y-exec, which starts
// the buses.
#include <gtest/gtest.h>

#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "OrcaShellTest.h"
#include "OrcaSpeech.h"
#include "document/qt/PreviewToolBar.h"
#include "document/qt/PreviewWidget.h"
#include "editors/qt/CreateFeedDialog.h"
#include "editors/qt/GroupsView.h"

namespace vesk::shell {
namespace {

using testing::accessibleName;
using testing::saying;

// An utterance that is `text` alone.
QRegularExpression line(const QString& text) {
    return QRegularExpression("^" + QRegularExpression::escape(text) + "\\.?$");
}

struct ChangesSpokenByOrca : testing::OrcaShellTest {
    // Presses Tab, or Shift+Tab, until `target` has the keyboard, each press once Orca has said the
    // control reached (a key pressed before Orca speaks overtakes what it was about to say).
    void tabTo(QWidget* target, Qt::KeyboardModifiers modifiers = {}) {
        for (int i = 0; i < 16 && !target->hasFocus(); ++i) {
            QWidget* was = QApplication::focusWidget();
            const int m = orca->mark();
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Tab, modifiers));
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != was; }));
            const QString name = accessibleName(QApplication::focusWidget());
            if (!name.isEmpty()) {
                ASSERT_GE(orca->waitFor(saying(name), m), 0) << orca->said(m);
            }
        }
        ASSERT_TRUE(target->hasFocus()) << accessibleName(target).toStdString() << " not reached by Tab";
    }

    // `key` on the control with the keyboard changes what the preview shows: Orca then says the
    // bar's new page or zoom (`shown`) alone, where the keyboard is.
    void expectSaid(Qt::Key key, QLabel* shown, Qt::KeyboardModifiers modifiers = {}) {
        const QString before = shown->text();
        const int m = orca->mark();
        ASSERT_NO_FATAL_FAILURE(press(key, modifiers));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown->text() != before; })) << before.toStdString();
        EXPECT_GE(orca->waitFor(line(shown->text()), m), 0) << orca->said(m);
    }

    // Runs `steps` by `hand` in the modal dialog that the next key opens, once it is active: the
    // key's handling waits in the dialog until it closes.
    static void inTheDialog(QTimer& hand, std::function<void(QWidget*)> steps) {
        hand.setInterval(20);
        QObject::connect(&hand, &QTimer::timeout, &hand, [&hand, steps] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr || !dialog->isActiveWindow()) return;
            hand.stop();
            steps(dialog);
        });
        hand.start();
    }

    // The preview of `screen` shown by Alt+`key`, at least two pages, with the keyboard on its
    // pages (reached by Tab where it lands elsewhere), said by Orca.
    void openPreview(QWidget* screen, Qt::Key key) {
        const int m = orca->mark();
        ASSERT_NO_FATAL_FAILURE(press(key, Qt::AltModifier));
        preview = screen->findChild<document::qt::PreviewWidget*>();
        bar = screen->findChild<document::qt::PreviewToolBar*>();
        ASSERT_TRUE(preview != nullptr && bar != nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible() && preview->pageCount() >= 2; },
                                    ui::qt::testing::OrcaSpeech::kGuardMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isAncestorOf(QApplication::focusWidget()) || preview->hasFocus(); }));
        ASSERT_GE(orca->waitFor(saying(accessibleName(QApplication::focusWidget())), m), 0) << orca->said(m);
        ASSERT_NO_FATAL_FAILURE(tabTo(preview));
        ASSERT_EQ(bar->pageLabel()->text(), QString("Page 1 of %1").arg(preview->pageCount()));
    }

    document::qt::PreviewWidget* preview = nullptr;
    document::qt::PreviewToolBar* bar = nullptr;
};

// Reports: View Report, then the pages by Page Down and Page Up on the preview and by the bar's Next
// Page, and the zoom by Zoom In and Zoom Out: each new page ("Page 2 of 2") and zoom ("125%") is
// said as the key makes it.
TEST_F(ChangesSpokenByOrca, TheReportPreviewSaysItsPageAndZoomAsTheyChange) {
    world.settings().DefaultGroupReportComponents = 3;  // the first two group reports ticked
    ASSERT_EQ(w->MoveTo("Reports"), "OK");
    QWidget* screen = w->shownScreen();
    auto* groups = screen->findChild<QListWidget*>("lstGroups");
    ASSERT_NE(groups, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return groups->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(startOrca(groups));
    ASSERT_NO_FATAL_FAILURE(openPreview(screen, Qt::Key_R));

    ASSERT_NO_FATAL_FAILURE(expectSaid(Qt::Key_PageDown, bar->pageLabel()));
    EXPECT_EQ(preview->previewPage(), 2);
    ASSERT_NO_FATAL_FAILURE(expectSaid(Qt::Key_PageUp, bar->pageLabel()));
    ASSERT_NO_FATAL_FAILURE(tabTo(bar->nextButton()));
    ASSERT_NO_FATAL_FAILURE(expectSaid(Qt::Key_Space, bar->pageLabel()));
    EXPECT_EQ(bar->pageLabel()->text(), QString("Page 2 of %1").arg(preview->pageCount()));
    ASSERT_NO_FATAL_FAILURE(tabTo(bar->zoomInButton()));
    ASSERT_NO_FATAL_FAILURE(expectSaid(Qt::Key_Space, bar->zoomLabel()));
    ASSERT_NO_FATAL_FAILURE(tabTo(bar->zoomOutButton(), Qt::ShiftModifier));
    ASSERT_NO_FATAL_FAILURE(expectSaid(Qt::Key_Space, bar->zoomLabel()));
}

// The group screen's quick report (the Ration page's View): one preview serves both screens, so a
// page and a zoom reached here are said too.
TEST_F(ChangesSpokenByOrca, TheQuickReportPreviewSaysItsPageAndZoomAsTheyChange) {
    ASSERT_EQ(w->MoveTo("Groups"), "OK");
    auto* view = w->findChild<editors::views::GroupsView*>();
    ASSERT_NE(view, nullptr);
    view->tabs()->setCurrentIndex(3);
    auto* report = view->quickReportList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return report->isVisible(); }));
    ASSERT_EQ(report->currentText(), "Summary Report");
    ASSERT_NO_FATAL_FAILURE(startOrca(report));
    ASSERT_NO_FATAL_FAILURE(openPreview(view, Qt::Key_W));
    ASSERT_NO_FATAL_FAILURE(expectSaid(Qt::Key_PageDown, bar->pageLabel()));
    EXPECT_EQ(preview->previewPage(), 2);
    ASSERT_NO_FATAL_FAILURE(tabTo(bar->zoomOutButton()));
    ASSERT_NO_FATAL_FAILURE(expectSaid(Qt::Key_Space, bar->zoomLabel()));
}

// Create Feed, from the feeds list by its access key and from its button by Space: the keyboard
// comes to the categories with their group's name said, and leaving the group and coming back says
// it again; Create Feed puts the keyboard on the list's new entry, which is said.
TEST_F(ChangesSpokenByOrca, ACreatedFeedIsSaidAsTheListsNewEntry) {
    ASSERT_EQ(w->MoveTo("Feeds"), "OK");
    QListWidget* list = nullptr;
    for (auto* l : w->shownScreen()->findChildren<QListWidget*>())
        if (accessibleName(l) == "Feeds Collection List") list = l;
    ASSERT_NE(list, nullptr);
    auto* create = w->shownScreen()->findChild<QPushButton*>("createFeed");
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(startOrca(list));
    const struct {
        const char* way;
        QWidget* from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int downs;  // arrow presses from Grass Forage to the category chosen
    } ways[] = {{"Alt+C from the list", list, Qt::Key_C, Qt::AltModifier, 1},
                {"Space on Create Feed", create, Qt::Key_Space, {}, 2}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        ASSERT_NO_FATAL_FAILURE(tabTo(way.from));
        const int count = list->count();
        int opened = orca->mark(), closing = -1;
        QString category;
        QTimer hand;
        inTheDialog(hand, [&](QWidget* dialog) {
            auto* first = dialog->findChild<QRadioButton*>("optGrassForage");
            ASSERT_NE(first, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }));
            const int said = orca->waitFor(saying("Grass Forage"), opened);
            ASSERT_GE(said, 0) << orca->said(opened);
            const int named = orca->find(saying("Category"), opened);
            EXPECT_TRUE(named >= 0 && named < said) << orca->said(opened);
            for (int i = 0; i < way.downs; ++i) ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Down));
            category = static_cast<QRadioButton*>(QApplication::focusWidget())->text();
            ASSERT_GE(orca->waitFor(saying(category), opened), 0) << orca->said(opened);
            // Out of the group and back: its name again, before the category.
            auto* button = dialog->findChild<QPushButton*>("cmdCreateFeed");
            ASSERT_NO_FATAL_FAILURE(tabTo(button));
            const int back = orca->mark();
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Tab, Qt::ShiftModifier));
            const int again = orca->waitFor(saying(category), back);
            ASSERT_GE(again, 0) << orca->said(back);
            const int renamed = orca->find(saying("Category"), back);
            EXPECT_TRUE(renamed >= 0 && renamed < again) << orca->said(back);
            closing = orca->mark();
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F, Qt::AltModifier));
        });
        ASSERT_NO_FATAL_FAILURE(press(way.key, way.modifiers));
        // An access key clicks its button a moment later; the dialog opens and closes meanwhile.
        ASSERT_TRUE(QTest::qWaitFor([&] { return closing >= 0 && QApplication::activeModalWidget() == nullptr; },
                                    ui::qt::testing::OrcaSpeech::kGuardMs))
            << "the dialog did not open and close: " << orca->said(opened);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }))
            << "the keyboard is not on the list: " << orca->said(closing);
        ASSERT_EQ(list->count(), count + 1);
        const QString created = list->currentItem()->text();
        EXPECT_EQ(created, "Default " + category);
        EXPECT_GE(orca->waitFor(line(created), closing), 0) << orca->said(closing);
    }
}

// Copy Selected Group, from the group list by its access key and from its button by Space: the
// keyboard is on the list's new entry, the copy, which is said.
TEST_F(ChangesSpokenByOrca, ACopiedGroupIsSaidAsTheListsNewEntry) {
    ASSERT_EQ(w->MoveTo("Parameters"), "OK");
    auto* list = w->shownScreen()->findChild<QListWidget*>("lstAnimalGroup");
    auto* copy = w->shownScreen()->findChild<QPushButton*>("cmdCopyAnimalGroup");
    ASSERT_TRUE(list != nullptr && copy != nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(startOrca(list));
    const struct {
        const char* way;
        QWidget* from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } ways[] = {{"Alt+C from the list", list, Qt::Key_C, Qt::AltModifier},
                {"Space on Copy Selected Group", copy, Qt::Key_Space, {}}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        ASSERT_NO_FATAL_FAILURE(tabTo(way.from));
        const int count = list->count();
        const QString source = list->currentItem()->text();
        const int m = orca->mark();
        ASSERT_NO_FATAL_FAILURE(press(way.key, way.modifiers));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == count + 1 && list->hasFocus(); }))
            << "the keyboard is not on the list: " << orca->said(m);
        const QString copied = list->currentItem()->text();
        EXPECT_EQ(copied, "Copy of " + source);
        EXPECT_EQ(list->currentRow(), count);
        EXPECT_GE(orca->waitFor(line(copied), m), 0) << orca->said(m);
    }
}

}  // namespace
}  // namespace vesk::shell
