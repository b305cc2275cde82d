// The size of a page, counted as its bytes arrive. The engine takes a page
// whole before anyone sees its size: a page of 100 MB grows its renderer by
// gigabytes. So beside the engine's own request a second one reads the same
// address and throws its bytes away as it counts them; past the limit (or at
// a Content-Length over it) the load is told at once, long before the engine
// has parsed much more. Content the engine would not show (a movie, a clip)
// is not counted here: it arrives as a download, which has a limit of its own.
#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform::qt::web {

class PageSizeWatch : public QObject {
  public:
    // `over` runs at most once, when the page is found bigger than `limit`.
    PageSizeWatch(QNetworkAccessManager& network, const QUrl& url, std::uint64_t limit,
                  std::function<void()> over);
    ~PageSizeWatch() override;

    std::uint64_t Counted() const { return counted_; }

  private:
    void HeadersArrived();
    void BytesArrived();
    void Over();
    void Stop();

    QPointer<QNetworkReply> reply_;
    std::uint64_t limit_;
    std::uint64_t counted_ = 0;
    std::function<void()> over_;
};

// Addresses worth counting: pages from the network.
bool WatchesSizeOf(const QUrl& url);

}  // namespace platform::qt::web
