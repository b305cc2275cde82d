// A whole program on the simulator: a fresh drive root and current directory,
// the application and both windows, and virtual time to run them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/show_windows.h"
#include "channel/qivdownserver.h"
#include "kit/application.h"
#include "kit/files.h"
#include "newsbrowser/form1.h"
#include "platform/sim/sim_platform.h"
#include "platform/sim/sim_players.h"
#include "platform/sim/sim_web.h"
#include "state/show_context.h"

namespace testing_support {

// A scratch folder that is removed again; the drive root lives inside it.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& Path() const { return path_; }
    // The program's files, their drive root inside the folder.
    const kit::Drives& Files() const { return files_; }

  private:
    std::filesystem::path path_;
    kit::Drives files_{std::filesystem::path()};
    std::filesystem::path previous_cwd_;
};

// Bytes of a UTF-8 literal in GBK.
kit::Text Gbk(std::string_view utf8);

class SimShow : public ::testing::Test {
  protected:
    SimShow();
    ~SimShow() override;

    // Builds both windows as start-up does (the front page and advert pages
    // should be scripted before).
    void Start();
    void StartMainWindowOnly();

    platform::sim::SimPlatform& sim() { return *sim_; }
    platform::sim::SimWeb& web() { return sim_->Web(); }
    // The show's files ("c:\news.dat" is <scratch>/drives/c/news.dat).
    const kit::Drives& files() const { return context_.drives; }
    TForm1& form1() { return *windows_.main; }
    Tqivdownserver& channel() { return *windows_.channel; }
    platform::sim::SimWebBrowser& browser(const char* name) {
        return *sim_->Browser("Form1", name);
    }
    platform::sim::SimWebBrowser& channel_browser(const char* name) {
        return *sim_->Browser("qivdownserver", name);
    }

    ScratchDir scratch_;
    // The show's context as start-up makes it; its movie folder is the
    // scratch current directory.
    app::ShowContext context_;
    // The windows as start-up makes them (the channel handed to the main one).
    app::ShowWindows windows_;
    std::unique_ptr<platform::sim::SimPlatform> sim_;
    std::unique_ptr<kit::TApplication> application_;
};

}  // namespace testing_support
