#include "newsbrowser/advert_toggle.h"

#include "channel/qivdownserver.h"
#include "kit/files.h"
#include "state/show_context.h"

namespace newsbrowser {

void StoreAdvertCopy(MainCore& core) {
    const kit::Text path = "c:\\myad.dat";
    const kit::Drives& drives = core.context.drives;
    if (drives.FileExists(path)) drives.DeleteFile(path);
    core.advert_strip.SaveDocument(app::ToUrlBuffer(core.context, path));
}

// The toggle panel's colour is its only state: green means the channel window
// was last shown (or never toggled), olive that it was last hidden.
void ToggleChannelWindow(MainCore& core) {
    const bool hide = core.channel_toggle.Color() == kit::clGreen;
    core.channel_toggle.SetColor(hide ? kit::clOlive : kit::clGreen);
    core.cycle_timer.SetEnabled(hide);
    Tqivdownserver* channel = core.channel_window;
    if (!channel) return;
    if (hide) {
        channel->Hide();
    } else {
        channel->Show();
        channel->BringToFront();
    }
}

}  // namespace newsbrowser
