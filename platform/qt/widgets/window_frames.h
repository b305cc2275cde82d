// Watches whether a window's web views still deliver frames: each paint of a
// view's render widget is a new frame from its renderer (a frozen or stopped
// renderer paints nothing). Looks every second: views made since, or
// renderers brought back with a new render widget, are watched too; a
// window meant to move that delivers no frame for a minute is logged once,
// and once more when it draws again.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

#include "kit/platform.h"
#include "platform/qt/widgets/frame_stall.h"

namespace platform::qt::widgets {

using kit::Platform;

class WindowFrames : public QObject {
  public:
    // name goes to the log and the metrics ("main", "channel"); should_move
    // says whether the window is meant to move now (asked every second).
    WindowFrames(Platform& platform, QWidget* window, std::string name,
                 std::function<bool()> should_move);

    std::int64_t SinceFrameMs() const { return stall_.SinceFrameMs(platform_.NowMs()); }
    bool Frozen() const { return stall_.Frozen(); }
    std::uint64_t Frames() const { return frames_; }  // delivered since the watch began
    const std::string& Name() const { return stall_.Window(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Look();
    void WatchViews();

    Platform& platform_;
    QPointer<QWidget> window_;
    std::function<bool()> should_move_;
    FrameStall stall_;
    std::uint64_t frames_ = 0;
    QTimer look_;
};

}  // namespace platform::qt::widgets
