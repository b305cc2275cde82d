#include "platform/qt/web/local_guard.h"

#include "platform/qt/web/local_scheme.h"

namespace platform::qt::web {

void LocalRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    const bool file = url.scheme() == QLatin1String("file");
    if (!file && !IsLocalUrl(url)) return;
    if (file) {
        NoteLocalRefusal(url, "file: addresses are not opened");
        info.block(true);
        return;
    }
    const bool main_frame = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
    if (main_frame) {
        // The program's own navigations start in no document and were
        // granted; a redirect, or a page's script or link, is neither.
        if (info.initiator().isEmpty() && HasLocalGrant(url) &&
            info.navigationType() != QWebEngineUrlRequestInfo::NavigationTypeRedirect) {
            return;
        }
        NoteLocalRefusal(url, "a local page not opened by the program itself");
        info.block(true);
        return;
    }
    // A page made from a network page asks for its pictures, style sheets and
    // scripts by relative reference: they are fetched from beside the source.
    if (const auto remote = RemoteAddressFor(info.firstPartyUrl(), url)) {
        info.redirect(*remote);
        return;
    }
    NoteLocalRefusal(url, "a page's own request for a local file");
    info.block(true);
}

}  // namespace platform::qt::web
