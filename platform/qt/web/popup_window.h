// A page's new window, when no handler cancelled it: a top-level browser
// window of our own, titled with the page's title or, without one, with its
// address (the pop-up closer recognises pop-ups by that title). The web
// context opens them and keeps their number bounded.
#pragma once

#include <QWebEngineView>

#include <memory>

namespace platform::qt::web {

class WebContext;

class PopupWindow : public QWebEngineView {
  public:
    explicit PopupWindow(WebContext& context);
    ~PopupWindow() override;

  private:
    void UpdateTitle();

    // Script results still pending when the window goes are delivered while
    // its page is destroyed; they must not touch the window then.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::qt::web
