// The show ends cleanly on every signal that would otherwise end it and can
// be caught: SIGTERM (how systemd stops the unit), SIGINT, SIGHUP, SIGQUIT,
// SIGUSR1 and SIGUSR2. The loop returns as when the main window closes, so
// the windows go, the screen saver and the display's power are as they were
// and the private folder is removed. The handler only writes the signal's
// number to a pipe; the loop reads it, logs it and ends the application.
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
