// Keeps a source that may flood the log (a page's scripts, say) to a number of
// lines per time window: past it, one line says that the rest are dropped,
// and nothing more comes from that source until the window has passed.
#pragma once

#include <cstdint>

namespace kit {

class LineBudget {
  public:
    LineBudget(int lines, std::int64_t window_ms) : lines_(lines), window_ms_(window_ms) {}

    enum class Verdict {
        Write,       // within the budget
        DropAndSay,  // the first one past it: log that the rest are dropped
        Drop,
    };
    // One line wants to be written at now_ms (a clock that never goes back).
    Verdict Take(std::int64_t now_ms);

  private:
    int lines_;
    std::int64_t window_ms_;
    std::int64_t window_start_ = 0;
    int taken_ = 0;
    bool started_ = false;
};

}  // namespace kit
