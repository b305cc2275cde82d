/*
 * Picks the places for one run from the environment, trying the runtime folder first and the state
 * folder second. A runtime folder that fails the check leaves a note and the search goes on, while
 * a missing home or an unfit state folder sets error and ends it. Callers must look at error
 * first, since the paths are then left empty.
 */
#include "app/run_places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

// Unset, empty and relative values all come back as an empty path, so callers have one case to
// test.
fs::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value == '/' ? fs::path(value) : fs::path();
}

// Why the folder is not one that only this user can add entries to (a
// lock of their own first, a link in place of the record); empty when it is.
std::string NotPrivate(const fs::path& folder) {
    struct stat info {};
    // lstat does not follow links, so a link to a folder is refused as "not a folder".
    if (::lstat(folder.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return "not a folder";
    if (info.st_uid != ::geteuid()) return "owned by another user";
    // Mode 0755 passes, while 0775 is refused for its group write bit.
    if (info.st_mode & (S_IWGRP | S_IWOTH)) return "other users may write there";
    return "";
}

}  // namespace

fs::path HomeFolder() {
    return FromEnvironment("HOME");
}

RunPlaces FindRunPlaces() {
    RunPlaces places;
    const fs::path home = HomeFolder();
    if (home.empty()) {
        places.error =
            "HOME is not set to a folder (the config file, the show log and the drives live there)";
        return places;
    }
    // The raw value is kept to tell a relative path, which earns a note, from an unset one, which
    // does not.
    const char* runtime_value = std::getenv("XDG_RUNTIME_DIR");
    const fs::path runtime = FromEnvironment("XDG_RUNTIME_DIR");
    if (!runtime.empty()) {
        const std::string why = NotPrivate(runtime);
        if (why.empty()) {
            places.lock_file = runtime / "newstv.lock";
            places.record_file = runtime / "newstv.folder";
            places.folder_base = runtime;
            return places;
        }
        places.note = "XDG_RUNTIME_DIR " + runtime.string() + " is not a private folder (" + why +
                      "); the lock goes to the state folder";
    } else if (runtime_value && *runtime_value) {
        places.note = "XDG_RUNTIME_DIR is not an absolute path; the lock goes to the state folder";
    }
    fs::path state = FromEnvironment("XDG_STATE_HOME");
    if (state.empty()) state = home / ".local" / "state";
    const fs::path folder = state / "newstv";
    std::error_code ec;
    // This is true only when the folder was newly made, so an existing folder keeps its mode. A
    // failure needs no branch here: NotPrivate below finds the folder missing or unfit and says
    // why.
    if (fs::create_directories(folder, ec)) {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    if (const std::string why = NotPrivate(folder); !why.empty()) {
        places.error =
            "the state folder " + folder.string() + " is not this user's own (" + why + ")";
        return places;
    }
    places.lock_file = folder / "newstv.lock";
    places.record_file = folder / "newstv.folder";
    const fs::path tmpdir = FromEnvironment("TMPDIR");
    places.folder_base = tmpdir.empty() ? fs::path("/tmp") : tmpdir;
    return places;
}

}  // namespace app
