/*
 * Serves local files to the web engine under kLocalScheme and keeps the bytes it served, so they
 * can be fetched later exactly as read. RegisterLocalScheme declares the scheme, and
 * InstallLocalSchemeHandler attaches the handler to a profile. LocalUrl turns a path into an
 * address; loading it reaches requestStarted, which stores the bytes that ServedBytes looks up.
 */
#include "controls/qt/local_scheme.h"

#include <QBuffer>
#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <filesystem>
#include <map>

#include "kit/files.h"

namespace controls::qt {

namespace {

std::map<QString, std::string>& Served() {
    static std::map<QString, std::string> served;
    return served;
}

// A fragment only picks a place within the page, so an address with and without one share an
// entry.
QString Key(const QUrl& url) {
    return url.adjusted(QUrl::RemoveFragment).toString();
}

class LocalSchemeHandler : public QWebEngineUrlSchemeHandler {
  public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        QFile file(job->requestUrl().path());
        if (!file.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const QByteArray bytes = file.readAll();
        Served()[Key(job->requestUrl())] = bytes.toStdString();
        // The job owns the buffer, which must outlive this call because the engine reads it
        // afterwards.
        auto* buffer = new QBuffer(job);
        buffer->setData(bytes);
        // No charset: the page's own meta tag decides, else the browsers'
        // default (GBK), as for a page opened from disk.
        job->reply("text/html", buffer);
    }
};

}  // namespace

// Qt wants custom schemes registered at start-up, before any WebEngine profile is created.
void RegisterLocalScheme() {
    QWebEngineUrlScheme scheme(kLocalScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void InstallLocalSchemeHandler(QWebEngineProfile* profile) {
    if (profile->urlSchemeHandler(kLocalScheme)) return;
    profile->installUrlSchemeHandler(kLocalScheme, new LocalSchemeHandler(profile));
}

QUrl LocalUrl(const kit::Text& path) {
    std::filesystem::path host = kit::MapPath(path);
    // The handler opens the URL's path as it stands, so it must be absolute: a/../b.htm under /srv
    // becomes /srv/b.htm.
    if (host.is_relative()) host = std::filesystem::absolute(host);
    QUrl url;
    url.setScheme(kLocalScheme);
    url.setPath(QString::fromStdString(host.lexically_normal().string()));
    return url;
}

bool IsLocalUrl(const QUrl& url) {
    return url.scheme() == kLocalScheme;
}

std::optional<std::string> ServedBytes(const QUrl& url) {
    auto it = Served().find(Key(url));
    if (it == Served().end()) return std::nullopt;
    return it->second;
}

}  // namespace controls::qt
