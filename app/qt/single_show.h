// One show per user: two would fight over the same drive files and movie
// folder. A lock file in a folder no other user can write to (see
// app/run_places.h); a lock left behind by a show that crashed is taken over
// (its process is gone).
#pragma once

#include <QLockFile>

#include <filesystem>
#include <memory>
#include <string>

namespace app::qt {

class SingleShow {
  public:
    explicit SingleShow(const std::filesystem::path& lock_file);
    // False when another show of this user holds the lock; Complaint() says
    // so. True also when the lock cannot be taken at all (the show runs
    // without it rather than keep a screen dark); Held() tells the two apart.
    bool Take();
    bool Held() const { return held_; }
    const std::string& Complaint() const { return complaint_; }

  private:
    std::filesystem::path path_;
    std::unique_ptr<QLockFile> lock_;
    std::string complaint_;
    bool held_ = false;
};

}  // namespace app::qt
