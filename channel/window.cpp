// The channel window's start-up and its mouse rule.
#include "channel/movie_names.h"
#include "channel/qivdownserver.h"
#include "kit/application.h"
#include "kit/files.h"
#include "state/shared_state.h"

void Tqivdownserver::FormCreate(kit::TObject* /*Sender*/) {
    WebBrowser2->Navigate(app::ToUrlBuffer(app::ChannelPageUrl));

    // A request waiting from before is started before the playlist is built;
    // one still being written is left for the poll.
    if (!kit::FileExists(channel::QueueFile) || !ReadRequest()) {
        ListBox1->Items().Add(kit::Utf8ToAnsi("下载路径---"));
        ListBox1->Items().Add(kit::Utf8ToAnsi("电影名称---"));
        ListBox1->Items().Add(kit::Utf8ToAnsi("处理状态..."));
    }

    // Every entry matching *.swf, folders too, in the order the search gives.
    // A name the program's GBK cannot hold could be neither played nor
    // deleted under it: it is left out, and said so.
    std::vector<std::string> left_out;
    for (const auto& name : kit::FindEntries(kit::GetCurrentDir(), "*.swf", &left_out)) {
        ComboBox3->Items().Add(name);
    }
    for (const auto& name : left_out) {
        kit::Log("channel: movie " + name + " left out: its name has no GBK form, or holds a \\");
    }
    if (ComboBox3->ItemIndex() >= ComboBox3->Items().Count() || ComboBox3->ItemIndex() < 0) {
        ComboBox3->SetItemIndex(0);
    }
    ComboBox3->SetText(ComboBox3->Item(ComboBox3->ItemIndex()));
    Button2->Click();
}

// Any button hides the window: the right one through the close operation,
// which hides a window that is not the main one.
void Tqivdownserver::FormMouseDown(kit::TObject* /*Sender*/, kit::TMouseButton Button, int /*X*/,
                                   int /*Y*/) {
    if (Button == kit::TMouseButton::mbRight) {
        Close();
    } else {
        app::qivdownserver->Hide();
    }
}
