// The X11 desktop's top-level windows: enumerate, read titles, ask to close.
// Works on the display connection Qt uses; without X11 there are no windows.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::qt::desktop::x11 {

using XWindow = unsigned long;

// Client windows in stacking order, topmost first. With a window manager the
// client inside each frame (the window carrying WM_STATE); without one the
// root's children themselves.
std::vector<XWindow> TopLevelClients();
// The title in UTF-8: _NET_WM_NAME, else WM_NAME; nullopt for a gone window.
std::optional<std::string> TitleUtf8(XWindow window);
// WM_DELETE_WINDOW, flushed to the server.
void SendDeleteWindow(XWindow window);
// True when candidate is window itself or one of its ancestors below the root.
bool IsSelfOrAncestor(XWindow candidate, XWindow window);

}  // namespace platform::qt::desktop::x11
