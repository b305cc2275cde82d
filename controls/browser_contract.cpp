/*
 * Turns engine reports into the event order the forms rely on, using one current load and its id.
 * Begin makes a load current, StartLoad hands it to the engine, and DocumentArrived or LoadFailed
 * ends it; reports with another id are dropped. Handlers run inside these calls and may navigate
 * again, so the id is checked once more after they return. PopupWindows separately keeps a queue
 * of window ids and leaves the windows themselves to its host.
 */
#include "controls/browser_contract.h"

#include "kit/application.h"
#include "kit/files.h"
#include "kit/show_log.h"

namespace controls {

namespace {

// Through the application's dispatcher, so that an exception in a handler
// ends up in the error box; without an application (tear-down, bare tests)
// the handler runs as it is.
void Raise(const std::function<void()>& event) {
    if (kit::Application) {
        kit::Application->Dispatch(event);
    } else {
        event();
    }
}

}  // namespace

std::string ErrorDocument(const WideText& address) {
    return "<html><head><title>Cannot find server</title></head><body>" + kit::FromWide(address) +
           " cannot be displayed.</body></html>";
}

void BrowserContract::Navigate(const WideText& address) {
    const LoadId id = Begin(address);
    StartLoad(id, address, {});
}

void BrowserContract::NavigateToCopyOf(const WideText& path, const WideText& source_address) {
    const LoadId id = Begin(path);
    StartLoad(id, path, source_address);
}

void BrowserContract::Stop() {
    // Cleared before the engine is told, so whatever it still reports for this load fails
    // IsCurrent and raises no completion.
    load_.reset();
    StopLoad();
}

bool BrowserContract::SaveDocument(const WideText& path, std::string* why) {
    if (!document_) {
        if (why) *why = "no document";
        return false;
    }
    return files_.WriteFileBytes(kit::FromWide(path), *document_, why);
}

BrowserContract::LoadId BrowserContract::Begin(const WideText& address) {
    // Ids only grow, so replacing load_ makes late reports of the previous load stale: once load 8
    // begins, a report naming 7 is dropped.
    load_ = Load{.id = ++last_id_, .address = address, .announced = false};
    return last_id_;
}

void BrowserContract::LoadBegan(LoadId id) {
    Announce(id);
}

BrowserContract::LoadId BrowserContract::PageMoved(const WideText& address) {
    const LoadId id = Begin(address);
    Announce(id);
    return id;
}

// The loading text of a load, once, whether the engine reported its start
// or not; false when a handler of the text moved on to another load.
bool BrowserContract::Announce(LoadId id) {
    if (!IsCurrent(id)) return false;
    if (load_->announced) return true;
    // Set before the text is raised, so a handler that causes another report of this load cannot
    // announce it twice.
    load_->announced = true;
    StatusText(u"Opening page " + load_->address + u"...", StatusSource::Loading);
    return IsCurrent(id);
}

void BrowserContract::LoadFailed(LoadId id, const LoadResult& result) {
    if (!IsCurrent(id)) return;
    DocumentArrived(id, ErrorDocument(load_->address), result);
}

void BrowserContract::DocumentArrived(LoadId id, std::string bytes, const LoadResult& result) {
    if (!Announce(id)) return;
    // Copied because the reset destroys the load. With load_ empty before the handler runs, a
    // second report of the same id is dropped, which keeps completion to one.
    const WideText address = load_->address;
    load_.reset();
    document_ = std::move(bytes);
    last_load_ = result;
    const LoadId before = last_id_;
    Raise([this, &address] {
        if (OnDocumentComplete) OnDocumentComplete(this, address);
    });
    // A handler may have started the next load; its texts are its own.
    if (last_id_ == before) StatusText(u"Done", StatusSource::Loading);
}

void BrowserContract::StatusText(const WideText& text, StatusSource source) {
    Raise([this, &text, source] {
        // Set inside the event, so the handler finds the source of this very text.
        status_source_ = source;
        if (OnStatusTextChange) OnStatusTextChange(this, text);
    });
}

bool BrowserContract::WindowRequested(bool from_user) {
    bool cancel = false;
    new_window_from_user_ = from_user;
    Raise([this, &cancel] {
        if (OnNewWindow2) OnNewWindow2(this, cancel);
    });
    return !cancel;
}

PopupWindows::WindowId PopupWindows::Admit() {
    // Windows closed by other means leave the queue first, so they neither take up a place nor
    // count as the oldest.
    std::erase_if(open_, [this](WindowId id) {
        if (host_.IsOpen(id)) return false;
        host_.Forget(id);
        return true;
    });
    // With four open, the oldest closes and the new id brings the count back to four.
    while (open_.size() >= kMaxOpen) {
        const WindowId oldest = open_.front();
        open_.pop_front();
        kit::NoteShow(kit::ShowEvent::PopupClosed, host_.TitleOf(oldest) + " (the oldest of " +
                                                       std::to_string(kMaxOpen + 1) +
                                                       " pop-up windows)");
        host_.Close(oldest);
    }
    open_.push_back(++last_id_);
    return last_id_;
}

std::size_t PopupWindows::CloseAll() {
    std::size_t closed = 0;
    for (const WindowId id : open_) {
        if (!host_.IsOpen(id)) {
            host_.Forget(id);
            continue;
        }
        ++closed;
        kit::NoteShow(kit::ShowEvent::PopupClosed, host_.TitleOf(id) + " (the show's run ended)");
        host_.Close(id);
    }
    open_.clear();
    return closed;
}

}  // namespace controls
