/*
 * Fetches a page's address a second time and reports when its declared length or the bytes read
 * pass a limit. A watch makes its counter, moves it to the counting thread and queues Start there;
 * the counter then reads until the reply ends, the type proves not to be a document, or the limit
 * is passed. The report travels back through the application object's thread, so watches belong on
 * that thread. The counting thread has to outlive them, because counters start and are deleted in
 * its event loop.
 */
#include "platform/qt/web/page_size_watch.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <utility>

namespace platform::qt::web {

namespace {

// What the counting request holds of the page at a time.
constexpr qint64 kReadBufferBytes = 256 * 1024;

// A type the engine shows as a document (no type at all: it sniffs).
bool ShownAsDocument(const QString& type) {
    // Parameters are cut off first: "Text/HTML; charset=utf-8" is compared as "text/html".
    const QString kind = type.section(';', 0, 0).trimmed().toLower();
    return kind.isEmpty() || kind.startsWith(QLatin1String("text/")) ||
           kind == QLatin1String("application/xhtml+xml") ||
           kind == QLatin1String("application/xml");
}

}  // namespace

// Lives on the counting thread: its request, its reads, its end.
class PageSizeCounter : public QObject {
  public:
    PageSizeCounter(QUrl url, std::uint64_t limit, QPointer<PageSizeWatch> watch)
        : url_(std::move(url)), limit_(limit), watch_(std::move(watch)) {}

    void Start() {
        // Made here and not in the constructor, so that the manager belongs to the counting thread
        // that uses it.
        network_ = new QNetworkAccessManager(this);
        QNetworkRequest request(url_);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(10);
        reply_ = network_->get(request);
        reply_->setReadBufferSize(kReadBufferBytes);
        connect(reply_, &QNetworkReply::metaDataChanged, this, &PageSizeCounter::HeadersArrived);
        connect(reply_, &QNetworkReply::readyRead, this, &PageSizeCounter::BytesArrived);
        connect(reply_, &QNetworkReply::finished, this, &PageSizeCounter::Stop);
    }

  private:
    void HeadersArrived() {
        if (!reply_) return;
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status < 400) return;  // a redirect: its target's headers follow
        if (!ShownAsDocument(reply_->header(QNetworkRequest::ContentTypeHeader).toString())) {
            Stop();
            return;
        }
        bool known = false;
        const qint64 length =
            reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // Without a usable length nothing is decided here, and BytesArrived finds out by counting.
        if (known && length > 0 && static_cast<std::uint64_t>(length) > limit_) Over();
    }

    void BytesArrived() {
        if (!reply_) return;
        char scrap[16 * 1024];
        for (qint64 n; (n = reply_->read(scrap, sizeof scrap)) > 0;) {
            counted_ += static_cast<std::uint64_t>(n);
            // Exactly the limit still passes: with 1000000, 61 full reads make 999424 and go on,
            // the 62nd makes 1015808 and reports.
            if (counted_ > limit_) {
                Over();
                return;
            }
        }
    }

    void Over() {
        // Stopping first clears reply_, so neither handler can report a second time.
        Stop();
        // The watch is read on its own thread only, where it may be gone by
        // the time this arrives.
        QMetaObject::invokeMethod(
            qApp,
            [watch = watch_] {
                if (watch) watch->Over();
            },
            Qt::QueuedConnection);
    }

    void Stop() {
        if (!reply_) return;
        QNetworkReply* reply = reply_;
        // Cleared and disconnected before abort(), which emits finished at once and would enter
        // Stop again. The reply may be the sender of the running signal, hence deleteLater.
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }

    QUrl url_;
    std::uint64_t limit_;
    QPointer<PageSizeWatch> watch_;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;
    std::uint64_t counted_ = 0;
};

bool WatchesSizeOf(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

SizeCountingThread::SizeCountingThread() {
    thread_.setObjectName(QStringLiteral("page size counting"));
    thread_.start();
}

SizeCountingThread::~SizeCountingThread() {
    thread_.quit();
    // A QThread must not be destroyed while it still runs.
    thread_.wait();
}

PageSizeWatch::PageSizeWatch(SizeCountingThread& counting, const QUrl& url, std::uint64_t limit,
                             std::function<void()> over)
    : counter_(new PageSizeCounter(url, limit, QPointer<PageSizeWatch>(this))),
      over_(std::move(over)) {
    counter_->moveToThread(counting.Thread());
    QMetaObject::invokeMethod(
        counter_, [counter = counter_] { counter->Start(); }, Qt::QueuedConnection);
}

PageSizeWatch::~PageSizeWatch() {
    // Its request ends with it, on its own thread.
    counter_->deleteLater();
}

void PageSizeWatch::Over() {
    // The callback is moved to a local first, so it runs once and stays alive even if it destroys
    // this watch.
    if (auto over = std::exchange(over_, nullptr)) over();
}

}  // namespace platform::qt::web
