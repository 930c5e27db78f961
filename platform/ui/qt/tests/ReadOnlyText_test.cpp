// A read-only text box (a file's folder) is entered without its text selected, whichever way the
// keyboard comes in, and assistive tools read its whole text and the selection the user makes in it.
// On a real display, for the keyboard focus.

#include "ui/qt/AccessibleRoles.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>

#include "WindowInput.h"
#include "ui/qt/Labels.h"

namespace vesk::ui::qt {
namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "ReadOnlyText_test";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = qApp ? nullptr : new QApplication(argc, argv);
    return instance ? *instance : *static_cast<QApplication*>(qApp);
}

const QString kFolder = "/home/ann/Kelmor/Vesk Files/Feed Libraries";

// A box to start from, the read-only folder named by its label "File &Path", and a box after it.
struct ReadOnlyText : ::testing::Test {
    QApplication& application = app();
    QWidget window;
    QLineEdit* before = new QLineEdit("Pelto Feed Library");
    QLineEdit* folder = new QLineEdit;
    QLineEdit* after = new QLineEdit("Herd");

    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QLabel("File &Path");
        layout->addWidget(before);
        layout->addWidget(label);
        layout->addWidget(folder);
        layout->addWidget(after);
        showAsReadOnlyText(folder);
        nameByLabel(label, folder);
        folder->setText(kFolder);
        ASSERT_TRUE(testing::showActive(&window));
    }
    QAccessibleInterface* accessible() const { return QAccessible::queryAccessibleInterface(folder); }
    // The text assistive tools read as selected, or "none".
    std::string selected() const {
        QAccessibleTextInterface* text = accessible()->textInterface();
        if (text == nullptr || text->selectionCount() == 0) return "none";
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        return text->text(start, end).toStdString();
    }
};

TEST_F(ReadOnlyText, EnteredByAnyKeyWithNothingSelected) {
    const struct {
        const char* way;
        QLineEdit* from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } ways[] = {{"Tab", before, Qt::Key_Tab, {}},
                {"Shift+Tab", after, Qt::Key_Tab, Qt::ShiftModifier},
                {"the label's access key", before, Qt::Key_P, Qt::AltModifier}};
    for (const auto& w : ways) {
        w.from->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.from->hasFocus(); })) << w.way;
        testing::key(folder, w.key, w.modifiers);
        ASSERT_TRUE(QTest::qWaitFor([&] { return folder->hasFocus(); })) << w.way;
        EXPECT_FALSE(folder->hasSelectedText()) << w.way;
        EXPECT_EQ(selected(), "none") << w.way;
    }
}

// The box is read-only text named by its label; its whole text is its line, in one run without
// attributes (a run given as empty makes a screen reader drop the line's last character).
TEST_F(ReadOnlyText, AssistiveToolsReadTheWholeTextAndTheUsersSelection) {
    QAccessibleInterface* box = accessible();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->role(), QAccessible::EditableText);
    EXPECT_TRUE(box->state().readOnly);
    EXPECT_FALSE(box->state().editable);
    EXPECT_EQ(box->text(QAccessible::Name), "File Path");
    QAccessibleTextInterface* text = box->textInterface();
    ASSERT_NE(text, nullptr);
    int start = -1, end = -1;
    for (int offset : {0, 10, int(kFolder.size())}) {
        EXPECT_EQ(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), kFolder) << offset;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(start, 0) << offset;
        EXPECT_EQ(end, kFolder.size()) << offset;
    }
    before->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return before->hasFocus(); }));
    testing::key(folder, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return folder->hasFocus(); }));
    testing::key(folder, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(selected(), kFolder.toStdString());
    EXPECT_EQ(text->cursorPosition(), folder->cursorPosition());
    testing::key(folder, Qt::Key_End);
    EXPECT_EQ(selected(), "none");
    EXPECT_EQ(folder->text(), kFolder);
}

}  // namespace
}  // namespace vesk::ui::qt
