#include "kit/show_log.h"

#include "kit/application.h"

namespace kit {

const char* ShowEventName(ShowEvent event) {
    switch (event) {
        case ShowEvent::ArticleStarted:
            return "article started";
        case ShowEvent::ArticleShown:
            return "article shown";
        case ShowEvent::ArticleEnded:
            return "article ended";
        case ShowEvent::EntryPassedOver:
            return "entry passed over";
        case ShowEvent::PageTooShort:
            return "page too short";
        case ShowEvent::RendererRestarted:
            return "renderer brought back";
        case ShowEvent::PopupClosed:
            return "pop-up closed";
        case ShowEvent::MoviePlayed:
            return "movie played";
        case ShowEvent::DownloadStored:
            return "download stored";
        case ShowEvent::DownloadRefused:
            return "download refused";
        case ShowEvent::kCount:
            break;
    }
    return "event";
}

void NoteShow(ShowEvent event, const std::string& detail, const std::string& reason) {
    if (Application) {
        ShowStats& stats = Application->Stats();
        ++stats.counts[static_cast<std::size_t>(event)];
        if (event == ShowEvent::EntryPassedOver) ++stats.passed_over_by_reason[reason];
        if (event == ShowEvent::ArticleStarted) {
            stats.last_article_start_ms = Application->GetPlatform().NowMs();
        }
    }
    std::string line = std::string("show: ") + ShowEventName(event);
    if (!reason.empty()) line += " (" + reason + ")";
    if (!detail.empty()) line += ": " + detail;
    Log(line);
}

const ShowStats& CurrentShowStats() {
    static const ShowStats kNone;
    return Application ? Application->Stats() : kNone;
}

void ResetShowStats() {
    if (Application) Application->Stats() = ShowStats{};
}

}  // namespace kit
