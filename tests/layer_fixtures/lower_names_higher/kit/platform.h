// A fixture of the layer check: the form kit declaring a control of the
// layer above it.
#pragma once

#include <memory>

namespace controls {
class TWebBrowser;
}

namespace kit {

std::unique_ptr<controls::TWebBrowser> CreateWebBrowser();

}  // namespace kit
