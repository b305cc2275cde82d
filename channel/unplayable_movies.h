// Movies of the folder the Flash player cannot play (a dangling link, a
// folder, a file that is no movie): the cycle passes them over every round,
// so each is logged once, and again only once its file has changed.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "kit/files.h"
#include "kit/text.h"

namespace channel {

class UnplayableMovies {
  public:
    explicit UnplayableMovies(kit::Drives files) : files_(std::move(files)) {}

    // The movie could not be played: logged unless it was already, as it is.
    void Failed(const kit::Text& name);
    // The movie plays: a later failure is news again.
    void Played(const kit::Text& name) { seen_.erase(name); }

  private:
    kit::Drives files_;
    std::map<kit::Text, std::string> seen_;  // name: what its file was then
};

}  // namespace channel
