/*
 * Keeps one main window alive on the simulator for the benchmarks to share. The first Get() builds
 * it, and LoadInLoader then puts a page in its loader while simulated time is advanced by hand.
 */
#include "bench/bench_show.h"

#include <unistd.h>

#include "kit/files.h"
#include "platform/sim/sim_web.h"
#include "state/show_context.h"

namespace bench {

BenchShow& BenchShow::Get() {
    static BenchShow show;
    return show;
}

BenchShow::BenchShow()
    : scratch_(std::filesystem::temp_directory_path() /
               ("newstv-bench-" + std::to_string(::getpid()))),
      sim_(kit::Drives(scratch_ / "drives")) {
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(scratch_);
    context_.drives = sim_.Files();
    application_ = std::make_unique<kit::TApplication>(sim_);
    application_->Initialize();
    application_->CreateForm(form_, context_);
    for (kit::TTimer* timer : {form_->Timer1, form_->Timer2, form_->Timer3, form_->Timer4}) {
        timer->SetEnabled(false);
    }
    sim_.RunFor(200);
}

BenchShow::~BenchShow() {
    // The application goes before the scratch files it works on.
    application_.reset();
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
}

void BenchShow::LoadInLoader(const kit::Text& address, std::string bytes, std::string charset) {
    platform::sim::SimPage page;
    page.bytes = std::move(bytes);
    page.charset = std::move(charset);
    page.delay_ms = 10;
    sim_.Web().AddPage(address, std::move(page));
    form_->Edit1->SetText(address);
    // The handler is set aside during the load, so the capture can be timed separately; 20 ms of
    // simulated time outlasts the page's 10 ms delay.
    auto capture = std::move(form_->WebBrowser1->OnDocumentComplete);
    form_->WebBrowser1->OnDocumentComplete = nullptr;
    form_->Button1->Click();
    sim_.RunFor(20);
    form_->WebBrowser1->OnDocumentComplete = std::move(capture);
}

}  // namespace bench
