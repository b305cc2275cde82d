/*
 * Opens the path once and does the checks and the reading on that one descriptor, so a name
 * pointed at another file in between changes nothing. Kind and size are checked first, then the
 * bytes go into a buffer of fixed size. The caller's text is set only on success.
 */
#include "app/config_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    return "it is not a regular file";
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string TooLarge() {
    return "it is over " + std::to_string(kMaxConfigBytes >> 20) + " MB";
}

}  // namespace

ConfigRead ReadConfigFile(const std::string& path, std::string& text, std::string& why) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        const int error = errno;
        // A missing file leaves why untouched; other failures, such as no permission, fill it.
        if (error == ENOENT) return ConfigRead::Missing;
        why = std::strerror(error);
        return ConfigRead::Failed;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        why = std::strerror(errno);
        return ConfigRead::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        why = KindOf(info.st_mode);
        return ConfigRead::Failed;
    }
    // Refuses a large file before the buffer is allocated; the count after the loop has the last
    // word.
    if (static_cast<std::size_t>(info.st_size) > kMaxConfigBytes) {
        why = TooLarge();
        return ConfigRead::Failed;
    }
    // The file may grow while it is read: one byte past the limit says so.
    std::string bytes(kMaxConfigBytes + 1, '\0');
    std::size_t got = 0;
    // read may deliver less than asked for, so it repeats until end of file or a full buffer.
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            return ConfigRead::Failed;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // 1048576 bytes pass, 1048577 do not.
    if (got > kMaxConfigBytes) {
        why = TooLarge();
        return ConfigRead::Failed;
    }
    bytes.resize(got);
    text = std::move(bytes);
    return ConfigRead::Read;
}

}  // namespace app
