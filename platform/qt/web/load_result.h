// How a load ended, in the terms the forms read (TWebBrowser::LastLoad).
#pragma once

#include "controls/web_browser.h"

class QWebEngineLoadingInfo;

namespace platform::qt::web {

using controls::TWebBrowser;

// From the engine's report of a load that ended (succeeded, failed, stopped).
TWebBrowser::LoadResult LoadResultOf(const QWebEngineLoadingInfo& info);
// A load that was given up (no document by the deadline, or an engine gone).
TWebBrowser::LoadResult GivenUp(const char* reason);

}  // namespace platform::qt::web
