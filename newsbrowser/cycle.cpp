// The auto-browse cycle, the page-size monitor and the status-text routing.
#include "controls/scroll_page.h"
#include "kit/application.h"
#include "newsbrowser/form1.h"
#include "newsbrowser/popup_pass.h"
#include "newsbrowser/show_texts.h"
#include "state/show_context.h"

namespace {

bool BeginsWithHttp(const Text& text) {
    return kit::SubText(text, 1, 7) == "http://";
}

}  // namespace

// What both new-window handlers do: never let a window open; with an address
// under the pointer, stop the cycle and open that address in the loader.
void TForm1::OpenInLoaderInstead(bool& cancel) {
    cancel = true;
    const Text address = address_line().GetText();
    if (!BeginsWithHttp(address)) return;
    SetCaption("New windows ....");
    cycle_timer().SetEnabled(false);
    auto_browse_panel().SetFontColor(kit::clBlack);
    loader().Stop();
    scroll_display().Stop();
    loader_address_ = address;
    loader().Navigate(app::ToUrlBuffer(context_, address));
}

void TForm1::Timer1Timer(TObject* /*Sender*/) {
    StepCycle();
}

void TForm1::StepCycle() {
    if (cycle_state().GetText() != controls::scroll_page::kReadEnd) return;
    const Text address = address_line().GetText();
    if (BeginsWithHttp(address)) {
        // The step's own second load of its entry is no new article.
        if (!notes_.Pending(address)) {
            notes_.Started(address == entry_address_ ? entry_title_ : Text(), address);
        }
        NavigateLoader(address);
        cycle_state().SetText(show_texts::BrowsingStarted());
        watchdog_->EntryStarted();
        return;
    }
    kit::TListBox& list = playlist();
    if (list.Items().Count() == 0) return;
    // The list box ignores an index past its last line, so past the end the
    // selection stays put; at the last entry the cycle wraps to entry 1.
    list.SetItemIndex(list.ItemIndex() + 1);
    if (list.ItemIndex() >= list.Items().Count() - 1) list.SetItemIndex(1);
    FillEntryLines(list.Items()[list.ItemIndex()]);
    entry_title_ = title_line().GetText();
    entry_address_ = address_line().GetText();
    SetCaption(show_texts::StartBrowsing());
    LoadAddressLine();
    if (BeginsWithHttp(entry_address_)) {
        notes_.Started(entry_title_, entry_address_);
        watchdog_->EntryStarted();
    } else {
        // Such an entry costs this tick; the next one steps on.
        notes_.NoAddress(list.ItemIndex(), entry_title_);
    }
}

void TForm1::Timer2Timer(TObject* /*Sender*/) {
    SamplePageSize();
}

void TForm1::SamplePageSize() {
    page_size.lines = page_lines().Items().Count();
    monitor_readout().SetText(kit::IntToText(page_size.lines) + "..readok" +
                              kit::IntToText(page_size.previous_lines) + "..readok");
    if (page_size.previous_lines == page_size.lines && page_size.lines > 1000) {
        const auto stop_monitor = [this] {
            monitor_timer().SetEnabled(false);
            sample_timer().SetEnabled(false);
            popup_timer().SetEnabled(false);
        };
        // A failed pass must not start again at every tick: the timers go off
        // either way, and the failure still reaches the dispatcher.
        try {
            ExtractHeadlines();
        } catch (...) {
            stop_monitor();
            throw;
        }
        stop_monitor();
        return;
    }
    page_size.previous_lines = page_size.lines;
}

void TForm1::Timer3Timer(TObject* /*Sender*/) {
    CopyLastSample();
}

void TForm1::CopyLastSample() {
    page_size.previous_lines = page_size.lines;
}

void TForm1::Button3Click(TObject* /*Sender*/) {
    ToggleCycle();
}

void TForm1::ToggleCycle() {
    cycle_timer().SetEnabled(!cycle_timer().Enabled());
}

void TForm1::Panel1Click(TObject* /*Sender*/) {
    StartAutoBrowsing();
}

void TForm1::StartAutoBrowsing() {
    RunPopupPass(context_.PopupTitleMarker);
    monitor_timer().SetEnabled(false);
    sample_timer().SetEnabled(false);
    cycle_timer().SetEnabled(true);
    auto_browse_panel().SetFontColor(kit::clBlue);
}

void TForm1::WebBrowser1StatusTextChange(TObject* /*Sender*/, const WideText& Text) {
    ShowLoaderStatus(Text);
}

void TForm1::ShowLoaderStatus(const WideText& status) {
    SetCaption(kit::FromWide(status));
}

void TForm1::WebBrowser2StatusTextChange(TObject* /*Sender*/, const WideText& Text) {
    RouteScrollStatus(Text);
}

void TForm1::RouteScrollStatus(const WideText& text) {
    using Source = controls::TWebBrowser::StatusSource;
    const Source source = scroll_display().StatusTextSource();
    kit::Text status = kit::FromWide(text);
    // The scroll page's progress texts all carry "ok"; they count from the
    // scroll page's own document, not from a page it was sent on to.
    const bool progress = kit::FindPos(status, "ok") > 0;
    if (source == Source::Page || (source == Source::OwnPage && !progress)) {
        DropScriptStatus(scroll_display(), status);
    } else if (progress) {
        if (controls::scroll_page::IsScrollProgress(status)) watchdog_->ScrollProgress(status);
        if (status == controls::scroll_page::kReadEnd) notes_.Ended();
        cycle_state().SetText(std::move(status));
    } else {
        address_line().SetText(std::move(status));
    }
}

void TForm1::WebBrowser3StatusTextChange(TObject* /*Sender*/, const WideText& Text) {
    TakeStatusAsAddress(headline_page(), Text);
}

void TForm1::WebBrowser4StatusTextChange(TObject* /*Sender*/, const WideText& Text) {
    TakeStatusAsAddress(advert_strip(), Text);
}

// The link under the pointer becomes the address the next load goes to; a
// text a page's script sets does not (an advert could point the show
// anywhere, every 200 ms).
void TForm1::TakeStatusAsAddress(const controls::TWebBrowser& browser, const WideText& status) {
    using Source = controls::TWebBrowser::StatusSource;
    const Source source = browser.StatusTextSource();
    if (source == Source::Page || source == Source::OwnPage) {
        DropScriptStatus(browser, kit::FromWide(status));
        return;
    }
    address_line().SetText(kit::FromWide(status));
}

void TForm1::DropScriptStatus(const controls::TWebBrowser& browser, const Text& status) {
    const WideText page = browser.LocationURL();
    auto [noted, first] = script_status_noted_.try_emplace(browser.Name(), page);
    if (!first && noted->second == page) return;
    noted->second = page;
    kit::Log("show: status texts that page scripts set in " + browser.Name() + " (" +
             kit::FromWide(page) + ") do not point the show; the first: \"" + status + "\"");
}

void TForm1::WebBrowser2NewWindow2(TObject* /*Sender*/, bool& Cancel) {
    KeepNewWindowInLoader(scroll_display(), Cancel);
}

void TForm1::WebBrowser3NewWindow2(TObject* /*Sender*/, bool& Cancel) {
    KeepNewWindowInLoader(headline_page(), Cancel);
}

void TForm1::KeepNewWindowInLoader(const controls::TWebBrowser& browser, bool& cancel) {
    if (RefuseScriptWindow(browser, cancel)) return;
    OpenInLoaderInstead(cancel);
}

bool TForm1::RefuseScriptWindow(const controls::TWebBrowser& browser, bool& cancel) {
    if (browser.NewWindowFromUser()) return false;
    // An article's own pop-up script runs again in the scroll page; taking it
    // for the user's click would switch the unattended show to manual
    // browsing for good.
    cancel = true;
    kit::Log("show: pop-up of a page script refused in " + browser.Name() +
             " (nobody clicked); the show goes on");
    return true;
}
