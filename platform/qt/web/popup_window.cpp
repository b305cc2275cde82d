#include "platform/qt/web/popup_window.h"

#include <QWebEnginePage>

#include "platform/qt/web/local_pages.h"
#include "platform/qt/web/web_context.h"

namespace platform::qt::web {

namespace {

// A pop-up's own pop-ups open freely, each in another window like this one.
class PopupPage : public QWebEnginePage {
  public:
    PopupPage(WebContext& context, QObject* parent)
        : QWebEnginePage(context.Profile(), parent), context_(context) {}

  protected:
    QWebEnginePage* createWindow(WebWindowType) override { return context_.OpenPopup(); }
    // A pop-up's console is nobody's business: unread, it cannot flood the
    // journal either.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
    // The program opens no local page in a pop-up: neither may the pop-up.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool main_frame) override {
        if (!main_frame || !IsLocalUrl(url)) return true;
        context_.Local().NoteRefusal(url, "a local page not opened by the program itself");
        return false;
    }

  private:
    WebContext& context_;
};

}  // namespace

PopupWindow::PopupWindow(WebContext& context) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* page = new PopupPage(context, this);
    context.Adopt(page, nullptr);
    setPage(page);
    resize(640, 480);
    connect(page, &QWebEnginePage::geometryChangeRequested, this, [this](const QRect& geometry) {
        if (geometry.width() > 0 && geometry.height() > 0) resize(geometry.size());
    });
    connect(page, &QWebEnginePage::urlChanged, this, [this] { UpdateTitle(); });
    connect(page, &QWebEnginePage::titleChanged, this, [this] { UpdateTitle(); });
    connect(page, &QWebEnginePage::loadFinished, this, [this] { UpdateTitle(); });
    connect(page, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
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

}  // namespace platform::qt::web
