// Writes the show's metrics file every 30 seconds, and once at start and at
// the end. Atomically (a temporary file renamed over the old one), so a
// collector never reads half a file.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

#include "app/metrics.h"
#include "kit/platform.h"

namespace app::qt {

class MetricsWriter : public QObject {
  public:
    static constexpr int kIntervalMs = 30000;

    // stats are the show's counts; health gives the rendering health at each
    // write.
    MetricsWriter(kit::Platform& platform, const kit::ShowStats& stats, QString path,
                  std::function<app::RenderHealth()> health);
    void WriteNow();

  private:
    kit::Platform& platform_;
    const kit::ShowStats& stats_;
    QString path_;
    std::function<app::RenderHealth()> health_;
    QTimer timer_;
    bool failing_ = false;  // a failure is logged once, not every 30 s
};

}  // namespace app::qt
