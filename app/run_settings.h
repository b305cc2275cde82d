// The settings newstv runs with and where each comes from. In order of
// precedence: the command line (--news-home-url=...), the config file
// ($XDG_CONFIG_HOME/newstv/newstv.ini, or --config=FILE), the build-time
// defaults. With nothing given the show runs as built.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "state/show_context.h"

namespace app {

enum class Setting {
    NewsHomeUrl,
    AdvertPageUrl,
    ChannelPageUrl,
    PopupTitleMarker,
    DriveRoot,
    MovieDir,
    MetricsFile,
    ScreenshotDir,
    ScreenshotEvery,
    ShowHours,
    kCount
};
inline constexpr std::size_t kSettingCount = static_cast<std::size_t>(Setting::kCount);

struct SettingInfo {
    Setting setting;
    const char* name;        // the option without "--", and the config file's key
    const char* value_name;  // URL, DIR, FILE, SECONDS, HOURS
    const char* description;
};

// Every setting, in the order --help lists them.
const std::array<SettingInfo, kSettingCount>& SettingInfos();
const SettingInfo* FindSetting(std::string_view name);

// The values the program starts with. Texts are UTF-8 as given; paths are
// absolute. An empty path means the default (the current directory, the
// standard drive root) or that the feature is off.
struct Settings {
    std::array<std::string, kSettingCount> values;

    const std::string& operator[](Setting setting) const {
        return values[static_cast<std::size_t>(setting)];
    }
    std::string& operator[](Setting setting) { return values[static_cast<std::size_t>(setting)]; }
    int ScreenshotEverySeconds() const;
};

struct GivenValue {
    std::string name;
    std::string value;
};

struct SettingsSources {
    std::vector<GivenValue> command_line;  // in the order given
    std::string config_file;               // --config; empty: the default place
    std::filesystem::path current_dir;     // relative paths on the command line start here
};

struct LoadedSettings {
    Settings settings;
    // Where each value came from: "build default", "default", "command line",
    // "config file FILE line N".
    std::array<std::string, kSettingCount> origins;
    std::string config_file;  // the file read, or looked for
    bool config_file_read = false;
    std::string error;  // one line naming the option, or the file and line; empty: all is well
    // Lines about input that is used but looks like a slip (a key given twice).
    std::vector<std::string> warnings;
};

// $XDG_CONFIG_HOME/newstv/newstv.ini, else ~/.config/newstv/newstv.ini.
std::string DefaultConfigFile();

// Gathers the settings: build defaults, then the config file, then the
// command line. A missing config file at the default place is no error; one
// named by --config must be there. Every value given is checked, also one
// that a higher source overrides; a complaint quotes values with their
// control characters escaped, so it stays one line.
LoadedSettings LoadSettings(const SettingsSources& sources);

// The text of --help: every option with its value now and where it comes from.
std::string HelpText(const LoadedSettings& loaded, std::string_view version);

// Puts the settings to work before the windows are made: the four addresses
// and the movie folder (else the current directory) into the show's context,
// the drive root into the file layer, the screenshot folder made. Returns an error line, empty when
// all went well.
std::string ApplySettings(const Settings& settings, ShowContext& context);

}  // namespace app
