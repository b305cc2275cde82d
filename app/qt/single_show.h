// One show per user: two would fight over the same drive files and movie
// folder. A lock file in the user's runtime folder; a lock left behind by a
// show that crashed is taken over (its process is gone).
#pragma once

#include <QLockFile>

#include <memory>
#include <string>

namespace app::qt {

class SingleShow {
  public:
    SingleShow();
    // False when another show of this user holds the lock; Complaint() says so.
    bool Take();
    const std::string& Complaint() const { return complaint_; }
    const QString& Path() const { return path_; }

  private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    std::string complaint_;
};

}  // namespace app::qt
