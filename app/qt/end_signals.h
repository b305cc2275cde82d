// The show ends cleanly on SIGTERM (how systemd stops the unit), SIGINT and
// SIGHUP: the loop returns as when the main window closes, so the windows go
// and the private folder is removed. The handler only writes a byte to a
// pipe; the loop reads it and ends the application.
#pragma once

#include <QSocketNotifier>

#include <memory>

namespace app::qt {

class EndSignals {
  public:
    EndSignals();  // after the QApplication is made
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

  private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace app::qt
