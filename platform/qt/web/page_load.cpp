#include "platform/qt/web/page_load.h"

#include <QFile>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include "kit/application.h"
#include "kit/page_encoding.h"
#include "kit/show_log.h"
#include "kit/text.h"
#include "platform/qt/web/load_result.h"
#include "platform/qt/web/local_pages.h"
#include "platform/qt/web/web_context.h"

namespace platform::qt::web {

namespace {

// The save of the served bytes normally ends within 20 ms; past this the
// live document stands in.
constexpr int kSaveTimeoutMs = 5000;
// A load that ends stopped or failed may be followed at once by the load
// that replaced it (a navigation turned download, a page moving itself):
// that one ends the navigation instead.
constexpr int kSupersedeGraceMs = 200;

// A file of the engine's (a saved document, a download) read whole, unless it
// is over the limit: then nothing is read.
struct ReadOutcome {
    std::optional<std::string> bytes;
    bool over_limit = false;
};
ReadOutcome ReadCapped(const QString& path, std::uint64_t limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    if (static_cast<std::uint64_t>(file.size()) > limit) return {.bytes = {}, .over_limit = true};
    std::string bytes(static_cast<std::size_t>(file.size()), '\0');
    if (file.read(bytes.data(), file.size()) != file.size()) return {};
    return {.bytes = std::move(bytes), .over_limit = false};
}

PageLoad::LoadResult OverLimit(const char* what, std::uint64_t limit) {
    return {
        .failed = true,
        .http_status = 0,
        .reason = std::string(what) + " over the limit of " + std::to_string(limit >> 20) + " MB",
        .charset = {}};
}

// How long the engine may take to say which encoding it read a page in.
constexpr int kCharsetAnswerMs = 2000;

// The charset the server's header gave a document. The engine does not hand
// us the headers, but the encoding it read the page in says it: the engine
// takes a byte-order mark first, then the header, then the page's meta,
// then its default (GBK); an encoding that the bytes' own mark or meta or
// the default do not explain came from the header.
std::string HeaderCharset(const std::string& bytes, const std::string& engine_charset) {
    const auto engine = kit::EncodingOfLabel(engine_charset);
    if (!engine) return {};
    const auto by_bytes = kit::DecidePageEncoding(bytes, "");
    if (by_bytes.source == kit::PageEncoding::Source::Bom || by_bytes.encoding == *engine)
        return {};
    return engine_charset;
}

}  // namespace

PageLoad::PageLoad(Origin origin, QWebEnginePage& page, WebContext& context, LoadReports& reports,
                   std::string owner_name, controls::TWebBrowser::Limits limits)
    : origin_(std::move(origin)),
      page_(page),
      context_(context),
      reports_(reports),
      owner_name_(std::move(owner_name)),
      limits_(limits),
      guard_([this] { Settled(); }, [this] { GaveUp(); }) {
    guard_.Started();
    if (origin_.id && WatchesSizeOf(origin_.url)) {
        size_watch_ = std::make_unique<PageSizeWatch>(
            context_.SizeCounting(), origin_.url, limits_.document_bytes, [this] {
                // Not from inside the watch's own signal.
                QTimer::singleShot(0, this, [this] { PageOverLimit(); });
            });
    }
}

PageLoad::~PageLoad() {
    stage_ = Stage::Ended;
    if (download_) download_->cancel();
}

bool PageLoad::Abandon() {
    const bool owed = engine_ending_owed_ && (stage_ == Stage::Loading || gave_up_);
    abandoned_ = true;
    stage_ = Stage::Ended;
    size_watch_.reset();
    WithdrawGrant();
    guard_.Ended();
    if (download_) download_->cancel();
    download_ = nullptr;
    return owed;
}

bool PageLoad::ClaimsEnding(const QWebEngineLoadingInfo& info, const PageLoad* current) {
    if (info.url() != origin_.url) return false;
    if (engine_ending_owed_) {
        engine_ending_owed_ = false;
        return true;
    }
    if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus) return true;
    return !(current && current->Concerns(info.url()));
}

void PageLoad::EngineStarted() {
    engine_started_ = true;
    if (origin_.id) reports_.Began(origin_.id);
}

void PageLoad::EngineEnded(const QWebEngineLoadingInfo& info) {
    engine_ending_owed_ = false;
    if (stage_ != Stage::Loading) return;
    if (!origin_.id) {
        // A page brought back: its load was reported before it was lost.
        stage_ = Stage::Ended;
        guard_.Ended();
        return;
    }
    reports_.Began(origin_.id);  // the engine may not have said it started
    if (abandoned_) return;      // a handler of the text moved on
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
        guard_.Ended();
        Capture(LoadResultOf(info));
        return;
    }
    // The page sent itself elsewhere: the load it left ends this way, and the
    // one it went to ends the navigation.
    if (!moves_.isEmpty() && info.url() != moves_.back()) return;
    FailAfter(kSupersedeGraceMs, LoadResultOf(info));
}

void PageLoad::Moved(const QUrl& url, bool by_server) {
    if (stage_ != Stage::Loading) return;
    moves_.push_back(url);
    if (by_server) redirects_.push_back(url);
    guard_.Started();  // the page it goes to has its own time
}

void PageLoad::Progress(int percent) {
    guard_.Progress(percent);
}

void PageLoad::Parsed() {
    if (stage_ == Stage::Loading) guard_.DocumentParsed();
}

void PageLoad::FailSoon(const char* reason) {
    engine_ending_owed_ = false;
    FailAfter(0, GivenUp(reason));
}

// The load fails after ms unless something took it over meanwhile (a
// download, a replacing load).
void PageLoad::FailAfter(int ms, const LoadResult& result) {
    guard_.Ended();
    stage_ = Stage::Failing;
    QTimer::singleShot(ms, this, [this, result] {
        if (stage_ == Stage::Failing) Fail(result);
    });
}

// The document is in, the engine stays silent about the rest: the page is
// taken as it stands.
void PageLoad::Settled() {
    if (stage_ != Stage::Loading) return;
    if (!origin_.id) {
        stage_ = Stage::Ended;
        return;
    }
    reports_.Began(origin_.id);
    if (abandoned_) return;
    Capture({});
}

// No document by the deadline: the load is stopped and fails.
void PageLoad::GaveUp() {
    if (stage_ != Stage::Loading && stage_ != Stage::Downloading) return;
    if (origin_.id) reports_.Began(origin_.id);
    if (abandoned_) return;
    if (stage_ == Stage::Downloading) {
        StopDownload(GivenUp("timed out"));
        return;
    }
    gave_up_ = true;
    page_.triggerAction(QWebEnginePage::Stop);
    Fail(GivenUp("timed out"));
}

void PageLoad::PageOverLimit() {
    if (stage_ != Stage::Loading && stage_ != Stage::Capturing && stage_ != Stage::Failing) return;
    if (abandoned_) return;
    kit::Log("browser " + owner_name_ + ": " + origin_.url.toString().toStdString() +
             " is over the page limit while still arriving: its load is stopped");
    if (stage_ == Stage::Loading) {
        gave_up_ = true;
        page_.triggerAction(QWebEnginePage::Stop);
    }
    Fail(OverLimit("page", limits_.document_bytes));
}

void PageLoad::Capture(const LoadResult& result) {
    stage_ = Stage::Capturing;
    result_ = result;
    const QUrl url = page_.url();
    if (IsLocalUrl(url)) {
        Arrive(context_.Local().ServedBytes(url).value_or(std::string()));
        return;
    }
    QPointer<PageLoad> self(this);
    page_.runJavaScript(QStringLiteral("document.characterSet"), QWebEngineScript::ApplicationWorld,
                        [self](const QVariant& charset) {
                            if (!self) return;
                            self->engine_charset_ = charset.toString().toStdString();
                            if (self->waiting_bytes_) self->ArriveWaitingBytes();
                        });
    // The engine writes the document as served, from its cache.
    save_path_ = context_.SaveFolder() + '/' + FileName(".html");
    page_.save(save_path_, QWebEngineDownloadRequest::SingleHtmlSaveFormat);
    QTimer::singleShot(kSaveTimeoutMs, this, [this, path = save_path_] {
        if (save_path_ == path) SaveFinished(path, false);
    });
}

bool PageLoad::SaveFinished(const QString& path, bool ok) {
    if (save_path_.isEmpty() || path != save_path_) return false;
    save_path_.clear();
    const ReadOutcome read = ok ? ReadCapped(path, limits_.document_bytes) : ReadOutcome{};
    QFile::remove(path);
    if (stage_ != Stage::Capturing) return true;
    if (read.over_limit) {
        Fail(OverLimit("page", limits_.document_bytes));
    } else if (read.bytes && !read.bytes->empty()) {
        ArriveWhenCharsetKnown(std::move(*read.bytes));
    } else {
        // An empty save is no document either: the page on screen stands in.
        kit::Log("browser " + owner_name_ + ": the served document of " +
                 origin_.url.toString().toStdString() +
                 (read.bytes ? " was saved empty" : " could not be saved") +
                 "; the live document stands in");
        ReadLiveDocument();
    }
    return true;
}

void PageLoad::ReadLiveDocument() {
    QPointer<PageLoad> self(this);
    page_.toHtml([self](const QString& html) {
        if (!self || self->stage_ != Stage::Capturing) return;
        if (html.isEmpty()) {
            kit::Log("browser " + self->owner_name_ + ": the live document of " +
                     self->origin_.url.toString().toStdString() + " is empty too");
        }
        if (static_cast<std::uint64_t>(html.size()) > self->limits_.document_bytes) {
            self->Fail(OverLimit("page", self->limits_.document_bytes));
            return;
        }
        // The live document is Unicode: its bytes are UTF-8 whatever its
        // meta says, as a server's header would say.
        self->result_.charset = "utf-8";
        self->Arrive(html.toStdString());
    });
}

// A navigation to content the engine does not show (a .swf movie, a clip)
// arrives as a download: its bytes, as the server sent them, become the
// document, which completes like a page. A download no navigation of ours
// led to (a page's script, a link nobody asked for) is not taken.
bool PageLoad::TakeDownload(QWebEngineDownloadRequest* download) {
    const bool current = stage_ == Stage::Loading || stage_ == Stage::Failing;
    // The address the program navigated to, or where its server sent it; a
    // page's own script (also one in a page of ours) asks for nothing.
    const QUrl& url = download->url();
    const bool asked_for =
        !IsLocalUrl(origin_.url) && (url == origin_.url || redirects_.contains(url));
    if (!origin_.asked || !current || !asked_for) return false;
    stage_ = Stage::Downloading;
    size_watch_.reset();  // a download has a limit of its own
    download_ = download;
    guard_.Started();
    guard_.Downloading();
    download->setDownloadDirectory(context_.SaveFolder());
    download->setDownloadFileName(FileName(".download"));
    const std::uint64_t cap = limits_.download_bytes;
    QObject::connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this,
                     [this, download, cap] {
                         if (stage_ != Stage::Downloading) return;
                         const auto total = download->totalBytes();
                         if (static_cast<std::uint64_t>(download->receivedBytes()) > cap ||
                             (total > 0 && static_cast<std::uint64_t>(total) > cap)) {
                             StopDownload(OverLimit("download", cap));
                             return;
                         }
                         guard_.Downloading();
                     });
    QTimer::singleShot(static_cast<int>(limits_.download_ms), this, [this] {
        if (stage_ != Stage::Downloading) return;
        StopDownload({.failed = true,
                      .http_status = 0,
                      .reason = "download not done within " +
                                std::to_string(limits_.download_ms / 1000) + " s",
                      .charset = {}});
    });
    QObject::connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
                     [this, download] { DownloadEnded(download); });
    download->accept();
    return true;
}

void PageLoad::DownloadEnded(QWebEngineDownloadRequest* download) {
    if (!download->isFinished()) return;
    const QString path = download->downloadDirectory() + '/' + download->downloadFileName();
    const std::uint64_t cap = limits_.download_bytes;
    const ReadOutcome read = download->state() == QWebEngineDownloadRequest::DownloadCompleted
                                 ? ReadCapped(path, cap)
                                 : ReadOutcome{};
    QFile::remove(path);
    if (stage_ != Stage::Downloading) return;  // stopped, given up or replaced
    download_ = nullptr;
    result_ = {};
    if (read.bytes) {
        Arrive(std::move(*read.bytes));
        return;
    }
    Fail(read.over_limit
             ? OverLimit("download", cap)
             : LoadResult{.failed = true,
                          .http_status = 0,
                          .reason = "download " + download->interruptReasonString().toStdString(),
                          .charset = {}});
}

// The load fails before its download is cancelled: the download's own
// ending, reported from inside cancel(), is then no longer this load's.
void PageLoad::StopDownload(const LoadResult& why) {
    const QPointer<QWebEngineDownloadRequest> download = download_;
    Fail(why);
    if (download) download->cancel();
}

// The saved bytes go on once the engine has said which encoding it read
// them in (or did not answer in time: then the bytes decide alone).
void PageLoad::ArriveWhenCharsetKnown(std::string bytes) {
    if (engine_charset_) {
        result_.charset = HeaderCharset(bytes, *engine_charset_);
        Arrive(std::move(bytes));
        return;
    }
    waiting_bytes_ = std::move(bytes);
    QTimer::singleShot(kCharsetAnswerMs, this, [this] {
        if (waiting_bytes_) ArriveWaitingBytes();
    });
}

void PageLoad::ArriveWaitingBytes() {
    std::string bytes = std::move(*waiting_bytes_);
    waiting_bytes_.reset();
    if (stage_ != Stage::Capturing) return;
    if (engine_charset_) result_.charset = HeaderCharset(bytes, *engine_charset_);
    Arrive(std::move(bytes));
}

void PageLoad::Arrive(std::string bytes) {
    stage_ = Stage::Ended;
    size_watch_.reset();
    guard_.Ended();
    reports_.Arrived(origin_.id, std::move(bytes), result_);
}

void PageLoad::Fail(const LoadResult& result) {
    WithdrawGrant();
    stage_ = Stage::Ended;
    size_watch_.reset();
    guard_.Ended();
    download_ = nullptr;
    reports_.Failed(origin_.id, result);
}

void PageLoad::WithdrawGrant() {
    // Only the program's own loads hold grants (a page sending itself to a
    // local address holds none, and must not end the program's).
    const bool own = origin_.asked || origin_.id == 0;
    if (own && IsLocalUrl(origin_.url)) context_.Local().Withdraw(origin_.url);
}

QString PageLoad::FileName(const char* extension) const {
    return QString::number(origin_.id) + '-' + QString::fromStdString(owner_name_) + extension;
}

}  // namespace platform::qt::web
