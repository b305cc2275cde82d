/*
 * Feeds one FrameStall from two sides: an event filter reports each paint of a render widget as it
 * happens, and a one-second timer first searches for new render widgets, then asks for a verdict
 * to log. All watched widgets share that FrameStall, so a paint of one of them is enough to count
 * as a frame for the whole area.
 */
#include "platform/qt/widgets/window_frames.h"

#include <QEvent>
#include <QWebEngineView>

#include <algorithm>

#include "kit/application.h"

namespace platform::qt::widgets {

namespace {

// For the log: "scroll_display" is the scroll display.
std::string Spoken(std::string name) {
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

}  // namespace

// stall_ is built from the member view_, since the parameter has been moved from by then; view_
// must stay declared before stall_.
WindowFrames::WindowFrames(Platform& platform, QWidget* area, std::string window,
                           std::function<bool()> should_move, std::string view,
                           std::int64_t limit_ms)
    : platform_(platform),
      area_(area),
      should_move_(std::move(should_move)),
      view_(std::move(view)),
      stall_(std::move(window), platform.NowMs(), Spoken(view_), limit_ms) {
    look_.setInterval(1000);
    QObject::connect(&look_, &QTimer::timeout, this, &WindowFrames::Look);
    look_.start();
    WatchViews();
}

void WindowFrames::WatchViews() {
    if (!area_) return;
    if (auto* view = qobject_cast<QWebEngineView*>(area_.data())) Watch(view);
    // findChildren leaves out the area itself, hence the separate test above.
    for (QWebEngineView* view : area_->findChildren<QWebEngineView*>()) Watch(view);
}

void WindowFrames::Watch(QWidget* view) {
    // The render widget the view's renderer draws into; a renderer brought
    // back may bring a new one.
    QWidget* render = view->focusProxy();
    // A view without a render widget yet gets another try at the next Look.
    if (!render) return;
    std::erase_if(watched_, [](const QPointer<QWidget>& widget) { return widget.isNull(); });
    if (std::find(watched_.begin(), watched_.end(), render) != watched_.end()) return;
    watched_.emplace_back(render);
    render->installEventFilter(this);
}

bool WindowFrames::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        ++frames_;
        stall_.Frame(platform_.NowMs());
    }
    return QObject::eventFilter(watched, event);
}

void WindowFrames::Look() {
    WatchViews();
    const bool shown = area_ && area_->isVisible();
    const std::string line =
        stall_.Check(platform_.NowMs(), shown && should_move_ && should_move_());
    if (!line.empty()) kit::Log(line);
}

}  // namespace platform::qt::widgets
