/*
 * Reads at most kMaxRequestBytes of a request file in binary and reports whether there was more.
 */
#include "channel/request_file.h"

#include <fstream>

#include "kit/files.h"

namespace channel {

std::optional<std::string> ReadRequestFile(const kit::Drives& files, const kit::Text& path,
                                           bool* over) {
    std::ifstream in(files.MapPath(path), std::ios::binary);
    if (!in) return std::nullopt;
    // The spare byte detects excess: 65536 bytes read is not over, 65537 is, and is cut back to
    // 65536.
    std::string bytes(kMaxRequestBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    *over = bytes.size() > kMaxRequestBytes;
    if (*over) bytes.resize(kMaxRequestBytes);
    return bytes;
}

}  // namespace channel
