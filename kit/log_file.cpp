#include "kit/log_file.h"

#include <cstdlib>

namespace kit {

namespace fs = std::filesystem;

LogFile::LogFile(fs::path path, std::uintmax_t max_bytes, int kept_files)
    : path_(std::move(path)), max_bytes_(max_bytes), kept_files_(kept_files < 1 ? 1 : kept_files) {
    Open();
}

void LogFile::Open() {
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    out_.open(path_, std::ios::binary | std::ios::app);
    const auto size = fs::file_size(path_, ec);
    size_ = ec ? 0 : size;
}

fs::path LogFile::Numbered(int n) const {
    fs::path numbered = path_;
    numbered += "." + std::to_string(n);
    return numbered;
}

void LogFile::Rotate() {
    out_.close();
    std::error_code ec;
    fs::remove(Numbered(kept_files_), ec);
    for (int n = kept_files_ - 1; n >= 1; --n) {
        if (fs::exists(Numbered(n), ec)) fs::rename(Numbered(n), Numbered(n + 1), ec);
    }
    fs::rename(path_, Numbered(1), ec);
    Open();
}

void LogFile::Append(const std::string& line) {
    const std::uintmax_t bytes = line.size() + 1;
    // A file holding something already goes aside; a single line longer than
    // the limit is still written whole into a fresh file.
    if (size_ > 0 && size_ + bytes > max_bytes_) Rotate();
    if (!out_.is_open()) return;
    out_ << line << '\n';
    out_.flush();
    size_ += bytes;
}

fs::path DefaultLogFilePath() {
    fs::path state;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/') {
        state = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
        state = fs::path(home) / ".local" / "state";
    } else {
        return {};  // no place of this user's: a shared temporary folder is none
    }
    return state / "newstv" / "newstv.log";
}

}  // namespace kit
