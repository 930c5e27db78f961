#pragma once
// Input for screen tests, sent as X delivers it: to the top-level window, which routes it to
// the widget under the pointer or to the focus widget, so a routing fault shows as it would
// for a user. Positions are given in the coordinates of the widget named.

#include <QApplication>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vesk::ui::qt::testing {

// The test program's application object, made on first use.
inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "vesk_ui_qt_test";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = qApp ? nullptr : new QApplication(argc, argv);
    return instance ? *instance : *static_cast<QApplication*>(qApp);
}

// The top-level window that holds the widget, created on demand.
inline QWindow* windowOf(QWidget* w) {
    QWidget* top = w->window();
    if (!top->windowHandle()) top->winId();
    return top->windowHandle();
}

inline QPoint inWindow(QWidget* w, QPoint p) {
    return w->mapTo(w->window(), p.isNull() ? w->rect().center() : p);
}

inline void click(QWidget* w, QPoint p = {}, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(windowOf(w), button, mods, inWindow(w, p));
}

inline void doubleClick(QWidget* w, QPoint p = {}) {
    QTest::mouseDClick(windowOf(w), Qt::LeftButton, {}, inWindow(w, p));
}

// A key to the window that holds w; the window's focus widget (or an open popup) takes it.
inline void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(windowOf(w), k, mods);
}

// Typed text, one key at a time, to the window that holds w.
inline void type(QWidget* w, const QString& text) {
    for (QChar ch : text) QTest::keyClick(windowOf(w), ch.toLatin1());
}

// Shows a top-level widget and makes it the active window, so the focus and its events
// behave as on a desktop. It is done once the window system has given the window itself the
// focus: until then the focus may still be with the window made active before, and a prompt
// closing would give it back there.
inline bool showActive(QWidget* w) {
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) return false;
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w) &&
           QTest::qWaitFor([w] { return QGuiApplication::focusWindow() == w->windowHandle(); });
}

// Waits until the work that handlers queued for later (posted calls, zero-time timers) has run: a
// mark queued after it the same way runs after it.
inline bool runQueued() {
    QObject mark;
    bool ran = false;
    QTimer::singleShot(0, &mark, [&ran] { ran = true; });
    return QTest::qWaitFor([&ran] { return ran; }, 120000);
}

}  // namespace vesk::ui::qt::testing
