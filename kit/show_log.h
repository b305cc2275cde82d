// What the show decides by itself while nobody watches: every such decision
// is written to the log as one line and counted, so that a stall can be
// explained from the log alone and a fleet can watch the counts.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace kit {

enum class ShowEvent {
    ArticleStarted,     // the cycle sent the loader to an article
    ArticleShown,       // a captured article went to the scroll display
    ArticleEnded,       // the scroll page reached its end
    EntryPassedOver,    // a playlist entry or a load was given up; reason says why
    PageTooShort,       // a captured page too short to be used
    RendererRestarted,  // a web view's renderer ended abnormally and was reloaded
    PopupClosed,        // a pop-up window was closed
    MoviePlayed,        // the channel started a movie or a clip
    DownloadStored,     // a requested movie was stored
    DownloadRefused,    // a download request was refused or failed
    kCount
};

const char* ShowEventName(ShowEvent event);

struct ShowStats {
    std::array<std::uint64_t, static_cast<std::size_t>(ShowEvent::kCount)> counts{};
    std::map<std::string, std::uint64_t> passed_over_by_reason;
    std::int64_t last_article_start_ms = -1;  // platform clock; -1 before the first

    std::uint64_t Count(ShowEvent event) const { return counts[static_cast<std::size_t>(event)]; }
};

// Counts the event in the running application's stats and writes
// "show: <event name>: <detail>" to the log. reason is the short key an
// EntryPassedOver or DownloadRefused is counted under ("no-address",
// "load-failed", "watchdog", ...); it is logged too.
void NoteShow(ShowEvent event, const std::string& detail, const std::string& reason = {});

// The running application's stats; none counted while no application runs.
const ShowStats& CurrentShowStats();
void ResetShowStats();  // a new run (tests)

}  // namespace kit
