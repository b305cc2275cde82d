// Makes every load of a view end within a bounded time. Engines do not always
// report the end of a load: a page whose images keep failing over to other
// dead hosts, a script that reopens the document from a timer, or a page
// kept open by one of its parts never fires its load event, although its own
// document has long arrived. Once the document is in (progress at 100%, or
// the main frame parsed), the guard settles the load after a few seconds; a
// load whose document never arrives gives up at a deadline.
#pragma once

#include <QTimer>

#include <functional>

namespace platform::qt::web {

class LoadGuard {
  public:
    // settled: the document is in but the engine did not report the end.
    // gave_up: the deadline passed before the document was in.
    LoadGuard(std::function<void()> settled, std::function<void()> gave_up);

    // A load began (ours, or one the page started by moving itself).
    void Started();
    void Progress(int percent);
    // The main frame's document was parsed (DOMContentLoaded).
    void DocumentParsed();
    // Bytes of a download keep coming: the deadline moves on.
    void Downloading();
    // The load ended, one way or another.
    void Ended();

    // A page at 100% whose engine stays silent completes after this.
    static constexpr int kSettleAfterProgressMs = 3000;
    // A parsed page whose parts never reach 100% completes after this.
    static constexpr int kSettleAfterParseMs = 10000;
    // A document that has not arrived by then will not: the load failed.
    static constexpr int kDeadlineMs = 45000;
    // A download gives up after this long without new bytes.
    static constexpr int kDownloadIdleMs = 60000;

  private:
    void Settle(int ms);

    QTimer settle_;
    QTimer deadline_;
    bool watching_ = false;
};

}  // namespace platform::qt::web
