#include "newsbrowser/cycle.h"

#include "controls/scroll_page.h"
#include "newsbrowser/headlines.h"
#include "newsbrowser/loader.h"
#include "newsbrowser/popup_pass.h"
#include "newsbrowser/show_texts.h"

namespace newsbrowser {

namespace {

bool BeginsWithHttp(const kit::Text& text) {
    return kit::SubText(text, 1, 7) == "http://";
}

}  // namespace

void StepCycle(MainCore& core) {
    if (core.cycle_state.GetText() != controls::scroll_page::kReadEnd) return;
    const kit::Text address = core.address_line.GetText();
    if (BeginsWithHttp(address)) {
        // The step's own second load of its entry is no new article.
        if (!core.notes.Pending(address)) {
            core.notes.Started(address == core.entry_address ? core.entry_title : kit::Text(),
                               address);
        }
        NavigateLoader(core, address);
        core.cycle_state.SetText(show_texts::BrowsingStarted());
        core.watchdog->EntryStarted();
        return;
    }
    kit::TListBox& list = core.playlist;
    if (list.Items().Count() == 0) return;
    // The list box ignores an index past its last line, so past the end the
    // selection stays put; at the last entry the cycle wraps to entry 1.
    list.SetItemIndex(list.ItemIndex() + 1);
    if (list.ItemIndex() >= list.Items().Count() - 1) list.SetItemIndex(1);
    FillEntryLines(core, list.Items()[list.ItemIndex()]);
    core.entry_title = core.title_line.GetText();
    core.entry_address = core.address_line.GetText();
    core.window.SetCaption(show_texts::StartBrowsing());
    LoadAddressLine(core);
    if (BeginsWithHttp(core.entry_address)) {
        core.notes.Started(core.entry_title, core.entry_address);
        core.watchdog->EntryStarted();
    } else {
        // Such an entry costs this tick; the next one steps on.
        core.notes.NoAddress(list.ItemIndex(), core.entry_title);
    }
}

void ToggleCycle(MainCore& core) {
    core.cycle_timer.SetEnabled(!core.cycle_timer.Enabled());
}

void StartAutoBrowsing(MainCore& core) {
    RunPopupPass(core.context.PopupTitleMarker);
    core.monitor_timer.SetEnabled(false);
    core.sample_timer.SetEnabled(false);
    core.cycle_timer.SetEnabled(true);
    core.auto_browse_panel.SetFontColor(kit::clBlue);
}

void SamplePageSize(MainCore& core) {
    PageSizeSamples& size = core.page_size;
    size.lines = core.page_lines.Items().Count();
    core.monitor_readout.SetText(kit::IntToText(size.lines) + "..readok" +
                                 kit::IntToText(size.previous_lines) + "..readok");
    if (size.previous_lines == size.lines && size.lines > 1000) {
        const auto stop_monitor = [&core] {
            core.monitor_timer.SetEnabled(false);
            core.sample_timer.SetEnabled(false);
            core.popup_timer.SetEnabled(false);
        };
        // A failed pass must not start again at every tick: the timers go off
        // either way, and the failure still reaches the dispatcher.
        try {
            ExtractHeadlines(core);
        } catch (...) {
            stop_monitor();
            throw;
        }
        stop_monitor();
        return;
    }
    size.previous_lines = size.lines;
}

void CopyLastSample(MainCore& core) {
    core.page_size.previous_lines = core.page_size.lines;
}

}  // namespace newsbrowser
