// The download queue: a request file names an address and a movie name; the
// downloader fetches it, the document is stored under the name in the movie
// folder and played. The request lines' count is the queue's state: more
// than 2 lines means ready.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "channel/movie_cycle.h"
#include "channel/movie_folder.h"
#include "channel/movie_names.h"
#include "controls/web_browser.h"
#include "kit/list_controls.h"
#include "kit/std_controls.h"
#include "state/show_context.h"

namespace channel {

class DownloadQueue {
  public:
    // The controls it works on, by role.
    struct Parts {
        controls::TWebBrowser& downloader;
        kit::TListBox& request_lines;  // the queue's state
        kit::TComboBox& movie_list;
        kit::TEdit& movie_path_line;
    };

    DownloadQueue(Parts parts, app::ShowContext& context, const MovieFolder& folder,
                  MovieCycle& movies)
        : parts_(parts), context_(context), folder_(folder), movies_(movies) {}

    // Reads the request file into the request lines and starts the download;
    // false when the file is still being written (or was dropped as such).
    bool ReadRequest();
    // The poll's tick: a waiting request is read when the queue is ready.
    void Poll();
    void StartDownload();
    // The downloader's completion: the movie is stored, listed and played.
    void StoreDownload();

    // The request file in the movie folder.
    kit::Text RequestFile() const { return folder_.PathOf(QueueFile); }

  private:
    void RefuseRequest(const std::string& why);
    void DownloadFailed(const kit::Text& stored);
    void StoreFailed(const kit::Text& stored, const std::string& why);

    // A request file still being written: logged once per content, and its
    // reads counted while it stays the same.
    struct UnfinishedRequest {
        kit::Text bytes;
        int reads = 0;
        std::int64_t since_ms = 0;  // platform clock: when these bytes were first read
    };
    // A request file half-written and unchanged for too long: its writer is
    // gone, and it would hold the queue for ever.
    bool DropAbandonedRequest(const kit::Text& seen, int lines);

    Parts parts_;
    app::ShowContext& context_;
    const MovieFolder& folder_;
    MovieCycle& movies_;
    // The request being served.
    kit::Text download_address_;
    kit::Text movie_name_;
    bool download_in_flight_ = false;
    std::optional<UnfinishedRequest> unfinished_request_;
};

}  // namespace channel
