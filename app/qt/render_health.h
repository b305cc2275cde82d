// The rendering health of the running show for the metrics file and the log:
// whether each view meant to move still delivers frames (the scroll display
// while an article is on it, the ticker, the channel's movie while it plays),
// whether the display is meant to be on, whether the user switched the cycle
// off, and the blank screenshots counted. Each run of the show makes its
// windows anew: their views are watched from the moment they exist until the
// run ends, every run, for the whole life of the program.
#pragma once

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/metrics.h"
#include "app/show_windows.h"
#include "app/views_in_motion.h"
#include "platform/qt/widgets/window_frames.h"

namespace platform::qt {
class QtPlatform;
}

namespace app::qt {

class ShowHoursKeeper;

class RenderHealth : public QObject {
  public:
    // hours says whether the display is meant to be on and when the show's
    // current run began; windows are those of the run under way.
    RenderHealth(platform::qt::QtPlatform& platform, const ShowHoursKeeper& hours,
                 const ShowWindows& windows);

    app::RenderHealth Now() const;
    // A screenshot found the window one colour nearly all over.
    void BlankScreenshot(const std::string& window);

  private:
    enum Slot { kScrollDisplay, kTicker, kMovie, kSlots };
    // Watches the views of the current run; drops those of a run that ended.
    void FollowTheRun();
    QWidget* AreaOf(Slot slot) const;
    bool MeantToMove(Slot slot);

    platform::qt::QtPlatform& platform_;
    const ShowHoursKeeper& hours_;
    const ShowWindows& windows_;
    std::array<std::unique_ptr<platform::qt::widgets::WindowFrames>, kSlots> views_;
    app::ScrollDisplayMotion scroll_motion_;
    std::uint64_t blank_screenshots_ = 0;
    QTimer look_;
};

}  // namespace app::qt
