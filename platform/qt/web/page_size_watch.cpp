#include "platform/qt/web/page_size_watch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace platform::qt::web {

namespace {

// What the watch holds of the page at a time.
constexpr qint64 kReadBufferBytes = 256 * 1024;

// A type the engine shows as a document (no type at all: it sniffs).
bool ShownAsDocument(const QString& type) {
    const QString kind = type.section(';', 0, 0).trimmed().toLower();
    return kind.isEmpty() || kind.startsWith(QLatin1String("text/")) ||
           kind == QLatin1String("application/xhtml+xml") ||
           kind == QLatin1String("application/xml");
}

}  // namespace

bool WatchesSizeOf(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

PageSizeWatch::PageSizeWatch(QNetworkAccessManager& network, const QUrl& url, std::uint64_t limit,
                             std::function<void()> over)
    : limit_(limit), over_(std::move(over)) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    reply_ = network.get(request);
    reply_->setReadBufferSize(kReadBufferBytes);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &PageSizeWatch::HeadersArrived);
    connect(reply_, &QNetworkReply::readyRead, this, &PageSizeWatch::BytesArrived);
    connect(reply_, &QNetworkReply::finished, this, &PageSizeWatch::Stop);
}

PageSizeWatch::~PageSizeWatch() {
    Stop();
}

void PageSizeWatch::HeadersArrived() {
    if (!reply_) return;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400) return;  // a redirect: its target's headers follow
    if (!ShownAsDocument(reply_->header(QNetworkRequest::ContentTypeHeader).toString())) {
        Stop();
        return;
    }
    bool known = false;
    const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && length > 0 && static_cast<std::uint64_t>(length) > limit_) Over();
}

void PageSizeWatch::BytesArrived() {
    if (!reply_) return;
    char scrap[16 * 1024];
    for (qint64 n; (n = reply_->read(scrap, sizeof scrap)) > 0;) {
        counted_ += static_cast<std::uint64_t>(n);
        if (counted_ > limit_) {
            Over();
            return;
        }
    }
}

void PageSizeWatch::Over() {
    Stop();
    if (auto over = std::exchange(over_, nullptr)) over();
}

void PageSizeWatch::Stop() {
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

}  // namespace platform::qt::web
