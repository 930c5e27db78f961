// The page keys on a small tabbed screen, on a real display with the keys sent to the window:
// a page turned from a control outside the tab control takes the keyboard, at the control the
// screen names or at its first control shown; on the tab bar and inside a page the keyboard
// stays where the turn leaves it.

#include "ui/qt/PageKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "WindowInput.h"

namespace vesk::ui::qt {
namespace {

// A list above two pages: "first" has a hidden box, then a tick box and a box; "second" a box
// that is turned off, then two boxes.
struct Screen {
    QWidget window;
    QComboBox* list = new QComboBox;
    QTabWidget* tabs = new QTabWidget;
    QWidget* first = new QWidget;
    QWidget* second = new QWidget;
    QLineEdit* hidden = new QLineEdit(first);
    QCheckBox* tick = new QCheckBox("Tick", first);
    QLineEdit* firstBox = new QLineEdit(first);
    QLineEdit* off = new QLineEdit(second);
    QLineEdit* secondBox = new QLineEdit(second);
    QLineEdit* lastBox = new QLineEdit(second);

    explicit Screen(PageEntry entry = {}) {
        auto* layout = new QVBoxLayout(&window);
        list->addItems({"One", "Two"});
        layout->addWidget(list);
        for (QWidget* page : {first, second}) new QVBoxLayout(page);
        for (QWidget* w : std::initializer_list<QWidget*>{hidden, tick, firstBox}) first->layout()->addWidget(w);
        for (QWidget* w : {off, secondBox, lastBox}) second->layout()->addWidget(w);
        tabs->addTab(first, "First");
        tabs->addTab(second, "Second");
        layout->addWidget(tabs);
        hidden->hide();
        off->setEnabled(false);
        addPageKeys(&window, std::move(entry));
        window.resize(300, 300);
    }
};

std::string nameOf(QWidget* w) {
    return w ? w->objectName().toStdString() : std::string("nothing");
}

TEST(PageKeys, APageTurnedFromOutsideTakesTheKeyboard) {
    testing::testApplication();
    const struct {
        const char* from;  // list, bar or a page's control
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool named;       // the screen names where its pages are entered
        int page;         // reached
        const char* to;   // the control with the keyboard then
    } cases[] = {
        {"list", Qt::Key_PageDown, Qt::ControlModifier, false, 1, "secondBox"},
        {"list", Qt::Key_PageUp, Qt::ControlModifier, false, 1, "secondBox"},
        {"list", Qt::Key_Tab, Qt::ControlModifier, false, 1, "secondBox"},
        {"list", Qt::Key_PageDown, Qt::ControlModifier, true, 1, "lastBox"},
        {"bar", Qt::Key_PageDown, Qt::ControlModifier, false, 1, "bar"},
        {"firstBox", Qt::Key_PageDown, Qt::ControlModifier, true, 1, "secondBox"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to page " + std::to_string(c.page) + (c.named ? ", named" : ""));
        // A named entry may be any control of the page, here one its first Tab would pass.
        Screen s(c.named ? PageEntry([](QWidget* page) { return page->findChild<QLineEdit*>("lastBox"); }) : PageEntry());
        for (auto [w, name] : {std::pair<QWidget*, const char*>{s.list, "list"}, {s.tabs->tabBar(), "bar"},
                               {s.tick, "tick"}, {s.firstBox, "firstBox"}, {s.off, "off"}, {s.secondBox, "secondBox"},
                               {s.lastBox, "lastBox"}})
            w->setObjectName(name);
        ASSERT_TRUE(testing::showActive(&s.window));
        QWidget* from = s.window.findChild<QWidget*>(c.from);
        from->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return from->hasFocus(); }));
        testing::key(&s.window, c.key, c.mods);
        EXPECT_EQ(s.tabs->currentIndex(), c.page);
        EXPECT_EQ(nameOf(QApplication::focusWidget()), c.to);
    }
}

// Without a named control the first the page's focus order offers is taken, passing over those
// hidden or turned off.
TEST(PageKeys, ThePagesFirstControlIsTheFirstShownAndEnabled) {
    testing::testApplication();
    Screen s;
    EXPECT_EQ(firstControlOf(s.first), s.tick);
    EXPECT_EQ(firstControlOf(s.second), s.secondBox);
    s.tick->setEnabled(false);
    EXPECT_EQ(firstControlOf(s.first), s.firstBox);
    s.firstBox->hide();
    EXPECT_EQ(firstControlOf(s.first), nullptr);
}

}  // namespace
}  // namespace vesk::ui::qt
