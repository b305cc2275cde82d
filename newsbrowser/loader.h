// The loader: the browser every page to capture goes through.
#pragma once

#include "kit/text.h"
#include "newsbrowser/main_core.h"

namespace newsbrowser {

// Start-up: the address line's page (the front page) and the advert strip.
void LoadStartPages(MainCore& core);
// Loads the address line's address, if it is a web address.
void LoadAddressLine(MainCore& core);
// Stops the loader and sends it to address, remembering where it went.
void NavigateLoader(MainCore& core, const kit::Text& address);

}  // namespace newsbrowser
