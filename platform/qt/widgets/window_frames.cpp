#include "platform/qt/widgets/window_frames.h"

#include <QEvent>
#include <QWebEngineView>

#include "kit/application.h"

namespace platform::qt::widgets {

namespace {

// Set on a render widget once it is watched.
constexpr char kWatched[] = "newstv_frames_watched";

}  // namespace

WindowFrames::WindowFrames(Platform& platform, QWidget* window, std::string name,
                           std::function<bool()> should_move)
    : platform_(platform),
      window_(window),
      should_move_(std::move(should_move)),
      stall_(std::move(name), platform.NowMs()) {
    look_.setInterval(1000);
    QObject::connect(&look_, &QTimer::timeout, this, &WindowFrames::Look);
    look_.start();
    WatchViews();
}

void WindowFrames::WatchViews() {
    if (!window_) return;
    for (QWebEngineView* view : window_->findChildren<QWebEngineView*>()) {
        // The render widget the view's renderer draws into; a renderer brought
        // back may bring a new one.
        QWidget* render = view->focusProxy();
        if (!render || render->property(kWatched).toBool()) continue;
        render->setProperty(kWatched, true);
        render->installEventFilter(this);
    }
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
    const std::string line = stall_.Check(platform_.NowMs(), should_move_ && should_move_());
    if (!line.empty()) kit::Log(line);
}

}  // namespace platform::qt::widgets
