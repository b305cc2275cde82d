#include "kit/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace kit {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "newstv-";
constexpr std::size_t kMaxRecordBytes = 4096;

// True when path is a folder of this user's, itself no link, named as this
// program names its folders: what a crashed run of it left behind.
bool IsOwnLeftover(const fs::path& path) {
    if (!path.is_absolute() || path.filename().string().rfind(kPrefix, 0) != 0) return false;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

void RemoveLeftover(const fs::path& record_file) {
    std::ifstream in(record_file, std::ios::binary);
    if (!in) return;
    std::string named(kMaxRecordBytes, '\0');
    in.read(named.data(), static_cast<std::streamsize>(named.size()));
    named.resize(static_cast<std::size_t>(in.gcount()));
    if (const auto end = named.find('\n'); end != std::string::npos) named.resize(end);
    const fs::path leftover(named);
    std::error_code ec;
    if (IsOwnLeftover(leftover)) fs::remove_all(leftover, ec);
}

std::string MakeUnder(const fs::path& base, fs::path& made) {
    std::string pattern = (base / (std::string(kPrefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        made.clear();
        return "cannot make a private folder in " + base.string() + ": " + std::strerror(errno);
    }
    made = pattern;  // mkdtemp makes it with mode 0700
    return "";
}

fs::path TemporaryBase() {
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir && *tmpdir == '/' ? fs::path(tmpdir) : fs::path("/tmp");
}

}  // namespace

std::unique_ptr<PrivateFolder> PrivateFolder::Make(const fs::path& base,
                                                   const fs::path& record_file,
                                                   std::string& error) {
    fs::path made;
    if (record_file.empty()) {
        error = MakeUnder(base, made);
        return error.empty() ? std::unique_ptr<PrivateFolder>(new PrivateFolder(made, {}))
                             : nullptr;
    }
    RemoveLeftover(record_file);
    if (error = MakeUnder(base, made); !error.empty()) return nullptr;
    // The record is written before the folder is used: a crash at any later
    // moment leaves a folder the next start finds.
    const fs::path written = record_file.string() + ".new";
    {
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        out << made.string() << '\n';
        if (!out.flush()) {
            std::error_code ec;
            fs::remove(made, ec);
            error = "cannot write " + written.string();
            return nullptr;
        }
    }
    std::error_code ec;
    fs::rename(written, record_file, ec);
    if (ec) {
        error = "cannot write " + record_file.string() + ": " + ec.message();
        fs::remove(made, ec);
        return nullptr;
    }
    return std::unique_ptr<PrivateFolder>(new PrivateFolder(made, record_file));
}

std::unique_ptr<PrivateFolder> PrivateFolder::MakeTemporary(std::string& error) {
    return Make(TemporaryBase(), {}, error);
}

PrivateFolder::~PrivateFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);  // links inside are removed, not followed
    if (!record_.empty()) fs::remove(record_, ec);
}

}  // namespace kit
