// The channel's movie folder as the program names it: the request file, the
// movies listed, stored and played all lie in it.
#pragma once

#include <filesystem>

#include "kit/text.h"

namespace channel {

class MovieFolder {
  public:
    explicit MovieFolder(std::filesystem::path host);

    const std::filesystem::path& Host() const { return host_; }
    // The folder as program text (no trailing separator).
    const kit::Text& Name() const { return name_; }
    // A movie or file of the folder as the players and the file layer get it:
    // the folder, "\" and the name.
    kit::Text PathOf(const kit::Text& name) const { return name_ + "\\" + name; }

  private:
    std::filesystem::path host_;
    kit::Text name_;
};

}  // namespace channel
