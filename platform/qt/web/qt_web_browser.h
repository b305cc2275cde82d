// The browser control on Qt WebEngine. Loads "http://" addresses and local
// paths (through kit::Drives::MapPath, shown as HTML), reports loading texts, hovered
// links and window.status values as status texts, takes the bytes the server
// sent for each document before the completion (so that SaveDocument writes
// them at once), and asks before a page opens a window. What every browser
// promises is kept by BrowserContract; this class tells it what the engine
// saw, and each load's work is a PageLoad of its own. A page whose renderer
// process dies is loaded again.
#pragma once

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <optional>

#include "controls/browser_contract.h"
#include "kit/line_budget.h"
#include "platform/qt/web/page_load.h"
#include "platform/qt/web/web_context.h"
#include "platform/qt/widgets/widget_provider.h"

namespace platform::qt::web {

class BrowserPage;

using kit::Text;
using kit::WideText;

class QtWebBrowser : public controls::BrowserContract,
                     public widgets::WidgetProvider,
                     private SaveSink,
                     private LoadReports {
  public:
    using LoadId = controls::BrowserContract::LoadId;
    using LoadResult = controls::TWebBrowser::LoadResult;

    QtWebBrowser(kit::TForm* owner, Text name, WebContext& context);
    ~QtWebBrowser() override;

    WideText LocationURL() const override;
    QWidget* Widget() override { return view_; }
    bool CoversWhatLiesBeneath() const override { return true; }
    // A covered page still loads, runs its scripts at full speed and saves.
    bool MayHideWhenCovered() const override { return true; }

    QWebEngineView* View() const { return view_; }

  private:
    friend class BrowserPage;
    // What the engine says.
    void PageLoading(const QWebEngineLoadingInfo& info);
    void PageMoves(const QUrl& url, bool by_server);
    void PageParsed();
    void PageNote(const QString& text);
    void PageStatus(const QString& text);
    QWebEnginePage* PageRequestsWindow();
    void SaveFinished(const QString& path, bool ok) override;
    bool TakeDownload(QWebEngineDownloadRequest* download) override;
    void RendererEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exit_code);
    void BringBack();

    // What the contract tells.
    void StartLoad(LoadId id, const WideText& address, const WideText& copy_source) override;
    void StopLoad() override;

    // A load's ending, passed on to the contract.
    void Began(LoadId id) override { LoadBegan(id); }
    void Arrived(LoadId id, std::string bytes, const LoadResult& result) override {
        DocumentArrived(id, std::move(bytes), result);
    }
    void Failed(LoadId id, const LoadResult& result) override { LoadFailed(id, result); }

    PageLoad& Begin(PageLoad::Origin origin);
    void Replace();
    // The current load was opened for this address and still awaits it.
    bool Opens(const QUrl& url) const;

    struct LaterDelete {
        void operator()(PageLoad* load) const { load->deleteLater(); }
    };
    using LoadPtr = std::unique_ptr<PageLoad, LaterDelete>;

    WebContext& context_;
    QPointer<QWebEngineView> view_;
    BrowserPage* page_ = nullptr;
    LoadPtr load_;          // the current load, or the last one
    LoadPtr abandoned_;     // the last load replaced while its page was loading
    bool on_link_ = false;  // the pointer is on a link
    // The local page the program opened last: what a renderer's return opens.
    struct LocalOpening {
        Text path;
        QUrl copy_source;
    };
    std::optional<LocalOpening> last_local_;
    static constexpr int kNotesPerMinute = 20;
    kit::LineBudget notes_{kNotesPerMinute, 60 * 1000};  // of the page's scripts, for the log
};

// The browser control as the Qt platform creates it, its widget with it.
std::unique_ptr<controls::TWebBrowser> MakeWebBrowser(kit::TForm* owner, kit::Text name,
                                                      WebContext& context);

}  // namespace platform::qt::web
