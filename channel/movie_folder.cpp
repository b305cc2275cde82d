/*
 * Keeps the host path and derives the program name from it, so host_ must stay declared before
 * name_.
 */
#include "channel/movie_folder.h"

#include <utility>

#include "kit/files.h"

namespace channel {

MovieFolder::MovieFolder(std::filesystem::path host)
    : host_(std::move(host)), name_(kit::ProgramFolderName(host_)) {}

}  // namespace channel
