// Headline items: the piece of a front-page line between "<li class" and
// "</li", the address and title in it, and the duplicate rule of a pass.
// Pure byte work, no controls. Lines are in the page's encoding (GBK or
// UTF-8); an item is program text once cut.
#pragma once

#include <string_view>
#include <utility>

#include "kit/page_encoding.h"
#include "kit/text.h"

namespace newsbrowser {

// 1-based positions of the first "<li class" (p1) and the first "</li" (p2)
// of a line; 0 when absent.
struct ItemMarkers {
    int p1 = 0;
    int p2 = 0;
};

// What a playlist entry puts into the address and title lines.
struct HeadlineLink {
    kit::Text address;  // from the first "http" through the first "html"
    // Between the first "ank>" and the first "</"; without "ank>", the text
    // of the item's link.
    kit::Text title;
};
// item: program text.
HeadlineLink ParseHeadlineLink(std::string_view item);

// One extraction pass over the lines of a page, in order. The current item
// survives lines that cut nothing, so such a line may offer it again.
class HeadlineCollector {
  public:
    // Lines in the encoding: markers are searched by its character rule
    // and each item cut is turned into program text.
    explicit HeadlineCollector(kit::Encoding encoding = {}) : encoding_(std::move(encoding)) {}

    struct Step {
        ItemMarkers markers;
        bool add = false;  // the current item joins the playlist
    };
    Step Next(std::string_view line);
    const kit::Text& Current() const { return current_; }

  private:
    kit::Encoding encoding_;
    kit::Text current_;
    kit::Text previous_;  // the item added last in this pass
};

}  // namespace newsbrowser
