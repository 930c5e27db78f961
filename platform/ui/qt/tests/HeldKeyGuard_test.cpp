// One key press acts once with an assistive tool listening. A stand-in for Qt's bridge to the
// tool holds each press the window system delivers to a window and posts a copy of it later, as
// the bridge does once the tool has answered: the guarded window lets each copy through once,
// without a second shortcut check, and drops one for a window no longer shown.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "WindowInput.h"
#include "ui/qt/HeldKeyGuard.h"

namespace vesk::ui::qt {
namespace {

void ensureApp() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "held_keys_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Holds the key presses the window system brings to `window` and hands copies back on release(),
// as Qt's bridge does (installed after the guard, it sees them first, as the bridge's filter on
// the application does).
class Bridge : public QObject {
public:
    explicit Bridge(QWindow* window) : window_(window) { window->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !e->spontaneous()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        held_.push_back(std::make_unique<QKeyEvent>(k->type(), k->key(), k->modifiers(), k->nativeScanCode(),
                                                    k->nativeVirtualKey(), k->nativeModifiers(), k->text(),
                                                    k->isAutoRepeat(), k->count()));
        return true;
    }
    int holding() const { return int(held_.size()); }
    void release() {
        for (auto& k : held_)
            if (window_) QCoreApplication::postEvent(window_, k.release());
        held_.clear();
    }

private:
    QPointer<QWindow> window_;
    std::vector<std::unique_ptr<QKeyEvent>> held_;
};

struct WithApp {
    WithApp() { ensureApp(); }
};

struct HeldKeys : WithApp, ::testing::Test {
    HeldKeys() {
        guard = std::make_unique<HeldKeyGuard>();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(combo = new QComboBox);
        layout->addWidget(edit = new QLineEdit);
        combo->addItems({"Growing", "Lactating", "Dry"});
        QObject::connect(combo, &QComboBox::activated, [this] { ++chosen; });
        window.resize(300, 200);
    }
    ~HeldKeys() override { combo->hidePopup(); }

    std::unique_ptr<HeldKeyGuard> guard;
    QWidget window;
    QComboBox* combo;
    QLineEdit* edit;
    int chosen = 0;
};

// Return in a combo box's open list chooses its entry while Qt checks the press for shortcuts;
// the copy handed back must not choose it again.
TEST_F(HeldKeys, ReturnInAnOpenListChoosesOnce) {
    ASSERT_TRUE(testing::showActive(&window));
    combo->setFocus();
    combo->showPopup();
    QWidget* popup = combo->view()->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible() && popup->windowHandle() != nullptr; }));
    HeldKeyGuard::watch(popup->windowHandle());
    Bridge bridge(popup->windowHandle());
    combo->view()->setCurrentIndex(combo->model()->index(2, 0));
    QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
    ASSERT_EQ(bridge.holding(), 1);
    EXPECT_EQ(chosen, 1);
    // The user opens the list again and goes back to the first entry before the copy comes.
    combo->setCurrentIndex(0);
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    bridge.release();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(combo->currentIndex(), 0);
}

// A copy for a window that has gone meanwhile does nothing; a key typed into a shown window still
// arrives once, and a press the program sends itself is delivered once, unchecked.
TEST_F(HeldKeys, CopiesArriveOnceAndOnlyInShownWindows) {
    ASSERT_TRUE(testing::showActive(&window));
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    HeldKeyGuard::watch(window.windowHandle());
    int shortcuts = 0;
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), &window);
    QObject::connect(f5, &QShortcut::activated, [&] { ++shortcuts; });
    {
        Bridge bridge(window.windowHandle());
        QTest::keyClick(window.windowHandle(), Qt::Key_A);
        QTest::keyClick(window.windowHandle(), Qt::Key_F5);
        EXPECT_EQ(shortcuts, 1);
        EXPECT_EQ(bridge.holding(), 1);  // the shortcut's press never comes back
        bridge.release();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(edit->text(), "a");
        EXPECT_EQ(shortcuts, 1);
    }
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_EQ(edit->text(), "ab");
    {
        Bridge bridge(window.windowHandle());
        QTest::keyClick(window.windowHandle(), Qt::Key_C);
        window.hide();
        bridge.release();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(edit->text(), "ab");
    }
}

}  // namespace
}  // namespace vesk::ui::qt
