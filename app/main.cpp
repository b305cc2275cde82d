// The newstv program: settings, one show per user, the Qt application, the
// real platform, start-up, and the health reports a fleet watches.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/display_platform.h"
#include "app/qt/command_line.h"
#include "app/qt/metrics_writer.h"
#include "app/qt/screenshots.h"
#include "app/qt/single_show.h"
#include "app/run_settings.h"
#include "state/settings.h"
#include "app/startup.h"
#include "platform/qt/web_setup.h"
#include "kit/application.h"
#include "kit/log_file.h"
#include "platform/qt/qt_platform.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kAlreadyRunning = 1;

// stdout is kept for --version and --help, so complaints go to stderr.
int Refuse(int code, const std::string& complaint) {
    std::fprintf(stderr, "newstv: %s\n", complaint.c_str());
    return code;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Everything up to the lock runs without a display: no Qt application yet.
    const app::qt::CommandLine line = app::qt::ReadCommandLine(argc, argv);
    if (!line.error.empty()) return Refuse(kBadInput, line.error);
    if (line.version) {
        std::printf("newstv %s\n", app::settings::kVersion);
        return 0;
    }
    // The version is answered before the settings load, so a faulty config file cannot stop it;
    // --help comes after, as its text is built from the loaded settings.
    const app::LoadedSettings loaded = app::LoadSettings(line.sources);
    if (!loaded.error.empty()) return Refuse(kBadInput, loaded.error);
    if (line.help) {
        std::fputs(app::HelpText(loaded, app::settings::kVersion).c_str(), stdout);
        return 0;
    }
    // Refers into loaded, which must stay alive as long as this is used.
    const app::Settings& settings = loaded.settings;

    // Declared in main's own scope so that it lives as long as the show.
    app::qt::SingleShow single_show;
    if (!single_show.Take()) return Refuse(kAlreadyRunning, single_show.Complaint());
    if (const std::string error = app::ApplySettings(settings); !error.empty()) {
        return Refuse(kBadInput, error);
    }

    // Must come before the QApplication, which picks its platform plugin from the environment as
    // it is made.
    if (app::ShouldUseXWayland(std::getenv("QT_QPA_PLATFORM"), line.platform_option,
                               std::getenv("WAYLAND_DISPLAY"))) {
        qputenv("QT_QPA_PLATFORM", "xcb");  // windows keep their places; the closer sees X11
        std::fprintf(stderr, "newstv: Wayland session: running through XWayland\n");
    }
    // Qt WebEngine needs its set-up before the application object exists.
    controls::qt::PrepareWebEngine();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);  // closing the main form ends the show
    kit::qt::QtPlatform platform(
        {.record_error_boxes = false, .log_file = kit::DefaultLogFilePath().string()});

    std::fprintf(stderr, "newstv %s: show starts at %s (settings: %s)\n", app::settings::kVersion,
                 settings[app::Setting::NewsHomeUrl].c_str(),
                 loaded.config_file_read ? loaded.config_file.c_str() : "no config file");
    // Declared outside the if so that the writer lives through RunProgram; it stays null when no
    // file is set. Being made after platform, it is destroyed before it.
    std::unique_ptr<app::qt::MetricsWriter> metrics;
    if (const std::string& file = settings[app::Setting::MetricsFile]; !file.empty()) {
        metrics = std::make_unique<app::qt::MetricsWriter>(platform, QString::fromStdString(file));
    }
    std::unique_ptr<app::qt::Screenshots> screenshots;
    // An empty folder setting means no screenshots.
    if (const std::string& folder = settings[app::Setting::ScreenshotDir]; !folder.empty()) {
        screenshots = std::make_unique<app::qt::Screenshots>(
            platform, QString::fromStdString(folder), settings.ScreenshotEverySeconds());
    }
    // What RunProgram returns becomes the exit code; the objects above are destroyed only
    // afterwards.
    return app::RunProgram(platform);
}
