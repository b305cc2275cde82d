// Windows of other X11 clients for window tests, and activation through the
// X server, as the user's clicks or another program would bring it about.
#pragma once

#include <string>

class QWidget;
struct _XDisplay;  // Xlib's Display

namespace window_testing {

// A top-level window of a client of its own (a connection of its own to the
// X server, as another program's window), titled in UTF-8, that goes when
// asked to close.
class ForeignWindow {
  public:
    explicit ForeignWindow(const std::string& utf8_title);
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    bool Open() const { return display_ && !closed_; }
    // Handles this client's events; true once a close request has come.
    bool Closed();
    // Takes the input focus, as another program's window does.
    void Activate();

  private:
    _XDisplay* display_;
    unsigned long window_ = 0;
    unsigned long delete_window_ = 0;
    bool closed_ = false;
};

// Gives the input focus to a top-level window of this process through the X
// server (no window manager under Xvfb: focus is what makes a window active).
void ActivateThroughX11(QWidget* window);

}  // namespace window_testing
