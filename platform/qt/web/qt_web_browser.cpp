#include "platform/qt/web/qt_web_browser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "kit/application.h"
#include "kit/files.h"
#include "kit/private_folder.h"
#include "kit/show_log.h"
#include "platform/qt/widgets/dispatch.h"
#include "platform/qt/factories.h"
#include "platform/qt/web/load_result.h"
#include "platform/qt/web/local_scheme.h"
#include "platform/qt/web/popup_window.h"
#include "platform/qt/web/renderer_end.h"
#include "platform/qt/web/renderer_pid_log.h"
#include "platform/qt/web/scroll_page_script.h"
#include "platform/qt/web/user_input_clock.h"
#include "platform/qt/web/web_scripts.h"

namespace platform::qt::web {

class BrowserPage : public QWebEnginePage {
  public:
    BrowserPage(QtWebBrowser& owner, QObject* parent)
        : QWebEnginePage(BrowserProfile(), parent), owner_(owner) {}

  protected:
    QWebEnginePage* createWindow(WebWindowType) override {
        if (owner_.PageRequestsWindow()) return nullptr;  // cancelled: nothing opens
        return PopupWindow::Open()->Page();
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        if (message.startsWith(kStatusPrefix)) {
            owner_.PageStatus(message.mid(kStatusPrefix.size()));
        } else if (message == kParsedMessage) {
            owner_.PageParsed();
        } else if (message.startsWith(kNotePrefix)) {
            owner_.PageNote(message.mid(kNotePrefix.size()));
        }
    }
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool main_frame) override {
        // A local page is opened by the program's own hand only, never by
        // following a server's redirect.
        if (IsLocalUrl(url) && type == NavigationTypeRedirect) {
            NoteLocalRefusal(url, "a redirect to a local page");
            return false;
        }
        if (main_frame && type != NavigationTypeTyped) owner_.PageMoves(url);
        return true;
    }

  private:
    QtWebBrowser& owner_;
};

namespace {

// The document of a load that failed, as the simulated browser has it too.
std::string ErrorDocument(const QString& address) {
    return "<html><head><title>Cannot find server</title></head><body>" +
           kit::Utf8ToAnsi(address.toStdString()) + " cannot be displayed.</body></html>";
}

bool HasScheme(const QString& address) {
    for (const char* scheme : {"http://", "https://", "about:", "data:"}) {
        if (address.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) return true;
    }
    return false;
}

// Saves of page documents land in the run's private folder before the
// browser takes their bytes.
QString SaveFolder() {
    return QString::fromStdString(kit::PrivateFolder().string());
}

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

controls::TWebBrowser::LoadResult OverLimit(const char* what, std::uint64_t limit) {
    return {
        .failed = true,
        .http_status = 0,
        .reason = std::string(what) + " over the limit of " + std::to_string(limit >> 20) + " MB"};
}

// The save of the served bytes normally ends within 20 ms; past this the
// live document stands in.
constexpr int kSaveTimeoutMs = 5000;
// A load that ends stopped or failed may be followed at once by the load
// that replaced it (a navigation turned download, a page moving itself):
// that one ends the navigation instead.
constexpr int kSupersedeGraceMs = 200;

}  // namespace

QtWebBrowser::QtWebBrowser(kit::TForm* owner, Text name)
    : TWebBrowser(owner, std::move(name)), guard_([this] { Settled(); }, [this] { GaveUp(); }) {
    WatchUserInput();
    view_ = new QWebEngineView();
    // The page fills the view: what lies beneath it in the form (the loader
    // under the headline page, the list boxes) is never painted again for
    // each frame of the page above it.
    view_->setAttribute(Qt::WA_OpaquePaintEvent);
    page_ = new BrowserPage(*this, view_);
    view_->setPage(page_);
    RegisterSaveSink(page_, this);
    LogRendererPidOf(page_, *this);
    QObject::connect(page_, &QWebEnginePage::loadingChanged, view_,
                     [this](const QWebEngineLoadingInfo& info) { PageLoading(info); });
    QObject::connect(page_, &QWebEnginePage::loadProgress, view_,
                     [this](int percent) { guard_.Progress(percent); });
    QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, view_,
                     [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                         RendererEnded(status, code);
                     });
    // The engine also reports "no link" when a page merely loads; only leaving
    // a link the pointer was on gives the empty text (the cycle reads status
    // texts as the address line's content).
    QObject::connect(page_, &QWebEnginePage::linkHovered, view_, [this](const QString& url) {
        if (url.isEmpty() && !on_link_) return;
        on_link_ = !url.isEmpty();
        PageStatus(url);
    });
}

QtWebBrowser::~QtWebBrowser() {
    UnregisterSaveSink(page_);
    guard_.Ended();
    ++generation_;        // a script result delivered while the page goes is void
    delete view_.data();  // takes the page with it
}

QWidget* QtWebBrowser::Widget() {
    return view_;
}

void QtWebBrowser::Navigate(const WideText& wide) {
    const QString address = QString::fromStdU16String(wide);
    const QUrl url = HasScheme(address) ? QUrl(address) : LocalUrl(kit::FromWide(wide));
    ++generation_;
    Abandon();
    active_ = false;  // whatever the previous load still reports is over
    stop_requested_ = false;
    quiet_ = false;
    guard_.Ended();
    if (download_) download_->cancel();
    download_ = nullptr;
    requested_address_ = address;
    const bool loadable = url.isValid() && (IsLocalUrl(url) || !url.host().isEmpty() ||
                                            url.scheme() == "about" || url.scheme() == "data");
    if (loadable) {
        // The load is ours from here: the engine does not report the start
        // of a load that follows one it still counts as loading.
        active_ = true;
        active_url_ = url;
        moves_.clear();
        guard_.Started();
        if (IsLocalUrl(url)) GrantLocalLoad(url);
        navigation_open_ = true;
        page_->load(url);
        return;
    }
    // An address the engine cannot even start on fails like an unreachable one.
    const std::uint64_t generation = generation_;
    QTimer::singleShot(0, view_, [this, generation, address] {
        if (generation != generation_) return;
        requested_address_.clear();
        load_address_ = address;
        RaiseStatus("Opening page " + address + "...");
        if (generation == generation_) Completed(ErrorDocument(address), GivenUp("bad address"));
    });
}

void QtWebBrowser::NavigateToCopyOf(const WideText& path, const WideText& source_address) {
    const QUrl source(QString::fromStdU16String(source_address));
    if (source.isValid() && !source.host().isEmpty())
        SetCopySource(LocalUrl(kit::FromWide(path)), source);
    Navigate(path);
}

WideText QtWebBrowser::LocationURL() const {
    return page_->url().toString().toStdU16String();
}

void QtWebBrowser::Stop() {
    stop_requested_ = true;
    navigation_open_ = false;
    ++generation_;
    Abandon();
    active_ = false;
    requested_address_.clear();
    quiet_ = false;
    guard_.Ended();
    if (download_) download_->cancel();
    download_ = nullptr;
    page_->triggerAction(QWebEnginePage::Stop);
}

bool QtWebBrowser::SaveDocument(const WideText& path, std::string* why) {
    if (!document_) {
        if (why) *why = "no document";
        return false;
    }
    return kit::WriteFileBytes(kit::FromWide(path), *document_, why);
}

void QtWebBrowser::PageLoading(const QWebEngineLoadingInfo& info) {
    // The engine's own page for a failed load starts and succeeds like a page;
    // only the failure itself counts.
    const bool failure = info.status() == QWebEngineLoadingInfo::LoadStoppedStatus ||
                         info.status() == QWebEngineLoadingInfo::LoadFailedStatus;
    if (info.isErrorPage() && !failure) return;
    if (quiet_) {
        // A page brought back after its renderer died: its load was reported.
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) quiet_ = false;
        return;
    }
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        LoadStarted(info.url());
    } else {
        LoadEnded(info);
    }
}

void QtWebBrowser::LoadStarted(const QUrl& url) {
    stop_requested_ = false;
    if (!requested_address_.isEmpty()) {
        active_ = true;
        AnnounceOwnLoad();
        return;
    }
    ++generation_;  // a link or a script moved the page
    active_ = true;
    active_url_ = url;
    moves_.clear();
    load_address_ = url.toString();
    guard_.Started();
    RaiseStatus("Opening page " + load_address_ + "...");
}

// The loading text of a load of ours, once, whether the engine reported its
// start or not.
void QtWebBrowser::AnnounceOwnLoad() {
    if (requested_address_.isEmpty()) return;
    load_address_ = requested_address_;
    requested_address_.clear();
    RaiseStatus("Opening page " + load_address_ + "...");
}

// A load under way is given up: its ending, which the engine still reports
// (stopped, or succeeded when only its frames were left), is not the next
// load's, even when both have the same address.
void QtWebBrowser::Abandon() {
    if (!active_) return;
    abandoned_url_ = active_url_;
    abandoned_end_pending_ = true;
}

// An ending is this navigation's when it is the load started or one the page
// moved itself to, not one our own Navigate or Stop ended.
bool QtWebBrowser::BelongsToLoad(const QWebEngineLoadingInfo& info) {
    const QUrl url = info.url();
    if (url == abandoned_url_ && abandoned_end_pending_) {
        abandoned_end_pending_ = false;
        return false;
    }
    if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus && url == abandoned_url_) {
        return false;
    }
    if (url == active_url_ || moves_.contains(url)) return true;
    return url != abandoned_url_;
}

void QtWebBrowser::LoadEnded(const QWebEngineLoadingInfo& info) {
    if (!active_ || !BelongsToLoad(info)) return;
    const std::uint64_t announced = generation_;
    AnnounceOwnLoad();
    if (announced != generation_) return;  // a handler moved on
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
        active_ = false;
        guard_.Ended();
        pending_result_ = LoadResultOf(info);
        StartCapture();
        return;
    }
    // The page sent itself elsewhere: the load it left ends this way, and the
    // one it went to ends the navigation.
    if (!moves_.isEmpty() && info.url() != moves_.back()) return;
    active_ = false;
    guard_.Ended();
    if (stop_requested_) return;
    const LoadResult result = LoadResultOf(info);
    const std::uint64_t generation = generation_;
    QTimer::singleShot(kSupersedeGraceMs, view_, [this, generation, result] {
        if (generation == generation_) Failed(result);
    });
}

void QtWebBrowser::PageMoves(const QUrl& url) {
    if (!active_) return;
    moves_.push_back(url);
    guard_.Started();  // the page it goes to has its own time
}

void QtWebBrowser::PageParsed() {
    if (active_) guard_.DocumentParsed();
}

// The document is in, the engine stays silent about the rest: the page is
// taken as it stands.
void QtWebBrowser::Settled() {
    if (!active_) return;
    const std::uint64_t announced = generation_;
    AnnounceOwnLoad();
    if (announced != generation_) return;
    active_ = false;
    pending_result_ = {};
    StartCapture();
}

// No document by the deadline: the load is stopped and fails.
void QtWebBrowser::GaveUp() {
    const bool downloading = download_ != nullptr;
    if (!active_ && !downloading) return;
    const std::uint64_t announced = generation_;
    AnnounceOwnLoad();
    if (announced != generation_) return;
    if (!downloading) Abandon();
    active_ = false;
    ++generation_;
    if (downloading) {
        download_->cancel();
        download_ = nullptr;
    } else {
        page_->triggerAction(QWebEnginePage::Stop);
    }
    Failed(GivenUp("timed out"));
}

void QtWebBrowser::Failed(const LoadResult& result) {
    Completed(ErrorDocument(load_address_), result);
}

void QtWebBrowser::StartCapture() {
    const QUrl url = page_->url();
    if (IsLocalUrl(url)) {
        auto bytes = ServedBytes(url);
        Completed(bytes ? *bytes : std::string(), pending_result_);
        return;
    }
    // The engine writes the document as served, from its cache.
    save_generation_ = generation_;
    save_path_ = SaveFolder() + '/' + QString::number(++save_count_) + '-' +
                 QString::fromStdString(Name()) + ".html";
    page_->save(save_path_, QWebEngineDownloadRequest::SingleHtmlSaveFormat);
    const std::uint64_t generation = generation_;
    const QString path = save_path_;
    QTimer::singleShot(kSaveTimeoutMs, view_, [this, generation, path] {
        if (generation == generation_ && save_path_ == path) SaveFinished(path, false);
    });
}

void QtWebBrowser::SaveFinished(const QString& path, bool ok) {
    if (path != save_path_) return;  // a save of an earlier load
    save_path_.clear();
    const ReadOutcome read = ok ? ReadCapped(path, limits_.document_bytes) : ReadOutcome{};
    QFile::remove(path);
    if (save_generation_ != generation_) return;
    if (read.over_limit) {
        Failed(OverLimit("page", limits_.document_bytes));
        return;
    }
    const std::optional<std::string>& bytes = read.bytes;
    if (bytes && !bytes->empty()) {
        Completed(std::move(*read.bytes), pending_result_);
        return;
    }
    // An empty save is no document either: the page on screen stands in.
    kit::Log("browser " + Name() + ": the served document of " + load_address_.toStdString() +
             (bytes ? " was saved empty" : " could not be saved") +
             "; the live document stands in");
    const std::uint64_t generation = generation_;
    page_->toHtml([this, generation](const QString& html) {
        if (generation != generation_) return;
        if (html.isEmpty()) {
            kit::Log("browser " + Name() + ": the live document of " + load_address_.toStdString() +
                     " is empty too");
        }
        if (static_cast<std::uint64_t>(html.size()) > limits_.document_bytes) {
            Failed(OverLimit("page", limits_.document_bytes));
            return;
        }
        Completed(kit::Utf8ToAnsi(html.toStdString()), pending_result_);
    });
}

// A navigation to content the engine does not show (a .swf movie, a clip)
// arrives as a download: its bytes, as the server sent them, become the
// document, which completes like a page. A download no navigation of ours
// led to (a page's script, a link nobody asked for) is cancelled.
bool QtWebBrowser::TakeDownload(QWebEngineDownloadRequest* download) {
    const QUrl url = download->url();
    if (!navigation_open_ || (url != active_url_ && !moves_.contains(url))) {
        NoteUnaskedDownload("browser " + Name(), url);
        download->cancel();
        return true;
    }
    const std::uint64_t generation = ++generation_;  // the stopped load is not an error
    const QString address = requested_address_.isEmpty() ? url.toString() : requested_address_;
    active_ = false;  // the download carries the navigation on
    download_ = download;
    guard_.Started();
    guard_.Downloading();
    download->setDownloadDirectory(SaveFolder());
    download->setDownloadFileName(QString::number(++save_count_) + '-' +
                                  QString::fromStdString(Name()) + ".download");
    const std::uint64_t cap = limits_.download_bytes;
    const auto give_up = [this, download, generation, address](const LoadResult& why) {
        if (generation != generation_) return;
        ++generation_;
        guard_.Ended();
        download_ = nullptr;
        download->cancel();
        load_address_ = address;
        Completed(ErrorDocument(address), why);
    };
    QObject::connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, view_,
                     [this, download, generation, cap, give_up] {
                         if (generation != generation_) return;
                         const auto total = download->totalBytes();
                         if (static_cast<std::uint64_t>(download->receivedBytes()) > cap ||
                             (total > 0 && static_cast<std::uint64_t>(total) > cap)) {
                             give_up(OverLimit("download", cap));
                             return;
                         }
                         guard_.Downloading();
                     });
    QTimer::singleShot(
        static_cast<int>(limits_.download_ms), view_,
        [seconds = limits_.download_ms / 1000, give_up] {
            give_up({.failed = true,
                     .http_status = 0,
                     .reason = "download not done within " + std::to_string(seconds) + " s"});
        });
    QObject::connect(
        download, &QWebEngineDownloadRequest::isFinishedChanged, view_,
        [this, download, generation, address, cap] {
            if (!download->isFinished()) return;
            const QString path = download->downloadDirectory() + '/' + download->downloadFileName();
            const ReadOutcome read =
                download->state() == QWebEngineDownloadRequest::DownloadCompleted
                    ? ReadCapped(path, cap)
                    : ReadOutcome{};
            QFile::remove(path);
            if (generation != generation_) return;  // stopped, given up or moved on
            guard_.Ended();
            download_ = nullptr;
            load_address_ = address;
            if (read.bytes) {
                Completed(std::move(*read.bytes), {});
                return;
            }
            Completed(ErrorDocument(address),
                      read.over_limit
                          ? OverLimit("download", cap)
                          : LoadResult{.failed = true,
                                       .http_status = 0,
                                       .reason = "download " +
                                                 download->interruptReasonString().toStdString()});
        });
    download->accept();
    return true;
}

void QtWebBrowser::Completed(std::string bytes, const LoadResult& result) {
    navigation_open_ = false;
    document_ = std::move(bytes);
    last_load_ = result;
    const std::uint64_t generation = generation_;
    const WideText address = load_address_.toStdU16String();
    widgets::RunEvent([this, &address] {
        if (OnDocumentComplete) OnDocumentComplete(this, address);
    });
    // A handler may have started the next load; its texts are its own.
    if (generation == generation_) RaiseStatus("Done");
}

void QtWebBrowser::PageNote(const QString& text) {
    kit::Log("browser " + Name() + ": " + page_->url().toString().toStdString() + ": " +
             text.left(200).toStdString());
}

void QtWebBrowser::PageStatus(const QString& text) {
    RaiseStatus(text);
}

bool QtWebBrowser::PageRequestsWindow() {
    bool cancel = false;
    new_window_from_user_ = UserActedJustNow();
    widgets::RunEvent([this, &cancel] {
        if (OnNewWindow2) OnNewWindow2(this, cancel);
    });
    return cancel;
}

void QtWebBrowser::RaiseStatus(const QString& text) {
    const WideText wide = text.toStdU16String();
    widgets::RunEvent([this, &wide] {
        if (OnStatusTextChange) OnStatusTextChange(this, wide);
    });
}

// Renderers crash, and the out-of-memory killer picks the biggest: the page
// comes back by itself, so the show goes on.
void QtWebBrowser::RendererEnded(QWebEnginePage::RenderProcessTerminationStatus status,
                                 int exit_code) {
    if (status == QWebEnginePage::NormalTerminationStatus) return;
    const QString address = active_ ? load_address_ : page_->url().toString();
    kit::NoteShow(
        kit::ShowEvent::RendererRestarted,
        Name() + " " + address.toStdString() + " (" + DescribeRendererEnd(status, exit_code) + ")");
    // Not from inside the engine's own signal.
    const std::uint64_t generation = generation_;
    QTimer::singleShot(0, view_, [this, generation] {
        if (generation == generation_) BringBack();
    });
}

void QtWebBrowser::BringBack() {
    if (page_->scripts().find("newstv-shim-page").isEmpty()) {
        page_->scripts().insert(PageShimForOnePage());
    }
    if (active_) {
        // The load under way goes on from its start; it completes as before.
        Navigate(load_address_.toStdU16String());
        return;
    }
    const QUrl url = page_->url();
    if (url.isEmpty() || download_) return;
    quiet_ = true;
    if (IsLocalUrl(url)) GrantLocalLoad(url);
    page_->load(url);
}

std::unique_ptr<TWebBrowser> MakeWebBrowser(kit::TForm* owner, kit::Text name) {
    return std::make_unique<QtWebBrowser>(owner, std::move(name));
}

}  // namespace platform::qt::web
