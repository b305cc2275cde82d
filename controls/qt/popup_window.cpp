#include "controls/qt/popup_window.h"

#include <QWebEnginePage>

#include "controls/qt/web_profile.h"

namespace controls::qt {

namespace {

// A pop-up's own pop-ups open freely, each in another window like this one.
class PopupPage : public QWebEnginePage {
  public:
    using QWebEnginePage::QWebEnginePage;

  protected:
    QWebEnginePage* createWindow(WebWindowType) override {
        auto* window = new PopupWindow();
        window->show();
        return window->Page();
    }
};

}  // namespace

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

}  // namespace controls::qt
