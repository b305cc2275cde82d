#include "newsbrowser/capture.h"

#include "controls/scroll_page.h"
#include "kit/application.h"
#include "kit/exception.h"
#include "kit/files.h"
#include "newsbrowser/headlines.h"
#include "newsbrowser/page_split.h"
#include "newsbrowser/page_text.h"
#include "newsbrowser/show_recovery.h"
#include "newsbrowser/show_texts.h"
#include "state/show_context.h"

namespace newsbrowser {

namespace {

const char kPageFile[] = "c:\\news.dat";
const char kScrollFile[] = "C:\\WINDOWS\\Temporary Internet Files\\content.ie5\\ttqiv.htm";
// Smaller documents (error pages, frames) are listed but not rebuilt.
constexpr std::size_t kMinPageBytes = 1000;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Says in the show log why a page that arrived is not used, so that a show
// that does not start or an article that never appears is explained.
void NoteUnusedPage(MainCore& core, std::size_t bytes, bool shown, bool extraction_started) {
    const int lines = core.page_lines.Items().Count();
    const std::string size = std::to_string(lines) + " lines, " + std::to_string(bytes) + " bytes";
    if (bytes < kMinPageBytes) {
        core.notes.TooShort(core.loader_address, size + ": under " + std::to_string(kMinPageBytes) +
                                                     " bytes, not made a scroll page");
        return;
    }
    if (shown || extraction_started) return;
    if (core.loader_address == core.context.NewsHomeUrl) {
        if (lines <= 1000) {
            core.notes.TooShort(
                core.loader_address,
                "front page of " + size +
                    ": the page-size monitor starts the show only on over 1000 lines");
        }
        return;
    }
    const kit::Text& address = core.address_line.GetText();
    if (address.empty() || address == core.context.NewsHomeUrl) return;
    core.notes.TooShort(core.loader_address,
                        size + ": not shown while the page-size monitor's last sample (" +
                            std::to_string(core.page_size.lines) + " lines) is 1000 or fewer");
}

}  // namespace

void CapturePage(MainCore& core) {
    const kit::Drives& drives = core.context.drives;
    if (drives.FileExists(kPageFile)) drives.DeleteFile(kPageFile);
    // The page file is the document's own save; the capture takes the same
    // bytes from the browser instead of reading them back from the disk. A
    // save that could not be written stops the capture as a page file that
    // cannot be opened always has.
    const auto& document = core.loader.Document();
    if (!core.loader.SaveDocument(app::ToUrlBuffer(core.context, kPageFile)) || !document) {
        throw kit::EFOpenError("Cannot open file " + kit::Text(kPageFile));
    }
    // One copy serves the page's lines and the rebuild: the lines, the size,
    // and the whole page in a buffer of its own for this capture (the
    // previous capture's buffer goes), whatever its size. The page is read in
    // the encoding a browser gives it: GBK as served, or UTF-8 (a page of
    // another encoding is turned into UTF-8 first).
    auto text = ReadPageText(*document, core.loader.LastLoad().charset);
    core.page_lines.Items().SetText(text.bytes);
    core.page_lines_encoding = text.encoding;
    // An error document is no page of the portal: the cycle steps on.
    if (core.loader.LastLoad().failed) {
        LoaderLoadFailed(core);
        return;
    }
    if (!text.remark.empty()) {
        kit::Log("capture: " + kit::AnsiToUtf8(core.loader_address) + " is " +
                 text.decided.encoding.name + " (" + kit::SourceName(text.decided.source) +
                 "): " + text.remark);
    }
    if (text.bytes.size() < kMinPageBytes) {
        NoteUnusedPage(core, text.bytes.size(), false, false);
        return;
    }
    const std::size_t page_bytes = text.bytes.size();
    core.capture.read = std::move(text.bytes);
    core.capture.page = UpToFirstZero(core.capture.read);
    core.capture.head = core.capture.body = {};
    const auto parts = SplitAtBodyTag(core.capture.page);
    if (!parts) {
        kit::Log("capture: no body tag to insert the scroll script at in " +
                 kit::AnsiToUtf8(core.loader_address));
        return;
    }
    core.capture.head = parts->head;
    core.capture.body = parts->body;
    // The script goes in in the page's own encoding; a UTF-8 page says its
    // encoding with a byte-order mark, which every browser reads before a
    // meta or a header (the copy on disk has no header).
    const kit::Text& script = core.scroll_script.Items().GetText();
    if (text.encoding.family == kit::Encoding::Family::Utf8) {
        ComposeScrollPage(text.needs_bom ? kUtf8Bom : std::string_view(), core.capture.head,
                          kit::AnsiToUtf8(script), core.capture.body, core.capture.scroll_page);
    } else {
        ComposeScrollPage("", core.capture.head, script, core.capture.body,
                          core.capture.scroll_page);
    }

    if (drives.FileExists(kScrollFile)) drives.DeleteFile(kScrollFile);
    if (!drives.WriteFileBytes(kScrollFile, core.capture.scroll_page)) {
        // Showing a stale or missing page would stall the cycle unnoticed.
        throw kit::EFOpenError("Cannot create file " + kit::Text(kScrollFile));
    }

    const kit::Text& address = core.address_line.GetText();
    const bool show = address != core.context.NewsHomeUrl && !address.empty() &&
                      core.page_size.previous_lines == core.page_size.lines &&
                      core.page_size.lines > 1000;
    if (show) {
        core.scroll_display.Stop();
        // The article's pictures and style sheets are named relative to its
        // own address, not to the scroll file's folder.
        core.scroll_display.NavigateToCopyOf(app::ToUrlBuffer(core.context, kScrollFile),
                                             core.loader.LocationURL());
        core.notes.Shown(core.loader_address, core.page_lines.Items().Count());
        // A page that arrives within one tick of the cycle's step would
        // otherwise be passed over at once: the scroll page's loading texts
        // replace the address the next tick was to load again, so that tick
        // steps on to the following entry while this one is on screen. The
        // cycle now waits on the page it shows, as after its second load.
        if (core.cycle_state.GetText() == controls::scroll_page::kReadEnd &&
            core.loader_address == core.entry_address) {
            core.cycle_state.SetText(show_texts::BrowsingStarted());
        }
    }

    // The address line is written by every browser's status texts: an advert
    // that sets its status to the front page's address must not turn each
    // capture into a headline pass. The page must be the front page itself.
    const bool names_front_page = core.address_line.GetText() == core.context.NewsHomeUrl;
    const bool front_page = names_front_page && core.loader_address == core.context.NewsHomeUrl;
    if (names_front_page && !front_page) {
        kit::Log("capture: the address line names the front page, but the page captured is " +
                 kit::AnsiToUtf8(core.loader_address) + "; no headline pass");
    }
    NoteUnusedPage(core, page_bytes, show, front_page);
    if (front_page) {
        core.window.SetCaption("----------------------check news");
        core.address_line.SetText("");
        ExtractHeadlines(core);
    }
}

}  // namespace newsbrowser
