// The state both windows share for the whole run, and the build-time settings
// as texts.
#pragma once

#include <string_view>

#include "kit/text.h"

namespace app {

using kit::Text;
using kit::WideText;

// Settings: the build-time defaults until start-up hands over the values of
// the command line or the config file (UseAddresses).
extern const Text& NewsHomeUrl;
extern const Text& AdvertPageUrl;
extern const Text& ChannelPageUrl;
extern const Text& PopupTitleMarker;

// Sets the four addresses from UTF-8 texts; called once, before the windows
// are made.
void UseAddresses(std::string_view news_home_url, std::string_view advert_page_url,
                  std::string_view channel_page_url, std::string_view popup_title_marker);

// Every address or file name handed to a browser goes through here.
extern WideText UrlBuffer;

// Converts the text into UrlBuffer, whole, whatever its length, and returns it.
const WideText& ToUrlBuffer(const Text& text);

// Back to the values at program start (tests run many shows in one process).
void ResetSharedState();

}  // namespace app
