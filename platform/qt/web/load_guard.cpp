/*
 * One of two single-shot timers runs during a watch: Started arms the deadline, and the document's
 * arrival replaces it with the settle timer. Whichever fires ends the watch and calls its
 * callback. Reports before Started or after the end are ignored.
 */
#include "platform/qt/web/load_guard.h"

#include <utility>

namespace platform::qt::web {

LoadGuard::LoadGuard(std::function<void()> settled, std::function<void()> gave_up) {
    settle_.setSingleShot(true);
    deadline_.setSingleShot(true);
    QObject::connect(&settle_, &QTimer::timeout, &settle_, [this, settled = std::move(settled)] {
        if (!watching_) return;
        // Ended comes first, so a load the callback starts keeps its watch and timers.
        Ended();
        settled();
    });
    QObject::connect(&deadline_, &QTimer::timeout, &deadline_,
                     [this, gave_up = std::move(gave_up)] {
                         if (!watching_) return;
                         Ended();
                         gave_up();
                     });
}

void LoadGuard::Started() {
    watching_ = true;
    settle_.stop();
    deadline_.start(kDeadlineMs);
}

void LoadGuard::Progress(int percent) {
    if (!watching_) return;
    if (percent < 100) return;
    deadline_.stop();  // the document is in: it settles, it does not fail
    Settle(kSettleAfterProgressMs);
}

void LoadGuard::DocumentParsed() {
    if (!watching_) return;
    deadline_.stop();  // the document is in: it settles, it does not fail
    Settle(kSettleAfterParseMs);
}

void LoadGuard::Downloading() {
    if (!watching_) return;
    settle_.stop();
    deadline_.start(kDownloadIdleMs);
}

void LoadGuard::Ended() {
    watching_ = false;
    settle_.stop();
    deadline_.stop();
}

void LoadGuard::Settle(int ms) {
    // The sooner of two settles wins.
    if (settle_.isActive() && settle_.remainingTime() <= ms) return;
    // A parse's 10000 ms wait is cut to 3000 when 100% follows at once; with 2000 left it runs on
    // unchanged.
    settle_.start(ms);
}

}  // namespace platform::qt::web
