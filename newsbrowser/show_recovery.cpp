#include "newsbrowser/show_recovery.h"

#include "controls/scroll_page.h"
#include "kit/application.h"
#include "kit/show_log.h"
#include "newsbrowser/loader.h"
#include "newsbrowser/show_texts.h"
#include "state/show_context.h"

namespace newsbrowser {

namespace {

std::string ReasonOf(const controls::TWebBrowser::LoadResult& load) {
    if (!load.reason.empty()) return kit::AnsiToUtf8(load.reason);
    if (load.http_status >= 400) return "HTTP " + std::to_string(load.http_status);
    return "load failed";
}

// Gives up the cycle's current entry: the next tick takes the following.
void PassOverEntry(MainCore& core, const std::string& reason, const std::string& why) {
    core.notes.PassedOver(
        core.loader_address == core.entry_address ? core.entry_title : kit::Text(),
        core.loader_address, reason, why);
    // The address left in the address line would be loaded again by the next tick.
    if (core.address_line.GetText() == core.loader_address) core.address_line.SetText("");
    core.cycle_state.SetText(kit::Text(controls::scroll_page::kReadEnd));
}

}  // namespace

void LoaderLoadFailed(MainCore& core) {
    const std::string why = ReasonOf(core.loader.LastLoad());
    // Before the first extraction there is no show yet: it needs the front
    // page, whatever load failed.
    if (core.playlist.Items().Count() == 0) {
        const std::string failed = core.loader_address == core.context.NewsHomeUrl
                                       ? why
                                       : kit::AnsiToUtf8(core.loader_address) + ": " + why;
        kit::NoteShow(kit::ShowEvent::EntryPassedOver,
                      "front page " + kit::AnsiToUtf8(core.context.NewsHomeUrl) + " not loaded (" +
                          failed + "); loading it again in " +
                          std::to_string(kFrontPageRetryMs / 1000) + " s",
                      "load-failed");
        core.front_page_retry->LoadFailed();
        return;
    }
    // Only the cycle's own entry is given up: the one it waits for, or the
    // one it is about to load a second time.
    const kit::Text& status = core.cycle_state.GetText();
    const bool cycles_entry = status == show_texts::BrowsingStarted() ||
                              (status == controls::scroll_page::kReadEnd &&
                               core.address_line.GetText() == core.loader_address);
    if (!cycles_entry) {
        kit::Log("loader: " + kit::AnsiToUtf8(core.loader_address) + " not loaded: " + why);
        return;
    }
    PassOverEntry(core, "load-failed", why);
}

void EntryStalled(MainCore& core) {
    const kit::Text& status = core.cycle_state.GetText();
    const std::string seconds = std::to_string(kShowWatchdogLimitMs / 1000);
    const kit::Text& report = core.watchdog->LastReport();
    const std::string why =
        controls::scroll_page::IsScrollProgress(status) && !report.empty()
            ? "no movement of the scroll page for " + seconds + " s at " + kit::AnsiToUtf8(report)
            : "no progress of the scroll page for " + seconds + " s (scroll status \"" +
                  kit::AnsiToUtf8(status) + "\")";
    core.loader.Stop();
    PassOverEntry(core, "watchdog", why);
}

void ReloadFrontPage(MainCore& core) {
    if (core.playlist.Items().Count() > 0) return;  // the show started meanwhile
    kit::Log("show: loading the front page again: " + kit::AnsiToUtf8(core.context.NewsHomeUrl));
    // The address line is left alone: as at start-up, the page-size monitor starts the
    // show once the page has arrived.
    NavigateLoader(core, core.context.NewsHomeUrl);
}

}  // namespace newsbrowser
