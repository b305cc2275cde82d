#include "app/views_in_motion.h"

#include "controls/scroll_page.h"
#include "newsbrowser/show_texts.h"

namespace app {

bool ScrollDisplayMotion::MeantToMove(std::uint64_t articles_shown, std::uint64_t articles_ended,
                                      const kit::Text& cycle_state, bool cycle_runs) {
    if (articles_ended != articles_ended_) {
        articles_ended_ = articles_ended;
        article_on_ = false;
    }
    // Shown after the end within the same second: the new article is on.
    if (articles_shown != articles_shown_) {
        articles_shown_ = articles_shown;
        article_on_ = true;
    }
    // The cycle waits on the article while it scrolls, while the next one
    // loads and at its own turn; any other text ("readok..." of the stop
    // cell) is the user's pause.
    const bool cycle_waits = controls::scroll_page::IsScrollProgress(cycle_state) ||
                             cycle_state == show_texts::BrowsingStarted() ||
                             cycle_state == controls::scroll_page::kReadEnd;
    return article_on_ && cycle_runs && cycle_waits;
}

}  // namespace app
