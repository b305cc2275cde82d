// The advert page's copy and the channel window's toggle.
#include "channel/qivdownserver.h"
#include "kit/files.h"
#include "newsbrowser/form1.h"
#include "state/show_context.h"

void TForm1::WebBrowser4DocumentComplete(TObject* /*Sender*/, const WideText& /*URL*/) {
    StoreAdvertCopy();
}

void TForm1::StoreAdvertCopy() {
    const Text path = "c:\\myad.dat";
    if (kit::FileExists(path)) kit::DeleteFile(path);
    advert_strip().SaveDocument(app::ToUrlBuffer(context_, path));
}

// Both side panels are bound here.
void TForm1::Panel2Click(TObject* /*Sender*/) {
    ToggleChannelWindow();
}

// The toggle panel's colour is its only state: green means the channel window
// was last shown (or never toggled), olive that it was last hidden.
void TForm1::ToggleChannelWindow() {
    const bool hide = channel_toggle().Color() == kit::clGreen;
    channel_toggle().SetColor(hide ? kit::clOlive : kit::clGreen);
    cycle_timer().SetEnabled(hide);
    Tqivdownserver* channel = channel_window_;
    if (!channel) return;
    if (hide) {
        channel->Hide();
    } else {
        channel->Show();
        channel->BringToFront();
    }
}
