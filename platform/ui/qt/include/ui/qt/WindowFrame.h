#pragma once
// A top-level window's frame as the window manager has drawn it.

#include <QMargins>
#include <QRect>
#include <QWidget>
#include <QWindow>

namespace vesk::ui::qt {

// The frame around a window, or no margins while it is not known. Read afresh from the window
// rather than from QWidget::frameGeometry(): on X, Qt may first measure the frame before the
// window manager has sized it, which gives negative margins (a frame smaller than the window),
// and a widget keeps that first answer until the window next moves.
inline QMargins knownFrame(const QWidget& window) {
    if (!window.isWindow() || (window.windowFlags() & Qt::FramelessWindowHint)) return {};
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr) return {};
    const QMargins m = handle->frameMargins();
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0) return {};
    return m;
}

// The window with its frame, in global coordinates.
inline QRect framedGeometry(const QWidget& window) { return window.geometry().marginsAdded(knownFrame(window)); }

}  // namespace vesk::ui::qt
