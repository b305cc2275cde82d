/*
 * Blocks file: addresses however they are asked for, and local-scheme addresses unless the program
 * itself navigates to them; other requests pass untouched.
 */
#include "platform/qt/local_guard.h"

#include "platform/qt/local_scheme.h"

namespace controls::qt {

void LocalRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    const bool file = url.scheme() == QLatin1String("file");
    // The program's navigations start in no document: they have no initiator.
    const bool by_page = IsLocalUrl(url) &&
                         (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame ||
                          !info.initiator().isEmpty());
    // An image at a local address is refused even without an initiator; only a main-frame load
    // with none passes.
    if (!file && !by_page) return;
    NoteLocalRefusal(
        url, file ? "file: addresses are not opened" : "a page's own request for a local file");
    info.block(true);
}

}  // namespace controls::qt
