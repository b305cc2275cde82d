/*
 * Turns the engine's account of a finished load into a LoadResult: the error domain decides
 * whether the code is an HTTP status or a network error, the load status decides failure, and a
 * status of 400 or more has the last word on the reason.
 */
#include "platform/qt/web/load_result.h"

#include <QWebEngineLoadingInfo>

#include <string>

namespace platform::qt::web {

namespace {

// Chromium's network error codes the show's log names in plain words.
const char* NetErrorName(int code) {
    switch (code) {
        case -3:
            return "aborted";
        case -7:
        case -118:
            return "timed out";
        case -100:
            return "connection closed";
        case -101:
            return "connection reset";
        case -102:
            return "connection refused";
        case -104:
            return "connection failed";
        case -105:
        case -137:
            return "host not found";
        case -106:
            return "no network";
        case -109:
            return "address unreachable";
        case -324:
            return "empty response";
        default:
            // Null sends LoadResultOf to the engine's own error text.
            return nullptr;
    }
}

}  // namespace

TWebBrowser::LoadResult LoadResultOf(const QWebEngineLoadingInfo& info) {
    TWebBrowser::LoadResult result;
    const bool http = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
    // In other domains the code is no HTTP status, so it must not land here.
    if (http) result.http_status = info.errorCode();
    switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            // An error page that loaded fully still counts as failed: 404 fails, 200 does not.
            result.failed = result.http_status >= 400;
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            result.failed = true;
            result.reason = "stopped";
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            result.failed = true;
            if (!http) {
                const char* name = NetErrorName(info.errorCode());
                // Code -105 gives "host not found"; an unlisted -200 gives the engine's text
                // followed by " (-200)".
                result.reason = name ? name
                                     : info.errorString().toStdString() + " (" +
                                           std::to_string(info.errorCode()) + ")";
            }
            break;
    }
    // Placed after the switch so that it also replaces "stopped" and names the reason for a
    // succeeded load with an error status.
    if (result.http_status >= 400) result.reason = "HTTP " + std::to_string(result.http_status);
    return result;
}

TWebBrowser::LoadResult GivenUp(const char* reason) {
    return {.failed = true, .http_status = 0, .reason = reason, .charset = {}};
}

}  // namespace platform::qt::web
