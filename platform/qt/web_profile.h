// The one browser profile every view of the program shares: the page shim
// script, the local page scheme, the settings of a classic browser (GBK as
// the default encoding, scripts may open windows) and the routing of page
// saves back to the browser that asked for them.
#pragma once

#include <QString>

class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;

namespace controls::qt {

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
void RegisterSaveSink(QWebEnginePage* page, SaveSink* sink);
void UnregisterSaveSink(QWebEnginePage* page);

}  // namespace controls::qt
