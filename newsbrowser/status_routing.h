// Where the browsers' status texts and new windows go: the loader's texts
// to the caption, the scroll page's to the cycle state, a link under the
// pointer to the address line; what a page's script sets points nothing.
#pragma once

#include "controls/web_browser.h"
#include "kit/text.h"
#include "newsbrowser/main_core.h"

namespace newsbrowser {

void ShowLoaderStatus(MainCore& core, const kit::WideText& status);
void RouteScrollStatus(MainCore& core, const kit::WideText& status);
// The link under the pointer in browser becomes the address the next load
// goes to.
void TakeStatusAsAddress(MainCore& core, const controls::TWebBrowser& browser,
                         const kit::WideText& status);
// A new window of browser: never opened; a person's click opens its address
// in the loader and stops the cycle, a page script's is refused.
void KeepNewWindowInLoader(MainCore& core, const controls::TWebBrowser& browser, bool& cancel);

}  // namespace newsbrowser
