// When the scroll display is meant to move: while an article handed to it has
// not scrolled to its end and the cycle waits on it, also after the watchdog
// or a failed load passed it over until the next one is shown; never before
// the first article, after its end, or while the user paused the show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/views_in_motion.h"
#include "controls/scroll_page.h"
#include "newsbrowser/show_texts.h"

namespace {

struct Look {
    const char* what;
    std::uint64_t shown;  // articles shown so far
    std::uint64_t ended;  // articles scrolled to their end so far
    kit::Text state;      // the cycle's scroll status
    bool cycle_runs;
    bool meant_to_move;
};

void Walk(app::ScrollDisplayMotion motion, const std::vector<Look>& looks) {
    for (const Look& look : looks) {
        EXPECT_EQ(motion.MeantToMove(look.shown, look.ended, look.state, look.cycle_runs),
                  look.meant_to_move)
            << look.what;
    }
}

const kit::Text kEnd(controls::scroll_page::kReadEnd);
const kit::Text kLoading = show_texts::BrowsingStarted();

TEST(ScrollDisplayMotion, AnArticleMovesFromItsShowingToItsEnd) {
    Walk(app::ScrollDisplayMotion(),
         {
             {"start-up, nothing shown", 0, 0, "", true, false},
             {"the front page's turn", 0, 0, kEnd, true, false},
             {"the first article loads", 0, 0, kLoading, true, false},
             {"shown", 1, 0, kLoading, true, true},
             {"scrolling", 1, 0, "ok...100/3000", true, true},
             {"scrolling on", 1, 0, "ok...900/3000", true, true},
             {"at its end", 1, 1, kEnd, true, false},
             // The ended article stands still while
             // the next one loads, however long.
             {"the next loads", 1, 1, kLoading, true, false},
             {"the next shown", 2, 1, kLoading, true, true},
             // Ended and the next shown within a second.
             {"the next's end and the third", 3, 2, kLoading, true, true},
         });
}

TEST(ScrollDisplayMotion, AnArticlePassedOverStaysMeantToMoveUntilTheNextIsShown) {
    // A renderer stopped on screen: the watchdog passes its article over
    // (its "readok...end" is the cycle's, not the page's end) and the next
    // load begins; the frozen article is still what the screen shows, and so
    // is every next one shown into the stopped renderer.
    Walk(app::ScrollDisplayMotion(), {
                                         {"shown", 1, 0, kLoading, true, true},
                                         {"scrolling", 1, 0, "ok...100/3000", true, true},
                                         {"passed over", 1, 0, kEnd, true, true},
                                         {"the next loads", 1, 0, kLoading, true, true},
                                         {"the next shown", 2, 0, kLoading, true, true},
                                         {"passed over too", 2, 0, kEnd, true, true},
                                     });
}

TEST(ScrollDisplayMotion, TheUsersPauseStopsItRightly) {
    Walk(app::ScrollDisplayMotion(),
         {
             {"scrolling", 1, 0, "ok...100/3000", true, true},
             {"the stop cell", 1, 0, "readok...", true, false},
             {"scrolling again", 1, 0, "ok...200/3000", true, true},
             {"cycle switched off", 1, 0, "ok...300/3000", false, false},
             {"cycle on again", 1, 0, "ok...400/3000", true, true},
         });
}

TEST(ScrollDisplayMotion, ANewRunCountsFromTheArticlesShownBeforeIt) {
    // Watched anew in a later run: the earlier runs' articles are not on it.
    Walk(app::ScrollDisplayMotion(7, 5), {
                                             {"the run's front page", 7, 5, kLoading, true, false},
                                             {"its first article", 8, 5, kLoading, true, true},
                                         });
}

}  // namespace
