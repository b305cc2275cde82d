/*
 * Looks at and closes other programs' windows through Qt's X connection. Since such a window can
 * vanish between two requests, each public function holds an ErrorTrap for its whole length and
 * reads failure from return values instead. TopLevelClients supplies the window ids that the other
 * functions can take, and an id may be stale by the time it is used.
 */
#include "platform/qt/desktop/x11_desktop.h"

#include <QGuiApplication>

#include "platform/qt/desktop/x11_connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform::qt::desktop::x11 {

namespace {

// A gone window must not end the program: swallow errors while we look.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Xlib has one error handler for the whole process, so traps must end in the reverse order of
// their making, as scoped locals do.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display) : display_(display) {
        // Errors of requests made before the trap still reach the handler they belong to.
        XSync(display_, False);
        previous_ = XSetErrorHandler(IgnoreErrors);
    }
    ~ErrorTrap() {
        // Errors arrive asynchronously; waiting for the server here brings those of our requests
        // in while they are still ignored. It also sends out whatever is queued, which
        // SendDeleteWindow relies on.
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }

  private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

std::vector<Window> Children(Display* display, Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children) {
        result.assign(children, children + count);  // bottom to top
    }
    if (children) XFree(children);
    return result;
}

bool HasProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // A length of 0 fetches no content: the type alone tells, as it stays None when the window
    // lacks the property.
    const int status = XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType,
                                          &type, &format, &items, &after, &data);
    if (data) XFree(data);
    return status == Success && type != None;
}

// Depth-first, the window itself before its children. A depth of 3 looks at the window and three
// levels below it; 0 means none was found.
Window FindClient(Display* display, Window window, Atom wm_state, int depth) {
    if (HasProperty(display, window, wm_state)) return window;
    if (depth == 0) return 0;
    for (Window child : Children(display, window)) {
        if (Window found = FindClient(display, child, wm_state, depth - 1)) return found;
    }
    return 0;
}

}  // namespace

std::vector<XWindow> TopLevelClients() {
    Display* display = QtDisplay();
    if (!display) return {};
    ErrorTrap trap(display);
    const Atom wm_state = XInternAtom(display, "WM_STATE", False);
    std::vector<XWindow> clients;
    const std::vector<Window> tops = Children(display, DefaultRootWindow(display));
    // The server lists children bottom to top, so walking backwards gives the topmost first.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        const Window client = FindClient(display, *it, wm_state, 3);
        clients.push_back(client ? client : *it);
    }
    return clients;
}

std::optional<std::string> TitleUtf8(XWindow window) {
    Display* display = QtDisplay();
    if (!display) return std::nullopt;
    ErrorTrap trap(display);
    const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units: 4096 of them are 16384 bytes, and a longer title is cut
    // there.
    if (XGetWindowProperty(display, window, net_wm_name, 0, 4096, False, utf8, &type, &format,
                           &items, &after, &data) == Success &&
        type == utf8 && format == 8 && data) {
        std::string title(reinterpret_cast<char*>(data), items);
        XFree(data);
        return title;
    }
    if (data) XFree(data);
    XTextProperty property{};
    // A missing WM_NAME and a gone window both fail here. Asking for the attributes tells them
    // apart: an untitled window gives an empty string, a gone one nullopt.
    if (!XGetWMName(display, window, &property)) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
        return std::string();
    }
    std::string title;
    char** list = nullptr;
    int count = 0;
    // A positive result counts characters that could not be converted, and the list is still
    // usable; only negative values are errors.
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && list) {
        for (int i = 0; i < count; ++i) title += list[i];
        XFreeStringList(list);
    }
    if (property.value) XFree(property.value);
    return title;
}

void SendDeleteWindow(XWindow window) {
    Display* display = QtDisplay();
    if (!display) return;
    ErrorTrap trap(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
}

bool IsSelfOrAncestor(XWindow candidate, XWindow window) {
    Display* display = QtDisplay();
    if (!display) return false;
    ErrorTrap trap(display);
    const Window root_window = DefaultRootWindow(display);
    // Climbs from parent to parent and stops before the root, so the root as candidate gives
    // false. A window that vanishes on the way also ends the climb with false.
    for (Window w = window; w && w != root_window;) {
        if (w == candidate) return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, w, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        w = parent;
    }
    return false;
}

}  // namespace platform::qt::desktop::x11
