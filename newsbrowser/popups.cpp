// The pop-up closer.
#include "kit/application.h"
#include "kit/show_log.h"
#include "newsbrowser/form1.h"
#include "newsbrowser/popup_pass.h"
#include "state/show_context.h"

namespace {

// Titles are read with room for 99 bytes and the terminator.
constexpr int kTitleBufferBytes = 100;

// Closes the window when its title holds the pop-up marker; true if it did.
bool CloseIfPopup(kit::WindowId window, const kit::Text& marker) {
    kit::Platform& platform = kit::CurrentPlatform();
    // Our own windows carry status texts in their captions, which may hold
    // the marker; closing the main window would end the program.
    if (platform.IsOwnWindow(window)) return false;
    const Text title = platform.WindowTitle(window, kTitleBufferBytes);
    if (kit::FindPos(title, marker) == 0) return false;
    platform.SendCloseCommand(window);
    kit::NoteShow(kit::ShowEvent::PopupClosed, "\"" + kit::AnsiToUtf8(title) + "\"");
    return true;
}

}  // namespace

void RunPopupPass(const kit::Text& marker) {
    for (const kit::WindowId window : kit::CurrentPlatform().TopLevelWindows()) {
        if (CloseIfPopup(window, marker)) return;
    }
}

void TForm1::FormClick(TObject* /*Sender*/) {
    RunPopupPass(context_.PopupTitleMarker);
}
void TForm1::FormDeactivate(TObject* /*Sender*/) {
    RunPopupPass(context_.PopupTitleMarker);
}

// The periodic pass, as a click on the window runs it.
void TForm1::Timer4Timer(TObject* /*Sender*/) {
    RunPopupPass(context_.PopupTitleMarker);
}
