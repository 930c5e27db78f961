// Editable text as Orca says it, reached by keys alone. A text box is read whole, its last
// character too: Create Mix's name in its input box, the file name in Save Simulation As (the
// program's own file dialog), and a new feed library's Library Name. An editable combo box (Options >
// Reports' Header / Footer font, the group's Intake Scalar) says its text once as it is entered, and
// nothing of a selection as it is left; the header and footer boxes of a side are told apart
// (Options > Reports, the Headers/Footers dialog). CTest runs it under scripts/a11y-exec, which
// starts the buses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "OrcaShellTest.h"
#include "feeddb/FeedLibrary.h"
#include "OrcaSpeech.h"

namespace vesk::shell {
namespace {

using testing::accessibleName;
using testing::saying;
using ui::qt::testing::OrcaSpeech;

// An utterance that is `text` alone, or `text` said selected.
QRegularExpression textSaid(const QString& text) {
    return QRegularExpression("^" + QRegularExpression::escape(text) + "( selected)?\\.?$");
}

// Runs `steps` from the event loop of the modal dialog `Dialog` once it has the keyboard (a dialog
// waits in the key that opened it, so the test goes on from inside it), and closes the dialog
// unanswered if the steps left it open.
template <class Dialog>
class InDialog {
public:
    explicit InDialog(std::function<void(Dialog*)> steps) : steps_(std::move(steps)) {
        look_.setInterval(20);
        QObject::connect(&look_, &QTimer::timeout, [this] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (d == nullptr || !d->isActiveWindow() || !d->isAncestorOf(QApplication::focusWidget())) return;
            look_.stop();
            const QPointer<Dialog> dialog = d;
            steps_(d);
            if (dialog && dialog->isVisible()) dialog->reject();
            done = true;
        });
        look_.start();
    }
    bool done = false;

private:
    std::function<void(Dialog*)> steps_;
    QTimer look_;
};

struct EditableTextSpokenByOrca : testing::OrcaShellTest {
    // Types `text` (lower-case letters and points) as X delivers keys.
    void type(const QString& text) {
        for (QChar c : text) {
            if (c == u'.') press(Qt::Key_Period);
            else press(Qt::Key(Qt::Key_A + (c.unicode() - u'a')));
        }
    }

    // The box with the keyboard, as Orca says it from `from` on: its name as a text, then its text
    // whole (alone or selected), never cut short by its last character.
    void expectReadWhole(QLineEdit* box, int from) {
        const QString text = box->text();
        ASSERT_GE(text.size(), 2);
        const QRegularExpression named("^" + QRegularExpression::escape(accessibleName(box)) + " text\\.?$");
        const int nameSaid = orca->waitFor(named, from);
        ASSERT_GE(nameSaid, 0) << orca->said(from);
        ASSERT_GE(orca->waitFor([](const QString&) { return true; }, nameSaid + 1), 0) << orca->said(from);
        EXPECT_TRUE(textSaid(text).match(orca->spoken()[nameSaid + 1]).hasMatch())
            << "\"" << text.toStdString() << "\" not said whole: " << orca->said(from);
    }
};

// View > Feeds, Alt+M to the mix editor, Alt+C (Create Mix): its input box opens with "Default Mix"
// selected, said whole; Escape leaves it and creates nothing.
TEST_F(EditableTextSpokenByOrca, CreateMixsNameIsReadWhole) {
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(Qt::Key_V, Qt::Key_F));
    int m = orca->mark();
    press(Qt::Key_M, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return w->presenter().mixEditorOpen() && QApplication::focusWidget() != nullptr &&
               QApplication::focusWidget()->objectName() == "cboMixName";
    }));
    ASSERT_GE(orca->waitFor(saying(accessibleName(QApplication::focusWidget())), m), 0) << orca->said(m);
    QString name;
    InDialog<QInputDialog> ask([&](QInputDialog*) {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr);
        name = box->text();
        EXPECT_EQ(box->selectedText(), name);
        expectReadWhole(box, m);
        press(Qt::Key_Escape);
    });
    m = orca->mark();
    press(Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ask.done; }, OrcaSpeech::kGuardMs)) << orca->said(m);
    EXPECT_EQ(name, "Default Mix");
    EXPECT_TRUE(world.sim().MixesCollection.empty());
}

// File > Save Simulation As: the program's own file dialog opens with the file name selected, said
// whole; Escape leaves it and saves nothing.
TEST_F(EditableTextSpokenByOrca, SaveAsFileNameIsReadWhole) {
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(Qt::Key_V, Qt::Key_F));
    QString name;
    const int m = orca->mark();
    InDialog<QFileDialog> save([&](QFileDialog*) {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr);
        name = box->text();
        expectReadWhole(box, m);
        press(Qt::Key_Escape);
    });
    choose(Qt::Key_F, Qt::Key_A);
    ASSERT_TRUE(QTest::qWaitFor([&] { return save.done; }, OrcaSpeech::kGuardMs)) << orca->said(m);
    EXPECT_TRUE(name.endsWith(".vsks")) << name.toStdString();
}

// Options > Feed Libraries, Alt+A (Add Library): a library is chosen by typing its file name in the
// file dialog; the Library Name box then takes the keyboard, a name is typed, Tab leaves the box and
// Shift+Tab comes back: the name is said whole. Cancel (Alt+C) drops the entry.
TEST_F(EditableTextSpokenByOrca, ANewLibrarysNameIsReadWhole) {
    // A library of no feeds, in the folder the file dialog opens in.
    const std::filesystem::path folder(world.settings().FeedLibraries.front().LibraryFilePath);
    std::filesystem::create_directories(folder);
    feeddb::FeedLibrary extra;
    ASSERT_TRUE(extra.create(folder / "extra.sqlite")) << extra.error().description;
    const size_t libraries = world.settings().FeedLibraries.size();
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(Qt::Key_O, Qt::Key_F));
    int m = orca->mark();
    InDialog<QFileDialog> open([&](QFileDialog*) {
        ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        ASSERT_GE(orca->waitFor(QRegularExpression("text"), m), 0) << orca->said(m);
        type("extra.sqlite");
        press(Qt::Key_Return);
    });
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.done; }, OrcaSpeech::kGuardMs)) << orca->said(m);
    QLineEdit* name = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        name = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return name != nullptr && accessibleName(name) == "Library Name";
    })) << orca->said(m);
    ASSERT_GE(orca->waitFor(saying("Library Name"), m), 0) << orca->said(m);
    type("mine");
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->text() == "mine"; }));
    m = orca->mark();
    press(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !name->hasFocus(); }));
    ASSERT_GE(orca->waitFor(saying(accessibleName(QApplication::focusWidget())), m), 0) << orca->said(m);
    m = orca->mark();
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));
    ASSERT_GE(orca->waitFor(saying("Library Name"), m), 0) << orca->said(m);
    expectReadWhole(name, m);
    press(Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !name->isEnabled(); }));
    EXPECT_EQ(world.settings().FeedLibraries.size(), libraries);
}

// An editable combo box entered by its access key says its text once, with the box, and Tab out of
// it says nothing of a selection and not the text again before the next control: Options > Reports'
// Header / Footer font (Alt+D), and the group's Intake Scalar (Alt+C, on the Ration page).
TEST_F(EditableTextSpokenByOrca, AnEditableComboSaysItsTextOnceAndIsLeftQuietly) {
    const struct {
        const char* where;
        Qt::Key menu, item;
        Qt::Key pageKey;  // a page to turn to (Ctrl+key), or none
        Qt::Key accessKey;
        const char* combo;
    } cases[] = {{"Options > Reports", Qt::Key_O, Qt::Key_R, Qt::Key_unknown, Qt::Key_D, "cboHeaderFont"},
                 {"Groups, Ration", Qt::Key_V, Qt::Key_G, Qt::Key_PageUp, Qt::Key_C, "cboIntakeScalar"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu(c.menu, c.item));
        auto* combo = w->shownScreen()->findChild<QComboBox*>(c.combo);
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->isEditable());
        if (c.pageKey != Qt::Key_unknown) {
            const int m = orca->mark();
            press(c.pageKey, Qt::ControlModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return combo->isVisible(); }));
            ASSERT_GE(orca->waitFor(saying(accessibleName(QApplication::focusWidget())), m), 0) << orca->said(m);
        }
        const QString text = combo->currentText();
        ASSERT_FALSE(text.isEmpty());
        int m = orca->mark();
        press(c.accessKey, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return combo->hasFocus(); }));
        const int named = orca->waitFor(saying(accessibleName(combo)), m);
        ASSERT_GE(named, 0) << orca->said(m);
        const int textAt = orca->waitFor(textSaid(text), named);
        ASSERT_GE(textAt, 0) << orca->said(m);
        press(Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !combo->hasFocus(); }));
        const QString next = accessibleName(QApplication::focusWidget());
        ASSERT_FALSE(next.isEmpty());
        const int nextSaid = orca->waitFor(saying(next), textAt + 1);
        ASSERT_GE(nextSaid, 0) << orca->said(m);
        int times = 0;
        for (int i = m; i < nextSaid; ++i) {
            const QString& s = orca->spoken()[i];
            times += textSaid(text).match(s).hasMatch() ? 1 : 0;
            EXPECT_FALSE(s.contains("selected")) << orca->said(m);
        }
        EXPECT_EQ(times, 1) << orca->said(m);
    }
}

// The header and footer boxes, reached by Tab, are each said by a name that tells header from
// footer ("Left Header", "Left Footer"), not by the side its caption shows, which the two boxes of
// a side share: on Options > Reports, from Default Zoom Mode (Alt+M), and in the Headers/Footers
// dialog that View Report opens on the Reports screen. The centre footer, always "Disclaimer",
// takes no keyboard.
TEST_F(EditableTextSpokenByOrca, TheHeaderAndFooterBoxesAreToldApart) {
    world.settings().ShowReportOptions = true;
    world.settings().DefaultGroupReportComponents = 1;  // the first group report ticked
    // From the control with the keyboard, said from `m` on, Tab on until each box of `root` has
    // been said.
    const auto tabThroughBoxes = [this](QWidget* root, int m) {
        const std::map<QString, QString> names = {{"cboLeftHeader", "Left Header"},
                                                  {"cboCenterHeader", "Center Header"},
                                                  {"cboRightHeader", "Right Header"},
                                                  {"cboLeftFooter", "Left Footer"},
                                                  {"cboRightFooter", "Right Footer"}};
        std::set<QString> heard;
        for (int i = 0; i < 12 && heard.size() < names.size(); ++i) {
            QWidget* at = QApplication::focusWidget();
            ASSERT_NE(at, nullptr);
            const auto box = names.find(at->objectName());
            if (box != names.end() && root->isAncestorOf(at)) {
                SCOPED_TRACE(box->second.toStdString());
                // The box as Orca names it: the utterance with its role.
                const int said = orca->waitFor(saying("combo box"), m);
                ASSERT_GE(said, 0) << orca->said(m);
                EXPECT_TRUE(orca->spoken()[said].startsWith(box->second + " ")) << orca->said(m);
                heard.insert(box->first);
            } else {
                ASSERT_GE(orca->waitFor(saying(accessibleName(at)), m), 0) << orca->said(m);
            }
            m = orca->mark();
            press(Qt::Key_Tab);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != at; }));
        }
        EXPECT_EQ(heard.size(), names.size());
    };

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(Qt::Key_O, Qt::Key_R));
    {
        SCOPED_TRACE("Options > Reports");
        auto* mode = w->shownScreen()->findChild<QComboBox*>("cboZoomMode");
        ASSERT_NE(mode, nullptr);
        const int m = orca->mark();
        press(Qt::Key_M, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return mode->hasFocus(); }));
        ASSERT_NO_FATAL_FAILURE(tabThroughBoxes(w->shownScreen(), m));
    }

    SCOPED_TRACE("Headers/Footers");
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(Qt::Key_F, Qt::Key_R));
    const int m = orca->mark();
    InDialog<QDialog> ask([&](QDialog* dialog) {
        ASSERT_EQ(dialog->objectName(), "frmReportText");
        ASSERT_NO_FATAL_FAILURE(tabThroughBoxes(dialog, m));
        press(Qt::Key_Escape);
    });
    press(Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ask.done; }, OrcaSpeech::kGuardMs)) << orca->said(m);
}

}  // namespace
}  // namespace vesk::shell
