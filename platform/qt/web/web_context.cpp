#include "platform/qt/web/web_context.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include "kit/application.h"
#include "kit/show_log.h"
#include "platform/qt/web/popup_window.h"
#include "platform/qt/web/web_scripts.h"

namespace platform::qt::web {

namespace {

// A click reaches the page, and the page asks for its window, well within this.
constexpr qint64 kUserActionMs = 2000;
// A page asking for ever new downloads logs at most this many lines.
constexpr std::size_t kUnaskedDownloadsLogged = 1000;

void Configure(QWebEngineProfile* profile) {
    QWebEngineSettings* settings = profile->settings();
    settings->setDefaultTextEncoding("GBK");
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    // Pages from file: addresses (the guard lets none through) get no rights
    // beyond their own origin: remote access would grant them every origin
    // and file, file access the other files.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
}

}  // namespace

// When the user last pressed a mouse button or a key in any of the program's
// windows.
class InputClock : public QObject {
  public:
    InputClock() { QCoreApplication::instance()->installEventFilter(this); }

    bool Recent() const { return last_.isValid() && last_.elapsed() < kUserActionMs; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::KeyPress:
            case QEvent::TouchBegin:
                last_.start();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QElapsedTimer last_;
};

namespace {

std::unique_ptr<kit::PrivateFolder> OwnFolderUnless(const std::filesystem::path& given) {
    if (!given.empty()) return nullptr;
    std::string error;
    auto folder = kit::PrivateFolder::MakeTemporary(error);
    if (!folder) kit::Log("browser: " + error);
    return folder;
}

}  // namespace

WebContext::WebContext(kit::Drives drives, std::filesystem::path save_folder)
    : drives_(std::move(drives)),
      own_folder_(OwnFolderUnless(save_folder)),
      save_folder_(QString::fromStdString(own_folder_ ? own_folder_->Path().string()
                                                      : save_folder.string())),
      // Our own (off-the-record) profile: the shim and the save routing stay
      // away from any other web view of the program.
      profile_(new QWebEngineProfile()),
      local_(std::make_unique<LocalPages>(drives_)),
      input_(std::make_unique<InputClock>()),
      popups_(*this),
      unasked_downloads_(kUnaskedDownloadsLogged) {
    Configure(profile_);
    local_->InstallIn(profile_);
    QObject::connect(profile_, &QWebEngineProfile::downloadRequested, profile_,
                     [this](QWebEngineDownloadRequest* download) { RouteDownload(download); });
}

WebContext::~WebContext() {
    for (auto& [id, window] : popup_windows_) delete window.data();
    // Pop-ups closed as the run ended wait for a deletion the finished event
    // loop will not run: their pages go now, before the profile they use.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QObject::disconnect(profile_, nullptr, nullptr, nullptr);
    if (sinks_.empty()) {
        delete profile_;
        return;
    }
    // A browser outlives us: its page still needs the profile and the local
    // pages the profile serves from; both stay to the end of the process.
    (void)local_.release();
}

void WebContext::Adopt(QWebEnginePage* page, SaveSink* sink) {
    page->scripts().insert(PageShim());
    if (sink) sinks_[page] = sink;
}

void WebContext::Release(QWebEnginePage* page) {
    sinks_.erase(page);
}

QWebEnginePage* WebContext::OpenPopup() {
    const WindowId id = popups_.Admit();
    auto* window = new PopupWindow(*this);
    popup_windows_[id] = window;
    window->show();
    return window->page();
}

bool WebContext::IsOpen(WindowId id) const {
    const auto it = popup_windows_.find(id);
    return it != popup_windows_.end() && it->second;
}

kit::Text WebContext::TitleOf(WindowId id) const {
    const auto it = popup_windows_.find(id);
    return it != popup_windows_.end() && it->second ? it->second->windowTitle().toStdString()
                                                    : kit::Text();
}

void WebContext::Close(WindowId id) {
    const auto it = popup_windows_.find(id);
    if (it == popup_windows_.end()) return;
    if (it->second) it->second->close();  // deleted later, its page with it
    popup_windows_.erase(it);
}

bool WebContext::UserActedJustNow() const {
    return input_->Recent();
}

void WebContext::NoteUnaskedDownload(const std::string& who, const QUrl& url) {
    const std::string address = url.toString().toStdString();
    const auto note = unasked_downloads_.Refused(address);
    if (note == kit::RefusalMemo::Note::Again) return;
    kit::Log(who + ": download of " + address +
             " cancelled: no navigation of the program asked for it" +
             (note == kit::RefusalMemo::Note::Full ? "; further ones are not logged" : ""));
}

void WebContext::RouteDownload(QWebEngineDownloadRequest* download) {
    auto it = sinks_.find(download->page());
    if (!download->isSavePageDownload()) {
        // A navigation turned download: the browser that made it decides.
        // The show downloads nothing by itself.
        if (it != sinks_.end() && it->second->TakeDownload(download)) return;
        if (it == sinks_.end()) NoteUnaskedDownload("browser", download->url());
        download->cancel();
        return;
    }
    if (it == sinks_.end()) {
        download->cancel();
        return;
    }
    QWebEnginePage* page = download->page();
    const QString path = download->downloadDirectory() + '/' + download->downloadFileName();
    QObject::connect(download, &QWebEngineDownloadRequest::isFinishedChanged, download,
                     [this, download, page, path] {
                         if (!download->isFinished()) return;
                         auto sink = sinks_.find(page);
                         if (sink == sinks_.end()) return;
                         sink->second->SaveFinished(
                             path,
                             download->state() == QWebEngineDownloadRequest::DownloadCompleted);
                     });
    download->accept();
}

}  // namespace platform::qt::web
