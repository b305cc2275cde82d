// Local files in the browsers: a Windows-style path ("c:\autonews") maps to a
// host file (kit::MapPath) served through a scheme of our own as HTML,
// whatever its extension. Only files under the drive root are served, and
// only to the program's own navigations (pages from the network run inside
// the pages shown from there); any other address fails as not found. The
// bytes served last for an address are kept so that saving the document
// gives exactly them.
#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <map>
#include <optional>
#include <string>

#include "kit/servable_path.h"
#include "kit/text.h"

class QWebEngineProfile;

namespace platform::qt::web {

inline constexpr char kLocalScheme[] = "newstv-file";

// Before the application object exists.
void RegisterLocalScheme();

// The address of a local path ("c:\autonews", "pages\a.htm") in our scheme.
QUrl LocalUrl(const kit::Text& path);
bool IsLocalUrl(const QUrl& url);

class LocalPages {
  public:
    LocalPages();

    // Serves the scheme and guards the requests of the profile's pages.
    void InstallIn(QWebEngineProfile* profile);

    // The program itself navigates a main frame to a local address: the
    // scheme serves it once, within a minute. Nothing else (a redirect, a
    // link, a page's script, a frame) reaches a local page.
    void Grant(const QUrl& url);
    bool HasGrant(const QUrl& url) const;
    bool TakeGrant(const QUrl& url);

    // The local page at `local` was made from the document at `source`: what
    // it asks for by relative reference lives beside the source.
    void SetCopySource(const QUrl& local, const QUrl& source);
    // Where a request of the local page `page` for the local address
    // `requested` goes on the network; nothing when the page is no copy of a
    // network page.
    std::optional<QUrl> RemoteAddressFor(const QUrl& page, const QUrl& requested) const;

    void Served(const QUrl& url, std::string bytes);
    // The bytes last served for a local address, if it was served.
    std::optional<std::string> ServedBytes(const QUrl& url) const;

    // Logs a refused local address, once per address.
    void NoteRefusal(const QUrl& url, const std::string& why);

  private:
    std::map<QString, std::string> served_;
    std::map<QString, QDateTime> grants_;
    std::map<QString, QUrl> copy_sources_;
    kit::RefusalMemo refusals_;
};

}  // namespace platform::qt::web
