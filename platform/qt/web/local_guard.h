// The browsers' request guard: local files are reached only by the
// program's own navigations. Every request of the local scheme that a page
// makes (a frame, an image, a script, XMLHttpRequest, fetch, a link or a
// script moving a window there) is blocked, and so is every file: address:
// the program never shows one, and the pages it shows from local files run
// the portal's and its advertisers' scripts. The scheme's pages share one
// origin: without the guard a page reads every file the scheme serves
// (XMLHttpRequest, a frame's document).
#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace platform::qt::web {

class LocalRequestGuard : public QWebEngineUrlRequestInterceptor {
  public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

}  // namespace platform::qt::web
