// Where the show's settings come from: build defaults, the config file, the
// command line, in that order of precedence; and the one-line complaints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "app/display_platform.h"
#include "app/run_settings.h"
#include "kit/files.h"
#include "state/settings.h"
#include "state/show_context.h"
#include "support/scoped_env.h"
#include "support/sim_show.h"

namespace {

namespace fs = std::filesystem;
using app::Setting;

using testing_support::ScopedEnv;

class RunSettings : public ::testing::Test {
  protected:
    fs::path Dir(const std::string& name) {
        fs::create_directories(scratch_.Path() / name);
        return scratch_.Path() / name;
    }
    // Writes the default config file ($XDG_CONFIG_HOME/newstv/newstv.ini).
    std::string WriteConfig(const std::string& text, const std::string& path = "") {
        const fs::path file =
            path.empty() ? config_home_ / "newstv" / "newstv.ini" : fs::path(path);
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file.string();
    }
    app::LoadedSettings Load(std::vector<app::GivenValue> command_line = {},
                             std::string config = "") {
        return app::LoadSettings({std::move(command_line), std::move(config), scratch_.Path()});
    }

    testing_support::ScratchDir scratch_;
    fs::path config_home_ = scratch_.Path() / "config";
    ScopedEnv xdg_config_{"XDG_CONFIG_HOME", config_home_.string()};
};

TEST_F(RunSettings, NothingGivenMeansTheBuildDefaults) {
    const auto loaded = Load();
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.settings[Setting::NewsHomeUrl], app::settings::kNewsHomeUrl);
    EXPECT_EQ(loaded.settings[Setting::AdvertPageUrl], app::settings::kAdvertPageUrl);
    EXPECT_EQ(loaded.settings[Setting::ChannelPageUrl], app::settings::kChannelPageUrl);
    EXPECT_EQ(loaded.settings[Setting::PopupTitleMarker], app::settings::kPopupTitleMarker);
    EXPECT_EQ(loaded.settings[Setting::DriveRoot], app::settings::kDriveRoot);
    EXPECT_EQ(loaded.settings[Setting::MovieDir], "") << "the current directory";
    EXPECT_EQ(loaded.settings[Setting::MetricsFile], "") << "off";
    EXPECT_EQ(loaded.settings[Setting::ScreenshotDir], "") << "off";
    EXPECT_EQ(loaded.settings.ScreenshotEverySeconds(), 60);
    EXPECT_EQ(loaded.settings[Setting::ShowHours], "") << "always";
    EXPECT_EQ(loaded.origins[0], "build default");
    EXPECT_EQ(loaded.config_file, (config_home_ / "newstv" / "newstv.ini").string());
    EXPECT_FALSE(loaded.config_file_read);
}

TEST_F(RunSettings, TheCommandLineBeatsTheConfigFileWhichBeatsTheBuild) {
    const fs::path movies = Dir("movies");
    const std::string config = WriteConfig(
        "[show]\n"
        "news-home-url=http://config.example:8080\n"
        "advert-page-url=http://config.example/index.html\n"
        "movie-dir=../../movies\n"  // relative to the config file's folder
        "show-hours=mon-fri 07:00-22:00; sat 09:00-18:00\n");
    Dir("health");
    const auto loaded = Load({{"news-home-url", "http://cli.example"},
                              {"metrics-file", "health/newstv.prom"},
                              {"screenshot-every", "5"}});
    ASSERT_EQ(loaded.error, "");
    EXPECT_TRUE(loaded.config_file_read);
    EXPECT_EQ(loaded.settings[Setting::NewsHomeUrl], "http://cli.example");
    EXPECT_EQ(loaded.origins[0], "command line");
    EXPECT_EQ(loaded.settings[Setting::AdvertPageUrl], "http://config.example/index.html");
    EXPECT_EQ(loaded.origins[1], "config file " + config + " line 3");
    EXPECT_EQ(loaded.settings[Setting::ChannelPageUrl], app::settings::kChannelPageUrl);
    EXPECT_EQ(loaded.settings[Setting::MovieDir], movies.string());
    EXPECT_EQ(loaded.settings[Setting::MetricsFile],
              (scratch_.Path() / "health" / "newstv.prom").string())
        << "relative to the current directory";
    EXPECT_EQ(loaded.settings.ScreenshotEverySeconds(), 5);
    EXPECT_EQ(loaded.settings[Setting::ShowHours], "mon-fri 07:00-22:00; sat 09:00-18:00");
    EXPECT_EQ(loaded.origins[static_cast<std::size_t>(Setting::ShowHours)],
              "config file " + config + " line 5");
}

TEST_F(RunSettings, ConfigNamedOnTheCommandLineReplacesTheDefaultFile) {
    WriteConfig("[show]\nnews-home-url=http://default-file.example\n");
    const std::string other = WriteConfig("[show]\nnews-home-url=http://other.example\n",
                                          (scratch_.Path() / "screens" / "lobby.ini").string());
    const auto loaded = Load({}, "screens/lobby.ini");
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.config_file, other);
    EXPECT_EQ(loaded.settings[Setting::NewsHomeUrl], "http://other.example");
}

TEST_F(RunSettings, AnEmptyValueSwitchesAFeatureOffAgain) {
    Dir("health");
    WriteConfig("[show]\nmetrics-file=" + (scratch_.Path() / "health/x.prom").string() + "\n");
    const auto loaded = Load({{"metrics-file", ""}});
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.settings[Setting::MetricsFile], "");
}

TEST_F(RunSettings, BadInputGetsOneLineNamingTheOptionOrTheFileAndLine) {
    fs::create_directories(scratch_.Path() / "a-folder");
    std::ofstream(scratch_.Path() / "a-file") << "x";
    const std::string scratch = scratch_.Path().string();
    const std::string ini = (config_home_ / "newstv" / "newstv.ini").string();
    struct Case {
        const char* name;
        std::string config;  // the default config file's text, "" for none
        std::vector<app::GivenValue> command_line;
        std::string named_config;
        std::string error;
    } cases[] = {
        {"unknown key",
         "[show]\n\nnews-home=http://a\n",
         {},
         "",
         ini + ":3: unknown key 'news-home'"},
        {"help is no key", "[show]\nhelp=1\n", {}, "", ini + ":2: unknown key 'help'"},
        {"syntax", "[show]\nnews-home-url\n", {}, "", ini + ":2: expected key=value"},
        {"address in the file",
         "[show]\nadvert-page-url=https://a/index.html\n",
         {},
         "",
         ini + ":2: advert-page-url: 'https://a/index.html' is not an http:// address"},
        {"address on the command line",
         "",
         {{"news-home-url", "ftp://a"}},
         "",
         "--news-home-url: 'ftp://a' is not an http:// address"},
        {"empty address",
         "",
         {{"channel-page-url", ""}},
         "",
         "--channel-page-url: '' is not an http:// address"},
        {"address without a host",
         "",
         {{"popup-title-marker", "http:///x"}},
         "",
         "--popup-title-marker: 'http:///x' is not an http:// address"},
        {"overridden bad value still counts",
         "[show]\nnews-home-url=www.a\n",
         {{"news-home-url", "http://a"}},
         "",
         ini + ":2: news-home-url: 'www.a' is not an http:// address"},
        {"movie folder missing",
         "",
         {{"movie-dir", "no-such"}},
         "",
         "--movie-dir: folder '" + scratch + "/no-such' does not exist"},
        {"movie folder in the file",
         "[show]\nmovie-dir=/no/such/movies\n",
         {},
         "",
         ini + ":2: movie-dir: folder '/no/such/movies' does not exist"},
        {"movie folder is a file",
         "",
         {{"movie-dir", "a-file"}},
         "",
         "--movie-dir: '" + scratch + "/a-file' is not a folder"},
        {"drive root is a file",
         "",
         {{"drive-root", "a-file"}},
         "",
         "--drive-root: '" + scratch + "/a-file' is not a folder"},
        {"metrics folder missing",
         "",
         {{"metrics-file", "gone/m.prom"}},
         "",
         "--metrics-file: folder '" + scratch + "/gone' does not exist"},
        {"metrics file is a folder",
         "",
         {{"metrics-file", "a-folder"}},
         "",
         "--metrics-file: '" + scratch + "/a-folder' is a folder, not a file"},
        {"seconds not a number",
         "",
         {{"screenshot-every", "often"}},
         "",
         "--screenshot-every: 'often' is not a number of seconds from 1 to 86400"},
        {"seconds zero",
         "",
         {{"screenshot-every", "0"}},
         "",
         "--screenshot-every: '0' is not a number of seconds from 1 to 86400"},
        {"seconds with a unit",
         "[show]\nscreenshot-every=30s\n",
         {},
         "",
         ini + ":2: screenshot-every: '30s' is not a number of seconds from 1 to 86400"},
        {"show hours with a bad time",
         "",
         {{"show-hours", "mon-fri 7-22"}},
         "",
         "--show-hours: 'mon-fri 7-22': '7-22' is not a range of times HH:MM-HH:MM"},
        {"show hours with a bad weekday",
         "[show]\nshow-hours=mo-fr 07:00-22:00\n",
         {},
         "",
         ini + ":2: show-hours: 'mo-fr 07:00-22:00': 'mo-fr' is not a weekday (mon to sun) or a "
               "range of them"},
        {"named config missing",
         "",
         {},
         "nowhere.ini",
         "cannot read config file " + scratch + "/nowhere.ini: no such file"},
        {"config is a folder",
         "",
         {},
         "a-folder",
         "cannot read config file " + scratch + "/a-folder: it is a folder"},
        {"config is a device",
         "",
         {},
         "/dev/zero",
         "cannot read config file /dev/zero: it is a device, not a regular file"},
        {"drive root is the root folder",
         "",
         {{"drive-root", "/"}},
         "",
         "--drive-root: '/' is the root folder; the drives need a folder of their own"},
        {"drive root is the home folder",
         "",
         {{"drive-root", "home/"}},
         "",
         "--drive-root: '" + scratch + "/home' holds the home folder " + scratch +
             "/home; the drives need a folder of their own"},
        {"drive root holds the home folder",
         "[show]\ndrive-root=" + scratch + "/home/..\n",
         {},
         "",
         ini + ":2: drive-root: '" + scratch + "' holds the home folder " + scratch +
             "/home; the drives need a folder of their own"},
        {"drive root through a link to the home folder's parent",
         "",
         {{"drive-root", "link-to-scratch"}},
         "",
         "--drive-root: '" + scratch + "/link-to-scratch' holds the home folder " + scratch +
             "/home; the drives need a folder of their own"},
        {"drive root is a system folder",
         "",
         {{"drive-root", "/etc"}},
         "",
         "--drive-root: '/etc' is a system folder (/etc); the drives need a folder of their own"},
        {"drive root in a system folder",
         "",
         {{"drive-root", "/proc/self"}},
         "",
         "--drive-root: '/proc/self' is a system folder (/proc); the drives need a folder of "
         "their own"},
        {"drive root is /var itself",
         "[show]\ndrive-root=/var/\n",
         {},
         "",
         ini + ":2: drive-root: '/var' is a system folder (/var); the drives need a folder of "
               "their own"},
        {"drive root is a device",
         "",
         {{"drive-root", "/dev/null"}},
         "",
         "--drive-root: '/dev/null' is not a folder"},
        {"drive root is the state folder",
         "",
         {{"drive-root", "state/newstv"}},
         "",
         "--drive-root: '" + scratch + "/state/newstv' lies in the show's state folder " + scratch +
             "/state/newstv (its log); the drives need a folder of their own"},
        {"drive root holds the state folder",
         "",
         {{"drive-root", "state"}},
         "",
         "--drive-root: '" + scratch + "/state' holds the show's state folder " + scratch +
             "/state/newstv (its log); the drives need a folder of their own"},
        {"metrics file is a device",
         "",
         {{"metrics-file", "/dev/null"}},
         "",
         "--metrics-file: '/dev/null' is not a regular file"},
        {"metrics file is a link",
         "",
         {{"metrics-file", "link-to-metrics"}},
         "",
         "--metrics-file: '" + scratch + "/link-to-metrics' is a symbolic link"},
        {"carriage return in a value of the file",
         "[show]\nnews-home-url=x\rfake line\n",
         {},
         "",
         ini + ":2: news-home-url: 'x\\rfake line' is not an http:// address"},
        {"line feed in an address on the command line",
         "",
         {{"news-home-url", "http://a\n2026-01-01 12:00:00 forged"}},
         "",
         "--news-home-url: 'http://a\\n2026-01-01 12:00:00 forged' holds a control character"},
        {"escape in an unknown key",
         "[show]\nnews\x1b[2J=http://a\n",
         {},
         "",
         ini + ":2: unknown key 'news\\x1b[2J'"},
        {"escape in a section",
         "[sh\x1b]2;x\x07ow]\n",
         {},
         "",
         ini + ":1: unknown section [sh\\x1b]2;x\\x07ow] (the settings belong in [show])"},
    };
    // The home folder is the scratch folder's; a link leads to the scratch
    // folder itself, so a drive root below the link holds the home folder.
    ScopedEnv home("HOME", Dir("home").string());
    ScopedEnv state("XDG_STATE_HOME", (scratch_.Path() / "state").string());
    fs::create_directory_symlink(scratch_.Path(), scratch_.Path() / "link-to-scratch");
    // A link planted where the metrics would go, to a file of someone else's.
    fs::create_symlink(scratch_.Path() / "elsewhere.prom", scratch_.Path() / "link-to-metrics");
    for (const Case& c : cases) {
        fs::remove_all(config_home_);
        if (!c.config.empty()) WriteConfig(c.config);
        const auto loaded = Load(c.command_line, c.named_config);
        EXPECT_EQ(loaded.error, c.error) << c.name;
        EXPECT_EQ(loaded.error.find('\n'), std::string::npos) << c.name;
    }
}

TEST_F(RunSettings, HelpShowsEveryOptionWithItsValueAndWhereItComesFrom) {
    const std::string ini = WriteConfig("[show]\nadvert-page-url=http://ads.example/index.html\n");
    const auto loaded = Load({{"news-home-url", "http://cli.example"}});
    ASSERT_EQ(loaded.error, "");
    const std::string help = app::HelpText(loaded, "9.9.9");
    for (const auto& info : app::SettingInfos()) {
        EXPECT_NE(help.find(std::string("--") + info.name + "="), std::string::npos) << info.name;
    }
    for (const char* expected : {"newstv 9.9.9", "--config=FILE", "--help", "--version",
                                 "now: http://cli.example (command line)"}) {
        EXPECT_NE(help.find(expected), std::string::npos) << expected << "\n" << help;
    }
    EXPECT_NE(help.find("now: http://ads.example/index.html (config file " + ini + " line 2)"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find(std::string("now: ") + app::settings::kChannelPageUrl + " (build default)"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("now: " + kit::GetCurrentDir() + " (default: the current directory)"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("now: " + ini + " (read)"), std::string::npos) << help;
    EXPECT_NE(help.find("now: always (default)"), std::string::npos) << help;
    const auto hours = Load({{"show-hours", "mon-fri 07:00-22:00"}});
    EXPECT_NE(app::HelpText(hours, "9.9.9").find("now: mon-fri 07:00-22:00 (command line)"),
              std::string::npos);
}

TEST_F(RunSettings, ADriveRootBesideOrBelowTheHomeFolderIsTaken) {
    ScopedEnv home("HOME", Dir("home").string());
    ScopedEnv state("XDG_STATE_HOME", (scratch_.Path() / "state").string());
    for (const std::string root : {"home/drives", "home-2", "elsewhere/drives", "state-2"}) {
        const auto loaded = Load({{"drive-root", root}});
        EXPECT_EQ(loaded.error, "") << root;
        EXPECT_EQ(loaded.settings[Setting::DriveRoot], (scratch_.Path() / root).string());
    }
}

TEST_F(RunSettings, AKeyGivenTwiceIsNamedWithBothLinesAndTheLaterCounts) {
    const std::string ini = WriteConfig(
        "[show]\n"
        "news-home-url=http://first.example\n"
        "advert-page-url=http://ads.example/index.html\n"
        "news-home-url=http://second.example\n"
        "news-home-url=http://third.example\n");
    const auto loaded = Load();
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.settings[Setting::NewsHomeUrl], "http://third.example");
    EXPECT_EQ(loaded.warnings,
              (std::vector<std::string>{
                  ini + ":4: news-home-url is given twice, on line 2 and line 4; line 4 counts",
                  ini + ":5: news-home-url is given twice, on line 4 and line 5; line 5 counts"}));
    EXPECT_TRUE(Load({}, ini).warnings.size() == 2u) << "a named file too";
}

TEST_F(RunSettings, ApplyingHandsTheValuesToTheShow) {
    const fs::path movies = Dir("movies");
    const fs::path drives = scratch_.Path() / "elsewhere" / "drives";
    const auto loaded = Load({{"news-home-url", "http://cli.example"},
                              {"advert-page-url", "http://ads.example/index.html"},
                              {"channel-page-url", "http://ads.example/indexauto.html"},
                              {"popup-title-marker", "http://img.example/"},
                              {"drive-root", drives.string()},
                              {"movie-dir", movies.string()},
                              {"screenshot-dir", "shots/today"}});
    ASSERT_EQ(loaded.error, "");
    const fs::path before = fs::current_path();
    app::ShowContext context;
    ASSERT_EQ(app::ApplySettings(loaded.settings, context), "");
    EXPECT_EQ(context.NewsHomeUrl, "http://cli.example");
    EXPECT_EQ(context.AdvertPageUrl, "http://ads.example/index.html");
    EXPECT_EQ(context.ChannelPageUrl, "http://ads.example/indexauto.html");
    EXPECT_EQ(context.PopupTitleMarker, "http://img.example/");
    EXPECT_EQ(context.drives.MapPath("c:\\news.dat"), drives / "c" / "news.dat");
    EXPECT_EQ(context.movie_folder, movies) << "the channel's folder";
    EXPECT_EQ(fs::current_path(), before) << "the process stays where it was started";
    EXPECT_TRUE(fs::is_directory(scratch_.Path() / "shots" / "today"));
}

// Without a movie folder the channel's is the one the program started in; a
// movie folder it could not name to its players is refused before any
// window opens.
TEST_F(RunSettings, TheMovieFolderIsTheCurrentOneUnlessGivenAndMustBeNamedInUtf8) {
    app::ShowContext context;
    ASSERT_EQ(app::ApplySettings(Load({}).settings, context), "");
    EXPECT_EQ(context.movie_folder, fs::current_path());

    const fs::path latin1 = Dir("caf\xE9");
    const auto loaded = Load({{"movie-dir", latin1.string()}});
    ASSERT_EQ(loaded.error, "");
    app::ShowContext refused;
    const std::string error = app::ApplySettings(loaded.settings, refused);
    EXPECT_EQ(error.rfind("--movie-dir: '", 0), 0u) << error;
    EXPECT_NE(error.find("caf"), std::string::npos) << error;
    EXPECT_TRUE(error.ends_with("' has a name that is not UTF-8 text")) << error;
    EXPECT_TRUE(refused.movie_folder.empty());
}

TEST(DisplayPlatform, XWaylandUnlessTheUserChoseAPlatform) {
    struct Case {
        const char* qpa;
        bool option;
        const char* wayland;
        bool xwayland;
    } cases[] = {
        {nullptr, false, "wayland-0", true},
        {"", false, "wayland-0", true},
        {"wayland", false, "wayland-0", false},
        {"xcb", false, "wayland-0", false},
        {nullptr, true, "wayland-0", false},
        {nullptr, false, nullptr, false},
        {nullptr, false, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::ShouldUseXWayland(c.qpa, c.option, c.wayland), c.xwayland)
            << (c.qpa ? c.qpa : "(unset)") << " " << c.option << " "
            << (c.wayland ? c.wayland : "(unset)");
    }
}

}  // namespace
