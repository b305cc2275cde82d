// The advert page's copy and the channel window's toggle.
#include "channel/qivdownserver.h"
#include "kit/files.h"
#include "newsbrowser/form1.h"
#include "state/shared_state.h"

void TForm1::WebBrowser4DocumentComplete(TObject* /*Sender*/, const WideText& /*URL*/) {
    const Text path = "c:\\myad.dat";
    if (kit::FileExists(path)) kit::DeleteFile(path);
    WebBrowser4->SaveDocument(app::ToUrlBuffer(path));
}

// Panel2's colour is the toggle's only state: green means the channel window
// was last shown (or never toggled), olive that it was last hidden.
void TForm1::Panel2Click(TObject* /*Sender*/) {
    const bool hide = Panel2->Color() == kit::clGreen;
    Panel2->SetColor(hide ? kit::clOlive : kit::clGreen);
    Timer1->SetEnabled(hide);
    Tqivdownserver* channel = app::qivdownserver;
    if (!channel) return;
    if (hide) {
        channel->Hide();
    } else {
        channel->Show();
        channel->BringToFront();
    }
}
