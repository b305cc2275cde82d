// Everything the program's browsers share, made once by the Qt platform: the
// browser profile (page shim, local page scheme, request guard, settings of a
// classic browser), the routing of page saves and downloads back to the
// browser whose page made them, the local pages, the pop-up windows and the
// clock of the user's last input.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "controls/browser_contract.h"
#include "kit/private_folder.h"
#include "kit/refused_files.h"
#include "platform/qt/web/local_pages.h"
#include "platform/qt/web/page_size_watch.h"

class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;

namespace platform::qt::web {

class PopupWindow;
class InputClock;

// Told when the save of its page's document has ended.
class SaveSink {
  public:
    virtual ~SaveSink() = default;
    virtual void SaveFinished(const QString& path, bool ok) = 0;
    // A navigation of the page turned into a download (content the engine
    // does not show, like a .swf). True when the sink takes it over.
    virtual bool TakeDownload(QWebEngineDownloadRequest*) { return false; }
};

class WebContext : private controls::PopupWindows::Host {
  public:
    // drives: the program's files, which the browsers open and save;
    // save_folder: where document saves and downloads pass through (empty:
    // a private folder of the context's own).
    WebContext(kit::Drives drives, std::filesystem::path save_folder);
    ~WebContext() override;
    WebContext(const WebContext&) = delete;
    WebContext& operator=(const WebContext&) = delete;

    QWebEngineProfile* Profile() const { return profile_; }
    LocalPages& Local() { return *local_; }
    const kit::Drives& Files() const { return drives_; }
    // Where the browsers count a page's size beside the engine's request.
    SizeCountingThread& SizeCounting() { return size_counting_; }

    // Where the engine saves documents and downloads for the browsers; empty
    // when no folder could be made (then saves fail and the live document
    // stands in).
    QString SaveFolder() const { return save_folder_; }

    // A page of ours: it gets the shim (also in the renderer that replaces a
    // crashed one), and its saves and downloads go to the sink.
    void Adopt(QWebEnginePage* page, SaveSink* sink);
    void Release(QWebEnginePage* page);

    // A new pop-up window, shown, the oldest closed when there would be too
    // many; the page the opener's request loads into.
    QWebEnginePage* OpenPopup();
    // Closes the pop-up windows still open (the show's run ended).
    void CloseAllPopups() { popups_.CloseAll(); }

    // True when the user pressed a button or key within the last moments: a
    // new window asked for then is the user's own.
    bool UserActedJustNow() const;

    // Logs, once per address, a download that a page started and the show
    // cancelled; who names the browser.
    void NoteUnaskedDownload(const std::string& who, const QUrl& url);

  private:
    using WindowId = controls::PopupWindows::WindowId;
    void RouteDownload(QWebEngineDownloadRequest* download);
    bool IsOpen(WindowId id) const override;
    kit::Text TitleOf(WindowId id) const override;
    void Close(WindowId id) override;
    void Forget(WindowId id) override { popup_windows_.erase(id); }

    kit::Drives drives_;
    std::unique_ptr<kit::PrivateFolder> own_folder_;  // when none was given
    QString save_folder_;
    QWebEngineProfile* profile_;
    std::unique_ptr<LocalPages> local_;
    SizeCountingThread size_counting_;
    std::unique_ptr<InputClock> input_;
    std::map<QWebEnginePage*, SaveSink*> sinks_;
    controls::PopupWindows popups_;
    std::map<WindowId, QPointer<PopupWindow>> popup_windows_;
    kit::RefusalMemo unasked_downloads_;
};

}  // namespace platform::qt::web
