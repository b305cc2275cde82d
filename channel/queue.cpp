// The download queue: a request file names an address and a movie name; the
// loader fetches it, the document is stored under the name and played.
// ListBox1's line count is the queue's state: more than 2 lines means ready.
#include "app/shared_state.h"
#include "channel/movie_names.h"
#include "channel/qivdownserver.h"
#include "kit/application.h"
#include "kit/files.h"

void Tqivdownserver::Timer11Timer(kit::TObject* /*Sender*/) {
    if (kit::FileExists(channel::QueueFile) && ListBox1->Items().Count() > 2) ReadRequest();
}

// Reads the request file into ListBox1 and starts the download. A list of
// fewer than two lines raises the list's index error, which leaves the queue
// waiting.
void Tqivdownserver::ReadRequest() {
    ListBox1->Items().Clear();
    ListBox1->Items().LoadFromFile(channel::QueueFile);
    app::DownloadUrl = ListBox1->Items()[0];
    app::MovieName = ListBox1->Items()[1];
    if (!channel::IsPlainFileName(app::MovieName)) {
        RefuseRequest();
        return;
    }
    Button1->Click();
}

// A name that would store or play something outside the current directory:
// nothing is fetched, the file goes, and the queue is ready for the next one
// (the added line makes at least three).
void Tqivdownserver::RefuseRequest() {
    ListBox1->Items().Add(kit::Utf8ToAnsi("拒绝: 电影名称须为当前目录中的文件名"));
    kit::Log("channel: refused download request " + kit::AnsiToUtf8(app::DownloadUrl) +
             ": movie name \"" + kit::AnsiToUtf8(app::MovieName) +
             "\" is not a plain file name in the current directory");
    kit::DeleteFile(channel::QueueFile);
}

void Tqivdownserver::Button1Click(kit::TObject* /*Sender*/) {
    WebBrowser1->Navigate(app::ToUrlBuffer(app::DownloadUrl));
}

void Tqivdownserver::WebBrowser1DocumentComplete(kit::TObject* /*Sender*/,
                                                 const kit::WideText& /*URL*/) {
    const kit::Text stored = channel::StoredName(app::MovieName);
    // A completion can arrive after a refused request replaced the name.
    if (!channel::IsPlainFileName(app::MovieName)) return;
    if (!kit::FileExists(stored)) WebBrowser1->SaveDocument(app::ToUrlBuffer(stored));

    bool listed = false;
    for (const auto& item : ComboBox3->Items().Lines()) {
        if (item == stored) {
            listed = true;
            break;
        }
    }
    if (!listed) ComboBox3->Items().Add(stored);

    Edit1->SetText(channel::MoviePath(stored));
    ListBox1->Items().Add("process ok");
    ComboBox3->SetText(stored);
    kit::DeleteFile(channel::QueueFile);
    Button2->Click();
}

void Tqivdownserver::WebBrowser1StatusTextChange(kit::TObject* /*Sender*/,
                                                 const kit::WideText& /*Text*/) {}
