/*
 * Gives each test a scratch folder of its own and builds the simulated program on it, with the
 * platform and the context using the same drives. The main window is created before the channel,
 * which is then handed to it.
 */
#include "support/sim_show.h"

#include <unistd.h>
#include <atomic>
#include <random>

namespace testing_support {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    // The process id and this counter together keep folder names apart, between processes and
    // within one.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("newstv-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_ / "cwd");
    previous_cwd_ = fs::current_path();
    fs::current_path(path_ / "cwd");
    files_ = kit::Drives(path_ / "drives");
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::current_path(previous_cwd_, ec);
    fs::remove_all(path_, ec);
}

kit::Text Gbk(std::string_view utf8) {
    return kit::Utf8ToAnsi(utf8);
}

SimShow::SimShow() : sim_(std::make_unique<platform::sim::SimPlatform>(scratch_.Files())) {
    context_.movie_folder = std::filesystem::current_path();
    context_.drives = scratch_.Files();
}

// The application goes first, then the windows, both while the simulator they were built on still
// exists.
SimShow::~SimShow() {
    application_.reset();
    windows_ = {};
}

void SimShow::StartMainWindowOnly() {
    application_ = std::make_unique<kit::TApplication>(*sim_);
    application_->Initialize();
    application_->CreateForm(windows_.main, context_);
}

void SimShow::Start() {
    StartMainWindowOnly();
    application_->CreateForm(windows_.channel, context_);
    windows_.main->UseChannelWindow(*windows_.channel);
}

}  // namespace testing_support
