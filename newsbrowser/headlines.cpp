#include "newsbrowser/headlines.h"

#include <unordered_set>

#include "controls/scroll_page.h"
#include "kit/application.h"
#include "kit/exception.h"
#include "kit/files.h"
#include "newsbrowser/headline_item.h"
#include "newsbrowser/headline_page.h"
#include "newsbrowser/popup_pass.h"
#include "newsbrowser/show_texts.h"
#include "state/show_context.h"

namespace newsbrowser {

namespace {

const char kHeadlinePageFile[] = "c:\\autonews";
const char kAdvertCopyFile[] = "c:\\myad.dat";

const kit::Text& AddingCaption() {
    static const kit::Text text = kit::Utf8ToAnsi("加入。。。。");
    return text;
}

// "加入。。。。" p1 ".." p2 "//" i "...///" line, built in one piece: it is
// made for every line of the page.
kit::Text LineCaption(ItemMarkers markers, int i, const kit::Text& line) {
    const kit::Text p1 = kit::IntToText(markers.p1);
    const kit::Text p2 = kit::IntToText(markers.p2);
    const kit::Text index = kit::IntToText(i);
    kit::Text caption;
    caption.reserve(AddingCaption().size() + p1.size() + p2.size() + index.size() + 10 +
                    line.size());
    caption.append(AddingCaption()).append(p1).append("..").append(p2).append("//");
    caption.append(index).append("...///").append(line);
    return caption;
}

// The ticker page speaks the front page's encoding: a GBK portal's is its
// lines as they are, a UTF-8 portal's is all of them in UTF-8 under a meta
// that says so, titles outside GBK included.
void SaveHeadlinePage(MainCore& core) {
    if (core.page_lines_encoding.family == kit::Encoding::Family::Gbk) {
        core.headline_page_source.Items().SaveToFile(core.context.drives, kHeadlinePageFile);
        return;
    }
    const std::string page = HeadlinePageInUtf8(core.headline_page_source.Items().GetText());
    if (!core.context.drives.WriteFileBytes(kHeadlinePageFile, page)) {
        throw kit::EFOpenError("Cannot create file " + kit::Text(kHeadlinePageFile));
    }
}

}  // namespace

void ExtractHeadlines(MainCore& core) {
    HeadlineCollector collector(core.page_lines_encoding);
    const bool gbk_lines = core.page_lines_encoding.family == kit::Encoding::Family::Gbk;
    // A headline the playlist holds from an earlier pass is not added again:
    // passes over the same front page (the monitor's after the capture's, a
    // front page loaded again) would otherwise grow the playlist and the
    // ticker page by the whole page each time.
    const std::unordered_set<kit::Text> listed(core.playlist.Items().Lines().begin(),
                                               core.playlist.Items().Lines().end());
    int already_listed = 0;
    // The count is taken again before every line.
    for (int i = 0; i < core.page_lines.Items().Count(); ++i) {
        const kit::Text& line = core.page_lines.Items()[i];
        const auto step = collector.Next(line);
        core.window.SetCaption(
            LineCaption(step.markers, i,
                        gbk_lines ? line : kit::ToProgramText(line, core.page_lines_encoding)));
        if (!step.add) continue;
        const kit::Text& item = collector.Current();
        if (listed.count(item) > 0) {
            ++already_listed;
            continue;
        }
        core.playlist.Items().Add(item);
        core.headline_page_source.Items().Add(item);
        core.headline_page_source.Items().Add("<br>");
        FillEntryLines(core, item);
        core.playlist.SetItemIndex(9999);
        core.cycle_state.SetText(kit::Text(controls::scroll_page::kReadEnd));
    }

    if (already_listed > 0) {
        kit::Log("headline pass: " + std::to_string(already_listed) +
                 " headline(s) already in the playlist, not added again");
    }
    const kit::Drives& drives = core.context.drives;
    if (drives.FileExists(kHeadlinePageFile)) drives.DeleteFile(kHeadlinePageFile);
    try {
        SaveHeadlinePage(core);
    } catch (const kit::EFOpenError& error) {
        // The playlist is filled already; an unattended show goes on without
        // a fresh ticker page rather than stopping at a message box.
        kit::Log("headline page not written: " + error.Message());
    }
    core.window.SetCaption(show_texts::StartBrowsing());
    RunPopupPass(core.context.PopupTitleMarker);
    kit::CurrentPlatform().Sleep(3000);
    core.headline_page.Stop();
    core.headline_page.Navigate(app::ToUrlBuffer(core.context, kHeadlinePageFile));
    try {
        core.advert_copy.Items().LoadFromFile(core.context.drives, kAdvertCopyFile);
    } catch (const kit::EFOpenError& error) {
        // The advert page has not been stored yet; callers still finish their
        // own steps (the monitor switches its timers off after the pass).
        kit::Log("advert copy not loaded: " + error.Message());
    }
}

void TakeSelectedEntry(MainCore& core) {
    FillEntryLines(core, core.playlist.Items()[core.playlist.ItemIndex()]);
}

void FillEntryLines(MainCore& core, const kit::Text& item) {
    const auto link = ParseHeadlineLink(item);
    core.address_line.SetText(link.address);
    core.title_line.SetText(link.title);
}

}  // namespace newsbrowser
