// A page's new window, when no handler cancelled it: a top-level browser
// window of our own, titled with the page's title or, without one, with its
// address (the pop-up closer recognises pop-ups by that title).
#pragma once

#include <QWebEngineView>

class QWebEnginePage;

namespace controls::qt {

class PopupWindow : public QWebEngineView {
  public:
    PopupWindow();
    // The page the opener's request is to load into.
    QWebEnginePage* Page() const { return page(); }

  private:
    void UpdateTitle();
};

}  // namespace controls::qt
