// Page capture: every page the loader finishes becomes the scroll page.
#include "app/shared_state.h"
#include "kit/exception.h"
#include "kit/files.h"
#include "newsbrowser/form1.h"
#include "newsbrowser/page_split.h"

namespace {

const char kPageFile[] = "c:\\news.dat";
const char kScrollFile[] = "C:\\WINDOWS\\Temporary Internet Files\\content.ie5\\ttqiv.htm";
// Smaller documents (error pages, frames) are listed but not rebuilt.
constexpr std::size_t kMinPageBytes = 1000;

}  // namespace

void TForm1::WebBrowser1DocumentComplete(TObject* /*Sender*/, const WideText& /*URL*/) {
    if (kit::FileExists(kPageFile)) kit::DeleteFile(kPageFile);
    WebBrowser1->SaveDocument(app::ToUrlBuffer(kPageFile));
    // One read serves ListBox1 and the rebuild: the lines, the size, and the
    // whole page in a buffer of its own for this capture (the previous
    // capture's buffer goes), whatever its size.
    auto bytes = kit::ReadFileBytes(kPageFile);
    if (!bytes) throw kit::EFOpenError("Cannot open file " + Text(kPageFile));
    ListBox1->Items().SetText(*bytes);
    if (bytes->size() < kMinPageBytes) return;
    app::ReadBuffer = std::vector<char>(bytes->begin(), bytes->end());
    bytes.reset();

    // The page texts keep their storage from capture to capture: a large
    // page then costs no fresh memory for each of them.
    const std::string_view buffer(app::ReadBuffer.data(), app::ReadBuffer.size());
    app::PageText.assign(newsbrowser::UpToFirstZero(buffer));
    const auto parts = newsbrowser::SplitAtBodyTag(app::PageText);
    if (!parts) return;
    app::PageHead.assign(parts->head);
    app::PageBody.assign(parts->body);
    newsbrowser::ComposeScrollPage(app::PageHead, ListBox3->Items().GetText(), app::PageBody,
                                   app::ScrollPage);

    if (kit::FileExists(kScrollFile)) kit::DeleteFile(kScrollFile);
    if (!kit::WriteFileBytes(kScrollFile, app::ScrollPage)) {
        // Showing a stale or missing page would stall the cycle unnoticed.
        throw kit::EFOpenError("Cannot create file " + Text(kScrollFile));
    }

    const Text& address = Edit1->GetText();
    if (address != app::NewsHomeUrl && !address.empty() && app::PrevLineCount == app::LineCount &&
        app::LineCount > 1000) {
        WebBrowser2->Stop();
        WebBrowser2->Navigate(app::ToUrlBuffer(kScrollFile));
    }

    if (Edit1->GetText() == app::NewsHomeUrl) {
        SetCaption("----------------------check news");
        Edit1->SetText("");
        Button2->Click();
    }
}
