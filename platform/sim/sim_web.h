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

#include "controls/web_browser.h"

namespace platform::sim {

using controls::TWebBrowser;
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

// The browser windows of our own that pages' new-window requests open, at
// most this many at a time: a further one closes the oldest.
inline constexpr std::size_t kMaxPopupWindows = 4;

class SimWeb {
  public:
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
    std::map<Text, SimPage> pages_;
    mutable std::map<Text, std::size_t> requests_;
    std::deque<std::uint64_t> popup_windows_;  // oldest first
};

class SimWebBrowser : public TWebBrowser {
  public:
    SimWebBrowser(kit::TForm* owner, Text name, platform::sim::SimPlatform& platform);

    void Navigate(const WideText& address) override;
    void NavigateToCopyOf(const WideText& path, const WideText& source_address) override;
    WideText LocationURL() const override { return kit::ToWide(document_address_); }
    void Stop() override;
    bool SaveDocument(const WideText& path, std::string* why = nullptr) override;

    // What a test can make the page or the user do.
    void SetWindowStatus(const Text& text);  // a page script's window.status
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
    // The source address given with the last navigation to a local copy.
    const Text& CopySource() const { return copy_source_; }
    const std::optional<std::string>& Document() const { return document_; }
    bool Loading() const { return loading_; }

  private:
    void RaiseStatus(const Text& text);
    void Loaded(const Text& address, const SimPage& page);

    platform::sim::SimPlatform& platform_;
    std::vector<Navigation> navigations_;
    int stops_ = 0;
    std::uint64_t generation_ = 0;
    bool loading_ = false;
    std::optional<std::string> document_;
    Text document_address_;
    Text copy_source_;
};

}  // namespace platform::sim
