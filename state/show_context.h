// What one run of the show works with, made once at start-up from the
// settings and handed to both windows: nothing of it lives in a global, so
// tests that run many shows in one process make one each.
#pragma once

#include <filesystem>

namespace app {

struct ShowContext {
    // The channel's folder: its movies and the request file. Absolute; the
    // channel resolves every movie name against it, not against the
    // process's current directory.
    std::filesystem::path movie_folder;
};

}  // namespace app
