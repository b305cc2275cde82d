#include "controls/qt/web_browser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "controls/qt/factories.h"
#include "controls/qt/local_scheme.h"
#include "controls/qt/popup_window.h"
#include "controls/qt/web_scripts.h"
#include "kit/files.h"
#include "kit/qt/dispatch.h"

namespace controls::qt {

class BrowserPage : public QWebEnginePage {
  public:
    BrowserPage(QtWebBrowser& owner, QObject* parent)
        : QWebEnginePage(BrowserProfile(), parent), owner_(owner) {}

  protected:
    QWebEnginePage* createWindow(WebWindowType) override {
        if (owner_.PageRequestsWindow()) return nullptr;  // cancelled: nothing opens
        auto* window = new PopupWindow();
        window->show();
        return window->Page();
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        if (message.startsWith(kStatusPrefix)) owner_.PageStatus(message.mid(kStatusPrefix.size()));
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

// Saves of page documents land here before the browser takes their bytes.
QString SaveFolder() {
    static const QString folder = [] {
        QString path = QDir::tempPath() + "/newstv-saves-" +
                       QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

// The save of the served bytes normally ends within 20 ms; past this the
// live document stands in.
constexpr int kSaveTimeoutMs = 5000;
// The download that follows a stopped navigation arrives within a few ms.
constexpr int kDownloadGraceMs = 200;

}  // namespace

QtWebBrowser::QtWebBrowser(kit::TForm* owner, Text name) : TWebBrowser(owner, std::move(name)) {
    view_ = new QWebEngineView();
    page_ = new BrowserPage(*this, view_);
    view_->setPage(page_);
    RegisterSaveSink(page_, this);
    QObject::connect(page_, &QWebEnginePage::loadingChanged, view_,
                     [this](const QWebEngineLoadingInfo& info) { PageLoading(info); });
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
    active_ = false;  // whatever the previous load still reports is over
    stop_requested_ = false;
    requested_address_ = address;
    const bool loadable = url.isValid() && (IsLocalUrl(url) || !url.host().isEmpty() ||
                                            url.scheme() == "about" || url.scheme() == "data");
    if (loadable) {
        page_->load(url);
        return;
    }
    // An address the engine cannot even start on fails like an unreachable one.
    const std::uint64_t generation = generation_;
    QTimer::singleShot(0, view_, [this, generation, address] {
        if (generation != generation_) return;
        load_address_ = address;
        RaiseStatus("Opening page " + address + "...");
        if (generation == generation_) Completed(ErrorDocument(address));
    });
}

void QtWebBrowser::Stop() {
    stop_requested_ = true;
    ++generation_;
    page_->triggerAction(QWebEnginePage::Stop);
}

void QtWebBrowser::SaveDocument(const WideText& path) {
    if (document_) kit::WriteFileBytes(kit::FromWide(path), *document_);
}

void QtWebBrowser::PageLoading(const QWebEngineLoadingInfo& info) {
    // The engine's own page for a failed load starts and succeeds like a page;
    // only the failure itself counts.
    const bool failure = info.status() == QWebEngineLoadingInfo::LoadStoppedStatus ||
                         info.status() == QWebEngineLoadingInfo::LoadFailedStatus;
    if (info.isErrorPage() && !failure) return;
    switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus: {
            const bool ours = !requested_address_.isEmpty();
            if (!ours) ++generation_;  // a link or a script moved the page
            active_ = true;
            stop_requested_ = false;
            active_url_ = info.url();
            load_address_ = ours ? requested_address_ : info.url().toString();
            requested_address_.clear();
            RaiseStatus("Opening page " + load_address_ + "...");
            break;
        }
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            if (!active_) return;
            active_ = false;
            StartCapture();
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
        case QWebEngineLoadingInfo::LoadFailedStatus: {
            if (!active_ || info.url() != active_url_) return;
            active_ = false;
            if (stop_requested_) return;
            if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
                Completed(ErrorDocument(load_address_));
                return;
            }
            // A navigation that turns into a download (a .swf) stops first;
            // the download then completes it with its bytes (TakeDownload).
            const std::uint64_t generation = generation_;
            QTimer::singleShot(kDownloadGraceMs, view_, [this, generation] {
                if (generation == generation_) Completed(ErrorDocument(load_address_));
            });
            break;
        }
    }
}

void QtWebBrowser::StartCapture() {
    const QUrl url = page_->url();
    if (IsLocalUrl(url)) {
        auto bytes = ServedBytes(url);
        Completed(bytes ? *bytes : std::string());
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
    QFile file(path);
    std::optional<std::string> bytes;
    if (ok && file.open(QIODevice::ReadOnly)) bytes = file.readAll().toStdString();
    file.close();
    QFile::remove(path);
    if (save_generation_ != generation_) return;
    if (bytes) {
        Completed(std::move(*bytes));
        return;
    }
    const std::uint64_t generation = generation_;
    page_->toHtml([this, generation](const QString& html) {
        if (generation == generation_) Completed(kit::Utf8ToAnsi(html.toStdString()));
    });
}

// A navigation to content the engine does not show (a .swf movie, a clip)
// arrives as a download: its bytes, as the server sent them, become the
// document, which completes like a page.
bool QtWebBrowser::TakeDownload(QWebEngineDownloadRequest* download) {
    const std::uint64_t generation = ++generation_;  // the stopped load is not an error
    const QString address =
        requested_address_.isEmpty() ? download->url().toString() : requested_address_;
    download->setDownloadDirectory(SaveFolder());
    download->setDownloadFileName(QString::number(++save_count_) + '-' +
                                  QString::fromStdString(Name()) + ".download");
    QObject::connect(download, &QWebEngineDownloadRequest::isFinishedChanged, view_,
                     [this, download, generation, address] {
                         if (!download->isFinished()) return;
                         const QString path =
                             download->downloadDirectory() + '/' + download->downloadFileName();
                         QFile file(path);
                         std::optional<std::string> bytes;
                         if (download->state() == QWebEngineDownloadRequest::DownloadCompleted &&
                             file.open(QIODevice::ReadOnly)) {
                             bytes = file.readAll().toStdString();
                         }
                         file.close();
                         QFile::remove(path);
                         if (generation != generation_) return;  // stopped or moved on
                         active_ = false;
                         load_address_ = address;
                         Completed(bytes ? std::move(*bytes) : ErrorDocument(address));
                     });
    download->accept();
    return true;
}

void QtWebBrowser::Completed(std::string bytes) {
    document_ = std::move(bytes);
    const std::uint64_t generation = generation_;
    const WideText address = load_address_.toStdU16String();
    kit::qt::RunEvent([this, &address] {
        if (OnDocumentComplete) OnDocumentComplete(this, address);
    });
    // A handler may have started the next load; its texts are its own.
    if (generation == generation_) RaiseStatus("Done");
}

void QtWebBrowser::PageStatus(const QString& text) {
    RaiseStatus(text);
}

bool QtWebBrowser::PageRequestsWindow() {
    bool cancel = false;
    kit::qt::RunEvent([this, &cancel] {
        if (OnNewWindow2) OnNewWindow2(this, cancel);
    });
    return cancel;
}

void QtWebBrowser::RaiseStatus(const QString& text) {
    const WideText wide = text.toStdU16String();
    kit::qt::RunEvent([this, &wide] {
        if (OnStatusTextChange) OnStatusTextChange(this, wide);
    });
}

std::unique_ptr<TWebBrowser> MakeWebBrowser(kit::TForm* owner, kit::Text name) {
    return std::make_unique<QtWebBrowser>(owner, std::move(name));
}

}  // namespace controls::qt
