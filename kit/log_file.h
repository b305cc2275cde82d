// The show's log on disk: one file, kept to a bounded size by rotation
// (newstv.log -> newstv.log.1 -> ... -> newstv.log.N, the oldest dropped),
// so weeks of unattended running never fill the disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace kit {

class LogFile {
  public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 4u << 20;
    static constexpr int kDefaultKeptFiles = 3;

    // Missing folders are created. A file that cannot be opened leaves the
    // log silent rather than stopping the show.
    explicit LogFile(std::filesystem::path path, std::uintmax_t max_bytes = kDefaultMaxBytes,
                     int kept_files = kDefaultKeptFiles);

    // One line, as kit::Log makes it (UTF-8, its control characters escaped,
    // kit/log_line.h); a line that would take the file past max_bytes first moves
    // the file to ".1" (and ".1" to ".2", ...). Flushed at once: the line is
    // there even if the program dies right after.
    void Append(const std::string& line);

    const std::filesystem::path& Path() const { return path_; }
    bool IsOpen() const { return out_.is_open(); }

  private:
    void Open();
    void Rotate();
    std::filesystem::path Numbered(int n) const;

    std::filesystem::path path_;
    std::uintmax_t max_bytes_;
    int kept_files_;
    std::ofstream out_;
    std::uintmax_t size_ = 0;
};

// $XDG_STATE_HOME/newstv/newstv.log, else ~/.local/state/newstv/newstv.log;
// empty when neither is set (no log file then).
std::filesystem::path DefaultLogFilePath();

}  // namespace kit
