// What every browser of the program promises its forms, whatever engine runs
// under it:
// - each navigation completes once (OnDocumentComplete), with the page, or
//   with an error document when the load failed; a navigation replaced by
//   the next one or stopped completes never; LastLoad() tells how it ended;
// - its loading texts come in order: "Opening page ADDRESS..." once, then
//   the completion, then "Done" (unless a handler already moved on);
// - a page that goes elsewhere by itself (a link, a script) is a navigation
//   of its own, with the same texts and one completion;
// - a new window is asked of OnNewWindow2 first.
// A platform's browser derives from it, carries out what it is told
// (StartLoad, StopLoad) and reports what its engine saw, naming the load.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "controls/web_browser.h"
#include "kit/files.h"

namespace controls {

class BrowserContract : public TWebBrowser {
  public:
    using LoadId = std::uint64_t;

    void Navigate(const WideText& address) final;
    void NavigateToCopyOf(const WideText& path, const WideText& source_address) final;
    void Stop() final;
    bool SaveDocument(const WideText& path, std::string* why = nullptr) override;

    const std::optional<std::string>& Document() const final { return document_; }

  protected:
    // files: where SaveDocument writes the file a path names.
    BrowserContract(kit::TForm* owner, Text name, kit::Drives files)
        : TWebBrowser(owner, std::move(name)), files_(std::move(files)) {}

    // The engine's side. StartLoad replaces whatever the engine was doing;
    // copy_source is the address a local copy was made from ("" for any
    // other load). Neither reports from inside the call.
    virtual void StartLoad(LoadId id, const WideText& address, const WideText& copy_source) = 0;
    virtual void StopLoad() = 0;

    // What the engine saw. Reports naming a load that is no longer the
    // current one are dropped.
    void LoadBegan(LoadId id);
    // The page went elsewhere by itself: the new load's id.
    LoadId PageMoved(const WideText& address);
    void DocumentArrived(LoadId id, std::string bytes, const LoadResult& result);
    void LoadFailed(LoadId id, const LoadResult& result);
    void StatusText(const WideText& text, StatusSource source);
    // True when the window may open (no handler cancelled it).
    bool WindowRequested(bool from_user);

    bool IsCurrent(LoadId id) const { return load_ && load_->id == id; }
    // The address of the current load as it was given ("" when none).
    WideText CurrentAddress() const { return load_ ? load_->address : WideText(); }

  private:
    struct Load {
        LoadId id = 0;
        WideText address;
        bool announced = false;
    };
    LoadId Begin(const WideText& address);
    bool Announce(LoadId id);

    kit::Drives files_;
    LoadId last_id_ = 0;
    std::optional<Load> load_;
    std::optional<std::string> document_;
};

// What a browser shows for a load that failed.
std::string ErrorDocument(const WideText& address);

// The windows our own browsers open for pages' new-window requests: at most
// kMaxOpen at a time, a further one closes the oldest (a page that opens a
// window every second must not fill the screen over a week).
class PopupWindows {
  public:
    using WindowId = std::uint64_t;
    static constexpr std::size_t kMaxOpen = 4;

    struct Host {
        virtual ~Host() = default;
        virtual bool IsOpen(WindowId id) const = 0;
        virtual kit::Text TitleOf(WindowId id) const = 0;
        virtual void Close(WindowId id) = 0;
        // The window closed by other means (the user, the page, the pop-up
        // closer): what the host keeps of it can go.
        virtual void Forget(WindowId id) = 0;
    };
    explicit PopupWindows(Host& host) : host_(host) {}

    // Makes room for one more window (closing the oldest) and returns its id.
    WindowId Admit();
    // Closes every window still open: the show's run ended, and nothing of
    // it may load or play on. Returns how many were open.
    std::size_t CloseAll();

  private:
    Host& host_;
    WindowId last_id_ = 0;
    std::deque<WindowId> open_;  // oldest first
};

}  // namespace controls
