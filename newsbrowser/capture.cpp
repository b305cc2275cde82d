// Page capture: every page the loader finishes becomes the scroll page.
#include "controls/scroll_page.h"
#include "kit/application.h"
#include "kit/exception.h"
#include "kit/files.h"
#include "newsbrowser/form1.h"
#include "newsbrowser/page_split.h"
#include "newsbrowser/page_text.h"
#include "newsbrowser/show_texts.h"
#include "state/show_context.h"

namespace {

const char kPageFile[] = "c:\\news.dat";
const char kScrollFile[] = "C:\\WINDOWS\\Temporary Internet Files\\content.ie5\\ttqiv.htm";
// Smaller documents (error pages, frames) are listed but not rebuilt.
constexpr std::size_t kMinPageBytes = 1000;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

void TForm1::WebBrowser1DocumentComplete(TObject* /*Sender*/, const WideText& /*URL*/) {
    CapturePage();
}

void TForm1::CapturePage() {
    if (kit::FileExists(kPageFile)) kit::DeleteFile(kPageFile);
    loader().SaveDocument(app::ToUrlBuffer(context_, kPageFile));
    // One read serves the page's lines and the rebuild: the lines, the size, and the
    // whole page in a buffer of its own for this capture (the previous
    // capture's buffer goes), whatever its size.
    auto bytes = kit::ReadFileBytes(kPageFile);
    if (!bytes) throw kit::EFOpenError("Cannot open file " + Text(kPageFile));
    // The page is read in the encoding a browser gives it: GBK as served, or
    // UTF-8 (a page of another encoding is turned into UTF-8 first).
    auto text = newsbrowser::ReadPageText(std::move(*bytes), loader().LastLoad().charset);
    bytes.reset();
    page_lines().Items().SetText(text.bytes);
    page_lines_encoding_ = text.encoding;
    // An error document is no page of the portal: the cycle steps on.
    if (loader().LastLoad().failed) {
        LoaderLoadFailed();
        return;
    }
    if (!text.remark.empty()) {
        kit::Log("capture: " + kit::AnsiToUtf8(loader_address_) + " is " +
                 text.decided.encoding.name + " (" + kit::SourceName(text.decided.source) +
                 "): " + text.remark);
    }
    if (text.bytes.size() < kMinPageBytes) {
        NoteUnusedPage(text.bytes.size(), false, false);
        return;
    }
    const std::size_t page_bytes = text.bytes.size();
    capture.read = std::move(text.bytes);
    capture.page = newsbrowser::UpToFirstZero(capture.read);
    capture.head = capture.body = {};
    const auto parts = newsbrowser::SplitAtBodyTag(capture.page);
    if (!parts) {
        kit::Log("capture: no body tag to insert the scroll script at in " +
                 kit::AnsiToUtf8(loader_address_));
        return;
    }
    capture.head = parts->head;
    capture.body = parts->body;
    // The script goes in in the page's own encoding; a UTF-8 page says its
    // encoding with a byte-order mark, which every browser reads before a
    // meta or a header (the copy on disk has no header).
    const Text& script = scroll_script().Items().GetText();
    if (text.encoding.family == kit::Encoding::Family::Utf8) {
        newsbrowser::ComposeScrollPage(text.needs_bom ? kUtf8Bom : std::string_view(), capture.head,
                                       kit::AnsiToUtf8(script), capture.body, capture.scroll_page);
    } else {
        newsbrowser::ComposeScrollPage("", capture.head, script, capture.body, capture.scroll_page);
    }

    if (kit::FileExists(kScrollFile)) kit::DeleteFile(kScrollFile);
    if (!kit::WriteFileBytes(kScrollFile, capture.scroll_page)) {
        // Showing a stale or missing page would stall the cycle unnoticed.
        throw kit::EFOpenError("Cannot create file " + Text(kScrollFile));
    }

    const Text& address = address_line().GetText();
    const bool show = address != context_.NewsHomeUrl && !address.empty() &&
                      page_size.previous_lines == page_size.lines && page_size.lines > 1000;
    if (show) {
        scroll_display().Stop();
        // The article's pictures and style sheets are named relative to its
        // own address, not to the scroll file's folder.
        scroll_display().NavigateToCopyOf(app::ToUrlBuffer(context_, kScrollFile),
                                          loader().LocationURL());
        notes_.Shown(loader_address_, page_lines().Items().Count());
        // A page that arrives within one tick of the cycle's step would
        // otherwise be passed over at once: the scroll page's loading texts
        // replace the address the next tick was to load again, so that tick
        // steps on to the following entry while this one is on screen. The
        // cycle now waits on the page it shows, as after its second load.
        if (cycle_state().GetText() == controls::scroll_page::kReadEnd &&
            loader_address_ == entry_address_) {
            cycle_state().SetText(show_texts::BrowsingStarted());
        }
    }

    // The address line is written by every browser's status texts: an advert
    // that sets its status to the front page's address must not turn each
    // capture into a headline pass. The page must be the front page itself.
    const bool names_front_page = address_line().GetText() == context_.NewsHomeUrl;
    const bool front_page = names_front_page && loader_address_ == context_.NewsHomeUrl;
    if (names_front_page && !front_page) {
        kit::Log("capture: the address line names the front page, but the page captured is " +
                 kit::AnsiToUtf8(loader_address_) + "; no headline pass");
    }
    NoteUnusedPage(page_bytes, show, front_page);
    if (front_page) {
        SetCaption("----------------------check news");
        address_line().SetText("");
        ExtractHeadlines();
    }
}

// Says in the show log why a page that arrived is not used, so that a show
// that does not start or an article that never appears is explained.
void TForm1::NoteUnusedPage(std::size_t bytes, bool shown, bool extraction_started) {
    const int lines = page_lines().Items().Count();
    const std::string size = std::to_string(lines) + " lines, " + std::to_string(bytes) + " bytes";
    if (bytes < kMinPageBytes) {
        notes_.TooShort(loader_address_, size + ": under " + std::to_string(kMinPageBytes) +
                                             " bytes, not made a scroll page");
        return;
    }
    if (shown || extraction_started) return;
    if (loader_address_ == context_.NewsHomeUrl) {
        if (lines <= 1000) {
            notes_.TooShort(loader_address_,
                            "front page of " + size +
                                ": the page-size monitor starts the show only on over 1000 lines");
        }
        return;
    }
    const Text& address = address_line().GetText();
    if (address.empty() || address == context_.NewsHomeUrl) return;
    notes_.TooShort(loader_address_,
                    size + ": not shown while the page-size monitor's last sample (" +
                        std::to_string(page_size.lines) + " lines) is 1000 or fewer");
}
