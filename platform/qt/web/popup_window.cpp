#include "platform/qt/web/popup_window.h"

#include <QPointer>
#include <QWebEnginePage>

#include <deque>
#include <string>

#include "platform/qt/web/web_profile.h"
#include "kit/show_log.h"

namespace platform::qt::web {

namespace {

// A pop-up's own pop-ups open freely, each in another window like this one.
class PopupPage : public QWebEnginePage {
  public:
    using QWebEnginePage::QWebEnginePage;

  protected:
    QWebEnginePage* createWindow(WebWindowType) override { return PopupWindow::Open()->Page(); }
};

// The pop-ups still open, oldest first.
std::deque<PopupWindow*>& OpenWindows() {
    static std::deque<PopupWindow*> windows;
    return windows;
}

void Forget(PopupWindow* window) {
    auto& open = OpenWindows();
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (*it == window) {
            open.erase(it);
            return;
        }
    }
}

}  // namespace

PopupWindow* PopupWindow::Open() {
    auto& open = OpenWindows();
    while (static_cast<int>(open.size()) >= kMaxOpen) {
        PopupWindow* oldest = open.front();
        open.pop_front();
        kit::NoteShow(kit::ShowEvent::PopupClosed,
                      oldest->windowTitle().toStdString() + " (the oldest of " +
                          std::to_string(kMaxOpen + 1) + " pop-up windows)");
        oldest->close();  // deleted later, its page with it
    }
    auto* window = new PopupWindow();
    open.push_back(window);
    window->show();
    return window;
}

PopupWindow::PopupWindow() {
    setAttribute(Qt::WA_DeleteOnClose);
    setPage(new PopupPage(BrowserProfile(), this));
    resize(640, 480);
    connect(page(), &QWebEnginePage::geometryChangeRequested, this, [this](const QRect& geometry) {
        if (geometry.width() > 0 && geometry.height() > 0) resize(geometry.size());
    });
    connect(page(), &QWebEnginePage::urlChanged, this, [this] { UpdateTitle(); });
    connect(page(), &QWebEnginePage::titleChanged, this, [this] { UpdateTitle(); });
    connect(page(), &QWebEnginePage::loadFinished, this, [this] { UpdateTitle(); });
    connect(page(), &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
}

PopupWindow::~PopupWindow() {
    *alive_ = false;
    Forget(this);
}

void PopupWindow::UpdateTitle() {
    // The engine reports the address as the title of a page without one, but
    // shortened; only the document knows whether it has a title.
    if (windowTitle().isEmpty()) setWindowTitle(page()->url().toString());
    page()->runJavaScript("document.title", [this, alive = alive_](const QVariant& title) {
        if (!*alive) return;
        const QString text = title.toString();
        setWindowTitle(text.isEmpty() ? page()->url().toString() : text);
    });
}

}  // namespace platform::qt::web
