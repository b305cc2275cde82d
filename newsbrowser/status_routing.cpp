#include "newsbrowser/status_routing.h"

#include "controls/scroll_page.h"
#include "kit/application.h"
#include "state/show_context.h"

namespace newsbrowser {

namespace {

using Source = controls::TWebBrowser::StatusSource;

// Logs, once per page of the browser, that its scripts' status texts are
// dropped.
void DropScriptStatus(MainCore& core, const controls::TWebBrowser& browser,
                      const kit::Text& status) {
    const kit::WideText page = browser.LocationURL();
    auto [noted, first] = core.script_status_noted.try_emplace(browser.Name(), page);
    if (!first && noted->second == page) return;
    noted->second = page;
    kit::Log("show: status texts that page scripts set in " + browser.Name() + " (" +
             kit::FromWide(page) + ") do not point the show; the first: \"" + status + "\"");
}

bool RefuseScriptWindow(const controls::TWebBrowser& browser, bool& cancel) {
    if (browser.NewWindowFromUser()) return false;
    // An article's own pop-up script runs again in the scroll page; taking it
    // for the user's click would switch the unattended show to manual
    // browsing for good.
    cancel = true;
    kit::Log("show: pop-up of a page script refused in " + browser.Name() +
             " (nobody clicked); the show goes on");
    return true;
}

// Never lets a window open; with an address under the pointer, stops the
// cycle and opens that address in the loader.
void OpenInLoaderInstead(MainCore& core, bool& cancel) {
    cancel = true;
    const kit::Text address = core.address_line.GetText();
    if (kit::SubText(address, 1, 7) != "http://") return;
    core.window.SetCaption("New windows ....");
    core.cycle_timer.SetEnabled(false);
    core.auto_browse_panel.SetFontColor(kit::clBlack);
    core.loader.Stop();
    core.scroll_display.Stop();
    core.loader_address = address;
    core.loader.Navigate(app::ToUrlBuffer(core.context, address));
}

}  // namespace

void ShowLoaderStatus(MainCore& core, const kit::WideText& status) {
    core.window.SetCaption(kit::FromWide(status));
}

void RouteScrollStatus(MainCore& core, const kit::WideText& text) {
    const Source source = core.scroll_display.StatusTextSource();
    kit::Text status = kit::FromWide(text);
    // The scroll page's progress texts all carry "ok"; they count from the
    // scroll page's own document, not from a page it was sent on to.
    const bool progress = kit::FindPos(status, "ok") > 0;
    if (source == Source::Page || (source == Source::OwnPage && !progress)) {
        DropScriptStatus(core, core.scroll_display, status);
    } else if (progress) {
        if (controls::scroll_page::IsScrollProgress(status)) core.watchdog->ScrollProgress(status);
        if (status == controls::scroll_page::kReadEnd) core.notes.Ended();
        core.cycle_state.SetText(std::move(status));
    } else {
        core.address_line.SetText(std::move(status));
    }
}

// A text a page's script sets does not point the show: an advert could send
// it anywhere, every 200 ms.
void TakeStatusAsAddress(MainCore& core, const controls::TWebBrowser& browser,
                         const kit::WideText& status) {
    const Source source = browser.StatusTextSource();
    if (source == Source::Page || source == Source::OwnPage) {
        DropScriptStatus(core, browser, kit::FromWide(status));
        return;
    }
    core.address_line.SetText(kit::FromWide(status));
}

void KeepNewWindowInLoader(MainCore& core, const controls::TWebBrowser& browser, bool& cancel) {
    if (RefuseScriptWindow(browser, cancel)) return;
    OpenInLoaderInstead(core, cancel);
}

}  // namespace newsbrowser
