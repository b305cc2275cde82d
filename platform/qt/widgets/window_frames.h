// Watches whether a window's web views, or one view of it, still deliver
// frames: each paint of a view's render widget is a new frame from its
// renderer (a frozen or stopped renderer paints nothing). Looks every second:
// views made since, or renderers brought back with a new render widget, are
// watched too; what is meant to move and delivers no frame for a minute is
// logged once, and once more when it draws again. Hidden, it is not meant to
// move.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/platform.h"
#include "platform/qt/widgets/frame_stall.h"

namespace platform::qt::widgets {

using kit::Platform;

class WindowFrames : public QObject {
  public:
    // area: the window, or the widget of one of its views (view then names
    // it: "scroll_display"); window goes to the log and the metrics ("main",
    // "channel"); should_move says whether it is meant to move now (asked
    // every second); limit_ms: how long without a frame is frozen.
    WindowFrames(Platform& platform, QWidget* area, std::string window,
                 std::function<bool()> should_move, std::string view = {},
                 std::int64_t limit_ms = FrameStall::kLimitMs);

    std::int64_t SinceFrameMs() const { return stall_.SinceFrameMs(platform_.NowMs()); }
    bool Frozen() const { return stall_.Frozen(); }
    std::uint64_t Frames() const { return frames_; }  // delivered since the watch began
    const std::string& Name() const { return stall_.Window(); }
    const std::string& View() const { return view_; }
    // The watched widget, nullptr once it is gone (its run of the show ended).
    QWidget* Area() const { return area_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Look();
    void WatchViews();
    void Watch(QWidget* view);

    Platform& platform_;
    QPointer<QWidget> area_;
    std::function<bool()> should_move_;
    std::string view_;
    // The render widgets it watches (two watches, the window's and one
    // view's, may share one); a renderer brought back may bring a new one.
    std::vector<QPointer<QWidget>> watched_;
    FrameStall stall_;
    std::uint64_t frames_ = 0;
    QTimer look_;
};

}  // namespace platform::qt::widgets
