#include "kit/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "kit/application.h"
#include "kit/directory_order.h"

namespace kit {

namespace fs = std::filesystem;

namespace {

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (WildcardMatch(pattern.substr(1), name.substr(skip))) return true;
        }
        return false;
    }
    if (name.empty()) return false;
    const bool same =
        pattern.front() == '?' || std::tolower(static_cast<unsigned char>(pattern.front())) ==
                                      std::tolower(static_cast<unsigned char>(name.front()));
    return same && WildcardMatch(pattern.substr(1), name.substr(1));
}

// Length of the valid UTF-8 sequence at the start of s, 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;
    if (lead == 0xED && byte(1) > 0x9F) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    if (lead == 0xF4 && byte(1) > 0x8F) return 0;
    return length;
}

// A host name for the log: valid UTF-8 as it is, other bytes as \xNN.
std::string Printable(std::string_view name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    while (!name.empty()) {
        const std::size_t length = Utf8SequenceLength(name);
        if (length == 0) {
            const auto byte = static_cast<unsigned char>(name.front());
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
            name.remove_prefix(1);
        } else {
            out.append(name.substr(0, length));
            name.remove_prefix(length);
        }
    }
    return out;
}

bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

bool Errno(std::string* why, const fs::path& path) {
    return Fail(why, std::strerror(errno) + std::string(" (") + path.filename().string() + ")");
}

// A new file of its own next to `target`: a name nobody can have guessed,
// opened exclusively and never through a link.
int OpenPartFile(const fs::path& target, fs::path& part) {
    // The system's random source at each name: no generator state shared by
    // the threads that write files.
    std::random_device random;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned long long bits =
            (static_cast<unsigned long long>(random()) << 32) | random();
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", bits);
        // Hidden, and no movie pattern matches it.
        part = folder / (std::string(".newstv-") + suffix + ".part");
        const int fd =
            ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

Drives Drives::OfUser() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return Drives(fs::path(xdg) / "newstv" / "drives");
    }
    const char* home = std::getenv("HOME");
    return Drives(fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "newstv" /
                  "drives");
}

std::optional<std::string> HostName(std::string_view gbk) {
    std::string utf8 = AnsiToUtf8(gbk);
    // The conversions replace what they cannot convert: only a round trip
    // shows that nothing was.
    if (Utf8ToAnsi(utf8) != gbk) return std::nullopt;
    return utf8;
}

std::optional<Text> ProgramName(std::string_view utf8) {
    Text gbk = Utf8ToAnsi(utf8);
    if (AnsiToUtf8(gbk) != utf8) return std::nullopt;
    return gbk;
}

fs::path Drives::MapHost(std::string host) const {
    for (char& c : host) {
        if (c == '\\') c = '/';
    }
    const bool has_drive =
        host.size() >= 2 && host[1] == ':' && std::isalpha(static_cast<unsigned char>(host[0]));
    if (!has_drive) return fs::path(host);
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(host[0])));
    std::string rest = host.substr(2);
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    return root_ / std::string(1, drive) / rest;
}

std::optional<fs::path> Drives::HostPath(std::string_view path) const {
    auto host = HostName(path);
    if (!host) return std::nullopt;
    return MapHost(std::move(*host));
}

fs::path Drives::MapPath(std::string_view path) const {
    // Converted before the backslashes are turned: in GBK a "\" byte can be
    // the second half of a character.
    return MapHost(AnsiToUtf8(path));
}

bool Drives::FileExists(std::string_view path) const {
    std::error_code ec;
    const auto host = HostPath(path);
    return host && fs::is_regular_file(*host, ec);
}

bool Drives::IsSymlink(std::string_view path) const {
    std::error_code ec;
    const auto host = HostPath(path);
    return host && fs::is_symlink(fs::symlink_status(*host, ec));
}

bool Drives::DeleteFile(std::string_view path) const {
    std::error_code ec;
    const auto host = HostPath(path);
    return host && fs::is_regular_file(*host, ec) && fs::remove(*host, ec);
}

std::optional<std::uintmax_t> Drives::FileSize(std::string_view path) const {
    std::error_code ec;
    const auto host = HostPath(path);
    if (!host) return std::nullopt;
    const auto size = fs::file_size(*host, ec);
    if (ec) return std::nullopt;
    return size;
}

std::optional<std::string> Drives::ReadFileBytes(std::string_view path) const {
    std::error_code ec;
    const auto mapped = HostPath(path);
    if (!mapped) return std::nullopt;
    const fs::path& host = *mapped;
    if (fs::is_directory(host, ec)) return std::nullopt;
    std::ifstream in(host, std::ios::binary);
    if (!in) return std::nullopt;
    // One read of the size the file has now; a file that grew meanwhile is
    // read on to its end.
    std::string bytes(static_cast<std::size_t>(fs::file_size(host, ec)), '\0');
    if (ec) bytes.clear();
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    if (in) bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

bool Drives::WriteFileBytes(std::string_view path, std::string_view bytes, std::string* why) const {
    const auto mapped = HostPath(path);
    if (!mapped) return Fail(why, "the name has no form in the file system's encoding");
    std::error_code ec;
    if (mapped->has_parent_path()) fs::create_directories(mapped->parent_path(), ec);
    return WriteHostFile(*mapped, bytes, why);
}

namespace {

// Why a file may not be written at host: a link, a device, a folder... is
// never written through nor replaced. Empty when it is a regular file or
// there is nothing there.
const char* NoFileToReplace(const fs::path& host) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(host, ec);
    if (fs::is_symlink(status)) return "the name is a symbolic link";
    if (fs::exists(status) && !fs::is_regular_file(status)) return "the name is not a regular file";
    return nullptr;
}

}  // namespace

bool WriteHostFile(const fs::path& host, std::string_view bytes, std::string* why) {
    if (const char* no = NoFileToReplace(host)) return Fail(why, no);
    fs::path part;
    const int fd = OpenPartFile(host, part);
    if (fd < 0) return Errno(why, host);
    int error = WriteAll(fd, bytes) ? 0 : errno;
    // close() reports what the file system could not keep (a full disk on NFS).
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        errno = error;
        const bool result = Errno(why, host);
        ::unlink(part.c_str());
        return result;
    }
    // rename() replaces a link or a device node rather than writing through
    // it; one that came meanwhile is still refused, as the caller asked for a
    // file.
    if (const char* no = NoFileToReplace(host)) {
        ::unlink(part.c_str());
        return Fail(why, no);
    }
    if (::rename(part.c_str(), host.c_str()) != 0) {
        const bool result = Errno(why, host);
        ::unlink(part.c_str());
        return result;
    }
    return true;
}

Text ProgramFolderName(const fs::path& folder) {
    const std::string host = folder.string();
    if (auto name = ProgramName(host)) return *name;
    // Names relative to "." still reach the current directory's files (the
    // start-up takes no other folder without a GBK name).
    Log("files: the current directory " + Printable(host) + " has no GBK name; it is named \".\"");
    return ".";
}

Text GetCurrentDir() {
    std::error_code ec;
    return ProgramFolderName(fs::current_path(ec));
}

std::vector<Text> Drives::FindEntries(std::string_view directory, std::string_view pattern,
                                      std::vector<std::string>* left_out) const {
    std::vector<Text> names;
    std::error_code ec;
    const auto host = HostPath(directory);
    if (!host) return names;
    for (fs::directory_iterator it(*host, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string host_name = it->path().filename().string();
        if (!WildcardMatch(pattern, host_name)) continue;
        auto name = ProgramName(host_name);
        if (!name || host_name.find('\\') != std::string::npos) {
            if (left_out) left_out->push_back(Printable(host_name));
            continue;
        }
        names.push_back(std::move(*name));
    }
    // The host lists a folder in an order of its own; the forms get the
    // classic search's order.
    SortInDirectoryIndexOrder(names);
    return names;
}

}  // namespace kit
