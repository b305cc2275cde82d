/*
 * Fills the addresses and the URL buffer of the context it is given, so a change to one context
 * leaves others alone.
 */
#include "state/show_context.h"

namespace app {

void UseAddresses(ShowContext& context, std::string_view news_home_url,
                  std::string_view advert_page_url, std::string_view channel_page_url,
                  std::string_view popup_title_marker) {
    context.NewsHomeUrl = kit::Utf8ToAnsi(news_home_url);
    context.AdvertPageUrl = kit::Utf8ToAnsi(advert_page_url);
    context.ChannelPageUrl = kit::Utf8ToAnsi(channel_page_url);
    context.PopupTitleMarker = kit::Utf8ToAnsi(popup_title_marker);
}

// The result refers into the context and holds only until the next call with that context.
const WideText& ToUrlBuffer(ShowContext& context, const Text& text) {
    context.UrlBuffer = kit::ToWide(text);
    return context.UrlBuffer;
}

}  // namespace app
