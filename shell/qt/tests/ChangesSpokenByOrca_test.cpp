// What a key changes, as Orca says it where the keyboard is, with the program driven by keys alone:
// the report preview's page and zoom (the Reports screen's and the group screen's quick report),
// Create Feed's categories named as one group as the keyboard comes to them, and a new feed or a
// created or copied group said as the list's new entry, the animal types of Create Animal Group
// named as one group, and the group pages' frames inside frames said by their own captions. CTest
// runs it under scripts/a11y-exec, which starts the buses.
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "OrcaShellTest.h"
#include "OrcaSpeech.h"
#include "document/qt/PreviewToolBar.h"
#include "document/qt/PreviewWidget.h"
#include "editors/CreateGroupDialog.h"
#include "editors/qt/CreateFeedDialog.h"
#include "editors/qt/CreateGroupView.h"
#include "editors/qt/GroupsView.h"

namespace vesk::shell {
namespace {

using testing::accessibleName;
using testing::line;
using testing::saying;

// A way to give a command: a key pressed with the keyboard on a control (a list's access key, Space
// on a button), and, where the command opens a dialog of option buttons, the arrow presses from the
// first option to the one chosen.
struct KeyWay {
    const char* way;
    QWidget* from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int downs = 0;
};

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

    // `presses` Spaces on `button`, which has the keyboard, pressed in quick succession (each as X
    // delivers it, none waiting for the one before), take it to its end, `end` as `shown` shows it:
    // Orca says the end, the keyboard stays on the button, and one more Space changes nothing and
    // is met with silence until the keyboard moves on (Shift+Tab, whose control Orca says next).
    void expectEndSaid(QToolButton* button, int presses, QLabel* shown, const QString& end) {
        ASSERT_TRUE(button->hasFocus());
        const int m = orca->mark();
        QWindow* to = keyWindow();
        for (int i = 0; i < presses; ++i) ASSERT_TRUE(ui::qt::testing::xKey(to, Qt::Key_Space));
        ASSERT_TRUE(ui::qt::testing::letHeldKeysThrough(to, ui::qt::testing::OrcaSpeech::kGuardMs));
        EXPECT_EQ(shown->text().toStdString(), end.toStdString());
        EXPECT_TRUE(button->hasFocus());
        const int said = orca->waitFor(line(end), m);
        ASSERT_GE(said, 0) << orca->said(m);

        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Space));
        EXPECT_EQ(shown->text().toStdString(), end.toStdString());
        EXPECT_TRUE(button->hasFocus());
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Tab, Qt::ShiftModifier));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !button->hasFocus(); }));
        const int moved = orca->waitFor(saying(accessibleName(QApplication::focusWidget())), said + 1);
        ASSERT_GE(moved, 0) << orca->said(m);
        static const QRegularExpression change("^(Page \\d+ of \\d+|\\d+%)\\.?$");
        for (int i = said + 1; i < moved; ++i)
            EXPECT_FALSE(change.match(orca->spoken()[i]).hasMatch()) << "after the end: " << orca->said(m);
    }

    // Runs `steps` by `hand` in the modal dialog of class `Dialog` that the next key opens, once it
    // is active with the keyboard in it: the key's handling waits in the dialog until it closes.
    template <class Dialog = QDialog>
    static void inTheDialog(QTimer& hand, std::type_identity_t<std::function<void(Dialog*)>> steps) {
        hand.setInterval(20);
        QObject::connect(&hand, &QTimer::timeout, &hand, [&hand, steps] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isActiveWindow() || !dialog->isAncestorOf(QApplication::focusWidget()))
                return;
            hand.stop();
            steps(dialog);
        });
        hand.start();
    }

    // In a dialog of option buttons with the keyboard on `first`, opened at Orca's mark `opened`:
    // the group's name `group` is said before the option; `downs` presses of Down choose another
    // (`chosen`), which is said; Tab on to `button` and Shift+Tab back say the name again, before
    // the option.
    void expectNamedGroup(QRadioButton* first, const QString& group, int downs, QWidget* button, int opened,
                          QString& chosen) {
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }));
        const int said = orca->waitFor(saying(first->text()), opened);
        ASSERT_GE(said, 0) << orca->said(opened);
        const int named = orca->find(saying(group), opened);
        EXPECT_TRUE(named >= 0 && named < said) << orca->said(opened);
        for (int i = 0; i < downs; ++i) ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Down));
        auto* option = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        ASSERT_TRUE(option != nullptr && option->isChecked());
        chosen = option->text();
        ASSERT_GE(orca->waitFor(saying(chosen), opened), 0) << orca->said(opened);
        ASSERT_NO_FATAL_FAILURE(tabTo(button));
        const int back = orca->mark();
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Tab, Qt::ShiftModifier));
        const int again = orca->waitFor(saying(chosen), back);
        ASSERT_GE(again, 0) << orca->said(back);
        const int renamed = orca->find(saying(group), back);
        EXPECT_TRUE(renamed >= 0 && renamed < again) << orca->said(back);
    }

    // Once a dialog the key just pressed opens has closed, at Orca's mark `closing` (which its
    // steps set), the keyboard is on `list`, whose new last entry (`entry`) is current and said.
    void expectNewEntrySaid(QListWidget* list, int count, const int& closing, QString& entry) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return closing >= 0 && QApplication::activeModalWidget() == nullptr; },
                                    ui::qt::testing::OrcaSpeech::kGuardMs))
            << "the dialog did not open and close: " << orca->said(closing < 0 ? 0 : closing);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }))
            << "the keyboard is not on the list: " << orca->said(closing);
        ASSERT_EQ(list->count(), count + 1);
        EXPECT_EQ(list->currentRow(), count);
        entry = list->currentItem()->text();
        EXPECT_GE(orca->waitFor(line(entry), closing), 0) << orca->said(closing);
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

    // The Reports screen's View Report of the first two group reports, Orca started on the group
    // list: the keyboard on the pages, said.
    void openReportsPreview() {
        world.settings().DefaultGroupReportComponents = 3;  // the first two group reports ticked
        ASSERT_EQ(w->MoveTo("Reports"), "OK");
        QWidget* screen = w->shownScreen();
        auto* groups = screen->findChild<QListWidget*>("lstGroups");
        ASSERT_NE(groups, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return groups->isVisible(); }));
        ASSERT_NO_FATAL_FAILURE(startOrca(groups));
        ASSERT_NO_FATAL_FAILURE(openPreview(screen, Qt::Key_R));
    }

    document::qt::PreviewWidget* preview = nullptr;
    document::qt::PreviewToolBar* bar = nullptr;
};

// Reports: View Report, then the pages by Page Down and Page Up on the preview and by the bar's Next
// Page, and the zoom by Zoom In and Zoom Out: each new page ("Page 2 of 2") and zoom ("125%") is
// said as the key makes it.
TEST_F(ChangesSpokenByOrca, TheReportPreviewSaysItsPageAndZoomAsTheyChange) {
    ASSERT_NO_FATAL_FAILURE(openReportsPreview());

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

// Reports: Next Page, Previous Page, Zoom In and Zoom Out, each pressed quickly more often than it
// can act, stop at their ends ("Page 2 of 2", "Page 1 of 2", "400%", "25%"), which Orca says, with
// the keyboard on the button, where a further Space does nothing. A click on Next Page that reaches
// the last page is said too, where the keyboard is (the pages).
TEST_F(ChangesSpokenByOrca, TheReportPreviewsButtonsStopAtTheirEndsAndTheEndIsSaid) {
    ASSERT_NO_FATAL_FAILURE(openReportsPreview());
    const int pages = preview->pageCount();
    const auto page = [&](int n) { return QString("Page %1 of %2").arg(n).arg(pages); };

    ASSERT_NO_FATAL_FAILURE(tabTo(bar->nextButton()));
    ASSERT_NO_FATAL_FAILURE(expectEndSaid(bar->nextButton(), pages + 3, bar->pageLabel(), page(pages)));
    // Shift+Tab from Next Page has brought the keyboard to Previous Page.
    ASSERT_NO_FATAL_FAILURE(tabTo(bar->previousButton(), Qt::ShiftModifier));
    ASSERT_NO_FATAL_FAILURE(expectEndSaid(bar->previousButton(), pages + 3, bar->pageLabel(), page(1)));
    ASSERT_NO_FATAL_FAILURE(tabTo(bar->zoomInButton()));
    ASSERT_NO_FATAL_FAILURE(expectEndSaid(bar->zoomInButton(), 12, bar->zoomLabel(), "400%"));
    ASSERT_NO_FATAL_FAILURE(tabTo(bar->zoomOutButton(), Qt::ShiftModifier));
    ASSERT_NO_FATAL_FAILURE(expectEndSaid(bar->zoomOutButton(), 11, bar->zoomLabel(), "25%"));

    ASSERT_NO_FATAL_FAILURE(tabTo(preview));
    ASSERT_EQ(preview->previewPage(), 1);
    QToolButton* next = bar->nextButton();
    int m = -1;
    for (int i = 1; i < pages; ++i) {
        m = orca->mark();
        QTest::mouseClick(next->window()->windowHandle(), Qt::LeftButton, {},
                          next->mapTo(next->window(), next->rect().center()));
    }
    EXPECT_EQ(preview->previewPage(), pages);
    EXPECT_TRUE(preview->hasFocus());
    EXPECT_GE(orca->waitFor(line(page(pages)), m), 0) << orca->said(m);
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
    const KeyWay ways[] = {{"Alt+C from the list", list, Qt::Key_C, Qt::AltModifier, 1},
                           {"Space on Create Feed", create, Qt::Key_Space, {}, 2}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        ASSERT_NO_FATAL_FAILURE(tabTo(way.from));
        const int count = list->count();
        int opened = orca->mark(), closing = -1;
        QString category;
        QTimer hand;
        inTheDialog(hand, [&](QDialog* dialog) {
            ASSERT_NO_FATAL_FAILURE(expectNamedGroup(dialog->findChild<QRadioButton*>("optGrassForage"), "Category",
                                                     way.downs, dialog->findChild<QPushButton*>("cmdCreateFeed"),
                                                     opened, category));
            closing = orca->mark();
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F, Qt::AltModifier));
        });
        // An access key clicks its button a moment later; the dialog opens and closes meanwhile.
        ASSERT_NO_FATAL_FAILURE(press(way.key, way.modifiers));
        QString created;
        ASSERT_NO_FATAL_FAILURE(expectNewEntrySaid(list, count, closing, created));
        EXPECT_EQ(created, "Default " + category);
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
    const KeyWay ways[] = {{"Alt+C from the list", list, Qt::Key_C, Qt::AltModifier},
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

// Create Animal Group, from the group list by its access key and from its button by Space: the
// keyboard comes to the animal types with their group's name said ("Animal Type", the group
// screen's word for them), and coming back to them says it again; Create Group asks for the new
// group's name, Return keeps the one offered, and the keyboard is then on the list's new entry, the
// new group of the type chosen, which is said. Escape in the dialog gives the keyboard back to
// Create Animal Group, said, and adds nothing.
TEST_F(ChangesSpokenByOrca, ACreatedGroupIsSaidAsTheListsNewEntry) {
    ASSERT_EQ(w->MoveTo("Parameters"), "OK");
    auto* list = w->shownScreen()->findChild<QListWidget*>("lstAnimalGroup");
    auto* create = w->shownScreen()->findChild<QPushButton*>("cmdCreateAnimalGroup");
    ASSERT_TRUE(list != nullptr && create != nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(startOrca(list));
    const KeyWay ways[] = {{"Alt+A from the list", list, Qt::Key_A, Qt::AltModifier, 1},
                           {"Space on Create Animal Group", create, Qt::Key_Space, {}, 2}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        ASSERT_NO_FATAL_FAILURE(tabTo(way.from));
        const int count = list->count();
        const int opened = orca->mark();
        int closing = -1;
        QString type, offered;
        QTimer hand, prompt;
        inTheDialog(hand, [&](QDialog* dialog) {
            auto* view = qobject_cast<editors::views::CreateGroupView*>(dialog);
            ASSERT_NE(view, nullptr);
            ASSERT_NO_FATAL_FAILURE(expectNamedGroup(view->option(0), "Animal Type", way.downs,
                                                     dialog->findChild<QPushButton*>("cmdCreateGroup"), opened, type));
            inTheDialog<QInputDialog>(prompt, [&](QInputDialog*) {
                auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_NE(box, nullptr);
                offered = box->text();
                ASSERT_GE(orca->waitFor(saying(offered), opened), 0) << orca->said(opened);
                closing = orca->mark();
                ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Return));
            });
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_G, Qt::AltModifier));
        });
        ASSERT_NO_FATAL_FAILURE(press(way.key, way.modifiers));
        QString created;
        ASSERT_NO_FATAL_FAILURE(expectNewEntrySaid(list, count, closing, created));
        EXPECT_TRUE(created.startsWith("Default Animal Group")) << created.toStdString();
        EXPECT_EQ(created, offered);
        const editors::CreateGroupOption& chosen = editors::kCreateGroupOptions[static_cast<size_t>(way.downs)];
        EXPECT_EQ(type.toStdString(), chosen.caption);
        const auto group = world.sim().AnimalGroupsCollection.item(created.toStdString());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->AnimalType, chosen.animalType);
    }

    ASSERT_NO_FATAL_FAILURE(tabTo(create));
    const int count = list->count();
    const int opened = orca->mark();
    int closing = -1;
    QTimer hand;
    inTheDialog(hand, [&](QDialog* dialog) {
        auto* first = qobject_cast<editors::views::CreateGroupView*>(dialog)->option(0);
        ASSERT_GE(orca->waitFor(saying(first->text()), opened), 0) << orca->said(opened);
        closing = orca->mark();
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Escape));
    });
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Space));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing >= 0 && QApplication::activeModalWidget() == nullptr; },
                                ui::qt::testing::OrcaSpeech::kGuardMs))
        << orca->said(opened);
    ASSERT_TRUE(QTest::qWaitFor([&] { return create->hasFocus() && w->isActiveWindow(); })) << orca->said(closing);
    EXPECT_GE(orca->waitFor(saying(accessibleName(create)), closing), 0) << orca->said(closing);
    EXPECT_EQ(list->count(), count);
}

// The group pages' frames inside frames, entered by keys, are said by their own captions, never by
// the frame around them: Body Weight as the group of SBW and FBW (Tab from Mature, Alt+E, on
// Description), Milk Protein as the keyboard comes into it (Tab from Milk Fat, Alt+A, on
// Production) and Condition Score (its access key, Alt+C, from Milk Price, Alt+P).
TEST_F(ChangesSpokenByOrca, TheGroupPagesInnerFramesAreSaidByTheirOwnCaptions) {
    ASSERT_EQ(w->MoveTo("Groups"), "OK");
    auto* view = w->findChild<editors::views::GroupsView*>();
    ASSERT_NE(view, nullptr);
    auto* tabs = view->findChild<QTabWidget*>("InputsTabs");
    auto* group = view->findChild<QComboBox*>("cboAnimalGroup");
    ASSERT_TRUE(tabs != nullptr && group != nullptr);
    tabs->setCurrentIndex(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return group->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(startOrca(group));
    const struct {
        int page;
        Qt::Key from;  // Alt+key to the control the step starts on
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* to;  // the control the key reaches
        const char* frame;
        const char* outer;  // the frame around it
    } steps[] = {{0, Qt::Key_E, Qt::Key_Tab, {}, "optSBW", "Body Weight", "Animal"},
                 {1, Qt::Key_A, Qt::Key_Tab, {}, "txtMilkProtein", "Milk Protein", "Production"},
                 {1, Qt::Key_P, Qt::Key_C, Qt::AltModifier, "txtCS", "Condition Score", "Production"}};
    // An utterance that is a frame's caption alone, or with its role.
    const auto frameLine = [](const QString& caption) {
        return QRegularExpression("^" + QRegularExpression::escape(caption) + "( panel)?\\.?$");
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.to);
        if (tabs->currentIndex() != step.page) {
            const int m = orca->mark();
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_PageDown, Qt::ControlModifier));
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return tabs->currentIndex() == step.page && tabs->widget(step.page)->isAncestorOf(QApplication::focusWidget());
            }));
            ASSERT_GE(orca->waitFor(saying(accessibleName(QApplication::focusWidget())), m), 0) << orca->said(m);
        }
        QWidget* was = QApplication::focusWidget();
        int m = orca->mark();
        ASSERT_NO_FATAL_FAILURE(press(step.from, Qt::AltModifier));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != was; }));
        ASSERT_GE(orca->waitFor(saying(accessibleName(QApplication::focusWidget())), m), 0) << orca->said(m);
        auto* to = view->findChild<QWidget*>(step.to);
        ASSERT_NE(to, nullptr);
        m = orca->mark();
        ASSERT_NO_FATAL_FAILURE(press(step.key, step.modifiers));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QWidget* at = QApplication::focusWidget();
            return at == to || to->isAncestorOf(at);
        }));
        const QString name = accessibleName(QApplication::focusWidget());
        const int said = orca->waitFor(
            [&](const QString& s) { return s.contains(name) && !frameLine(step.frame).match(s).hasMatch(); }, m);
        ASSERT_GE(said, 0) << orca->said(m);
        const int framed = orca->find(frameLine(step.frame), m);
        EXPECT_TRUE(framed >= 0 && framed < said) << orca->said(m);
        const int outer = orca->find(frameLine(step.outer), m);
        EXPECT_TRUE(outer < 0 || outer > said) << orca->said(m);
    }
}

}  // namespace
}  // namespace vesk::shell
