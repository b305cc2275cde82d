// A page's new window, when no handler cancelled it: a top-level browser
// window of our own, titled with the page's title or, without one, with its
// address (the pop-up closer recognises pop-ups by that title). At most
// kMaxOpen are open at a time: the next one closes the oldest.
#pragma once

#include <QWebEngineView>

#include <memory>

class QWebEnginePage;

namespace platform::qt::web {

class PopupWindow : public QWebEngineView {
  public:
    static constexpr int kMaxOpen = 4;

    // A new pop-up, shown; the oldest goes when there would be too many.
    static PopupWindow* Open();
    ~PopupWindow() override;
    // The page the opener's request is to load into.
    QWebEnginePage* Page() const { return page(); }

  private:
    PopupWindow();
    void UpdateTitle();

    // Script results still pending when the window goes are delivered while
    // its page is destroyed; they must not touch the window then.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::qt::web
