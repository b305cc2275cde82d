#include "kit/files.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "kit/directory_order.h"

namespace kit {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& DriveRootOverride() {
    static std::optional<fs::path> root;
    return root;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (WildcardMatch(pattern.substr(1), name.substr(skip))) return true;
        }
        return false;
    }
    if (name.empty()) return false;
    const bool same = pattern.front() == '?' ||
                      std::tolower(static_cast<unsigned char>(pattern.front())) ==
                          std::tolower(static_cast<unsigned char>(name.front()));
    return same && WildcardMatch(pattern.substr(1), name.substr(1));
}

}  // namespace

fs::path DriveRoot() {
    if (DriveRootOverride()) return *DriveRootOverride();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return fs::path(xdg) / "newstv" / "drives";
    }
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "newstv" / "drives";
}

void SetDriveRoot(fs::path root) { DriveRootOverride() = std::move(root); }

fs::path MapPath(std::string_view path) {
    std::string host(path);
    for (char& c : host) {
        if (c == '\\') c = '/';
    }
    const bool has_drive = host.size() >= 2 && host[1] == ':' &&
                           std::isalpha(static_cast<unsigned char>(host[0]));
    if (!has_drive) return fs::path(host);
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(host[0])));
    std::string rest = host.substr(2);
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    return DriveRoot() / std::string(1, drive) / rest;
}

bool FileExists(std::string_view path) {
    std::error_code ec;
    return fs::is_regular_file(MapPath(path), ec);
}

bool DeleteFile(std::string_view path) {
    std::error_code ec;
    const fs::path host = MapPath(path);
    return fs::is_regular_file(host, ec) && fs::remove(host, ec);
}

std::optional<std::uintmax_t> FileSize(std::string_view path) {
    std::error_code ec;
    const auto size = fs::file_size(MapPath(path), ec);
    if (ec) return std::nullopt;
    return size;
}

std::optional<std::string> ReadFileBytes(std::string_view path) {
    std::error_code ec;
    const fs::path host = MapPath(path);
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

bool WriteFileBytes(std::string_view path, std::string_view bytes) {
    const fs::path host = MapPath(path);
    std::error_code ec;
    if (host.has_parent_path()) fs::create_directories(host.parent_path(), ec);
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

Text GetCurrentDir() {
    std::error_code ec;
    return fs::current_path(ec).string();
}

std::vector<Text> FindEntries(std::string_view directory, std::string_view pattern) {
    std::vector<Text> names;
    std::error_code ec;
    for (fs::directory_iterator it(MapPath(directory), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (WildcardMatch(pattern, name)) names.push_back(name);
    }
    // The host lists a folder in an order of its own; the forms get the
    // classic search's order.
    SortInDirectoryIndexOrder(names);
    return names;
}

}  // namespace kit
