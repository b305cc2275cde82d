#include "platform/qt/web/qt_web_browser.h"

#include <QFile>
#include <QTimer>
#include <QWebEngineLoadingInfo>

#include "kit/application.h"
#include "kit/show_log.h"
#include "platform/qt/web/load_result.h"
#include "platform/qt/web/local_pages.h"
#include "platform/qt/web/renderer_end.h"
#include "platform/qt/web/renderer_pid_log.h"
#include "platform/qt/web/scroll_page_script.h"
#include "platform/qt/web/web_scripts.h"

namespace platform::qt::web {

class BrowserPage : public QWebEnginePage {
  public:
    BrowserPage(QtWebBrowser& owner, QWebEngineProfile* profile, QObject* parent)
        : QWebEnginePage(profile, parent), owner_(owner) {}

  protected:
    QWebEnginePage* createWindow(WebWindowType) override { return owner_.PageRequestsWindow(); }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        // Only our own scripts know the markers (a page may log anything).
        if (message.startsWith(StatusMarker())) {
            owner_.PageStatus(message.mid(StatusMarker().size()));
        } else if (message == ParsedMarker()) {
            owner_.PageParsed();
        } else if (message.startsWith(NoteMarker())) {
            owner_.PageNote(message.mid(NoteMarker().size()));
        }
    }
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool main_frame) override {
        // A local page is opened by the program's own hand only, never by
        // following a server's redirect.
        if (IsLocalUrl(url) && type == NavigationTypeRedirect) {
            owner_.context_.Local().NoteRefusal(url, "a redirect to a local page");
            return false;
        }
        // Nor by a reload, a page's script or a link: only the load it was
        // opened for may take a local address.
        if (IsLocalUrl(url) && main_frame && !(type == NavigationTypeTyped && owner_.Opens(url))) {
            owner_.context_.Local().NoteRefusal(url,
                                                "a local page not opened by the program itself");
            return false;
        }
        if (main_frame && type != NavigationTypeTyped)
            owner_.PageMoves(url, type == NavigationTypeRedirect);
        return true;
    }

  private:
    QtWebBrowser& owner_;
};

namespace {

bool HasScheme(const QString& address) {
    for (const char* scheme : {"http://", "https://", "about:", "data:"}) {
        if (address.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) return true;
    }
    return false;
}

bool Loadable(const QUrl& url) {
    return url.isValid() && (IsLocalUrl(url) || !url.host().isEmpty() || url.scheme() == "about" ||
                             url.scheme() == "data");
}

}  // namespace

QtWebBrowser::QtWebBrowser(kit::TForm* owner, Text name, WebContext& context)
    : BrowserContract(owner, std::move(name), context.Files()), context_(context) {
    view_ = new QWebEngineView();
    // The page fills the view: what lies beneath it in the form (the loader
    // under the headline page, the list boxes) is never painted again for
    // each frame of the page above it.
    view_->setAttribute(Qt::WA_OpaquePaintEvent);
    page_ = new BrowserPage(*this, context_.Profile(), view_);
    view_->setPage(page_);
    context_.Adopt(page_, this);
    LogRendererPidOf(page_, *this);
    QObject::connect(page_, &QWebEnginePage::loadingChanged, view_,
                     [this](const QWebEngineLoadingInfo& info) { PageLoading(info); });
    QObject::connect(page_, &QWebEnginePage::loadProgress, view_, [this](int percent) {
        if (load_) load_->Progress(percent);
    });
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
        StatusText(url.toStdU16String(), StatusSource::Link);
    });
}

QtWebBrowser::~QtWebBrowser() {
    context_.Release(page_);
    if (load_) load_->Abandon();
    load_.reset();
    abandoned_.reset();
    delete view_.data();  // takes the page with it
}

WideText QtWebBrowser::LocationURL() const {
    return page_->url().toString().toStdU16String();
}

// The current load gives way; the ending the engine still owes it is kept
// from the next load, even one of the same address.
void QtWebBrowser::Replace() {
    if (!load_) return;
    if (load_->Abandon()) {
        abandoned_ = std::move(load_);
    } else {
        load_.reset();
    }
}

PageLoad& QtWebBrowser::Begin(PageLoad::Origin origin) {
    Replace();
    load_.reset(new PageLoad(std::move(origin), *page_, context_, *this, Name(), GetLimits()));
    return *load_;
}

void QtWebBrowser::StartLoad(LoadId id, const WideText& address, const WideText& copy_source) {
    const QString text = QString::fromStdU16String(address);
    QUrl url;
    if (HasScheme(text)) {
        url = QUrl(text);
    } else {
        last_local_ = LocalOpening{.path = kit::FromWide(address),
                                   .copy_source = QUrl(QString::fromStdU16String(copy_source))};
        url = context_.Local().Open(last_local_->path, last_local_->copy_source);
    }
    PageLoad& load = Begin({.id = id, .url = url, .asked = true});
    if (!Loadable(url)) {
        // An address the engine cannot even start on fails like an unreachable one.
        load.FailSoon("bad address");
        return;
    }
    page_->load(url);
}

bool QtWebBrowser::Opens(const QUrl& url) const {
    return load_ && load_->Loading() && load_->Url() == url;
}

void QtWebBrowser::StopLoad() {
    Replace();
    page_->triggerAction(QWebEnginePage::Stop);
}

void QtWebBrowser::PageLoading(const QWebEngineLoadingInfo& info) {
    // The engine's own page for a failed load starts and succeeds like a page;
    // only the failure itself counts.
    const bool failure = info.status() == QWebEngineLoadingInfo::LoadStoppedStatus ||
                         info.status() == QWebEngineLoadingInfo::LoadFailedStatus;
    if (info.isErrorPage() && !failure) return;
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        if (load_ && load_->AwaitsEngineStart()) {
            load_->EngineStarted();
            return;
        }
        // A link or a script moved the page: a navigation of its own.
        const QString address = info.url().toString();
        const LoadId id = PageMoved(address.toStdU16String());
        if (IsCurrent(id)) Begin({.id = id, .url = info.url(), .asked = false}).EngineStarted();
        return;
    }
    if (abandoned_ && abandoned_->ClaimsEnding(info, load_.get())) return;
    if (load_) load_->EngineEnded(info);
}

void QtWebBrowser::PageMoves(const QUrl& url, bool by_server) {
    if (load_) load_->Moved(url, by_server);
}

void QtWebBrowser::PageParsed() {
    if (load_) load_->Parsed();
}

void QtWebBrowser::SaveFinished(const QString& path, bool ok) {
    if (load_ && load_->SaveFinished(path, ok)) return;
    QFile::remove(path);  // a save of a load that was replaced meanwhile
}

bool QtWebBrowser::TakeDownload(QWebEngineDownloadRequest* download) {
    if (load_ && load_->TakeDownload(download)) return true;
    context_.NoteUnaskedDownload("browser " + Name(), download->url());
    download->cancel();
    return true;
}

void QtWebBrowser::PageNote(const QString& text) {
    const std::string page = page_->url().toString().toStdString();
    switch (notes_.Take(kit::Application ? kit::Application->GetPlatform().NowMs() : 0)) {
        case kit::LineBudget::Verdict::Write:
            kit::Log("browser " + Name() + ": " + page + ": " + text.left(200).toStdString());
            return;
        case kit::LineBudget::Verdict::DropAndSay:
            kit::Log("browser " + Name() + ": " + page + ": more notes than " +
                     std::to_string(kNotesPerMinute) +
                     " a minute; the rest of this minute's are dropped");
            return;
        case kit::LineBudget::Verdict::Drop:
            return;
    }
}

// A window.status of the top document; the pages the program wrote itself
// (the scroll page, the headline page) are the local ones.
void QtWebBrowser::PageStatus(const QString& text) {
    const StatusSource source =
        IsLocalUrl(page_->url()) ? StatusSource::OwnPage : StatusSource::Page;
    StatusText(text.toStdU16String(), source);
}

// The window the page asked for, or none when a handler cancelled it.
QWebEnginePage* QtWebBrowser::PageRequestsWindow() {
    if (!WindowRequested(context_.UserActedJustNow())) return nullptr;
    return context_.OpenPopup();
}

// Renderers crash, and the out-of-memory killer picks the biggest: the page
// comes back by itself, so the show goes on.
void QtWebBrowser::RendererEnded(QWebEnginePage::RenderProcessTerminationStatus status,
                                 int exit_code) {
    if (status == QWebEnginePage::NormalTerminationStatus) return;
    const bool loading = load_ && load_->Loading() && load_->Id();
    const QString address =
        loading ? QString::fromStdU16String(CurrentAddress()) : page_->url().toString();
    kit::NoteShow(
        kit::ShowEvent::RendererRestarted,
        Name() + " " + address.toStdString() + " (" + DescribeRendererEnd(status, exit_code) + ")");
    // Not from inside the engine's own signal.
    QTimer::singleShot(0, view_, [this, at = QPointer<PageLoad>(load_.get())] {
        if (at.data() == load_.get()) BringBack();  // unless a new load came meanwhile
    });
}

void QtWebBrowser::BringBack() {
    if (load_ && load_->Loading() && load_->Id()) {
        // The load under way goes on from its start; it completes as before.
        Navigate(CurrentAddress());
        return;
    }
    QUrl url = page_->url();
    if (url.isEmpty() || (load_ && load_->Open())) return;  // a download goes on by itself
    if (IsLocalUrl(url)) {
        // What the program opened, not what the page made of its address.
        if (!last_local_) return;
        url = context_.Local().Open(last_local_->path, last_local_->copy_source);
    }
    Begin({.id = 0, .url = url, .asked = false});
    page_->load(url);
}

std::unique_ptr<controls::TWebBrowser> MakeWebBrowser(kit::TForm* owner, kit::Text name,
                                                      WebContext& context) {
    return std::make_unique<QtWebBrowser>(owner, std::move(name), context);
}

}  // namespace platform::qt::web
