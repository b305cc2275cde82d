// The embedded browser control as the forms use it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/control.h"

namespace controls {

using kit::Text;
using kit::WideText;

class TWebBrowser : public kit::TControl {
  public:
    using TControl::TControl;

    // An "http://" address or a Windows-style local path; local files show as
    // HTML whatever their extension.
    virtual void Navigate(const WideText& address) = 0;
    // Navigate to a local file that was made from the document at
    // source_address: the file's relative references (images, style sheets,
    // scripts) resolve against that address, not against the file's folder.
    virtual void NavigateToCopyOf(const WideText& path, const WideText& source_address) = 0;
    // The address of the current document, after any redirects ("" before
    // the first).
    virtual WideText LocationURL() const = 0;
    // Cancels the pending navigation.
    virtual void Stop() = 0;
    // Writes the current document's bytes, as the server sent them, to path;
    // done when the call returns. False when nothing was written (no
    // document, or the file system refused), with the reason in *why.
    virtual bool SaveDocument(const WideText& path, std::string* why = nullptr) = 0;
    // The current document's bytes, as SaveDocument writes them: the page as
    // served, or the error document of a failed load (none before the first).
    virtual const std::optional<std::string>& Document() const = 0;

    // How the navigation that completed last ended: read it inside
    // OnDocumentComplete. A failed load completes with an error document.
    struct LoadResult {
        bool failed = false;
        int http_status = 0;  // the server's status when known (>= 400 counts as failed)
        Text reason;          // for the log: "connection refused", "HTTP 404", ...
        // The charset the server's Content-Type gave the document ("" when
        // it gave none, or the platform cannot tell).
        std::string charset;
    };
    const LoadResult& LastLoad() const { return last_load_; }

    // What one navigation may bring in from outside. Past a limit the load
    // fails like an unreachable page, with the limit as its reason.
    struct Limits {
        std::uint64_t document_bytes = std::uint64_t{16} << 20;  // a page as served
        std::uint64_t download_bytes = std::uint64_t{64} << 20;  // content shown as a download
        std::int64_t download_ms = 10 * 60 * 1000;               // a download, start to end
    };
    void SetLimits(const Limits& limits) { limits_ = limits; }
    const Limits& GetLimits() const { return limits_; }

    // The page finished loading: once per navigation, frames or not, also
    // when the load failed (then with an error document; see LastLoad()).
    std::function<void(kit::TObject* sender, const WideText& url)> OnDocumentComplete;
    // Loading texts, hovered link addresses ("" on leaving), window.status.
    std::function<void(kit::TObject* sender, const WideText& text)> OnStatusTextChange;
    // Where the status text raised now comes from. Read it inside
    // OnStatusTextChange: only a person's pointer (a link) or the browser's
    // own loading texts speak for the user; a page's script may say anything.
    enum class StatusSource {
        Loading,  // the browser's own loading texts
        Link,     // the address of the link under the pointer ("" on leaving)
        Page,     // window.status set by a script of a page from the network
        OwnPage,  // window.status set in the top document of a page the program wrote
    };
    StatusSource StatusTextSource() const { return status_source_; }
    // Whether the new window asked for now follows the user's own click or
    // key press; a page script's pop-up while nobody touches the screen does
    // not. Read it inside OnNewWindow2.
    bool NewWindowFromUser() const { return new_window_from_user_; }
    // A page asks for a new window; a handler may cancel it.
    std::function<void(kit::TObject* sender, bool& cancel)> OnNewWindow2;

  protected:
    LoadResult last_load_;  // set by the platform before raising OnDocumentComplete
    Limits limits_;
    bool new_window_from_user_ = true;  // set by the platform before raising OnNewWindow2
    StatusSource status_source_ = StatusSource::Loading;  // set before OnStatusTextChange
};

}  // namespace controls
