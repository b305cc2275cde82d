#include "platform/sim/sim_web.h"

#include "kit/application.h"
#include "kit/files.h"
#include "kit/form.h"
#include "platform/sim/sim_platform.h"

namespace platform::sim {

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

// What the browser shows for a load that got no answer.
std::string BrowserErrorDocument(const Text& address) {
    return "<html><head><title>Cannot find server</title></head><body>" + address +
           " cannot be displayed.</body></html>";
}

TWebBrowser::LoadResult LoadResultOf(const SimPage& page) {
    TWebBrowser::LoadResult result;
    if (page.unreachable) {
        result.failed = true;
        result.reason = "host not found";
    } else if (page.http_status >= 400) {
        result.failed = true;
        result.http_status = page.http_status;
        result.reason = "HTTP " + std::to_string(page.http_status);
    } else {
        result.http_status = page.http_status;
    }
    return result;
}

}  // namespace

std::optional<SimPage> SimWeb::Find(const Text& address) const {
    if (auto it = pages_.find(address); it != pages_.end()) return it->second;
    if (!IsHttp(address)) {
        if (auto bytes = kit::ReadFileBytes(address)) {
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

SimWebBrowser::SimWebBrowser(kit::TForm* owner, Text name, platform::sim::SimPlatform& platform)
    : TWebBrowser(owner, std::move(name)), platform_(platform) {}

void SimWebBrowser::Navigate(const WideText& wide) {
    const Text address = kit::FromWide(wide);
    navigations_.push_back({platform_.NowMs(), address});
    platform_.Trace().push_back(Name() + ".Navigate " + address);
    ++platform_.Web().requests_[address];
    const std::uint64_t generation = ++generation_;
    loading_ = true;
    SimPage page = platform_.Web().Find(address).value_or(Unreachable());
    platform_.Post(1, [this, generation, address] {
        if (generation == generation_) RaiseStatus("Opening page " + address + "...");
    });
    if (page.never_finishes) return;
    platform_.Post(page.delay_ms, [this, generation, address, page] {
        if (generation == generation_) Loaded(address, page);
    });
}

void SimWebBrowser::NavigateToCopyOf(const WideText& path, const WideText& source_address) {
    copy_source_ = kit::FromWide(source_address);
    Navigate(path);
}

void SimWebBrowser::Loaded(const Text& address, const SimPage& page) {
    loading_ = false;
    document_ = page.unreachable ? BrowserErrorDocument(address) : page.bytes;
    document_address_ = address;
    const WideText url = kit::ToWide(address);
    const std::uint64_t generation = generation_;
    const LoadResult result = LoadResultOf(page);
    // One completion for the page, frames or not, as the real control has.
    platform_.Post(0, [this, generation, url, result] {
        if (generation != generation_) return;
        last_load_ = result;
        if (OnDocumentComplete) OnDocumentComplete(this, url);
    });
    platform_.Post(0, [this, generation] {
        if (generation == generation_) RaiseStatus("Done");
    });
    for (const auto& [after_ms, text] : page.statuses) {
        platform_.Post(after_ms, [this, generation, text = text] {
            if (generation == generation_) RaiseStatus(text);
        });
    }
    for (const auto& popup : page.popups) {
        platform_.Post(0, [this, popup] { RequestNewWindow(popup, /*from_user=*/false); });
    }
    if (platform_.Web().OnPageLoaded) platform_.Web().OnPageLoaded(*this, address);
}

void SimWebBrowser::Stop() {
    ++stops_;
    platform_.Trace().push_back(Name() + ".Stop");
    ++generation_;
    loading_ = false;
}

bool SimWebBrowser::SaveDocument(const WideText& path, std::string* why) {
    const Text file = kit::FromWide(path);
    platform_.Trace().push_back(Name() + ".Save " + file);
    if (!document_) {
        if (why) *why = "no document";
        return false;
    }
    return kit::WriteFileBytes(file, *document_, why);
}

void SimWebBrowser::RaiseStatus(const Text& text) {
    if (OnStatusTextChange) OnStatusTextChange(this, kit::ToWide(text));
}

void SimWebBrowser::SetWindowStatus(const Text& text) {
    platform_.Post(0, [this, text] { RaiseStatus(text); });
    platform_.RunFor(0);
}

void SimWebBrowser::Hover(const Text& link) {
    SetWindowStatus(link);
}
void SimWebBrowser::Leave() {
    SetWindowStatus("");
}

bool SimWebBrowser::RequestNewWindow(const Text& address, bool from_user) {
    bool cancel = false;
    new_window_from_user_ = from_user;
    if (OnNewWindow2) {
        auto raise = [&] { OnNewWindow2(this, cancel); };
        if (kit::Application) {
            kit::Application->Dispatch(raise);
        } else {
            raise();
        }
    }
    platform_.Trace().push_back(Name() + ".NewWindow2 " + address + (cancel ? " cancelled" : ""));
    if (cancel) return false;
    // Our own browser window, titled with the page's title or its address.
    SimWeb& web = platform_.Web();
    const auto page = web.Find(address);
    auto& open = web.popup_windows_;
    std::erase_if(open, [this](std::uint64_t id) { return !platform_.IsOpen(id); });
    while (open.size() >= kMaxPopupWindows) {
        platform_.SendCloseCommand(open.front());
        open.pop_front();
    }
    open.push_back(
        platform_.OpenForeignWindow(page && !page->title.empty() ? page->title : address));
    return true;
}

}  // namespace platform::sim
