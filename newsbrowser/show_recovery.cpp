// How the show gets past what would stop it: a failed load, an article that
// makes no progress, a front page that does not arrive at start-up.
#include "controls/scroll_page.h"
#include "kit/application.h"
#include "kit/show_log.h"
#include "newsbrowser/form1.h"
#include "newsbrowser/show_texts.h"
#include "state/show_context.h"

namespace {

std::string ReasonOf(const controls::TWebBrowser::LoadResult& load) {
    if (!load.reason.empty()) return kit::AnsiToUtf8(load.reason);
    if (load.http_status >= 400) return "HTTP " + std::to_string(load.http_status);
    return "load failed";
}

}  // namespace

void TForm1::LoaderLoadFailed() {
    const std::string why = ReasonOf(loader().LastLoad());
    // Before the first extraction there is no show yet: it needs the front
    // page, whatever load failed.
    if (playlist().Items().Count() == 0) {
        const std::string failed = loader_address_ == context_.NewsHomeUrl
                                       ? why
                                       : kit::AnsiToUtf8(loader_address_) + ": " + why;
        kit::NoteShow(kit::ShowEvent::EntryPassedOver,
                      "front page " + kit::AnsiToUtf8(context_.NewsHomeUrl) + " not loaded (" +
                          failed + "); loading it again in " +
                          std::to_string(newsbrowser::kFrontPageRetryMs / 1000) + " s",
                      "load-failed");
        front_page_retry_->LoadFailed();
        return;
    }
    // Only the cycle's own entry is given up: the one it waits for, or the
    // one it is about to load a second time.
    const Text& status = cycle_state().GetText();
    const bool cycles_entry =
        status == show_texts::BrowsingStarted() ||
        (status == controls::scroll_page::kReadEnd && address_line().GetText() == loader_address_);
    if (!cycles_entry) {
        kit::Log("loader: " + kit::AnsiToUtf8(loader_address_) + " not loaded: " + why);
        return;
    }
    PassOverEntry("load-failed", why);
}

void TForm1::EntryStalled() {
    const Text& status = cycle_state().GetText();
    const std::string seconds = std::to_string(newsbrowser::kShowWatchdogLimitMs / 1000);
    const Text& report = watchdog_->LastReport();
    const std::string why =
        controls::scroll_page::IsScrollProgress(status) && !report.empty()
            ? "no movement of the scroll page for " + seconds + " s at " + kit::AnsiToUtf8(report)
            : "no progress of the scroll page for " + seconds + " s (scroll status \"" +
                  kit::AnsiToUtf8(status) + "\")";
    loader().Stop();
    PassOverEntry("watchdog", why);
}

void TForm1::PassOverEntry(const std::string& reason, const std::string& why) {
    notes_.PassedOver(loader_address_ == entry_address_ ? entry_title_ : Text(), loader_address_,
                      reason, why);
    // The address left in the address line would be loaded again by the next tick.
    if (address_line().GetText() == loader_address_) address_line().SetText("");
    cycle_state().SetText(kit::Text(controls::scroll_page::kReadEnd));
}

void TForm1::ReloadFrontPage() {
    if (playlist().Items().Count() > 0) return;  // the show started meanwhile
    kit::Log("show: loading the front page again: " + kit::AnsiToUtf8(context_.NewsHomeUrl));
    // The address line is left alone: as at start-up, the page-size monitor starts the
    // show once the page has arrived.
    NavigateLoader(context_.NewsHomeUrl);
}
