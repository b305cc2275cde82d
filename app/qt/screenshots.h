// Saves a PNG of the show's two windows every few seconds, rendered from its
// own widgets (whatever covers them on the screen), keeping the last 10, so a
// person looking after a screen from afar can see what it shows.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace kit::qt {
class QtPlatform;
}

namespace app::qt {

class Screenshots : public QObject {
  public:
    static constexpr int kKept = 10;

    Screenshots(kit::qt::QtPlatform& platform, QString folder, int every_seconds);
    void TakeNow();

  private:
    void Prune();

    kit::qt::QtPlatform& platform_;
    QString folder_;
    QTimer timer_;
    int taken_ = 0;
};

}  // namespace app::qt
