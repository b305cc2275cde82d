/*
 * Counts calls in a window opened by a call: with lines_ 3, the fourth gives DropAndSay, later
 * ones Drop.
 */
#include "kit/line_budget.h"

namespace kit {

LineBudget::Verdict LineBudget::Take(std::int64_t now_ms) {
    if (!started_ || now_ms - window_start_ >= window_ms_) {
        started_ = true;
        window_start_ = now_ms;
        taken_ = 0;
    }
    ++taken_;
    if (taken_ <= lines_) return Verdict::Write;
    return taken_ == lines_ + 1 ? Verdict::DropAndSay : Verdict::Drop;
}

}  // namespace kit
