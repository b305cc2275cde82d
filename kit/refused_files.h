// Files refused for what they hold (a movie that would inflate past its
// cap), remembered by path, size and time of change, also across runs: a
// refused file is not read again at every start while it stays as it is.
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace kit {

class RefusedFiles {
  public:
    struct Entry {
        std::string path;
        std::int64_t size = 0;
        std::int64_t modified_ms = 0;
        auto operator<=>(const Entry&) const = default;
    };

    // At most this many are kept, the latest; a store file larger than
    // kMaxStoreBytes is not read.
    static constexpr std::size_t kMaxEntries = 256;
    static constexpr std::uintmax_t kMaxStoreBytes = 256 * 1024;

    // store: the file that keeps the entries between runs; empty: this run only.
    explicit RefusedFiles(std::filesystem::path store);

    bool Contains(const Entry& entry) const { return entries_.count(entry) > 0; }
    void Add(const Entry& entry);

  private:
    void Save() const;

    std::filesystem::path store_;
    std::set<Entry> entries_;
    std::vector<Entry> order_;  // oldest first, for the bound
};

// The store of the user's refused movies: beside the show log.
std::filesystem::path RefusedMoviesStore();

}  // namespace kit
