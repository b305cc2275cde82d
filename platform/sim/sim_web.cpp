/*
 * Simulates page loads, status texts and pop-ups in virtual time. StartLoad looks the page up in
 * SimWeb and posts the later steps to the platform: the begin, then Loaded after the page's delay,
 * which in turn posts the document or the failure, the status texts and the pop-ups. load_ names
 * the current load, and queued steps that compare their id with it drop out once another load or a
 * stop has replaced it. Pop-ups pass through RequestNewWindow to SimWeb, which maps each popup id
 * to a platform window.
 */
#include "platform/sim/sim_web.h"

#include "kit/application.h"
#include "kit/files.h"
#include "kit/form.h"
#include "platform/sim/sim_platform.h"

namespace platform::sim {

using controls::BrowserContract;

namespace {

bool IsHttp(const Text& address) {
    return address.rfind("http://", 0) == 0;
}

SimPage Unreachable() {
    SimPage page;
    page.unreachable = true;
    page.delay_ms = 30;
    return page;
}

controls::TWebBrowser::LoadResult LoadResultOf(const SimPage& page) {
    controls::TWebBrowser::LoadResult result;
    // No answer comes first, because such a page has no server status to report; its http_status
    // field still holds the default.
    if (page.unreachable) {
        result.failed = true;
        result.reason = "host not found";
    } else if (page.http_status >= 400) {
        result.failed = true;
        result.http_status = page.http_status;
        result.reason = "HTTP " + std::to_string(page.http_status);
    } else {
        result.http_status = page.http_status;
        result.charset = page.charset;
    }
    return result;
}

}  // namespace

std::optional<SimPage> SimWeb::Find(const Text& address) const {
    if (auto it = pages_.find(address); it != pages_.end()) return it->second;
    if (!IsHttp(address)) {
        if (auto bytes = platform_.Files().ReadFileBytes(address)) {
            SimPage page;
            page.bytes = std::move(*bytes);
            page.delay_ms = 20;
            return page;
        }
    }
    return std::nullopt;
}

std::size_t SimWeb::Requests(const Text& address) const {
    auto it = requests_.find(address);
    return it == requests_.end() ? 0 : it->second;
}

void SimWeb::OpenPopup(const Text& address) {
    const auto page = Find(address);
    const WindowId id = popups_.Admit();
    // A page without a title, or an address with no page, gives the window the address as its
    // title.
    popup_windows_[id] =
        platform_.OpenForeignWindow(page && !page->title.empty() ? page->title : address);
}

bool SimWeb::IsOpen(WindowId id) const {
    const auto it = popup_windows_.find(id);
    return it != popup_windows_.end() && platform_.IsOpen(it->second);
}

Text SimWeb::TitleOf(WindowId id) const {
    const auto it = popup_windows_.find(id);
    return it == popup_windows_.end() ? Text()
                                      : kit::AnsiToUtf8(platform_.WindowTitle(it->second, 256));
}

void SimWeb::Close(WindowId id) {
    const auto it = popup_windows_.find(id);
    if (it == popup_windows_.end()) return;
    platform_.SendCloseCommand(it->second);
    // With the entry gone, IsOpen answers false at once, whatever the window does with the close
    // command.
    popup_windows_.erase(it);
}

SimWebBrowser::SimWebBrowser(kit::TForm* owner, Text name, SimPlatform& platform)
    : BrowserContract(owner, std::move(name), platform.Files()), platform_(platform) {}

void SimWebBrowser::StartLoad(LoadId id, const WideText& wide, const WideText& /*copy_source*/) {
    const Text address = kit::FromWide(wide);
    navigations_.push_back({platform_.NowMs(), address});
    platform_.Trace().push_back(Name() + ".Navigate " + address);
    ++platform_.Web().requests_[address];
    load_ = id;
    loading_ = true;
    // The page is copied at this moment, so AddPage or RemovePage during the delay does not change
    // a load under way.
    SimPage page = platform_.Web().Find(address).value_or(Unreachable());
    platform_.Post(1, [this, id] {
        if (id == load_) LoadBegan(id);
    });
    // Such a load still begins, but loading_ stays true until StopLoad is called or a later load
    // completes.
    if (page.never_finishes) return;
    platform_.Post(page.delay_ms, [this, id, address, page] {
        if (id == load_) Loaded(id, address, page);
    });
}

void SimWebBrowser::Loaded(LoadId id, const Text& address, const SimPage& page) {
    loading_ = false;
    document_address_ = address;
    const LoadResult result = LoadResultOf(page);
    // One completion for the page, frames or not, as the real control has;
    // the page's own scripts run on the document it completed with.
    platform_.Post(0,
                   [this, id, result, address, bytes = page.bytes, unreachable = page.unreachable] {
                       // Only a missing answer ends in LoadFailed. A status such as 404 has a
                       // body, so its bytes arrive as a document, with a result that is marked
                       // failed.
                       if (unreachable) {
                           LoadFailed(id, result);
                       } else {
                           DocumentArrived(id, bytes, result);
                       }
                       // Runs after either ending, so a handler also sees addresses that failed.
                       if (platform_.Web().OnPageLoaded)
                           platform_.Web().OnPageLoaded(*this, address);
                   });
    // The times count from this completion, not from the start of the load. A text that comes due
    // after another load has started is dropped.
    for (const auto& [after_ms, text] : page.statuses) {
        platform_.Post(after_ms, [this, id, text = text] {
            if (id == load_) StatusText(kit::ToWide(text), ScriptSource());
        });
    }
    for (const auto& popup : page.popups) {
        platform_.Post(0, [this, popup] { RequestNewWindow(popup, /*from_user=*/false); });
    }
}

void SimWebBrowser::StopLoad() {
    ++stops_;
    platform_.Trace().push_back(Name() + ".Stop");
    // Zero stands for no load, so a begin, a completion or a status text still waiting in the
    // queue no longer matches and does nothing.
    load_ = 0;
    loading_ = false;
}

bool SimWebBrowser::SaveDocument(const WideText& path, std::string* why) {
    platform_.Trace().push_back(Name() + ".Save " + kit::FromWide(path));
    return BrowserContract::SaveDocument(path, why);
}

// A script of a page from the network, or of a page the program wrote (a
// local path: the scroll page, the headline page).
SimWebBrowser::StatusSource SimWebBrowser::ScriptSource() const {
    // The first four letters also cover https. document_address_ changes only in Loaded, so while
    // a new load is pending the script still counts as the former document's.
    const bool from_network = document_address_.compare(0, 4, "http") == 0;
    return from_network ? StatusSource::Page : StatusSource::OwnPage;
}

void SimWebBrowser::Status(const Text& text, StatusSource source) {
    // The text takes the same queued path as a page's own status texts; RunFor(0) then runs the
    // platform without moving its time on, so the caller need not do it.
    platform_.Post(0, [this, text, source] { StatusText(kit::ToWide(text), source); });
    platform_.RunFor(0);
}

void SimWebBrowser::SetWindowStatus(const Text& text) {
    Status(text, ScriptSource());
}

void SimWebBrowser::ShowLoadingText(const Text& text) {
    Status(text, StatusSource::Loading);
}

void SimWebBrowser::Hover(const Text& link) {
    Status(link, StatusSource::Link);
}
void SimWebBrowser::Leave() {
    Status("", StatusSource::Link);
}

bool SimWebBrowser::RequestNewWindow(const Text& address, bool from_user) {
    // The contract decides whether the window may open. The trace gets a line either way, and a
    // refused request ends in " cancelled".
    const bool open = WindowRequested(from_user);
    platform_.Trace().push_back(Name() + ".NewWindow2 " + address + (open ? "" : " cancelled"));
    if (open) platform_.Web().OpenPopup(address);
    return open;
}

}  // namespace platform::sim
