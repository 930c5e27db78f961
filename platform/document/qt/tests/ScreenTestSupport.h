#pragma once
// Screen tests: input sent as X delivers it, to the top-level window at a point of a widget in
// it, and screenshots at the scale the test runs at.

#include <QDir>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <cmath>

#include "QtTestSupport.h"

// Qt's own hook (a friend of QCoreApplication) for delivering an event as the window system
// does; QTest has no wheel for windows, and only such an event travels up to the scroll area.
inline bool qt_sendSpontaneousEvent(QObject* receiver, QEvent* event) {
    return QCoreApplication::sendSpontaneousEvent(receiver, event);
}

namespace vesk::document::qt::testing {

inline QWindow* windowOf(QWidget* w) {
    return w->window()->windowHandle();
}

inline QPoint inWindow(QWidget* w, QPoint at) {
    return w->mapTo(w->window(), at);
}

// Shows `w` as a top-level window of the given size and waits until it is on screen and active.
inline bool showWindow(QWidget& w, QSize size) {
    w.resize(size);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

inline void click(QWidget* w, QPoint at) {
    QTest::mouseClick(windowOf(w), Qt::LeftButton, Qt::NoModifier, inWindow(w, at));
}
inline void click(QWidget* w) {
    click(w, w->rect().center());
}

// Turns the mouse wheel over `w` by `notches` (positive: away from the user, up the page).
inline void wheel(QWidget* w, QPoint at, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWindow* window = windowOf(w);
    const QPointF local = inWindow(w, at);
    QWheelEvent event(local, window->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    // As from the window system: a wheel the widget under the mouse leaves goes to its parents.
    qt_sendSpontaneousEvent(window, &event);
}

inline void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(windowOf(w), k, modifiers);
}

// Types `text` key by key into the window's focus widget.
inline void type(QWidget* w, const QString& text) {
    for (QChar c : text) QTest::keyClick(windowOf(w), c.toLatin1());
}

// The scale the test runs at (QT_SCALE_FACTOR), for screenshots at 100 % and 200 %.
inline double scaleFactor() {
    const double f = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    return f > 0 ? f : 1.0;
}

// Saves a picture of the window into the build tree for people to look at; names end in
// "@200" at 200 %.
inline bool saveScreenshot(QWidget& w, const QString& name) {
#ifdef VESK_SCREENSHOTS
    QDir().mkpath(VESK_SCREENSHOTS);
    const QString suffix = scaleFactor() > 1.0 ? QStringLiteral("@%1").arg(std::lround(scaleFactor() * 100)) : QString();
    return w.grab().save(QStringLiteral(VESK_SCREENSHOTS "/") + name + suffix + QStringLiteral(".png"));
#else
    (void)w;
    (void)name;
    return true;
#endif
}

}  // namespace vesk::document::qt::testing
