// The newstv program: settings, one show per user, its private folder, the Qt
// application, the real platform, start-up, and the health reports a fleet
// watches.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/display_platform.h"
#include "app/qt/command_line.h"
#include "app/qt/end_signals.h"
#include "app/qt/metrics_writer.h"
#include "app/qt/render_health.h"
#include "app/qt/restore_display.h"
#include "app/qt/screenshots.h"
#include "app/qt/show_hours_keeper.h"
#include "app/qt/show_note.h"
#include "app/qt/single_show.h"
#include "app/run_places.h"
#include "app/run_settings.h"
#include "app/show_clock.h"
#include "app/show_hours.h"
#include "app/startup.h"
#include "kit/application.h"
#include "kit/log_file.h"
#include "kit/log_line.h"
#include "kit/private_folder.h"
#include "platform/qt/desktop/display_power.h"
#include "platform/qt/desktop/xlib_power_calls.h"
#include "platform/qt/qt_messages.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/web/web_setup.h"
#include "state/settings.h"
#include "state/show_context.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kAlreadyRunning = 1;

// Every line the program writes to stderr before the log exists, kept to one
// line whatever the input it quotes.
void Say(const std::string& line) {
    std::fprintf(stderr, "newstv: %s\n", kit::EscapeControls(line).c_str());
}

int Refuse(int code, const std::string& complaint) {
    Say(complaint);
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
    const app::RunPlaces places = app::FindRunPlaces();
    if (!places.error.empty()) return Refuse(kBadInput, places.error);
    if (line.restore_display) return app::qt::RestoreDisplay(places);
    const app::LoadedSettings loaded = app::LoadSettings(line.sources);
    if (!loaded.error.empty()) return Refuse(kBadInput, loaded.error);
    if (line.help) {
        for (const std::string& warning : loaded.warnings) Say(warning);
        std::fputs(app::HelpText(loaded, app::settings::kVersion).c_str(), stdout);
        return 0;
    }
    const app::Settings& settings = loaded.settings;

    if (!places.note.empty()) Say(places.note);
    app::qt::SingleShow single_show(places.lock_file);
    if (!single_show.Take()) return Refuse(kAlreadyRunning, single_show.Complaint());
    // Only the lock's holder may clear what a crashed run left behind.
    std::string folder_error;
    const auto private_folder = kit::PrivateFolder::Make(
        places.folder_base, single_show.Held() ? places.record_file : std::filesystem::path(),
        folder_error);
    if (!private_folder) return Refuse(kBadInput, folder_error);
    // Whatever this process and its helpers write to a temporary folder lands
    // in the private one, out of other users' reach.
    ::setenv("TMPDIR", private_folder->Path().c_str(), 1);
    app::ShowContext context;
    if (const std::string error = app::ApplySettings(settings, context); !error.empty()) {
        return Refuse(kBadInput, error);
    }

    if (app::ShouldUseXWayland(std::getenv("QT_QPA_PLATFORM"), line.platform_option,
                               std::getenv("WAYLAND_DISPLAY"))) {
        qputenv("QT_QPA_PLATFORM", "xcb");  // windows keep their places; the closer sees X11
        Say("Wayland session: running through XWayland");
    }
    platform::qt::InstallEscapingMessageHandler();
    platform::qt::web::PrepareWebEngine();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);  // closing the main form ends the show
    const app::qt::EndSignals end_signals;
    platform::qt::QtPlatform platform({.record_error_boxes = false,
                                       .log_file = kit::DefaultLogFilePath().string(),
                                       .private_folder = private_folder->Path(),
                                       .drives = context.drives});

    std::fprintf(stderr, "newstv %s: show starts at %s (settings: %s)\n", app::settings::kVersion,
                 kit::EscapeControls(settings[app::Setting::NewsHomeUrl]).c_str(),
                 loaded.config_file_read ? kit::EscapeControls(loaded.config_file).c_str()
                                         : "no config file");
    // No screen saver or power saving blanks the show; as it was again at the
    // end. What a run that did not end cleanly left changed is put back first,
    // and a display found asleep wakes.
    auto power_calls = platform::qt::desktop::XlibPowerCalls::OfQtApplication();
    platform::qt::desktop::DisplayPower power(
        power_calls,
        single_show.Held() ? app::qt::DisplayRecordFile(places) : std::filesystem::path(),
        [&platform](const std::string& note) { app::qt::NoteToShowLog(platform, note); });
    power.RecoverLeftState(true);
    power.Hold();
    app::qt::ShowHoursKeeper keeper(platform,
                                    app::ParseShowHours(settings[app::Setting::ShowHours]).hours,
                                    app::ShowClock::FromEnvironment(), power);
    // The windows of the run under way, for the health report and the
    // screenshots.
    app::ShowWindows windows;
    app::qt::RenderHealth health(platform, keeper, windows);
    std::unique_ptr<app::qt::MetricsWriter> metrics;
    if (const std::string& file = settings[app::Setting::MetricsFile]; !file.empty()) {
        metrics = std::make_unique<app::qt::MetricsWriter>(platform, context.stats,
                                                           QString::fromStdString(file),
                                                           [&health] { return health.Now(); });
    }
    std::unique_ptr<app::qt::Screenshots> screenshots;
    if (const std::string& folder = settings[app::Setting::ScreenshotDir]; !folder.empty()) {
        screenshots = std::make_unique<app::qt::Screenshots>(
            platform, windows, QString::fromStdString(folder), settings.ScreenshotEverySeconds(),
            [&health](const std::string& window) { health.BlankScreenshot(window); });
    }
    // Each run of the show starts as at start-up; outside the show hours there
    // is none, and the display sleeps.
    std::vector<std::string> notes = loaded.warnings;
    for (;;) {
        if (!keeper.WithinHours() && !keeper.SleepOutsideHours()) break;
        keeper.ShowStarts();
        app::RunProgram(platform, context, windows, notes);
        notes.clear();
        if (!keeper.LeftHours()) break;  // ended by its user or a signal
    }
    return 0;
}
