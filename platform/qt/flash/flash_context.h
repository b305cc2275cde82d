// What the Flash players share, made once by the Qt platform: their profile
// (off the record, apart from the browsers', no request beyond the players'
// own files) and the folders whose files the players' pages may read.
#pragma once

#include <QObject>

#include <filesystem>
#include <map>
#include <vector>

#include "kit/files.h"

class QWebEnginePage;
class QWebEngineProfile;

namespace platform::qt::flash {

// A QObject so that a player or the request filter left behind at the end of
// the process sees it gone.
class FlashContext : public QObject {
  public:
    // drives: the program's files, as the movies to play are named.
    explicit FlashContext(kit::Drives drives);
    ~FlashContext() override;
    FlashContext(const FlashContext&) = delete;
    FlashContext& operator=(const FlashContext&) = delete;

    QWebEngineProfile* Profile() const { return profile_; }
    const kit::Drives& Files() const { return drives_; }

    // A player's page on our profile, and the folders it may read (Ruffle's,
    // its own prepared movies) until it is released.
    void Adopt(QWebEnginePage* page, std::vector<std::filesystem::path> folders);
    void Release(QWebEnginePage* page);

    // True when the file lies in a folder that a page of ours may read.
    bool Readable(const std::filesystem::path& file) const;

  private:
    kit::Drives drives_;
    QWebEngineProfile* profile_;
    std::map<QWebEnginePage*, std::vector<std::filesystem::path>> pages_;
};

}  // namespace platform::qt::flash
