// Earlier builds stored downloaded movies under their GBK names as bytes; the
// folder's names are UTF-8 now, and such a movie would be left out of the
// playlist for good. At start each is renamed once to its UTF-8 name.
#pragma once

#include <filesystem>

namespace channel {

// Renames the folder's *.swf files whose names are GBK, not UTF-8; each
// rename (or why one was not made) is one log line.
void RenameGbkNamedMovies(const std::filesystem::path& folder);

}  // namespace channel
