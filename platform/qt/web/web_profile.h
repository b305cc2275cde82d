// The one browser profile every view of the program shares: the page shim
// script, the local page scheme, the settings of a classic browser (GBK as
// the default encoding, scripts may open windows) and the routing of page
// saves back to the browser that asked for them.
#pragma once

#include <QUrl>

#include <string>

#include <QString>

class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;

namespace platform::qt::web {

// Told when the save of its page's document has ended.
class SaveSink {
  public:
    virtual ~SaveSink() = default;
    virtual void SaveFinished(const QString& path, bool ok) = 0;
    // A navigation of the page turned into a download (content the engine
    // does not show, like a .swf). True when the sink takes it over.
    virtual bool TakeDownload(QWebEngineDownloadRequest*) { return false; }
};

QWebEngineProfile* BrowserProfile();

// Logs, once per address, a download that a page started and the show
// cancelled; who names the browser.
void NoteUnaskedDownload(const std::string& who, const QUrl& url);
void RegisterSaveSink(QWebEnginePage* page, SaveSink* sink);
void UnregisterSaveSink(QWebEnginePage* page);

}  // namespace platform::qt::web
