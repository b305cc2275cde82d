/*
 * A one-shot retry: LoadFailed arms a timer whose tick disarms itself before calling reload, so
 * each further failure has to arm it again.
 */
#include "newsbrowser/front_page_retry.h"

namespace newsbrowser {

FrontPageRetry::FrontPageRetry(kit::TForm& owner, std::function<void()> reload)
    : reload_(std::move(reload)), timer_(owner.Add<kit::TTimer>("FrontPageRetryTimer")) {
    timer_->SetEnabled(false);
    timer_->SetInterval(kFrontPageRetryMs);
    timer_->OnTimer = [this](kit::TObject*) {
        timer_->SetEnabled(false);
        reload_();
    };
}

void FrontPageRetry::LoadFailed() {
    timer_->SetEnabled(true);
}

}  // namespace newsbrowser
