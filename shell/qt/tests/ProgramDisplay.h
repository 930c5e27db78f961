#pragma once
// The real program's windows on the X display a test runs on, seen and driven through Xlib.
// Include it last: Xlib's macros (None, Bool, KeyPress...) would clash with Qt's names.

#include <QtGlobal>

#include <string>
#include <utility>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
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

    // Where the window's inside is on the screen.
    std::pair<int, int> position(Window w) const {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(d_, w, DefaultRootWindow(d_), 0, 0, &x, &y, &child);
        return {x, y};
    }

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
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &count)) return out;
        out.assign(children, children + count);
        if (children) XFree(children);
        return out;
    }

    qint64 cardinal(Window w, const char* name) const {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        qint64 value = -1;
        if (XGetWindowProperty(d_, w, XInternAtom(d_, name, False), 0, 1, False, XA_CARDINAL, &type, &format, &n,
                               &after, &data) == Success && data) {
            if (n == 1) value = static_cast<qint64>(*reinterpret_cast<unsigned long*>(data));
            XFree(data);
        }
        return value;
    }

    Display* d_;
};

}  // namespace vesk::shell
