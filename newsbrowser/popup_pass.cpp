#include "newsbrowser/popup_pass.h"

#include "kit/application.h"
#include "kit/show_log.h"

namespace {

// Titles are read with room for 99 bytes and the terminator.
constexpr int kTitleBufferBytes = 100;

// Closes the window when its title holds the pop-up marker; true if it did.
bool CloseIfPopup(kit::WindowId window, const kit::Text& marker) {
    kit::Platform& platform = kit::CurrentPlatform();
    // Our own windows carry status texts in their captions, which may hold
    // the marker; closing the main window would end the program.
    if (platform.IsOwnWindow(window)) return false;
    const kit::Text title = platform.WindowTitle(window, kTitleBufferBytes);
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
