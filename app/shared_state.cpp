/*
 * Defines the variables the show's parts share, fills the four constant texts from the built-in
 * settings, and can put the changeable ones back to their starting values.
 */
#include "app/shared_state.h"

#include "app/settings.h"

namespace app {

const Text NewsHomeUrl = settings::kNewsHomeUrl;
const Text AdvertPageUrl = settings::kAdvertPageUrl;
const Text ChannelPageUrl = settings::kChannelPageUrl;
const Text PopupTitleMarker = settings::kPopupTitleMarker;

TForm1* Form1 = nullptr;
Tqivdownserver* qivdownserver = nullptr;
Text DownloadUrl;
Text MovieName;
Text PageText;
Text PageHead;
Text PageBody;
Text ScrollPage;
std::vector<char> ReadBuffer;
std::int32_t LineCount = 0;
std::int32_t PrevLineCount = 0;
WideText UrlBuffer;

// The result refers to the one shared buffer, so the next call overwrites it.
const WideText& ToUrlBuffer(const Text& text) {
    UrlBuffer = kit::ToWide(text);
    return UrlBuffer;
}

// The two pointers are only set to null; nothing is deleted here.
void ResetSharedState() {
    Form1 = nullptr;
    qivdownserver = nullptr;
    DownloadUrl.clear();
    MovieName.clear();
    PageText.clear();
    PageHead.clear();
    PageBody.clear();
    ScrollPage.clear();
    ReadBuffer = {};
    LineCount = 0;
    PrevLineCount = 0;
    UrlBuffer.clear();
}

}  // namespace app
