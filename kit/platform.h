// The seam between the forms and the machine they run on: time, windows,
// message boxes and the desktop's top-level windows. The Qt platform and the
// simulator implement it (and the controls' factories, controls/control_factory.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/text.h"

namespace kit {

class TApplication;
class TForm;

// A top-level window of the desktop, as the platform identifies it.
using WindowId = std::uint64_t;

class Platform {
  public:
    virtual ~Platform() = default;

    // Milliseconds since the platform started (virtual time in the simulator).
    virtual std::int64_t NowMs() = 0;
    // Blocks the one thread: no event is handled meanwhile. A timer that came
    // due during the wait ticks once afterwards.
    virtual void Sleep(int ms) = 0;

    // A form and its controls exist: bind widgets and timers to the models.
    virtual void AttachForm(TForm& form) = 0;
    // The form is about to be destroyed: nothing may reach its models any more.
    virtual void DetachForm(TForm& form) { (void)form; }
    // Runs events until the application is terminated.
    virtual void RunLoop(TApplication& app) = 0;
    virtual void Quit() = 0;

    // A modal error box with the OK button.
    virtual void ErrorBox(const Text& caption, const Text& text) = 0;
    // One line of the program's log (already timestamped).
    virtual void Log(const std::string& line) = 0;

    // The desktop's top-level windows in stacking order, topmost first.
    virtual std::vector<WindowId> TopLevelWindows() = 0;
    // The title in GBK, at most max_bytes - 1 bytes of it.
    virtual Text WindowTitle(WindowId window, int max_bytes) = 0;
    // The system close command; returns when the window has handled it.
    virtual void SendCloseCommand(WindowId window) = 0;
    // True when the window is one of this program's own forms.
    virtual bool IsOwnWindow(WindowId window) = 0;
};

}  // namespace kit
