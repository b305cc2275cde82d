/*
 * Holds the addresses and the URL buffer that the whole program shares as globals. The addresses
 * live in one struct private to this file, and the public names are const references to its
 * members, so other code reads them while UseAddresses changes them.
 */
#include "state/shared_state.h"

#include "state/settings.h"

namespace app {

namespace {

struct Addresses {
    Text news_home = settings::kNewsHomeUrl;
    Text advert_page = settings::kAdvertPageUrl;
    Text channel_page = settings::kChannelPageUrl;
    Text popup_title_marker = settings::kPopupTitleMarker;
};

Addresses addresses;

}  // namespace

const Text& NewsHomeUrl = addresses.news_home;
const Text& AdvertPageUrl = addresses.advert_page;
const Text& ChannelPageUrl = addresses.channel_page;
const Text& PopupTitleMarker = addresses.popup_title_marker;

void UseAddresses(std::string_view news_home_url, std::string_view advert_page_url,
                  std::string_view channel_page_url, std::string_view popup_title_marker) {
    addresses.news_home = kit::Utf8ToAnsi(news_home_url);
    addresses.advert_page = kit::Utf8ToAnsi(advert_page_url);
    addresses.channel_page = kit::Utf8ToAnsi(channel_page_url);
    addresses.popup_title_marker = kit::Utf8ToAnsi(popup_title_marker);
}

WideText UrlBuffer;

// There is one buffer for all callers: the next call overwrites the text behind a reference
// returned earlier, so copy it to keep it.
const WideText& ToUrlBuffer(const Text& text) {
    UrlBuffer = kit::ToWide(text);
    return UrlBuffer;
}

void ResetSharedState() {
    UrlBuffer.clear();
}

}  // namespace app
