// A form holding one browser, recording what it reports: status texts, the
// completions (with how each load ended) and new-window requests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/form.h"
#include "kit/platform.h"
#include "window/support/window_test.h"

namespace window_testing {

// Tests read the recorded vectors, or set on_complete to act at the moment a load finishes.
// completes and loads grow together, so the same index in both means the same completion.
class BrowserForm : public kit::TForm {
  public:
    BrowserForm() : TForm("BrowserForm") {
        SetBounds({60, 60, 700, 500});
        SetCaption("browser test");
        browser = Adopt(
            controls::FactoryOf(kit::CurrentPlatform()).CreateWebBrowser(this, "WebBrowser1"));
        browser->SetBounds({0, 0, 700, 500});
        browser->OnStatusTextChange = [this](kit::TObject*, const kit::WideText& text) {
            statuses.push_back(Utf8(text));
        };
        browser->OnDocumentComplete = [this](kit::TObject*, const kit::WideText& url) {
            completes.push_back(Utf8(url));
            loads.push_back(browser->LastLoad());
            // Called last, so the callback already finds this completion in completes and loads.
            if (on_complete) on_complete();
        };
        browser->OnNewWindow2 = [this](kit::TObject*, bool& cancel) {
            // Counted whether or not it is cancelled. By default the request is cancelled; a test
            // that wants the window sets cancel_new_windows to false first.
            ++new_windows;
            cancel = cancel_new_windows;
        };
    }
    controls::TWebBrowser* browser;
    std::vector<std::string> statuses;
    std::vector<std::string> completes;
    std::vector<controls::TWebBrowser::LoadResult> loads;  // LastLoad() at each completion
    std::function<void()> on_complete;
    int new_windows = 0;
    bool cancel_new_windows = true;
};

}  // namespace window_testing
