#pragma once
// The windows on the X display a test runs on (the real program's, or the test's own), seen and
// driven through a connection of the test's own.
// Include it last: Xlib's macros (None, Bool, KeyPress...) would clash with Qt's names.

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace vesk::shell {

// The program's windows as X shows them, and keys sent to them as X delivers a key.
class ProgramDisplay {
public:
    ProgramDisplay() : d_(XOpenDisplay(nullptr)) {}
    ~ProgramDisplay() {
        if (d_) XCloseDisplay(d_);
    }
    bool open() const { return d_ != nullptr; }

    // The program's top-level windows that show, bottom to top (a message box is last). Under a
    // window manager they are its clients, each inside a frame of its own.
    std::vector<Window> windowsOf(qint64 pid) const {
        std::vector<Window> out;
        for (Window w : topWindows()) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(d_, w, &a) || a.map_state != IsViewable || a.override_redirect) continue;
            if (cardinal(w, "_NET_WM_PID") == pid) out.push_back(w);
        }
        return out;
    }

    // The program's pop-ups that show (menus): windows of its own that no window manager frames.
    std::vector<Window> popupsOf(qint64 pid) const {
        std::vector<Window> out;
        for (Window w : rootChildren()) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(d_, w, &a) || a.map_state != IsViewable || !a.override_redirect) continue;
            if (cardinal(w, "_NET_WM_PID") == pid) out.push_back(w);
        }
        return out;
    }

    // The window that w belongs to as its dialog, or 0.
    Window transientFor(Window w) const {
        Window owner = 0;
        return XGetTransientForHint(d_, w, &owner) ? owner : 0;
    }

    // Sends the window a ping (_NET_WM_PING), which its program answers once it has handled all
    // that X sent it before; returns the mark that answered() looks for.
    long ping(Window w) {
        const Window root = DefaultRootWindow(d_);
        // The answer goes to the root window.
        if (marks_ == 0) XSelectInput(d_, root, StructureNotifyMask);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d_, "_NET_WM_PING", False));
        e.xclient.data.l[1] = ++marks_;
        e.xclient.data.l[2] = static_cast<long>(w);
        XSendEvent(d_, w, False, NoEventMask, &e);
        XFlush(d_);
        return marks_;
    }
    // Whether the answer to a ping has come; reads what has arrived without waiting, for a test
    // whose own event loop answers (its own windows).
    bool answered(long mark) { return waitForEvent(0, isAnswer(mark)); }
    // A ping and the wait for its answer, from a program that runs on its own; false when none
    // comes within ms (a hang guard).
    bool caughtUp(Window w, int ms = 120000) { return waitForEvent(ms, isAnswer(ping(w))); }

    // Waits until the window manager has handled all that X sent it before (a window's map, a
    // program's request to move its window): it is asked for the frame of a window it does not
    // manage, which it answers in turn. True at once without a window manager; false when no answer
    // comes within ms (a hang guard).
    bool managerCaughtUp(int ms = 120000) {
        const Window root = DefaultRootWindow(d_);
        if (cardinal(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) <= 0) return true;
        const Atom extents = XInternAtom(d_, "_NET_FRAME_EXTENTS", False);
        const Window probe = XCreateSimpleWindow(d_, root, 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(d_, probe, PropertyChangeMask);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = probe;
        e.xclient.message_type = XInternAtom(d_, "_NET_REQUEST_FRAME_EXTENTS", False);
        e.xclient.format = 32;
        XSendEvent(d_, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
        const bool got = waitForEvent(ms, [&](const XEvent& a) {
            return a.type == PropertyNotify && a.xproperty.window == probe && a.xproperty.atom == extents;
        });
        XDestroyWindow(d_, probe);
        XFlush(d_);
        return got;
    }

    // Where the window's inside is on the screen.
    std::pair<int, int> position(Window w) const {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(d_, w, DefaultRootWindow(d_), 0, 0, &x, &y, &child);
        return {x, y};
    }

    // Where the window's inside is once its program and the window manager are done with it: each
    // round lets the program answer what X told it and then the window manager answer the requests
    // that made (the program answers a second ping only after it has dealt with what the first
    // brought in), until a round moves the window no more. {-1, -1} when one of them hangs.
    std::pair<int, int> settledPosition(Window w) {
        std::pair<int, int> before = position(w);
        for (;;) {
            if (!caughtUp(w) || !caughtUp(w) || !managerCaughtUp()) return {-1, -1};
            const std::pair<int, int> now = position(w);
            if (now == before) return now;
            before = now;
        }
    }

    // The size of the window's inside.
    std::pair<int, int> size(Window w) const {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d_, w, &a)) return {0, 0};
        return {a.width, a.height};
    }

    Atom atom(const char* name) const { return XInternAtom(d_, name, False); }
    Window root() const { return DefaultRootWindow(d_); }

    std::string title(Window w) const {
        const Atom utf8 = XInternAtom(d_, "UTF8_STRING", False);
        const Atom name = XInternAtom(d_, "_NET_WM_NAME", False);
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        std::string out;
        if (XGetWindowProperty(d_, w, name, 0, 1024, False, utf8, &type, &format, &n, &after, &data) == Success &&
            data) {
            out.assign(reinterpret_cast<char*>(data), n);
            XFree(data);
        }
        return out;
    }

    // Gives the window the keyboard, as a click on it would; Qt makes it the active window.
    void focus(Window w) {
        XSetInputFocus(d_, w, RevertToParent, CurrentTime);
        XFlush(d_);
    }

    void key(Window w, KeySym sym, unsigned modifiers = 0) {
        XKeyEvent e{};
        e.display = d_;
        e.window = w;
        e.root = DefaultRootWindow(d_);
        e.time = CurrentTime;
        e.same_screen = True;
        e.keycode = XKeysymToKeycode(d_, sym);
        e.state = modifiers;
        e.type = KeyPress;
        XSendEvent(d_, w, True, KeyPressMask, reinterpret_cast<XEvent*>(&e));
        e.type = KeyRelease;
        XSendEvent(d_, w, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
        XFlush(d_);
    }

    // A click of the left button at (x, y) inside the window, as X delivers it.
    void click(Window w, int x, int y) {
        XButtonEvent e{};
        e.display = d_;
        e.window = w;
        e.root = DefaultRootWindow(d_);
        e.time = CurrentTime;
        e.same_screen = True;
        e.x = x;
        e.y = y;
        const auto [left, top] = position(w);
        e.x_root = left + x;
        e.y_root = top + y;
        e.button = Button1;
        // To the window's own program: a program that takes the pointer through the input extension
        // has not asked X for these events.
        e.type = ButtonPress;
        XSendEvent(d_, w, False, NoEventMask, reinterpret_cast<XEvent*>(&e));
        e.type = ButtonRelease;
        e.state = Button1Mask;
        XSendEvent(d_, w, False, NoEventMask, reinterpret_cast<XEvent*>(&e));
        XFlush(d_);
    }

    // The window manager's close button.
    void close(Window w) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d_, w, False, NoEventMask, &e);
        XFlush(d_);
    }

private:
    std::function<bool(const XEvent&)> isAnswer(long mark) const {
        const Atom protocols = XInternAtom(d_, "WM_PROTOCOLS", False);
        const Atom ping = XInternAtom(d_, "_NET_WM_PING", False);
        return [=, root = DefaultRootWindow(d_)](const XEvent& a) {
            return a.type == ClientMessage && a.xclient.window == root && a.xclient.message_type == protocols &&
                   a.xclient.data.l[0] == static_cast<long>(ping) && a.xclient.data.l[1] == mark;
        };
    }

    // Reads this connection's events until one is wanted; false when none is within ms.
    template <class Wanted>
    bool waitForEvent(int ms, Wanted wanted) {
        XFlush(d_);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (wanted(e)) return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            if (left <= 0) return false;
            pollfd p{ConnectionNumber(d_), POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(left));
        }
    }

    std::vector<Window> rootChildren() const {
        std::vector<Window> out;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &count)) return out;
        out.assign(children, children + count);
        if (children) XFree(children);
        return out;
    }

    // The window manager's list of its clients, bottom to top; without one, the root's children.
    std::vector<Window> topWindows() const {
        std::vector<Window> out;
        const Atom list = XInternAtom(d_, "_NET_CLIENT_LIST_STACKING", False);
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d_, DefaultRootWindow(d_), list, 0, 4096, False, XA_WINDOW, &type, &format, &n, &after,
                               &data) == Success && data) {
            const auto* ids = reinterpret_cast<unsigned long*>(data);
            out.assign(ids, ids + n);
            XFree(data);
            if (!out.empty()) return out;
        }
        return rootChildren();
    }

    qint64 cardinal(Window w, const char* name, Atom wanted = XA_CARDINAL) const {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        qint64 value = -1;
        if (XGetWindowProperty(d_, w, XInternAtom(d_, name, False), 0, 1, False, wanted, &type, &format, &n, &after,
                               &data) == Success && data) {
            if (n == 1) value = static_cast<qint64>(*reinterpret_cast<unsigned long*>(data));
            XFree(data);
        }
        return value;
    }

    Display* d_;
    long marks_ = 0;
};

}  // namespace vesk::shell
