// One main window on the simulator for the whole benchmark run, in a scratch
// drive root, with its timers held so only the measured handler runs.
#pragma once

#include <filesystem>
#include <memory>

#include "kit/application.h"
#include "newsbrowser/form1.h"
#include "platform/sim/sim_platform.h"
#include "state/show_context.h"

namespace bench {

class BenchShow {
  public:
    static BenchShow& Get();
    ~BenchShow();

    TForm1& form() { return *form_; }
    platform::sim::SimPlatform& sim() { return sim_; }
    const kit::Drives& files() const { return sim_.Files(); }
    // The loader opens a scripted page; its capture does not run.
    void LoadInLoader(const kit::Text& address, std::string bytes, std::string charset = {});

  private:
    BenchShow();
    std::filesystem::path scratch_;
    platform::sim::SimPlatform sim_;
    app::ShowContext context_;
    std::unique_ptr<kit::TApplication> application_;
    TForm1* form_ = nullptr;
};

}  // namespace bench
