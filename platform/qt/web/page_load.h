// One load of a browser's page, from the navigation to its ending: its
// address, the addresses the page moved itself to on the way (redirects,
// scripts), the guard that bounds its time, the capture of the served bytes
// and, for content the engine does not show, the download that carries it.
// A new navigation replaces the load; a replaced load reports nothing, and
// what it started (a save, a download, a timer) ends with it.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>
#include <string>

#include "controls/browser_contract.h"
#include "platform/qt/web/load_guard.h"
#include "platform/qt/web/page_size_watch.h"

class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class QWebEnginePage;

namespace platform::qt::web {

class WebContext;

// Where a load's ending goes: the browser, which passes it to the contract.
class LoadReports {
  public:
    using LoadId = controls::BrowserContract::LoadId;
    using LoadResult = controls::TWebBrowser::LoadResult;
    virtual ~LoadReports() = default;
    virtual void Began(LoadId id) = 0;
    virtual void Arrived(LoadId id, std::string bytes, const LoadResult& result) = 0;
    virtual void Failed(LoadId id, const LoadResult& result) = 0;
};

class PageLoad : public QObject {
  public:
    using LoadId = LoadReports::LoadId;
    using LoadResult = LoadReports::LoadResult;

    struct Origin {
        LoadId id = 0;  // 0: a page brought back quietly, reporting nothing
        QUrl url;
        bool asked = false;  // the program navigated (a download may follow)
    };
    PageLoad(Origin origin, QWebEnginePage& page, WebContext& context, LoadReports& reports,
             std::string owner_name, controls::TWebBrowser::Limits limits);
    ~PageLoad() override;

    LoadId Id() const { return origin_.id; }
    const QUrl& Url() const { return origin_.url; }
    // Still to end: nothing was reported for it yet.
    bool Open() const { return stage_ != Stage::Ended; }
    // The engine is still at it (not captured, downloading or failing).
    bool Loading() const { return stage_ == Stage::Loading; }
    // Waiting for the engine to say it started.
    bool AwaitsEngineStart() const { return !engine_started_ && stage_ == Stage::Loading; }
    bool Concerns(const QUrl& url) const { return url == origin_.url || moves_.contains(url); }

    // What the engine says of the page while this load is current.
    void EngineStarted();
    void EngineEnded(const QWebEngineLoadingInfo& info);
    // `by_server`: an HTTP redirect, not the page's own doing.
    void Moved(const QUrl& url, bool by_server);
    void Progress(int percent);
    void Parsed();
    bool TakeDownload(QWebEngineDownloadRequest* download);
    // False when the save is not this load's.
    bool SaveFinished(const QString& path, bool ok);
    // The address cannot be loaded at all.
    void FailSoon(const char* reason);

    // Replaced by the next load: it stays quiet from now on. True when the
    // engine still owes it the ending of its page (which must not reach the
    // next load, also one of the same address).
    bool Abandon();
    // True when this abandoned load takes the ending (it was owed to it).
    bool ClaimsEnding(const QWebEngineLoadingInfo& info, const PageLoad* current);

  private:
    enum class Stage { Loading, Failing, Capturing, Downloading, Ended };
    void Settled();
    void GaveUp();
    void Capture(const LoadResult& result);
    void ReadLiveDocument();
    void Arrive(std::string bytes);
    void ArriveWhenCharsetKnown(std::string bytes);
    void ArriveWaitingBytes();
    void Fail(const LoadResult& result);
    void FailAfter(int ms, const LoadResult& result);
    void DownloadEnded(QWebEngineDownloadRequest* download);
    void StopDownload(const LoadResult& why);
    QString FileName(const char* extension) const;
    // A local address opened for this load is not served once it ended.
    void WithdrawGrant();
    // The page was found over its limit while still arriving.
    void PageOverLimit();

    Origin origin_;
    QWebEnginePage& page_;
    WebContext& context_;
    LoadReports& reports_;
    std::string owner_name_;
    controls::TWebBrowser::Limits limits_;
    Stage stage_ = Stage::Loading;
    bool engine_started_ = false;
    bool engine_ending_owed_ = true;  // the engine has not reported the end
    bool gave_up_ = false;
    bool abandoned_ = false;
    QList<QUrl> moves_;      // where the page sent itself during this load
    QList<QUrl> redirects_;  // where the server sent it
    LoadGuard guard_;
    LoadResult result_;  // of the document being captured
    QString save_path_;
    // The encoding the engine read the document in ("" until it answers),
    // and the saved bytes waiting for that answer.
    std::optional<std::string> engine_charset_;
    std::optional<std::string> waiting_bytes_;
    QPointer<QWebEngineDownloadRequest> download_;
    std::unique_ptr<PageSizeWatch> size_watch_;
};

}  // namespace platform::qt::web
