// The scripted web behind the simulated browser: addresses map to bytes,
// a load delay, how the load ends, and what the page does once loaded
// (status texts, pop-ups). Local paths are read from the mapped disk; an
// address with no page behind it fails as an unknown host does.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "controls/browser_contract.h"

namespace platform::sim {

using kit::Text;
using kit::WideText;

class SimPlatform;

struct SimPage {
    std::string bytes;
    int delay_ms = 50;
    bool never_finishes = false;
    // How the load ends: the server's status (>= 400 fails, with bytes as the
    // server's error page), or no answer at all (the browser's error page).
    int http_status = 200;
    bool unreachable = false;
    // The charset of the server's Content-Type ("" for none).
    std::string charset;
    // Frames of the page: they load with it and, as in the real control,
    // complete no document of their own.
    int frames = 0;
    Text title;
    // window.status values the page's script sets, at ms after the load.
    std::vector<std::pair<int, Text>> statuses;
    // Addresses the page asks to open in new windows, right after the load.
    std::vector<Text> popups;
};

class SimWebBrowser;

class SimWeb : private controls::PopupWindows::Host {
  public:
    using WindowId = controls::PopupWindows::WindowId;
    explicit SimWeb(SimPlatform& platform) : platform_(platform), popups_(*this) {}

    void AddPage(const Text& address, SimPage page) { pages_[address] = std::move(page); }
    void RemovePage(const Text& address) { pages_.erase(address); }
    // The page at address: scripted pages first, then local files.
    std::optional<SimPage> Find(const Text& address) const;
    std::size_t Requests(const Text& address) const;

    // Runs when a page has loaded in a browser (a stand-in for page scripts
    // that depend on the document, like the scroll page's).
    std::function<void(SimWebBrowser& browser, const Text& address)> OnPageLoaded;

  private:
    friend class SimWebBrowser;
    // A top-level browser window of our own for a page's new-window request.
    void OpenPopup(const Text& address);
    bool IsOpen(WindowId id) const override;
    Text TitleOf(WindowId id) const override;
    void Close(WindowId id) override;
    void Forget(WindowId id) override { popup_windows_.erase(id); }

    SimPlatform& platform_;
    std::map<Text, SimPage> pages_;
    mutable std::map<Text, std::size_t> requests_;
    controls::PopupWindows popups_;
    std::map<WindowId, std::uint64_t> popup_windows_;  // to the platform's window ids
};

class SimWebBrowser : public controls::BrowserContract {
  public:
    SimWebBrowser(kit::TForm* owner, Text name, SimPlatform& platform);

    WideText LocationURL() const override { return kit::ToWide(document_address_); }
    bool SaveDocument(const WideText& path, std::string* why = nullptr) override;

    // What a test can make the page or the user do.
    void SetWindowStatus(const Text& text);  // a page script's window.status
    void ShowLoadingText(const Text& text);  // a loading text of the browser itself
    void Hover(const Text& link);            // pointer on a link, then Leave()
    void Leave();
    // A page asks for a new window; true when it opened (nobody cancelled).
    // from_user: the user clicked (a page's own script otherwise).
    bool RequestNewWindow(const Text& address, bool from_user = true);

    struct Navigation {
        std::int64_t at_ms;
        Text address;
    };
    const std::vector<Navigation>& Navigations() const { return navigations_; }
    int Stops() const { return stops_; }
    const Text& DocumentAddress() const { return document_address_; }
    bool Loading() const { return loading_; }

  private:
    void StartLoad(LoadId id, const WideText& address, const WideText& copy_source) override;
    void StopLoad() override;
    void Loaded(LoadId id, const Text& address, const SimPage& page);
    StatusSource ScriptSource() const;
    void Status(const Text& text, StatusSource source);

    SimPlatform& platform_;
    std::vector<Navigation> navigations_;
    int stops_ = 0;
    LoadId load_ = 0;  // the load the page is busy with (0: none)
    bool loading_ = false;
    Text document_address_;
};

}  // namespace platform::sim
