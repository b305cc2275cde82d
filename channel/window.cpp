// The channel window's own duties: its start-up and its mouse rule.
#include "channel/gbk_names.h"
#include "channel/movie_names.h"
#include "channel/qivdownserver.h"
#include "kit/application.h"
#include "kit/files.h"
#include "state/show_context.h"

void Tqivdownserver::OpenChannel() {
    WebBrowser2->Navigate(app::ToUrlBuffer(context_, context_.ChannelPageUrl));

    // A request waiting from before is started before the playlist is built;
    // one still being written is left for the poll.
    if (!context_.drives.FileExists(queue_->RequestFile()) || !queue_->ReadRequest()) {
        ListBox1->Items().Add(kit::Utf8ToAnsi("下载路径---"));
        ListBox1->Items().Add(kit::Utf8ToAnsi("电影名称---"));
        ListBox1->Items().Add(kit::Utf8ToAnsi("处理状态..."));
    }

    // Every entry matching *.swf, folders too, in the order the search gives.
    // A name the program's GBK cannot hold could be neither played nor
    // deleted under it: it is left out, and said so.
    channel::RenameGbkNamedMovies(folder_.Host());
    std::vector<std::string> left_out;
    for (const auto& name : context_.drives.FindEntries(folder_.Name(), "*.swf", &left_out)) {
        ComboBox3->Items().Add(name);
    }
    for (const auto& name : left_out) {
        kit::Log("channel: movie " + name + " left out: its name has no GBK form, or holds a \\");
    }
    // A clip's bare name is looked for there too.
    RealAudio1->SetFileFolder(folder_.Name());
    kit::TComboBox& list = *ComboBox3;
    if (list.ItemIndex() >= list.Items().Count() || list.ItemIndex() < 0) list.SetItemIndex(0);
    list.SetText(list.Item(list.ItemIndex()));
    movies_->PlayListed();
}

// Any button hides the window: the right one through the close operation,
// which hides a window that is not the main one.
void Tqivdownserver::HideOnClick(kit::TMouseButton button) {
    if (button == kit::TMouseButton::mbRight) {
        Close();
    } else {
        Hide();
    }
}
