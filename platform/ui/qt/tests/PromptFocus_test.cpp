// A prompt answered by keyboard gives the user back the window and the control they were in,
// also when that window is not the prompts' parent (a second top-level window of the program).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "WindowInput.h"
#include "ui/qt/QtPrompts.h"

namespace vesk::ui {
namespace {

namespace input = qt::testing;

void ensureApp() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "prompt_focus_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

struct WithApp {
    WithApp() { ensureApp(); }
};

// The program's main window and a second window of its own over it, each with controls.
struct TwoWindows : ::testing::Test, WithApp {
    TwoWindows() {
        main.setObjectName("main");
        new QVBoxLayout(&main);
        main.layout()->addWidget(mainEdit = new QLineEdit);
        main.resize(400, 300);
        second = new QWidget(&main, Qt::Window);
        second->setObjectName("second");
        auto* l = new QVBoxLayout(second);
        l->addWidget(first = new QPushButton("First"));
        holder = new QWidget;
        holder->setObjectName("holder");
        holder->setFocusPolicy(Qt::StrongFocus);
        new QVBoxLayout(holder);
        holder->layout()->addWidget(editor = new QLineEdit);
        l->addWidget(holder);
        second->resize(300, 200);
    }
    // Shows a message box through the prompts and answers it with Esc, after `meanwhile`.
    void answerWithEscape(std::function<void()> meanwhile = {}) {
        QTimer::singleShot(0, [&, meanwhile] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            openedOver = box->parentWidget();
            transientFor = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
            // The user answers once the box has the keyboard.
            ASSERT_TRUE(QTest::qWaitFor([box] { return QGuiApplication::focusWindow() == box->windowHandle(); }));
            if (meanwhile) meanwhile();
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        });
        answer = prompts.messageBox("Cancel all changes?", "Cancel Changes?", Buttons::YesNo, Icon::Question);
    }

    QWidget main;
    QWidget* second = nullptr;
    QLineEdit* mainEdit = nullptr;
    QPushButton* first = nullptr;
    QWidget* holder = nullptr;
    QLineEdit* editor = nullptr;
    QtPrompts prompts{&main};
    QWidget* openedOver = nullptr;
    QWindow* transientFor = nullptr;
    Answer answer = Answer::OK;
};

TEST_F(TwoWindows, EscapeLeavesTheUserInTheWindowAndControlTheyWereIn) {
    ASSERT_TRUE(input::showActive(&main));
    ASSERT_TRUE(input::showActive(second));
    first->setFocus();
    answerWithEscape();
    EXPECT_EQ(answer, Answer::No);
    EXPECT_EQ(openedOver, second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == second; }))
        << "active: " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == first; }));
}

TEST_F(TwoWindows, AControlGoneMeanwhileLeavesTheFocusWithItsHolder) {
    ASSERT_TRUE(input::showActive(&main));
    ASSERT_TRUE(input::showActive(second));
    editor->setFocus();
    // The editor the prompt was about closes while it is open, as a grid's editor does.
    answerWithEscape([&] { editor->hide(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == second; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == holder; }));
}

TEST_F(TwoWindows, AControlGoneAsThePromptReturnsLeavesTheFocusWithItsHolder) {
    ASSERT_TRUE(input::showActive(&main));
    ASSERT_TRUE(input::showActive(second));
    editor->setFocus();
    // A grid closes the editor of a refused entry once the prompt has returned, before the
    // window manager has given the window back.
    answerWithEscape();
    editor->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == second; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == holder; }))
        << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}

TEST_F(TwoWindows, WithoutAnActiveWindowThePromptOpensOverTheParent) {
    ASSERT_TRUE(input::showActive(&main));
    mainEdit->setFocus();
    answerWithEscape();
    EXPECT_EQ(openedOver, &main);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == mainEdit; }));
}

// The prompts of a window that stays on top open over it while the user is in another window,
// and give it the keyboard, at the control it last had, when they close.
TEST_F(TwoWindows, AnOwnersPromptOpensOverItAndGivesItTheKeyboard) {
    second->setWindowFlag(Qt::WindowStaysOnTopHint);
    ASSERT_TRUE(input::showActive(&main));
    ASSERT_TRUE(input::showActive(second));
    first->setFocus();
    ASSERT_TRUE(input::showActive(&main));
    mainEdit->setFocus();
    prompts.setOwner(second);
    answerWithEscape();
    EXPECT_EQ(openedOver, second);
    ASSERT_NE(second->windowHandle(), nullptr);
    EXPECT_EQ(transientFor, second->windowHandle());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == second; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == first; }));
}

// A file's name typed into a file dialog opens the name box's list of matching files. Where the
// window manager gives the window back the focus while that list is still open (the dialog taken
// with Return, the list closing only with the dialog), Qt leaves the window without the keyboard:
// the window has it all the same once the dialog is gone.
TEST_F(TwoWindows, TheWindowIsActiveAfterAFileDialogClosedWithItsNameListOpen) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath("Grain.vskx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(input::showActive(&main));
    mainEdit->setFocus();
    bool listOpen = false;
    bool focusGivenBack = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }));
        // The list opens as the name is typed once the dialog has read the folder.
        auto* files = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(files, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return files->rowCount(files->index(folder.path())) > 0; }));
        input::type(dialog, "Gr");
        listOpen = QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; });
        // The dialog closes; the window manager gives the window the focus before the list closes.
        dialog->reject();
        main.windowHandle()->requestActivate();
        focusGivenBack = QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == main.windowHandle(); });
    });
    FileDialogOptions options;
    options.title = "Load Mix";
    options.initialFolder = folder.path().toStdString();
    EXPECT_EQ(prompts.openFileDialog(options), "");
    ASSERT_TRUE(listOpen);
    ASSERT_TRUE(focusGivenBack);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.isActiveWindow(); }))
        << "active: " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == mainEdit; }));
}

}  // namespace
}  // namespace vesk::ui
