// The platform's factories of the browser and player controls. Each platform
// is one besides being a kit::Platform: the form kit below knows nothing of
// the controls.
#pragma once

#include <memory>

#include "controls/real_audio.h"
#include "controls/shockwave_flash.h"
#include "controls/web_browser.h"
#include "kit/form.h"
#include "kit/platform.h"

namespace controls {

class ControlFactory {
  public:
    virtual ~ControlFactory() = default;

    virtual std::unique_ptr<TWebBrowser> CreateWebBrowser(kit::TForm* owner, kit::Text name) = 0;
    virtual std::unique_ptr<TShockwaveFlash> CreateShockwaveFlash(kit::TForm* owner,
                                                                  kit::Text name) = 0;
    virtual std::unique_ptr<TRealAudio> CreateRealAudio(kit::TForm* owner, kit::Text name) = 0;
};

// The factory of the platform the forms run on (std::bad_cast for a platform
// that makes no controls).
inline ControlFactory& FactoryOf(kit::Platform& platform) {
    return dynamic_cast<ControlFactory&>(platform);
}

}  // namespace controls
