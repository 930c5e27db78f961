// Text boxes as assistive tools read them, read-only or editable, on their own or as the text of an
// editable combo box: the whole text in one run of attributes (a run given as empty makes a screen
// reader leave out the text's last character), the selection the user makes, and the edits a tool
// asks for made as typing makes them. A read-only box is entered without its text selected; the
// selection a box makes and drops by itself as the keyboard comes and goes is not told (a screen
// reader would say the text twice on the way in and "Text unselected" on the way out). Qt's
// accessibility is on only with a bus: CTest runs it under scripts/a11y-exec.

#include "ui/qt/AccessibleRoles.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "WindowInput.h"
#include "ui/qt/Labels.h"

namespace vesk::ui::qt {
namespace {

const QString kFolder = "/home/ann/Kelmor/Vesk Files/Feed Libraries";
const QString kName = "Pelto Feed Library";
const QString kHeader = "Medium Date (01-Jan-99)";

// The selection changes assistive tools are told of while a test listens, by the object they name.
std::vector<QObject*>* toldSelections = nullptr;

void listen(QAccessibleEvent* event) {
    // An event whose object has no valid interface goes to no tool.
    if (toldSelections != nullptr && event->type() == QAccessible::TextSelectionChanged &&
        event->accessibleInterface() != nullptr)
        toldSelections->push_back(event->object());
}

// A box to start from, the read-only folder "File &Path", the editable "Library &Name", the
// editable combo box "&Header", and a box after them.
struct TextBoxes : ::testing::Test {
    QApplication& application = testing::testApplication();
    QWidget window;
    QLineEdit* before = new QLineEdit("Herd");
    QLineEdit* folder = new QLineEdit;
    QLineEdit* name = new QLineEdit;
    QComboBox* header = new QComboBox;
    QLineEdit* after = new QLineEdit("Summary");
    std::vector<QObject*> selections;

    void SetUp() override {
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000))
            << "no accessibility bus: run under scripts/a11y-exec";
        installAccessibleInterfaces();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        header->setEditable(true);
        header->addItems({"Page Number", kHeader, "Group Name"});
        for (const auto& [caption, field] : {std::pair<const char*, QWidget*>{"File &Path", folder},
                                             {"Library &Name", name}, {"&Header", header}}) {
            auto* label = new QLabel(caption);
            layout->addWidget(label);
            layout->addWidget(field);
            nameByLabel(label, field);
        }
        layout->addWidget(after);
        showAsReadOnlyText(folder);
        folder->setText(kFolder);
        name->setText(kName);
        header->setCurrentText(kHeader);
        ASSERT_TRUE(testing::showActive(&window));
        toldSelections = &selections;
        QAccessible::installUpdateHandler(listen);
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(nullptr);
        toldSelections = nullptr;
    }
    static QAccessibleInterface* accessible(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }
    // The text assistive tools read as selected in `box`, or "none".
    static std::string selected(QLineEdit* box) {
        QAccessibleTextInterface* text = accessible(box)->textInterface();
        if (text == nullptr || text->selectionCount() == 0) return "none";
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        return text->text(start, end).toStdString();
    }
    void keyboardTo(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->hasFocus(); }));
    }
    int timesToldOf(QObject* o) const { return int(std::count(selections.begin(), selections.end(), o)); }
};

TEST_F(TextBoxes, AReadOnlyBoxIsEnteredByAnyKeyWithNothingSelected) {
    const struct {
        const char* way;
        QLineEdit* from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } ways[] = {{"Tab", before, Qt::Key_Tab, {}},
                {"Shift+Tab", name, Qt::Key_Tab, Qt::ShiftModifier},
                {"the label's access key", before, Qt::Key_P, Qt::AltModifier}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        ASSERT_NO_FATAL_FAILURE(keyboardTo(w.from));
        testing::key(folder, w.key, w.modifiers);
        ASSERT_TRUE(QTest::qWaitFor([&] { return folder->hasFocus(); }));
        EXPECT_FALSE(folder->hasSelectedText());
        EXPECT_EQ(selected(folder), "none");
    }
}

// Each box is text named by its label, read-only or editable as it is; its whole text is its line,
// in one run without attributes, wherever the run is asked for.
TEST_F(TextBoxes, AssistiveToolsReadTheWholeText) {
    const struct {
        const char* what;
        QLineEdit* box;
        const char* name;
        QString text;
        bool readOnly;
    } boxes[] = {{"read-only", folder, "File Path", kFolder, true},
                 {"editable", name, "Library Name", kName, false},
                 {"a combo box's", header->lineEdit(), "Header", kHeader, false}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.what);
        QAccessibleInterface* box = accessible(b.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->role(), QAccessible::EditableText);
        EXPECT_EQ(box->state().readOnly, b.readOnly);
        EXPECT_EQ(box->state().editable, !b.readOnly);
        EXPECT_EQ(box->text(QAccessible::Name), b.name);
        EXPECT_EQ(box->text(QAccessible::Value), b.text);
        EXPECT_EQ(box->editableTextInterface() != nullptr, !b.readOnly);
        QAccessibleTextInterface* text = box->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->characterCount(), b.text.size());
        int start = -1, end = -1;
        for (int offset : {0, 10, int(b.text.size()) - 1, int(b.text.size())}) {
            EXPECT_EQ(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), b.text) << offset;
            text->attributes(offset, &start, &end);
            EXPECT_EQ(start, 0) << offset;
            EXPECT_EQ(end, b.text.size()) << offset;
        }
    }
}

// The user's selection is read as the user makes it, in a read-only box as in an editable one.
TEST_F(TextBoxes, AssistiveToolsReadTheUsersSelection) {
    for (QLineEdit* box : {folder, name}) {
        SCOPED_TRACE(box == folder ? "read-only" : "editable");
        ASSERT_NO_FATAL_FAILURE(keyboardTo(box));
        testing::key(box, Qt::Key_End);
        testing::key(box, Qt::Key_Home, Qt::ShiftModifier);
        EXPECT_EQ(selected(box), box->text().toStdString());
        EXPECT_EQ(accessible(box)->textInterface()->cursorPosition(), box->cursorPosition());
        EXPECT_EQ(timesToldOf(box), 1);
        testing::key(box, Qt::Key_End);
        EXPECT_EQ(selected(box), "none");
    }
}

// An assistive tool's edits reach the box as typing does: the box's own edit signal, and nothing in
// a read-only box.
TEST_F(TextBoxes, AnAssistiveToolsEditsAreMadeAsTyping) {
    QSignalSpy typed(name, &QLineEdit::textEdited);
    QAccessibleEditableTextInterface* edit = accessible(name)->editableTextInterface();
    ASSERT_NE(edit, nullptr);
    const struct {
        const char* what;
        std::function<void()> edit;
        QString text;
    } steps[] = {{"insert", [&] { edit->insertText(0, "My "); }, "My Pelto Feed Library"},
                 {"delete", [&] { edit->deleteText(3, 9); }, "My Feed Library"},
                 {"replace", [&] { edit->replaceText(3, 7, "Mix"); }, "My Mix Library"},
                 {"past the end", [&] { edit->insertText(99, "!"); }, "My Mix Library"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.edit();
        EXPECT_EQ(name->text(), s.text);
    }
    // One edit signal each, none for the edit refused.
    EXPECT_EQ(typed.count(), 3);
    EXPECT_EQ(accessible(folder)->editableTextInterface(), nullptr);
    EXPECT_EQ(folder->text(), kFolder);
}

// Tab into the editable box and the combo box selects their text, Tab out drops the selection:
// neither is told, the boxes' selections are as ever.
TEST_F(TextBoxes, TheSelectionABoxMakesAsTheKeyboardComesAndGoesIsNotTold) {
    const struct {
        const char* what;
        QWidget* field;
        QLineEdit* box;
        QWidget* from;
    } fields[] = {{"editable", name, name, folder}, {"combo box", header, header->lineEdit(), name}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.what);
        ASSERT_NO_FATAL_FAILURE(keyboardTo(f.from));
        f.box->deselect();
        selections.clear();
        testing::key(f.from, Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.field->hasFocus(); }));
        EXPECT_EQ(f.box->selectedText(), f.box->text());
        EXPECT_EQ(selected(f.box), f.box->text().toStdString());
        testing::key(f.field, Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.field->hasFocus(); }));
        EXPECT_FALSE(f.box->hasSelectedText());
        EXPECT_EQ(timesToldOf(f.box), 0);
    }
}

}  // namespace
}  // namespace vesk::ui::qt
