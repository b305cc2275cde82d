#include "platform/qt/local_scheme.h"

#include <QBuffer>
#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <filesystem>
#include <map>

#include "kit/application.h"
#include "kit/files.h"
#include "kit/servable_path.h"

namespace controls::qt {

namespace {

std::map<QString, std::string>& Served() {
    static std::map<QString, std::string> served;
    return served;
}

// One entry per file, whatever query a page hangs on the address.
QString Key(const QUrl& url) {
    return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery).toString();
}

// A page asking for ever new addresses logs at most this many lines.
constexpr std::size_t kRefusalsLogged = 1000;

class LocalSchemeHandler : public QWebEngineUrlSchemeHandler {
  public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QUrl url = job->requestUrl();
        const auto path = kit::ServablePath(
            kit::DriveRoot(), QFile::encodeName(url.path(QUrl::FullyDecoded)).toStdString());
        QFile file(path ? QString::fromStdString(path->string()) : QString());
        if (!path || !file.open(QIODevice::ReadOnly)) {
            NoteLocalRefusal(url, "not a file under the drive root");
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const QByteArray bytes = file.readAll();
        Served()[Key(job->requestUrl())] = bytes.toStdString();
        auto* buffer = new QBuffer(job);
        buffer->setData(bytes);
        // No charset: the page's own meta tag decides, else the browsers'
        // default (GBK), as for a page opened from disk.
        job->reply("text/html", buffer);
    }
};

}  // namespace

void RegisterLocalScheme() {
    QWebEngineUrlScheme scheme(kLocalScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // No flags: its pages run the portal's scripts, so they get none of the
    // rights of local files. As a local scheme its pages would need remote
    // access for the network's images, and with it the engine lets them read
    // every origin and every file. Pages cannot request the scheme either:
    // LocalRequestGuard lets only the program's own navigations through.
    scheme.setFlags({});
    QWebEngineUrlScheme::registerScheme(scheme);
}

void InstallLocalSchemeHandler(QWebEngineProfile* profile) {
    if (profile->urlSchemeHandler(kLocalScheme)) return;
    profile->installUrlSchemeHandler(kLocalScheme, new LocalSchemeHandler(profile));
}

QUrl LocalUrl(const kit::Text& path) {
    std::filesystem::path host = kit::MapPath(path);
    if (host.is_relative()) host = std::filesystem::absolute(host);
    QUrl url;
    url.setScheme(kLocalScheme);
    url.setPath(QString::fromStdString(host.lexically_normal().string()));
    return url;
}

bool IsLocalUrl(const QUrl& url) {
    return url.scheme() == kLocalScheme;
}

void NoteLocalRefusal(const QUrl& url, const std::string& why) {
    static kit::RefusalMemo memo(kRefusalsLogged);
    const std::string address = url.toString().toStdString();
    switch (memo.Refused(address)) {
        case kit::RefusalMemo::Note::First:
            kit::Log("local files: refused " + address + ": " + why);
            break;
        case kit::RefusalMemo::Note::Full:
            kit::Log("local files: refused " + address + ": " + why +
                     "; further refused addresses are not logged");
            break;
        case kit::RefusalMemo::Note::Again:
            break;
    }
}

std::optional<std::string> ServedBytes(const QUrl& url) {
    auto it = Served().find(Key(url));
    if (it == Served().end()) return std::nullopt;
    return it->second;
}

}  // namespace controls::qt
