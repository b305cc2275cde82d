#include "platform/qt/web/local_pages.h"

#include <QBuffer>
#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <filesystem>

#include "kit/application.h"
#include "kit/files.h"
#include "kit/show_log.h"

namespace platform::qt::web {

namespace {

// One entry per file, whatever query a page hangs on the address.
QString Key(const QUrl& url) {
    return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery).toString();
}

// A page asking for ever new addresses logs at most this many lines.
constexpr std::size_t kRefusalsLogged = 1000;
// A grant not taken by then belongs to a load that never reached the scheme.
constexpr qint64 kGrantLifetimeMs = 60'000;

// The folder of a path, with its trailing "/".
QString FolderOf(const QString& path) {
    return path.left(path.lastIndexOf('/') + 1);
}

class LocalSchemeHandler : public QWebEngineUrlSchemeHandler {
  public:
    LocalSchemeHandler(LocalPages& pages, QObject* parent)
        : QWebEngineUrlSchemeHandler(parent), pages_(pages) {}

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QUrl url = job->requestUrl();
        if (!pages_.TakeGrant(url)) {
            pages_.NoteRefusal(url, "not a load of the program's own");
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const auto path = kit::ServablePath(
            kit::DriveRoot(), QFile::encodeName(url.path(QUrl::FullyDecoded)).toStdString());
        QFile file(path ? QString::fromStdString(path->string()) : QString());
        if (!path || !file.open(QIODevice::ReadOnly)) {
            pages_.NoteRefusal(url, "not a file under the drive root");
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const QByteArray bytes = file.readAll();
        pages_.Served(url, bytes.toStdString());
        auto* buffer = new QBuffer(job);
        buffer->setData(bytes);
        // No charset: the page's own meta tag decides, else the browsers'
        // default (GBK), as for a page opened from disk.
        job->reply("text/html", buffer);
    }

  private:
    LocalPages& pages_;
};

// The browsers' request guard: local files are reached only by the
// program's own navigations. Every request of the local scheme that a page
// makes (a frame, an image, a script, XMLHttpRequest, fetch, a link or a
// script moving a window there) is blocked, and so is every file: address:
// the program never shows one, and the pages it shows from local files run
// the portal's and its advertisers' scripts. The scheme's pages share one
// origin: without the guard a page reads every file the scheme serves.
class LocalRequestGuard : public QWebEngineUrlRequestInterceptor {
  public:
    LocalRequestGuard(LocalPages& pages, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), pages_(pages) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        const bool file = url.scheme() == QLatin1String("file");
        if (!file && !IsLocalUrl(url)) return;
        if (file) {
            pages_.NoteRefusal(url, "file: addresses are not opened");
            info.block(true);
            return;
        }
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) {
            // The program's own navigations start in no document and were
            // granted; a redirect, or a page's script or link, is neither.
            if (info.initiator().isEmpty() && pages_.HasGrant(url) &&
                info.navigationType() != QWebEngineUrlRequestInfo::NavigationTypeRedirect) {
                return;
            }
            pages_.NoteRefusal(url, "a local page not opened by the program itself");
            info.block(true);
            return;
        }
        // A page made from a network page asks for its pictures, style sheets
        // and scripts by relative reference: they are fetched from beside the
        // source.
        if (const auto remote = pages_.RemoteAddressFor(info.firstPartyUrl(), url)) {
            info.redirect(*remote);
            return;
        }
        pages_.NoteRefusal(url, "a page's own request for a local file");
        info.block(true);
    }

  private:
    LocalPages& pages_;
};

}  // namespace

void RegisterLocalScheme() {
    QWebEngineUrlScheme scheme(kLocalScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // No flags: its pages run the portal's scripts, so they get none of the
    // rights of local files. As a local scheme its pages would need remote
    // access for the network's images, and with it the engine lets them read
    // every origin and every file. Pages cannot request the scheme either:
    // the request guard lets only the program's own navigations through.
    scheme.setFlags({});
    QWebEngineUrlScheme::registerScheme(scheme);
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

LocalPages::LocalPages() : refusals_(kRefusalsLogged) {}

void LocalPages::InstallIn(QWebEngineProfile* profile) {
    profile->installUrlSchemeHandler(kLocalScheme, new LocalSchemeHandler(*this, profile));
    profile->setUrlRequestInterceptor(new LocalRequestGuard(*this, profile));
}

void LocalPages::NoteRefusal(const QUrl& url, const std::string& why) {
    const std::string address = url.toString().toStdString();
    switch (refusals_.Refused(address)) {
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

void LocalPages::Grant(const QUrl& url) {
    grants_[Key(url)] = QDateTime::currentDateTimeUtc();
}

bool LocalPages::HasGrant(const QUrl& url) const {
    auto it = grants_.find(Key(url));
    return it != grants_.end() &&
           it->second.msecsTo(QDateTime::currentDateTimeUtc()) <= kGrantLifetimeMs;
}

bool LocalPages::TakeGrant(const QUrl& url) {
    const bool fresh = HasGrant(url);
    grants_.erase(Key(url));
    return fresh;
}

void LocalPages::SetCopySource(const QUrl& local, const QUrl& source) {
    copy_sources_[Key(local)] = source;
}

std::optional<QUrl> LocalPages::RemoteAddressFor(const QUrl& page, const QUrl& requested) const {
    auto it = copy_sources_.find(Key(page));
    if (it == copy_sources_.end()) return std::nullopt;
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

void LocalPages::Served(const QUrl& url, std::string bytes) {
    served_[Key(url)] = std::move(bytes);
}

std::optional<std::string> LocalPages::ServedBytes(const QUrl& url) const {
    auto it = served_.find(Key(url));
    if (it == served_.end()) return std::nullopt;
    return it->second;
}

}  // namespace platform::qt::web
