// The Qt implementations of the browser and player controls, as the Qt
// platform creates them. Each one brings its own widget (WidgetProvider).
#pragma once

#include <memory>

#include "controls/real_audio.h"
#include "controls/shockwave_flash.h"
#include "controls/web_browser.h"

namespace platform::qt::web {
class WebContext;
std::unique_ptr<controls::TWebBrowser> MakeWebBrowser(kit::TForm* owner, kit::Text name,
                                                      WebContext& context);
}  // namespace platform::qt::web

namespace platform::qt::flash {
class FlashContext;
std::unique_ptr<controls::TShockwaveFlash> MakeShockwaveFlash(kit::TForm* owner, kit::Text name,
                                                              FlashContext& context);
}  // namespace platform::qt::flash

namespace platform::qt::media {
std::unique_ptr<controls::TRealAudio> MakeRealAudio(kit::TForm* owner, kit::Text name);
}  // namespace platform::qt::media
