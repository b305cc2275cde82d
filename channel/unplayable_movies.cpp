/*
 * Keeps, per movie name, a short text of the file's state at its last logged failure. A new
 * failure is logged only when that text differs or no entry exists. Played erases the entry, so
 * the next failure is logged again.
 */
#include "channel/unplayable_movies.h"

#include <filesystem>
#include <system_error>

#include "kit/application.h"
#include "kit/files.h"

namespace channel {

namespace {

namespace fs = std::filesystem;

// What the name is on disk: its kind, a link's target, a file's size and time.
std::string FileState(const kit::Drives& files, const kit::Text& name) {
    // symlink_status does not follow links, so a dangling link still has a state: its kind and
    // target. A missing file yields its kind alone.
    std::error_code ec;
    const fs::path path = files.MapPath(name);
    const fs::file_status status = fs::symlink_status(path, ec);
    std::string state = std::to_string(static_cast<int>(status.type()));
    if (fs::is_symlink(status)) return state + " " + fs::read_symlink(path, ec).string();
    if (fs::is_regular_file(status)) {
        state += " " + std::to_string(fs::file_size(path, ec));
        state += " " + std::to_string(fs::last_write_time(path, ec).time_since_epoch().count());
    }
    return state;
}

}  // namespace

void UnplayableMovies::Failed(const kit::Text& name) {
    std::string state = FileState(files_, name);
    auto [entry, added] = seen_.try_emplace(name, state);
    // try_emplace leaves an existing entry untouched, so the old state is still there to compare.
    if (!added && entry->second == state) return;
    entry->second = std::move(state);
    kit::Log("channel: movie " + kit::AnsiToUtf8(name) +
             " cannot be played; passed over while its file stays as it is");
}

}  // namespace channel
