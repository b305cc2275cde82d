// The show log's account of the articles: which one the cycle started, when
// it went on screen and for how long, and which entries were passed over and
// why. Titles and addresses arrive in GBK; the log is UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "kit/text.h"

namespace newsbrowser {

class ArticleNotes {
  public:
    // The cycle sent the loader to address (title empty when the address did
    // not come from a playlist entry, e.g. a link under the pointer).
    void Started(const kit::Text& title, const kit::Text& address);
    // The captured page at address went to the scroll display.
    void Shown(const kit::Text& address, int lines);
    // The scroll page reached its end; logged once per article shown.
    void Ended();
    // The entry at address was given up (reason: "load-failed", "watchdog").
    void PassedOver(const kit::Text& title, const kit::Text& address, const std::string& reason,
                    const std::string& why);
    // A playlist entry without an address.
    void NoAddress(int index, const kit::Text& title);
    // A captured page too short to be used.
    void TooShort(const kit::Text& address, const std::string& why);

    // True when address was started and has not been shown or given up yet.
    bool Pending(const kit::Text& address) const {
        return state_ == State::Started && address == address_;
    }

  private:
    enum class State { None, Started, Shown };
    std::string Describe() const;

    kit::Text title_;
    kit::Text address_;
    State state_ = State::None;
    std::int64_t shown_at_ms_ = 0;
};

}  // namespace newsbrowser
