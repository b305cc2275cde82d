// What one run of the show works with, made once at start-up from the
// settings and handed to both windows: nothing of it lives in a global, so
// tests that run many shows in one process make one each.
#pragma once

#include <filesystem>

#include "kit/files.h"
#include "kit/show_log.h"
#include "kit/text.h"
#include "state/settings.h"

namespace app {

using kit::Text;
using kit::WideText;

struct ShowContext {
    // The four addresses: the build-time defaults until start-up sets those
    // of the command line or the config file (ApplySettings).
    Text NewsHomeUrl = settings::kNewsHomeUrl;
    Text AdvertPageUrl = settings::kAdvertPageUrl;
    Text ChannelPageUrl = settings::kChannelPageUrl;
    Text PopupTitleMarker = settings::kPopupTitleMarker;

    // The channel's folder: its movies and the request file. Absolute; the
    // channel resolves every movie name against it, not against the
    // process's current directory.
    std::filesystem::path movie_folder;

    // Where the files the show names by drive ("c:\\news.dat") live.
    kit::Drives drives = kit::Drives::OfUser();

    // What the show decided by itself, counted over all its runs (the
    // metrics file reads it between runs too).
    kit::ShowStats stats;

    // Every address or file name handed to a browser goes through here.
    WideText UrlBuffer;
};

// Sets the four addresses from UTF-8 texts.
void UseAddresses(ShowContext& context, std::string_view news_home_url,
                  std::string_view advert_page_url, std::string_view channel_page_url,
                  std::string_view popup_title_marker);

// Converts the text into the context's UrlBuffer, whole, whatever its length,
// and returns it.
const WideText& ToUrlBuffer(ShowContext& context, const Text& text);

}  // namespace app
