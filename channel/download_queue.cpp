#include "channel/download_queue.h"

#include <utility>
#include <vector>

#include "channel/request_file.h"
#include "kit/application.h"
#include "kit/files.h"
#include "kit/show_log.h"
#include "state/show_context.h"

namespace channel {

namespace {

std::string Utf8(const kit::Text& text) {
    return kit::AnsiToUtf8(text);
}

std::string FailureOf(const controls::TWebBrowser::LoadResult& load) {
    if (!load.reason.empty()) return Utf8(load.reason);
    if (load.http_status >= 400) return "HTTP " + std::to_string(load.http_status);
    return "load failed";
}

}  // namespace

void DownloadQueue::Poll() {
    // A download in flight is never restarted: its completion ends the request.
    if (download_in_flight_) return;
    if (context_.drives.FileExists(RequestFile()) && parts_.request_lines.Items().Count() > 2)
        ReadRequest();
}

// Reads the request file into the request lines and starts the download. A file of
// fewer than two lines, or whose second line has no line end yet, is still
// being written, or is no request yet: it stays where it is, the queue stays
// as it was, and the next tick reads it again. Returns false in that case.
bool DownloadQueue::ReadRequest() {
    bool over = false;
    const auto bytes = ReadRequestFile(context_.drives, RequestFile(), &over);
    if (over) {
        kit::NoteShow(kit::ShowEvent::DownloadRefused,
                      "request file " + std::string(QueueFile) + " is over " +
                          std::to_string(kMaxRequestBytes / 1024) + " KB: removed",
                      "request-too-big");
        context_.drives.DeleteFile(RequestFile());
        unfinished_request_.reset();
        return false;
    }
    kit::TStrings lines;
    if (bytes) lines.SetText(WithoutByteOrderMark(*bytes));
    const kit::Text seen = bytes.value_or("");
    const bool unfinished = lines.Count() == 2 && !EndsItsLastLine(seen);
    if (lines.Count() < 2 || unfinished) {
        if (!unfinished_request_ || unfinished_request_->bytes != seen) {
            unfinished_request_ = UnfinishedRequest{seen, 0, kit::CurrentPlatform().NowMs()};
            kit::Log("channel: request file " + std::string(QueueFile) + " has " +
                     std::to_string(lines.Count()) + " line(s)" +
                     (unfinished ? ", the second without its line end," : "") +
                     " read again at the next tick");
        }
        if (DropAbandonedRequest(seen, lines.Count())) return false;
        // A writer that never ends its last line: the same bytes for a few
        // seconds mean it is done.
        if (!unfinished || ++unfinished_request_->reads < kUnfinishedRequestReads) {
            return false;
        }
        kit::Log("channel: request file " + std::string(QueueFile) + " unchanged for " +
                 std::to_string(kUnfinishedRequestReads) + " reads; taken without the line end");
    }
    unfinished_request_.reset();
    std::vector<kit::Text> texts;
    for (const auto& line : lines.Lines()) texts.push_back(RequestLineText(line));
    parts_.request_lines.Items().Assign(std::move(texts));
    download_address_ = parts_.request_lines.Items()[0];
    movie_name_ = parts_.request_lines.Items()[1];
    if (HoldsControlCharacter(movie_name_)) {
        RefuseRequest("holds a control character");
        return true;
    }
    if (!IsPlainFileName(movie_name_)) {
        RefuseRequest(
            kit::HostName(movie_name_)
                ? "is not a plain file name in the current directory"
                : "has no form in the file system's encoding (neither UTF-8 nor GBK text)");
        return true;
    }
    // Storing through a link would write wherever it points.
    if (context_.drives.IsSymlink(folder_.PathOf(StoredName(movie_name_)))) {
        RefuseRequest("is a symbolic link in the movie folder");
        return true;
    }
    StartDownload();
    return true;
}

bool DownloadQueue::DropAbandonedRequest(const kit::Text& seen, int lines) {
    const std::int64_t unchanged_ms =
        kit::CurrentPlatform().NowMs() - unfinished_request_->since_ms;
    if (unchanged_ms < kAbandonedRequestMs) return false;
    kit::NoteShow(kit::ShowEvent::DownloadRefused,
                  "request file " + std::string(QueueFile) + " unchanged for " +
                      std::to_string(unchanged_ms / 1000) + " s and still half-written (" +
                      std::to_string(lines) + " line(s), " + std::to_string(seen.size()) +
                      " bytes): removed",
                  "abandoned-request");
    context_.drives.DeleteFile(RequestFile());
    unfinished_request_.reset();
    return true;
}

// A name that would store or play something outside the movie folder:
// nothing is fetched, the file goes, and the queue is ready for the next one
// (the added line makes at least three).
void DownloadQueue::RefuseRequest(const std::string& why) {
    parts_.request_lines.Items().Add(kit::Utf8ToAnsi("拒绝: 电影名称须为当前目录中的文件名"));
    kit::NoteShow(kit::ShowEvent::DownloadRefused,
                  Utf8(download_address_) + ": movie name \"" + Utf8(movie_name_) + "\" " + why,
                  "unsafe-name");
    context_.drives.DeleteFile(RequestFile());
}

void DownloadQueue::StartDownload() {
    download_in_flight_ = true;
    parts_.downloader.Navigate(app::ToUrlBuffer(context_, download_address_));
}

void DownloadQueue::StoreDownload() {
    download_in_flight_ = false;
    const kit::Text stored = StoredName(movie_name_);
    // A completion can arrive after a refused request replaced the name.
    if (!IsPlainFileName(movie_name_)) return;
    if (parts_.downloader.LastLoad().failed) {
        DownloadFailed(stored);
        return;
    }
    const kit::Text path = folder_.PathOf(stored);
    // A link may have come while the document loaded.
    if (context_.drives.IsSymlink(path)) {
        RefuseRequest("is a symbolic link in the movie folder");
        return;
    }
    if (context_.drives.FileExists(path)) {
        kit::Log("channel: " + Utf8(stored) + " exists already; kept as it is");
    } else {
        std::string why;
        if (!parts_.downloader.SaveDocument(app::ToUrlBuffer(context_, path), &why)) {
            StoreFailed(stored, why);
            return;
        }
        kit::NoteShow(kit::ShowEvent::DownloadStored,
                      Utf8(stored) + " from " + Utf8(download_address_));
    }

    bool listed = false;
    for (const auto& item : parts_.movie_list.Items().Lines()) {
        if (item == stored) {
            listed = true;
            break;
        }
    }
    if (!listed) parts_.movie_list.Items().Add(stored);

    parts_.movie_path_line.SetText(path);
    parts_.request_lines.Items().Add("process ok");
    parts_.movie_list.SetText(stored);
    context_.drives.DeleteFile(RequestFile());
    movies_.PlayListed();
}

// An error page is no movie: nothing is stored under the name (a good
// download of it later must not find the name taken), the request goes, and
// the added line leaves the queue ready.
void DownloadQueue::DownloadFailed(const kit::Text& stored) {
    const std::string why = FailureOf(parts_.downloader.LastLoad());
    parts_.request_lines.Items().Add(kit::Utf8ToAnsi("下载失败: ") + kit::Utf8ToAnsi(why));
    kit::NoteShow(kit::ShowEvent::DownloadRefused,
                  Utf8(download_address_) + " for " + Utf8(stored) + ": " + why, "load-failed");
    context_.drives.DeleteFile(RequestFile());
}

// Nothing was stored (a full disk, a name the file system refuses): nothing
// to list or play. The request goes and the queue is ready for the next one.
void DownloadQueue::StoreFailed(const kit::Text& stored, const std::string& why) {
    parts_.request_lines.Items().Add(kit::Utf8ToAnsi("保存失败: ") + kit::Utf8ToAnsi(why));
    kit::NoteShow(kit::ShowEvent::DownloadRefused,
                  Utf8(download_address_) + " for " + Utf8(stored) + ": cannot store: " + why,
                  "store-failed");
    context_.drives.DeleteFile(RequestFile());
}

}  // namespace channel
