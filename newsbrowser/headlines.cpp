// Headline extraction: the playlist and the headline ticker page.
#include <unordered_set>

#include "controls/scroll_page.h"
#include "kit/application.h"
#include "kit/exception.h"
#include "kit/files.h"
#include "newsbrowser/form1.h"
#include "newsbrowser/headline_item.h"
#include "newsbrowser/headline_page.h"
#include "newsbrowser/popup_pass.h"
#include "newsbrowser/show_texts.h"
#include "state/show_context.h"

namespace {

const char kHeadlinePageFile[] = "c:\\autonews";
const char kAdvertCopyFile[] = "c:\\myad.dat";

const Text& AddingCaption() {
    static const Text text = kit::Utf8ToAnsi("加入。。。。");
    return text;
}

// "加入。。。。" p1 ".." p2 "//" i "...///" line, built in one piece: it is
// made for every line of the page.
Text LineCaption(newsbrowser::ItemMarkers markers, int i, const Text& line) {
    const Text p1 = kit::IntToText(markers.p1);
    const Text p2 = kit::IntToText(markers.p2);
    const Text index = kit::IntToText(i);
    Text caption;
    caption.reserve(AddingCaption().size() + p1.size() + p2.size() + index.size() + 10 +
                    line.size());
    caption.append(AddingCaption()).append(p1).append("..").append(p2).append("//");
    caption.append(index).append("...///").append(line);
    return caption;
}

}  // namespace

void TForm1::Button2Click(TObject* /*Sender*/) {
    ExtractHeadlines();
}

void TForm1::ExtractHeadlines() {
    newsbrowser::HeadlineCollector collector(page_lines_encoding_);
    const bool gbk_lines = page_lines_encoding_.family == kit::Encoding::Family::Gbk;
    // A headline the playlist holds from an earlier pass is not added again:
    // passes over the same front page (the monitor's after the capture's, a
    // front page loaded again) would otherwise grow the playlist and the
    // ticker page by the whole page each time.
    const std::unordered_set<Text> listed(playlist().Items().Lines().begin(),
                                          playlist().Items().Lines().end());
    int already_listed = 0;
    // The count is taken again before every line.
    for (int i = 0; i < page_lines().Items().Count(); ++i) {
        const Text& line = page_lines().Items()[i];
        const auto step = collector.Next(line);
        SetCaption(LineCaption(step.markers, i,
                               gbk_lines ? line : kit::ToProgramText(line, page_lines_encoding_)));
        if (!step.add) continue;
        const Text& item = collector.Current();
        if (listed.count(item) > 0) {
            ++already_listed;
            continue;
        }
        playlist().Items().Add(item);
        headline_page_source().Items().Add(item);
        headline_page_source().Items().Add("<br>");
        FillEntryLines(item);
        playlist().SetItemIndex(9999);
        cycle_state().SetText(kit::Text(controls::scroll_page::kReadEnd));
    }

    if (already_listed > 0) {
        kit::Log("headline pass: " + std::to_string(already_listed) +
                 " headline(s) already in the playlist, not added again");
    }
    if (kit::FileExists(kHeadlinePageFile)) kit::DeleteFile(kHeadlinePageFile);
    try {
        SaveHeadlinePage();
    } catch (const kit::EFOpenError& error) {
        // The playlist is filled already; an unattended show goes on without
        // a fresh ticker page rather than stopping at a message box.
        kit::Log("headline page not written: " + error.Message());
    }
    SetCaption(show_texts::StartBrowsing());
    RunPopupPass(context_.PopupTitleMarker);
    kit::CurrentPlatform().Sleep(3000);
    headline_page().Stop();
    headline_page().Navigate(app::ToUrlBuffer(context_, kHeadlinePageFile));
    try {
        advert_copy().Items().LoadFromFile(kAdvertCopyFile);
    } catch (const kit::EFOpenError& error) {
        // The advert page has not been stored yet; callers still finish their
        // own steps (the monitor switches its timers off after the pass).
        kit::Log("advert copy not loaded: " + error.Message());
    }
}

// The ticker page speaks the front page's encoding: a GBK portal's is its
// lines as they are, a UTF-8 portal's is all of them in UTF-8 under a meta
// that says so, titles outside GBK included.
void TForm1::SaveHeadlinePage() {
    if (page_lines_encoding_.family == kit::Encoding::Family::Gbk) {
        headline_page_source().Items().SaveToFile(kHeadlinePageFile);
        return;
    }
    const std::string page =
        newsbrowser::HeadlinePageInUtf8(headline_page_source().Items().GetText());
    if (!kit::WriteFileBytes(kHeadlinePageFile, page)) {
        throw kit::EFOpenError("Cannot create file " + Text(kHeadlinePageFile));
    }
}

void TForm1::ListBox2Click(TObject* /*Sender*/) {
    TakeSelectedEntry();
}

void TForm1::TakeSelectedEntry() {
    FillEntryLines(playlist().Items()[playlist().ItemIndex()]);
}

void TForm1::FillEntryLines(const Text& item) {
    const auto link = newsbrowser::ParseHeadlineLink(item);
    address_line().SetText(link.address);
    title_line().SetText(link.title);
}
