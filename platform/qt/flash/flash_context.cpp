#include "platform/qt/flash/flash_context.h"

#include <QFile>
#include <QPointer>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>

#include <algorithm>
#include <utility>

#include "kit/servable_path.h"

namespace platform::qt::flash {

namespace {

// Only the players' own local files (and what a page makes itself) may be
// loaded: a movie can neither reach the network nor read other files.
class LocalOnly : public QWebEngineUrlRequestInterceptor {
  public:
    LocalOnly(const FlashContext& context, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), context_(&context) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme();
        // Without the context (a page left at the end of the process) no
        // file is readable.
        const bool allowed =
            scheme == "file"
                ? context_ && context_->Readable(QFile::encodeName(url.toLocalFile()).toStdString())
                : scheme == "data" || scheme == "blob" || scheme == "about";
        if (!allowed) info.block(true);
    }

  private:
    QPointer<const FlashContext> context_;
};

}  // namespace

FlashContext::FlashContext(kit::Drives drives)
    : drives_(std::move(drives)), profile_(new QWebEngineProfile()) {
    profile_->setUrlRequestInterceptor(new LocalOnly(*this, profile_));
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
}

FlashContext::~FlashContext() {
    if (pages_.empty()) {
        delete profile_;  // the filter with it
        return;
    }
    // A player outlives us: its page still needs the profile, which stays to
    // the end of the process; its filter then lets no file through.
}

void FlashContext::Adopt(QWebEnginePage* page, std::vector<std::filesystem::path> folders) {
    pages_[page] = std::move(folders);
}

void FlashContext::Release(QWebEnginePage* page) {
    pages_.erase(page);
}

bool FlashContext::Readable(const std::filesystem::path& file) const {
    return std::any_of(pages_.begin(), pages_.end(), [&](const auto& entry) {
        return std::any_of(entry.second.begin(), entry.second.end(),
                           [&](const auto& folder) { return kit::ServablePath(folder, file); });
    });
}

}  // namespace platform::qt::flash
