// The Qt implementations of the browser and player controls, as the Qt
// platform creates them. Each one brings its own widget (WidgetProvider).
#pragma once

#include <memory>

#include "controls/real_audio.h"
#include "controls/shockwave_flash.h"
#include "controls/web_browser.h"

namespace controls::qt {

std::unique_ptr<TWebBrowser> MakeWebBrowser(kit::TForm* owner, kit::Text name);
std::unique_ptr<TShockwaveFlash> MakeShockwaveFlash(kit::TForm* owner, kit::Text name);
std::unique_ptr<TRealAudio> MakeRealAudio(kit::TForm* owner, kit::Text name);

}  // namespace controls::qt
