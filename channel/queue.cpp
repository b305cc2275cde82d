// The download queue: a request file names an address and a movie name; the
// loader fetches it, the document is stored under the name and played.
// ListBox1's line count is the queue's state: more than 2 lines means ready.
#include "state/shared_state.h"
#include "channel/movie_names.h"
#include "channel/qivdownserver.h"
#include "kit/application.h"
#include "kit/files.h"
#include "kit/show_log.h"

namespace {

std::string Utf8(const kit::Text& text) {
    return kit::AnsiToUtf8(text);
}

std::string FailureOf(const controls::TWebBrowser::LoadResult& load) {
    if (!load.reason.empty()) return Utf8(load.reason);
    if (load.http_status >= 400) return "HTTP " + std::to_string(load.http_status);
    return "load failed";
}

}  // namespace

void Tqivdownserver::Timer11Timer(kit::TObject* /*Sender*/) {
    // A download in flight is never restarted: its completion ends the request.
    if (download_in_flight_) return;
    if (kit::FileExists(channel::QueueFile) && ListBox1->Items().Count() > 2) ReadRequest();
}

// Reads the request file into ListBox1 and starts the download. A file of
// fewer than two lines is still being written, or is no request yet: it stays
// where it is, the queue stays as it was, and the next tick reads it again.
// Returns false in that case.
bool Tqivdownserver::ReadRequest() {
    const auto bytes = kit::ReadFileBytes(channel::QueueFile);
    kit::TStrings lines;
    if (bytes) lines.SetText(*bytes);
    if (lines.Count() < 2) {
        const kit::Text seen = bytes.value_or("");
        if (!short_request_seen_ || *short_request_seen_ != seen) {
            kit::Log("channel: request file " + std::string(channel::QueueFile) + " has " +
                     std::to_string(lines.Count()) + " line(s); read again at the next tick");
        }
        short_request_seen_ = seen;
        return false;
    }
    short_request_seen_.reset();
    ListBox1->Items().Assign(lines.Lines());
    app::DownloadUrl = ListBox1->Items()[0];
    app::MovieName = ListBox1->Items()[1];
    if (!channel::IsPlainFileName(app::MovieName)) {
        RefuseRequest(kit::IsValidAnsi(app::MovieName)
                          ? "is not a plain file name in the current directory"
                          : "is not valid GBK text");
        return true;
    }
    Button1->Click();
    return true;
}

// A name that would store or play something outside the current directory:
// nothing is fetched, the file goes, and the queue is ready for the next one
// (the added line makes at least three).
void Tqivdownserver::RefuseRequest(const std::string& why) {
    ListBox1->Items().Add(kit::Utf8ToAnsi("拒绝: 电影名称须为当前目录中的文件名"));
    kit::NoteShow(kit::ShowEvent::DownloadRefused,
                  Utf8(app::DownloadUrl) + ": movie name \"" + Utf8(app::MovieName) + "\" " + why,
                  "unsafe-name");
    kit::DeleteFile(channel::QueueFile);
}

void Tqivdownserver::Button1Click(kit::TObject* /*Sender*/) {
    download_in_flight_ = true;
    WebBrowser1->Navigate(app::ToUrlBuffer(app::DownloadUrl));
}

void Tqivdownserver::WebBrowser1DocumentComplete(kit::TObject* /*Sender*/,
                                                 const kit::WideText& /*URL*/) {
    download_in_flight_ = false;
    const kit::Text stored = channel::StoredName(app::MovieName);
    // A completion can arrive after a refused request replaced the name.
    if (!channel::IsPlainFileName(app::MovieName)) return;
    if (WebBrowser1->LastLoad().failed) {
        DownloadFailed(stored);
        return;
    }
    if (kit::FileExists(stored)) {
        kit::Log("channel: " + Utf8(stored) + " exists already; kept as it is");
    } else {
        WebBrowser1->SaveDocument(app::ToUrlBuffer(stored));
        kit::NoteShow(kit::ShowEvent::DownloadStored,
                      Utf8(stored) + " from " + Utf8(app::DownloadUrl));
    }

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

// An error page is no movie: nothing is stored under the name (a good
// download of it later must not find the name taken), the request goes, and
// the added line leaves the queue ready.
void Tqivdownserver::DownloadFailed(const kit::Text& stored) {
    const std::string why = FailureOf(WebBrowser1->LastLoad());
    ListBox1->Items().Add(kit::Utf8ToAnsi("下载失败: ") + kit::Utf8ToAnsi(why));
    kit::NoteShow(kit::ShowEvent::DownloadRefused,
                  Utf8(app::DownloadUrl) + " for " + Utf8(stored) + ": " + why, "load-failed");
    kit::DeleteFile(channel::QueueFile);
}

void Tqivdownserver::WebBrowser1StatusTextChange(kit::TObject* /*Sender*/,
                                                 const kit::WideText& /*Text*/) {}
