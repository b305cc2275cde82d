// The rendering health of the running show for the metrics file: whether the
// views of each window still deliver frames (watched from the moment the
// window exists, in each run of the show), whether the display is meant to be on, whether the user
// switched the cycle off, and the blank screenshots counted.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>

#include "app/metrics.h"
#include "platform/qt/widgets/window_frames.h"

namespace platform::qt {
class QtPlatform;
}

namespace app::qt {

class ShowHoursKeeper;

class RenderHealth : public QObject {
  public:
    // hours says whether the display is meant to be on and when the show's
    // current run began.
    RenderHealth(platform::qt::QtPlatform& platform, const ShowHoursKeeper& hours);

    app::RenderHealth Now() const;
    // A screenshot found the window one colour nearly all over.
    void BlankScreenshot(const std::string& window);

  private:
    void WatchNewWindows();

    platform::qt::QtPlatform& platform_;
    const ShowHoursKeeper& hours_;
    // Each run of the show makes its windows anew; they are watched anew.
    const void* main_form_ = nullptr;
    const void* channel_form_ = nullptr;
    std::unique_ptr<platform::qt::widgets::WindowFrames> main_;
    std::unique_ptr<platform::qt::widgets::WindowFrames> channel_;
    std::uint64_t blank_screenshots_ = 0;
    QTimer look_;
};

}  // namespace app::qt
