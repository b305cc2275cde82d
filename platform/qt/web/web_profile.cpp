#include "platform/qt/web/web_profile.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <map>

#include "kit/application.h"
#include "kit/servable_path.h"
#include "platform/qt/web/local_guard.h"
#include "platform/qt/web/local_scheme.h"
#include "platform/qt/web/web_scripts.h"

namespace platform::qt::web {

namespace {

std::map<QWebEnginePage*, SaveSink*>& Sinks() {
    static std::map<QWebEnginePage*, SaveSink*> sinks;
    return sinks;
}

void RouteDownload(QWebEngineDownloadRequest* download) {
    auto it = Sinks().find(download->page());
    if (it != Sinks().end() && !download->isSavePageDownload() &&
        it->second->TakeDownload(download)) {
        return;
    }
    if (!download->isSavePageDownload() || it == Sinks().end()) {
        // The show downloads nothing by itself.
        if (it == Sinks().end() && !download->isSavePageDownload()) {
            NoteUnaskedDownload("browser", download->url());
        }
        download->cancel();
        return;
    }
    QWebEnginePage* page = download->page();
    const QString path = download->downloadDirectory() + '/' + download->downloadFileName();
    QObject::connect(
        download, &QWebEngineDownloadRequest::isFinishedChanged, download, [download, page, path] {
            if (!download->isFinished()) return;
            auto sink = Sinks().find(page);
            if (sink != Sinks().end()) {
                sink->second->SaveFinished(
                    path, download->state() == QWebEngineDownloadRequest::DownloadCompleted);
            }
        });
    download->accept();
}

void Configure(QWebEngineProfile* profile) {
    InstallLocalSchemeHandler(profile);
    profile->scripts()->insert(PageShim("newstv-shim"));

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
    profile->setUrlRequestInterceptor(new LocalRequestGuard(profile));
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, RouteDownload);
}

}  // namespace

void NoteUnaskedDownload(const std::string& who, const QUrl& url) {
    // A page asking for ever new downloads logs at most this many lines.
    static kit::RefusalMemo memo(1000);
    const std::string address = url.toString().toStdString();
    const auto note = memo.Refused(address);
    if (note == kit::RefusalMemo::Note::Again) return;
    kit::Log(who + ": download of " + address +
             " cancelled: no navigation of the program asked for it" +
             (note == kit::RefusalMemo::Note::Full ? "; further ones are not logged" : ""));
}

QWebEngineProfile* BrowserProfile() {
    static QWebEngineProfile* profile = [] {
        // Our own (off-the-record) profile: the shim and the save routing stay
        // away from any other web view of the program. It lives to the end.
        auto* p = new QWebEngineProfile();
        Configure(p);
        return p;
    }();
    return profile;
}

void RegisterSaveSink(QWebEnginePage* page, SaveSink* sink) {
    Sinks()[page] = sink;
}
void UnregisterSaveSink(QWebEnginePage* page) {
    Sinks().erase(page);
}

}  // namespace platform::qt::web
