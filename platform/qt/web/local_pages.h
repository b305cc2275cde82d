// Local files in the browsers: a Windows-style path ("c:\autonews") maps to a
// host file (kit::Drives::MapPath) served through a scheme of our own as HTML,
// whatever its extension. Only files under the drive root are served, and
// only to the program's own navigations (pages from the network run inside
// the pages shown from there); any other address fails as not found.
//
// Each opening of a local page gets an address of its own: a host nobody can
// guess ("newstv-file://3f9c.../path"), which is also the page's origin. So no
// local page reaches into another one's window or storage, the address is
// served once, to the load it was made for, and a page that rewrites its
// own address (history) or asks for it again opens nothing.
#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "kit/files.h"
#include "kit/servable_path.h"
#include "kit/text.h"

class QWebEngineProfile;

namespace platform::qt::web {

inline constexpr char kLocalScheme[] = "newstv-file";

// Before the application object exists.
void RegisterLocalScheme();

bool IsLocalUrl(const QUrl& url);

class LocalPages {
  public:
    // drives: the program's files; only those under their root are served.
    explicit LocalPages(kit::Drives drives);

    // Serves the scheme and guards the requests of the profile's pages.
    void InstallIn(QWebEngineProfile* profile);

    // The program itself opens the local path ("c:\autonews", "pages\a.htm")
    // in a main frame: the address, served once within a minute, unless the
    // grant is withdrawn first. `copy_source`: the network page it was made
    // from, whose neighbours its relative references name (empty: none).
    QUrl Open(const kit::Text& path, const QUrl& copy_source);
    // The load the address was opened for has ended or given way.
    void Withdraw(const QUrl& url);
    bool HasGrant(const QUrl& url) const;

    // Where a request of the local page `page` for the local address
    // `requested` goes on the network; nothing when the page is no copy of a
    // network page.
    std::optional<QUrl> RemoteAddressFor(const QUrl& page, const QUrl& requested) const;

    // The bytes served for a local address, if it was served.
    std::optional<std::string> ServedBytes(const QUrl& url) const;

    // Logs a refused local address, once per address.
    void NoteRefusal(const QUrl& url, const std::string& why);

  private:
    friend class LocalSchemeHandler;
    struct Opening {
        QString host;
        std::filesystem::path file;
        QUrl copy_source;
        std::int64_t granted_at_ms = 0;
        bool granted = true;
        std::optional<std::string> served;
    };
    const Opening* Find(const QUrl& url) const;
    Opening* Find(const QUrl& url);
    // What the log calls an address: the file a known opening stands for.
    std::string Describe(const QUrl& url) const;

    // The latest openings; older ones are forgotten (their pages are long
    // gone from the screen).
    std::deque<Opening> openings_;
    kit::RefusalMemo refusals_;
    kit::Drives drives_;
};

}  // namespace platform::qt::web
