#include "platform/qt/web/local_pages.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include "kit/application.h"
#include "kit/files.h"
#include "kit/show_log.h"

namespace platform::qt::web {

namespace {

// A page asking for ever new addresses logs at most this many lines.
constexpr std::size_t kRefusalsLogged = 1000;
// A grant not taken by then belongs to a load that never reached the scheme.
constexpr std::int64_t kGrantLifetimeMs = 60'000;
// Openings remembered: the browsers show a handful of local pages at a time.
constexpr std::size_t kOpeningsKept = 32;
// The first folder of a copy's address: what the page's relative references
// resolve under, told apart from what it writes from the site's root.
constexpr char kCopyFolder[] = "/~newstv-copy~";

std::int64_t NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// The domain every local page's host lies in. Origins are per host, so no
// two local pages share one; the engine groups renderers by this domain
// (it takes the last label as the registry), so a browser keeps one
// renderer for its local pages: a stuck one stays in view (and in the
// watchdog's and the metrics' sight) instead of hiding behind a new process
// at each article. The scheme's addresses never reach a name server.
constexpr char kLocalDomain[] = ".pages.newstv.example.com";

// A host nobody can guess, which no URL parser takes for a number.
QString NewHost() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString host = QStringLiteral("p");
    for (quint32 word : words) host += QString::number(word, 16).rightJustified(8, '0');
    return host + kLocalDomain;
}

// The folder of a path, with its trailing "/".
QString FolderOf(const QString& path) {
    return path.left(path.lastIndexOf('/') + 1);
}

}  // namespace

class LocalSchemeHandler : public QWebEngineUrlSchemeHandler {
  public:
    LocalSchemeHandler(LocalPages& pages, QObject* parent)
        : QWebEngineUrlSchemeHandler(parent), pages_(pages) {}

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QUrl url = job->requestUrl();
        LocalPages::Opening* opening = pages_.Find(url);
        if (!opening || !pages_.HasGrant(url)) {
            pages_.NoteRefusal(url, "not a load of the program's own");
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        opening->granted = false;  // served once
        const auto path = kit::ServablePath(pages_.drives_.Root(), opening->file);
        QFile file(path ? QString::fromStdString(path->string()) : QString());
        if (!path || !file.open(QIODevice::ReadOnly)) {
            pages_.NoteRefusal(url, "not a file under the drive root");
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const QByteArray bytes = file.readAll();
        opening->served = bytes.toStdString();
        auto* buffer = new QBuffer(job);
        buffer->setData(bytes);
        // No charset: the page's own meta tag decides, else the browsers'
        // default (GBK), as for a page opened from disk.
        job->reply("text/html", buffer);
    }

  private:
    LocalPages& pages_;
};

namespace {

// The browsers' request guard: local files are reached only by the
// program's own navigations. Every request of the local scheme that a page
// makes (a frame, an image, a script, XMLHttpRequest, fetch, a link or a
// script moving a window there) is blocked, and so is every file: address:
// the program never shows one, and the pages it shows from local files run
// the portal's and its advertisers' scripts.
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
    // A host per opening, and so an origin per local page.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // No flags: its pages run the portal's scripts, so they get none of the
    // rights of local files. As a local scheme its pages would need remote
    // access for the network's images, and with it the engine lets them read
    // every origin and every file. Pages cannot request the scheme either:
    // the request guard lets only the program's own navigations through.
    scheme.setFlags({});
    QWebEngineUrlScheme::registerScheme(scheme);
}

bool IsLocalUrl(const QUrl& url) {
    return url.scheme() == kLocalScheme;
}

LocalPages::LocalPages(kit::Drives drives)
    : refusals_(kRefusalsLogged), drives_(std::move(drives)) {}

void LocalPages::InstallIn(QWebEngineProfile* profile) {
    profile->installUrlSchemeHandler(kLocalScheme, new LocalSchemeHandler(*this, profile));
    profile->setUrlRequestInterceptor(new LocalRequestGuard(*this, profile));
}

QUrl LocalPages::Open(const kit::Text& path, const QUrl& copy_source) {
    std::filesystem::path file = drives_.MapPath(path);
    if (file.is_relative()) file = std::filesystem::absolute(file);
    file = file.lexically_normal();
    Opening opening{.host = NewHost(),
                    .file = file,
                    .copy_source = copy_source,
                    .granted_at_ms = NowMs(),
                    .granted = true,
                    .served = std::nullopt};
    QUrl url;
    url.setScheme(kLocalScheme);
    url.setHost(opening.host);
    const QString name = QString::fromStdString(file.filename().string());
    if (copy_source.isValid() && !copy_source.host().isEmpty()) {
        // A copy's address holds its source's folders, so that the engine
        // resolves the page's references as it would on the source.
        url.setPath(kCopyFolder + FolderOf(copy_source.path()) + name);
    } else {
        url.setPath(QString::fromStdString(file.string()));
        opening.copy_source = QUrl();
    }
    openings_.push_back(std::move(opening));
    while (openings_.size() > kOpeningsKept) openings_.pop_front();
    return url;
}

void LocalPages::Withdraw(const QUrl& url) {
    if (Opening* opening = Find(url)) opening->granted = false;
}

bool LocalPages::HasGrant(const QUrl& url) const {
    const Opening* opening = Find(url);
    return opening && opening->granted && NowMs() - opening->granted_at_ms <= kGrantLifetimeMs;
}

const LocalPages::Opening* LocalPages::Find(const QUrl& url) const {
    if (!IsLocalUrl(url)) return nullptr;
    const QString host = url.host();
    for (const Opening& opening : openings_) {
        if (opening.host == host) return &opening;
    }
    return nullptr;
}

LocalPages::Opening* LocalPages::Find(const QUrl& url) {
    return const_cast<Opening*>(std::as_const(*this).Find(url));
}

std::string LocalPages::Describe(const QUrl& url) const {
    const Opening* opening = Find(url);
    return opening ? std::string(kLocalScheme) + ":" + opening->file.string()
                   : url.toString().toStdString();
}

void LocalPages::NoteRefusal(const QUrl& url, const std::string& why) {
    const std::string address = Describe(url);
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

std::optional<QUrl> LocalPages::RemoteAddressFor(const QUrl& page, const QUrl& requested) const {
    const Opening* opening = Find(page);
    if (!opening || opening->copy_source.isEmpty()) return std::nullopt;
    const QUrl& source = opening->copy_source;
    QString reference;
    if (requested.host() != page.host()) {
        // Another local page's address is nobody's business.
        if (Find(requested)) return std::nullopt;
        // "//host/path" in the page: the same scheme as its source.
        reference =
            "//" + requested.authority(QUrl::FullyEncoded) + requested.path(QUrl::FullyEncoded);
    } else if (requested.path() == page.path()) {
        // A reference of the query only: the source itself.
        reference = source.path(QUrl::FullyEncoded);
    } else {
        // Under the copy's folder: written relative to the page; elsewhere
        // (also above the site's root): written from the site's root.
        reference = requested.path(QUrl::FullyEncoded);
        const QString copy_folder = QString(kCopyFolder) + '/';
        if (reference.startsWith(copy_folder)) reference = reference.mid(copy_folder.size() - 1);
    }
    if (requested.hasQuery()) reference += "?" + requested.query(QUrl::FullyEncoded);
    return source.resolved(QUrl::fromEncoded(reference.toUtf8()));
}

std::optional<std::string> LocalPages::ServedBytes(const QUrl& url) const {
    const Opening* opening = Find(url);
    if (!opening) return std::nullopt;
    return opening->served;
}

}  // namespace platform::qt::web
