// The size of a page, counted as its bytes arrive. The engine takes a page
// whole before anyone sees its size: a page of 100 MB grows its renderer by
// gigabytes. So beside the engine's own request a second one reads the same
// address and throws its bytes away as it counts them; past the limit (or at
// a Content-Length over it) the load is told at once, long before the engine
// has parsed much more. Content the engine would not show (a movie, a clip)
// is not counted here: it arrives as a download, which has a limit of its own.
//
// The counting runs on a thread of its own: the engine's network never waits
// for the program's main thread, so a count read there falls behind the
// engine exactly when the main thread is busy, and the engine takes several
// times the limit before the load is told.
#pragma once

#include <QObject>
#include <QThread>
#include <QUrl>

#include <cstdint>
#include <functional>

namespace platform::qt::web {

// The thread every watch counts on, started with it and ended with it.
class SizeCountingThread {
  public:
    SizeCountingThread();
    ~SizeCountingThread();
    SizeCountingThread(const SizeCountingThread&) = delete;
    SizeCountingThread& operator=(const SizeCountingThread&) = delete;

    QThread* Thread() { return &thread_; }

  private:
    QThread thread_;
};

class PageSizeCounter;

class PageSizeWatch : public QObject {
  public:
    // `over` runs at most once, on the thread that made the watch, when the
    // page is found bigger than `limit`; never after the watch is gone.
    PageSizeWatch(SizeCountingThread& counting, const QUrl& url, std::uint64_t limit,
                  std::function<void()> over);
    ~PageSizeWatch() override;

  private:
    friend class PageSizeCounter;
    void Over();

    PageSizeCounter* counter_;
    std::function<void()> over_;
};

// Addresses worth counting: pages from the network.
bool WatchesSizeOf(const QUrl& url);

}  // namespace platform::qt::web
