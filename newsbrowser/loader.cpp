/*
 * Stops each browser before it navigates, and records the loader's new address before the load, so
 * that a failure is matched to the right address.
 */
#include "newsbrowser/loader.h"

#include "state/show_context.h"

namespace newsbrowser {

void LoadStartPages(MainCore& core) {
    LoadAddressLine(core);
    core.advert_strip.Stop();
    core.advert_strip.Navigate(app::ToUrlBuffer(core.context, core.context.AdvertPageUrl));
}

void LoadAddressLine(MainCore& core) {
    const kit::Text address = core.address_line.GetText();
    if (address.empty()) return;
    if (kit::SubText(address, 1, 7) != "http://") return;
    NavigateLoader(core, address);
}

void NavigateLoader(MainCore& core, const kit::Text& address) {
    core.loader.Stop();
    core.loader_address = address;
    core.loader.Navigate(app::ToUrlBuffer(core.context, address));
}

}  // namespace newsbrowser
