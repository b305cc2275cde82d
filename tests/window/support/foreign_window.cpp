/*
 * Creates and activates X11 windows over connections opened here, apart from Qt's own, so the X
 * server sees the requests as another client's. A ForeignWindow keeps its connection until it is
 * destroyed, and nothing reads its events in the background: a close request is answered only when
 * Closed is called. If no display can be opened, the calls do nothing.
 */
#include "window/support/foreign_window.h"

#include <QWidget>

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace window_testing {

ForeignWindow::ForeignWindow(const std::string& utf8_title) : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 40, 40, 320, 120, 0, 0,
                                  0xffffff);
    XStoreName(display_, window_, "pop-up");
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False), utf8, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(utf8_title.data()),
                    static_cast<int>(utf8_title.size()));
    Atom delete_window = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    delete_window_ = delete_window;
    // Announces that the window takes close requests as messages, which is what Closed looks for.
    XSetWMProtocols(display_, window_, &delete_window, 1);
    XMapRaised(display_, window_);
    XSync(display_, False);
}

ForeignWindow::~ForeignWindow() {
    if (display_) XCloseDisplay(display_);
}

bool ForeignWindow::Closed() {
    // XPending is asked first because XNextEvent blocks when no event is waiting.
    while (display_ && !closed_ && XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == ClientMessage &&
            static_cast<Atom>(event.xclient.data.l[0]) == delete_window_) {
            XDestroyWindow(display_, window_);
            XSync(display_, False);
            closed_ = true;
        }
    }
    return closed_;
}

void ForeignWindow::Activate() {
    if (!Open()) return;
    XRaiseWindow(display_, window_);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
}

void ActivateThroughX11(QWidget* window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    const auto id = static_cast<::Window>(window->winId());
    XRaiseWindow(display, id);
    // The window must be viewable by now, or the X server answers with a BadMatch error.
    XSetInputFocus(display, id, RevertToParent, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

}  // namespace window_testing
