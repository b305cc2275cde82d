#include "platform/qt/web/local_scheme.h"

#include <QBuffer>
#include <QDateTime>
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

namespace platform::qt::web {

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
// A grant not taken by then belongs to a load that never reached the scheme.
constexpr qint64 kGrantLifetimeMs = 60'000;

std::map<QString, QDateTime>& Grants() {
    static std::map<QString, QDateTime> grants;
    return grants;
}

std::map<QString, QUrl>& CopySources() {
    static std::map<QString, QUrl> sources;
    return sources;
}

bool TakeLocalGrant(const QUrl& url) {
    auto it = Grants().find(Key(url));
    if (it == Grants().end()) return false;
    const bool fresh = it->second.msecsTo(QDateTime::currentDateTimeUtc()) <= kGrantLifetimeMs;
    Grants().erase(it);
    return fresh;
}

// The folder of a path, with its trailing "/".
QString FolderOf(const QString& path) {
    return path.left(path.lastIndexOf('/') + 1);
}

class LocalSchemeHandler : public QWebEngineUrlSchemeHandler {
  public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QUrl url = job->requestUrl();
        if (!TakeLocalGrant(url)) {
            NoteLocalRefusal(url, "not a load of the program's own");
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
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

void GrantLocalLoad(const QUrl& url) {
    Grants()[Key(url)] = QDateTime::currentDateTimeUtc();
}

bool HasLocalGrant(const QUrl& url) {
    auto it = Grants().find(Key(url));
    return it != Grants().end() &&
           it->second.msecsTo(QDateTime::currentDateTimeUtc()) <= kGrantLifetimeMs;
}

void SetCopySource(const QUrl& local, const QUrl& source) {
    CopySources()[Key(local)] = source;
}

std::optional<QUrl> RemoteAddressFor(const QUrl& page, const QUrl& requested) {
    auto it = CopySources().find(Key(page));
    if (it == CopySources().end()) return std::nullopt;
    const QUrl& source = it->second;
    QString reference;
    if (!requested.host().isEmpty()) {
        // "//host/path" in the page: the same scheme as its source.
        reference =
            "//" + requested.authority(QUrl::FullyEncoded) + requested.path(QUrl::FullyEncoded);
    } else {
        // The engine resolved the page's reference against the file's folder:
        // the steps from that folder to the address say what the page wrote.
        const QStringList folder =
            FolderOf(page.path(QUrl::FullyEncoded)).split('/', Qt::SkipEmptyParts);
        QStringList target = requested.path(QUrl::FullyEncoded).split('/', Qt::SkipEmptyParts);
        const bool folder_ends = requested.path().endsWith('/');
        qsizetype common = 0;
        while (common < folder.size() && common < target.size() - (folder_ends ? 0 : 1) &&
               folder[common] == target[common]) {
            ++common;
        }
        target = target.mid(common);
        if (common == 0) {
            reference = "/" + target.join('/');  // written from the site's root
        } else {
            reference = QString("../").repeated(folder.size() - common) + target.join('/');
        }
        if (folder_ends && !target.isEmpty()) reference += '/';
    }
    if (requested.hasQuery()) reference += "?" + requested.query(QUrl::FullyEncoded);
    return source.resolved(QUrl::fromEncoded(reference.toUtf8()));
}

std::optional<std::string> ServedBytes(const QUrl& url) {
    auto it = Served().find(Key(url));
    if (it == Served().end()) return std::nullopt;
    return it->second;
}

}  // namespace platform::qt::web
