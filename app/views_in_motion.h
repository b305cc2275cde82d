// Which views of the show are meant to move, looked at every second, so that
// a view that stops drawing while it should move counts as frozen and one
// that rightly stands still never does.
//
// The scroll display moves while it holds an article that has not scrolled
// to its end: from the moment an article is handed to it until the scroll
// page reports its end. An article passed over (the watchdog's or a failed
// load's "readok...end" in the cycle's edit is not its end) is still on it,
// and still meant to move, until the next one is shown. The user's pause
// (the stop cell, the cycle switched off) stops it rightly. The ticker and
// the channel's movie are judged from their controls in the program.
#pragma once

#include <cstdint>

#include "kit/text.h"

namespace app {

class ScrollDisplayMotion {
  public:
    // The counts of articles shown and ended when the watch begins (earlier
    // runs').
    explicit ScrollDisplayMotion(std::uint64_t articles_shown = 0, std::uint64_t articles_ended = 0)
        : articles_shown_(articles_shown), articles_ended_(articles_ended) {}

    // articles_shown, articles_ended: handed to the scroll display, and
    // scrolled to their end, so far; cycle_state: the scroll status the cycle
    // reads (its edit); cycle_runs: the cycle's timer is on.
    bool MeantToMove(std::uint64_t articles_shown, std::uint64_t articles_ended,
                     const kit::Text& cycle_state, bool cycle_runs);

  private:
    std::uint64_t articles_shown_;
    std::uint64_t articles_ended_;
    bool article_on_ = false;  // shown and not scrolled to its end
};

}  // namespace app
