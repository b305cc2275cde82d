#include "newsbrowser/headline_item.h"

#include "newsbrowser/link_text.h"

namespace newsbrowser {

namespace {

ItemMarkers FindItemMarkers(std::string_view line, kit::CharacterRule rule) {
    if (rule == kit::CharacterRule::Utf8) {
        return {kit::FindPosUtf8(line, "<li class"), kit::FindPosUtf8(line, "</li")};
    }
    return {kit::FindPos(line, "<li class"), kit::FindPos(line, "</li")};
}

}  // namespace

HeadlineLink ParseHeadlineLink(std::string_view item) {
    const int a = kit::FindPos(item, "http");
    const int b = kit::FindPos(item, "html");
    const int c = kit::FindPos(item, "ank>");
    const int d = kit::FindPos(item, "</");
    // Lists that quote their target (target="_blank">) have no "ank>": the
    // bytes before "</" would be the item's markup, so the link's own text
    // is the title.
    if (c == 0) return {kit::SubText(item, a, b - a + 4), LinkText(item)};
    return {kit::SubText(item, a, b - a + 4), kit::SubText(item, c + 4, d - c - 4)};
}

HeadlineCollector::Step HeadlineCollector::Next(std::string_view line) {
    const auto rule = encoding_.family == kit::Encoding::Family::Utf8 ? kit::CharacterRule::Utf8
                                                                      : kit::CharacterRule::Gbk;
    Step step{FindItemMarkers(line, rule)};
    const auto [p1, p2] = step.markers;
    if (p1 > 0 && p2 > p1) {
        current_ = kit::ToProgramText(kit::SubText(line, p1, p2 - p1 + 2), encoding_);
    }
    if (current_.empty()) return step;
    // Only linked items are compared with the one before: an item without
    // "href=" is added every time it is offered.
    if (kit::FindPos(current_, "href=") > 0 && current_ == previous_) return step;
    if (p1 == 0 || p2 == 0) return step;
    previous_ = current_;
    step.add = true;
    return step;
}

}  // namespace newsbrowser
