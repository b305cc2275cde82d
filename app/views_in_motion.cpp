#include "app/views_in_motion.h"

#include "newsbrowser/show_texts.h"

namespace app {

bool ScrollDisplayMotion::MeantToMove(std::uint64_t articles_shown, const kit::Text& cycle_state,
                                      bool cycle_runs) {
    if (articles_shown != articles_shown_) {
        articles_shown_ = articles_shown;
        article_on_ = true;
    }
    if (cycle_state == show_texts::ReadEnd) article_on_ = false;
    // The cycle waits on the article while it scrolls and while the next
    // one loads; any other text ("readok..." of the stop cell) is the user's
    // pause.
    const bool cycle_waits =
        show_texts::IsScrollProgress(cycle_state) || cycle_state == show_texts::BrowsingStarted();
    return article_on_ && cycle_runs && cycle_waits;
}

}  // namespace app
