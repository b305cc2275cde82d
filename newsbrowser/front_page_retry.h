// Start-up against a portal that is down: a failed load of the front page is
// tried again after kFrontPageRetryMs, and again after each further failure,
// until the page arrives and the show can start.
#pragma once

#include <functional>

#include "kit/form.h"
#include "kit/timer.h"

namespace newsbrowser {

inline constexpr int kFrontPageRetryMs = 60'000;

class FrontPageRetry {
  public:
    // The retry's timer becomes a component of owner; reload runs in its tick.
    FrontPageRetry(kit::TForm& owner, std::function<void()> reload);

    // The front page failed to load: reload it once the pause has passed.
    void LoadFailed();

  private:
    std::function<void()> reload_;
    kit::TTimer* timer_;
};

}  // namespace newsbrowser
