// Which host files a browser may open through the program's local scheme:
// only files under the drive root, where the program writes the pages it
// shows itself. Pages from the network run inside those pages, so every
// other path is refused, however it is spelt.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace kit {

// The file to open for `requested`, resolved through symbolic links; nullopt
// when `requested` is not absolute, holds a ".." step or a NUL byte anywhere,
// or does not resolve to a regular file inside `root`.
std::optional<std::filesystem::path> ServablePath(const std::filesystem::path& root,
                                                  const std::filesystem::path& requested);

// Refused addresses, each to be logged once. Bounded: a page asking for
// endless new addresses cannot grow it (or the log) without end.
class RefusalMemo {
  public:
    enum class Note { First, Again, Full };  // Full: once, when the memo stops taking more
    explicit RefusalMemo(std::size_t capacity) : capacity_(capacity) {}
    Note Refused(const std::string& address);

  private:
    std::size_t capacity_;
    std::set<std::string> seen_;
    bool full_noted_ = false;
};

}  // namespace kit
