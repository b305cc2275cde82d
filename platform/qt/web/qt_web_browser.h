// TWebBrowser on Qt WebEngine. Loads "http://" addresses and local paths
// (through kit::MapPath, shown as HTML), reports loading texts, hovered links
// and window.status values as status texts, keeps the bytes the server sent
// for the current document (fetched before DocumentComplete is raised, so
// that SaveDocument writes them at once), and asks OnNewWindow2 before a
// page opens a window. Every load ends in one completion or a stop (the load
// guard sees to pages the engine never finishes), and a page whose renderer
// process dies is loaded again.
#pragma once

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdint>
#include <optional>
#include <string>

#include "controls/web_browser.h"
#include "platform/qt/web/load_guard.h"
#include "platform/qt/web/web_profile.h"
#include "platform/qt/widgets/widget_provider.h"

class QWebEngineLoadingInfo;

namespace platform::qt::web {

using controls::TWebBrowser;
using kit::Text;
using kit::WideText;

class BrowserPage;

class QtWebBrowser : public TWebBrowser, public widgets::WidgetProvider, private SaveSink {
  public:
    QtWebBrowser(kit::TForm* owner, Text name);
    ~QtWebBrowser() override;

    void Navigate(const WideText& address) override;
    void NavigateToCopyOf(const WideText& path, const WideText& source_address) override;
    WideText LocationURL() const override;
    void Stop() override;
    bool SaveDocument(const WideText& path, std::string* why = nullptr) override;
    QWidget* Widget() override;
    bool CoversWhatLiesBeneath() const override { return true; }
    // A covered page still loads, runs its scripts at full speed and saves.
    bool MayHideWhenCovered() const override { return true; }

    // The bytes of the current document, as served (tests).
    const std::optional<std::string>& Document() const { return document_; }
    QWebEngineView* View() const { return view_; }

    // From the page.
    void PageLoading(const QWebEngineLoadingInfo& info);
    void PageStatus(const QString& text);
    void PageParsed();
    // What the page's helper script did for it, for the log.
    void PageNote(const QString& text);
    // The page goes elsewhere by itself (script, refresh, redirect, link).
    void PageMoves(const QUrl& url);
    // True when a handler cancelled the new window.
    bool PageRequestsWindow();

  private:
    void SaveFinished(const QString& path, bool ok) override;
    bool TakeDownload(QWebEngineDownloadRequest* download) override;
    void LoadStarted(const QUrl& url);
    void AnnounceOwnLoad();
    void LoadEnded(const QWebEngineLoadingInfo& info);
    void Abandon();
    bool BelongsToLoad(const QWebEngineLoadingInfo& info);
    void Settled();
    void GaveUp();
    void StartCapture();
    void Failed(const LoadResult& result);
    void Completed(std::string bytes, const LoadResult& result);
    void RaiseStatus(const QString& text);
    void RendererEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exit_code);
    void BringBack();

    QPointer<QWebEngineView> view_;
    BrowserPage* page_ = nullptr;
    LoadGuard guard_;
    std::uint64_t generation_ = 0;  // one per load the model knows of
    bool active_ = false;           // a load is under way
    bool stop_requested_ = false;
    bool on_link_ = false;  // the pointer is on a link
    bool quiet_ = false;    // a page brought back: its load was reported already
    QUrl active_url_;
    QList<QUrl> moves_;                   // where the page sent itself during this load
    QUrl abandoned_url_;                  // the load our last Navigate or Stop ended
    bool abandoned_end_pending_ = false;  // its ending has not been reported yet
    bool navigation_open_ = false;        // from our Navigate to its completion
    QString requested_address_;           // as Navigate got it, until its load starts
    QString load_address_;                // the address of the current load, as given
    std::optional<std::string> document_;
    LoadResult pending_result_;  // of the load whose document is being saved
    QPointer<QWebEngineDownloadRequest> download_;
    std::uint64_t save_generation_ = 0;
    QString save_path_;
    int save_count_ = 0;
};

}  // namespace platform::qt::web
