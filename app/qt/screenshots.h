// Saves a PNG of the show's two windows every few seconds, rendered from its
// own widgets (whatever covers them on the screen), keeping the last 10, so a
// person looking after a screen from afar can see what it shows. A window of
// one colour nearly all over (a blank or crashed page) is reported.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>

#include "app/show_windows.h"

namespace platform::qt {
class QtPlatform;
}

namespace app::qt {

class Screenshots : public QObject {
  public:
    static constexpr int kKept = 10;

    // Shoots the windows of the run under way; on_blank gets the window's
    // name ("main", "channel") of a blank shot.
    Screenshots(platform::qt::QtPlatform& platform, const ShowWindows& windows, QString folder,
                int every_seconds, std::function<void(const std::string&)> on_blank);
    void TakeNow();

  private:
    void Prune();

    platform::qt::QtPlatform& platform_;
    const ShowWindows& windows_;
    QString folder_;
    std::function<void(const std::string&)> on_blank_;
    QTimer timer_;
    int taken_ = 0;
};

}  // namespace app::qt
