/*
 * Gathers the show's settings from three layers, each overriding the one before: the build's
 * defaults, the config file and the command line. The table kInfos ties each setting to its name,
 * and FindSetting uses it for config keys and options alike. Given values pass through Check,
 * which also rewrites paths to their absolute form, and the origin of each value is kept beside it
 * for HelpText. LoadSettings stops at the first error and changes nothing outside its result;
 * ApplySettings is the step that fills the show's context and makes the screenshot folder.
 */
#include "app/run_settings.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <map>
#include <optional>
#include <system_error>

#include "app/config_file.h"
#include "app/config_read.h"
#include "app/run_places.h"
#include "app/show_hours.h"
#include "kit/files.h"
#include "kit/log_file.h"
#include "kit/log_line.h"
#include "state/settings.h"
#include "state/show_context.h"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxScreenshotEvery = 86400;
constexpr int kDefaultScreenshotEvery = 60;

// The order here is the order of the help text. Lookups go by the name or the setting field, not
// by position.
const std::array<SettingInfo, kSettingCount> kInfos{{
    {Setting::NewsHomeUrl, "news-home-url", "URL", "Front page of the news portal"},
    {Setting::AdvertPageUrl, "advert-page-url", "URL", "Page of the advert strip"},
    {Setting::ChannelPageUrl, "channel-page-url", "URL", "Page of the animation channel's strip"},
    {Setting::PopupTitleMarker, "popup-title-marker", "URL",
     "Windows whose title holds this address are closed as pop-ups"},
    {Setting::DriveRoot, "drive-root", "DIR",
     "Folder of the program's drives (c:\\news.dat is DIR/c/news.dat)"},
    {Setting::MovieDir, "movie-dir", "DIR",
     "The animation channel's folder: its .swf movies and down.ini"},
    {Setting::MetricsFile, "metrics-file", "FILE",
     "Write the show's counts here every 30 s (Prometheus text format)"},
    {Setting::ScreenshotDir, "screenshot-dir", "DIR",
     "Save a PNG of both windows here, keeping the last 10"},
    {Setting::ScreenshotEvery, "screenshot-every", "SECONDS",
     "Seconds between two screenshots (1 to 86400)"},
    {Setting::ShowHours, "show-hours", "HOURS",
     "When the show runs, e.g. 'mon-fri 07:00-22:00; sat 09:00-18:00'; outside, the display "
     "sleeps"},
}};

enum class Kind { Address, Folder, ExistingFolder, OutputFile, Seconds, Hours };

// A setting not named here is checked as an http address, so a new one of another kind needs its
// own case.
Kind KindOf(Setting setting) {
    switch (setting) {
        case Setting::DriveRoot:
        case Setting::ScreenshotDir:
            return Kind::Folder;
        case Setting::MovieDir:
            return Kind::ExistingFolder;
        case Setting::MetricsFile:
            return Kind::OutputFile;
        case Setting::ScreenshotEvery:
            return Kind::Seconds;
        case Setting::ShowHours:
            return Kind::Hours;
        default:
            return Kind::Address;
    }
}

std::string Escaped(std::string_view text) {
    return kit::EscapeControls(text);
}

// A value as a complaint quotes it: on the complaint's one line, whatever it holds.
std::string Quoted(std::string_view text) {
    return "'" + Escaped(text) + "'";
}

bool HoldsControl(std::string_view text) {
    for (const char c : text) {
        // The cast matters where char is signed: the bytes of UTF-8 letters would be negative
        // there and count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// True when `inner` is `outer` or lies inside it (both canonical).
bool Within(const fs::path& inner, const fs::path& outer) {
    // Compares whole path components, not letters: /home/ab does not lie in /home/a, though its
    // text begins the same way.
    const auto [in_inner, in_outer] =
        std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return in_inner == outer.end();
}

// Why the folder cannot be the drive root: the browsers show any file under
// it as a local page, so it must not hold the home folder (or everything),
// a system folder, or the show's own log.
std::string UnfitDriveRoot(const fs::path& root) {
    std::error_code ec;
    // Resolves links and dots in the part of the path that exists, so a link to a system folder is
    // judged by its target. The drive folder itself need not exist yet.
    const fs::path real = fs::weakly_canonical(root, ec);
    if (ec) return "";
    if (real == real.root_path())
        return " is the root folder; the drives need a folder of their own";
    for (const char* system :
         {"/etc", "/proc", "/sys", "/dev", "/usr", "/boot", "/bin", "/sbin", "/lib", "/var"}) {
        const fs::path folder = fs::weakly_canonical(system, ec);
        if (ec) continue;
        // Below /var live the folders of services, the drives' among them.
        const bool unfit =
            std::string_view(system) == "/var" ? real == folder : Within(real, folder);
        if (unfit) {
            return " is a system folder (" + std::string(system) +
                   "); the drives need a folder of their own";
        }
    }
    if (const fs::path home = HomeFolder(); !home.empty()) {
        const fs::path real_home = fs::weakly_canonical(home, ec);
        // The test asks whether home lies in the root, not the reverse: with home /home/ann, the
        // root /home is refused and /home/ann/drives passes.
        if (!ec && Within(real_home, real)) {
            return " holds the home folder " + Escaped(home.string()) +
                   "; the drives need a folder of their own";
        }
    }
    if (const fs::path log = kit::DefaultLogFilePath(); !log.empty()) {
        const fs::path state = fs::weakly_canonical(log.parent_path(), ec);
        // Both directions are refused: a root inside the state folder, and a root that contains
        // it.
        if (!ec && (Within(real, state) || Within(state, real))) {
            return std::string(Within(real, state) ? " lies in" : " holds") +
                   " the show's state folder " + Escaped(state.string()) +
                   " (its log); the drives need a folder of their own";
        }
    }
    return "";
}

// Empty for anything but a plain whole number in range. "60" gives 60; "60s" leaves text unread,
// "86401" is too large, and an empty text or an overflowing number fails in from_chars.
std::optional<int> Seconds(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 1 || value > kMaxScreenshotEvery) return std::nullopt;
    return value;
}

// Checks one value and brings it to the form the program uses (absolute
// paths). Returns the complaint, empty when the value is sound.
std::string Check(Setting setting, std::string& value, const fs::path& base) {
    const Kind kind = KindOf(setting);
    if (kind == Kind::Address) {
        const bool http = value.rfind("http://", 0) == 0 && value.size() > 7 && value[7] != '/';
        if (!http) return Quoted(value) + " is not an http:// address";
        return HoldsControl(value) ? Quoted(value) + " holds a control character" : "";
    }
    if (kind == Kind::Seconds) {
        return Seconds(value) ? "" : Quoted(value) + " is not a number of seconds from 1 to 86400";
    }
    if (kind == Kind::Hours) {
        // Parsed here just for its complaint; the setting keeps the text as it was given.
        const std::string error = ParseShowHours(value).error;
        return error.empty() ? "" : Quoted(value) + ": " + Escaped(error);
    }
    if (value.empty()) return "";  // the default, or off
    fs::path path(value);
    // Relative paths start from base, which is the config file's folder for its entries and the
    // current directory for command line options.
    if (path.is_relative()) path = base / path;
    path = path.lexically_normal();
    // Normalising keeps a trailing slash, which would make the last component empty.
    // "/srv/x/../drives/" becomes "/srv/drives/" and then "/srv/drives"; "/" stays as it is.
    if (!path.has_filename() && path.has_parent_path()) path = path.parent_path();
    // Stored before the checks, so complaints quote the full path that was looked at.
    value = path.string();
    std::error_code ec;
    switch (kind) {
        case Kind::Folder:
            // A folder that does not exist yet is accepted; something else under that name is not.
            if (fs::exists(path, ec) && !fs::is_directory(path, ec)) {
                return Quoted(value) + " is not a folder";
            }
            if (setting == Setting::DriveRoot) {
                if (const std::string unfit = UnfitDriveRoot(path); !unfit.empty()) {
                    return Quoted(value) + unfit;
                }
            }
            return "";
        case Kind::ExistingFolder:
            if (!fs::exists(path, ec)) return "folder " + Quoted(value) + " does not exist";
            if (!fs::is_directory(path, ec)) return Quoted(value) + " is not a folder";
            return "";
        case Kind::OutputFile:
            if (fs::is_directory(path, ec)) return Quoted(value) + " is a folder, not a file";
            // Written as a new file renamed onto the name: a device (or a
            // link) there would be replaced, not written.
            if (const fs::file_status status = fs::symlink_status(path, ec);
                fs::exists(status) && !fs::is_regular_file(status)) {
                return Quoted(value) +
                       (fs::is_symlink(status) ? " is a symbolic link" : " is not a regular file");
            }
            // The file may be missing but its folder may not, as nothing here creates it.
            if (!fs::is_directory(path.parent_path(), ec)) {
                return "folder " + Quoted(path.parent_path().string()) + " does not exist";
            }
            return "";
        default:
            return "";
    }
}

// Settings not set here stay empty, which stands for off, always or a default worked out later, as
// HelpText spells out.
Settings BuildDefaults() {
    Settings settings;
    settings[Setting::NewsHomeUrl] = settings::kNewsHomeUrl;
    settings[Setting::AdvertPageUrl] = settings::kAdvertPageUrl;
    settings[Setting::ChannelPageUrl] = settings::kChannelPageUrl;
    settings[Setting::PopupTitleMarker] = settings::kPopupTitleMarker;
    settings[Setting::DriveRoot] = settings::kDriveRoot;
    settings[Setting::ScreenshotEvery] = std::to_string(kDefaultScreenshotEvery);
    return settings;
}

}  // namespace

int Settings::ScreenshotEverySeconds() const {
    // The fallback serves Settings objects whose value was never checked or is empty; a value that
    // passed Check always parses.
    return Seconds((*this)[Setting::ScreenshotEvery]).value_or(kDefaultScreenshotEvery);
}

const std::array<SettingInfo, kSettingCount>& SettingInfos() {
    return kInfos;
}

// Null when no setting has that name. The pointer leads into the static table and stays valid for
// the whole program.
const SettingInfo* FindSetting(std::string_view name) {
    for (const auto& info : kInfos) {
        if (name == info.name) return &info;
    }
    return nullptr;
}

std::string DefaultConfigFile() {
    fs::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // With neither variable usable the result is /.config/newstv/newstv.ini. A relative HOME
        // gives a relative path, which LoadSettings completes from the current directory.
        base = fs::path(home && *home ? home : "/") / ".config";
    }
    return (base / "newstv" / "newstv.ini").string();
}

LoadedSettings LoadSettings(const SettingsSources& sources) {
    LoadedSettings loaded;
    loaded.settings = BuildDefaults();
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        // Relies on the order of the Setting values: those up to DriveRoot take their defaults
        // from the build. An empty one among them is marked "default", so the build's rule at the
        // end passes it by.
        const bool from_build =
            static_cast<Setting>(i) <= Setting::DriveRoot && !loaded.settings.values[i].empty();
        loaded.origins[i] = from_build ? "build default" : "default";
    }
    const bool named = !sources.config_file.empty();
    fs::path config = named ? fs::path(sources.config_file) : fs::path(DefaultConfigFile());
    if (config.is_relative()) config = sources.current_dir / config;
    loaded.config_file = config.lexically_normal().string();

    std::string text;
    std::string why;
    switch (ReadConfigFile(loaded.config_file, text, why)) {
        case ConfigRead::Missing:
            // A config file that was asked for by name must exist; the one at the default place
            // may be missing, and the defaults then stand.
            if (named) {
                loaded.error =
                    "cannot read config file " + Escaped(loaded.config_file) + ": no such file";
                return loaded;
            }
            break;
        case ConfigRead::Failed:
            loaded.error = "cannot read config file " + Escaped(loaded.config_file) + ": " + why;
            return loaded;
        case ConfigRead::Read: {
            loaded.config_file_read = true;
            const ConfigParse parse = ParseConfigText(text);
            if (!parse.error.empty()) {
                loaded.error = Escaped(loaded.config_file) + ":" +
                               std::to_string(parse.error_line) + ": " + parse.error;
                return loaded;
            }
            const fs::path base = fs::path(loaded.config_file).parent_path();
            std::map<std::string, int> first_line;
            for (const ConfigEntry& entry : parse.entries) {
                const std::string where =
                    Escaped(loaded.config_file) + ":" + std::to_string(entry.line);
                const SettingInfo* info = FindSetting(entry.key);
                if (!info) {
                    loaded.error = where + ": unknown key " + Quoted(entry.key);
                    return loaded;
                }
                // emplace leaves an existing entry alone and returns it, which gives the earlier
                // line for the warning.
                if (const auto [first, fresh] = first_line.emplace(entry.key, entry.line); !fresh) {
                    loaded.warnings.push_back(
                        where + ": " + entry.key + " is given twice, on line " +
                        std::to_string(first->second) + " and line " + std::to_string(entry.line) +
                        "; line " + std::to_string(entry.line) + " counts");
                    first->second = entry.line;
                }
                std::string value = entry.value;
                // An unsound value ends the loading even when a later line or the command line
                // would have replaced it.
                if (const std::string bad = Check(info->setting, value, base); !bad.empty()) {
                    loaded.error = where + ": " + info->name + ": " + bad;
                    return loaded;
                }
                loaded.settings[info->setting] = value;
                loaded.origins[static_cast<std::size_t>(info->setting)] =
                    "config file " + loaded.config_file + " line " + std::to_string(entry.line);
            }
            break;
        }
    }

    // Runs after the config file, so these values overwrite both the setting and its origin. When
    // an option is repeated, the last one counts.
    for (const GivenValue& given : sources.command_line) {
        const SettingInfo* info = FindSetting(given.name);
        if (!info) {
            loaded.error = "unknown option --" + Escaped(given.name);
            return loaded;
        }
        std::string value = given.value;
        if (const std::string bad = Check(info->setting, value, sources.current_dir);
            !bad.empty()) {
            loaded.error = std::string("--") + info->name + ": " + bad;
            return loaded;
        }
        loaded.settings[info->setting] = value;
        loaded.origins[static_cast<std::size_t>(info->setting)] = "command line";
    }
    // The build's drive root is held to the same rule as a given one.
    const std::size_t drive_root = static_cast<std::size_t>(Setting::DriveRoot);
    // Checked last, when it is known whether the build's value is still in use: an unfit one does
    // no harm once the config file or the command line has given another.
    if (std::string value = loaded.settings.values[drive_root];
        !value.empty() && loaded.origins[drive_root] == "build default") {
        if (const std::string bad = Check(Setting::DriveRoot, value, sources.current_dir);
            !bad.empty()) {
            loaded.error = "drive root of the build (NEWSTV_DRIVE_ROOT): " + bad;
        }
    }
    return loaded;
}

std::string HelpText(const LoadedSettings& loaded, std::string_view version) {
    constexpr std::size_t kColumn = 30;
    std::string help;
    auto option = [&help](std::string left, std::string_view right) {
        left = "  " + left;
        help += left;
        // Asks for at least two spaces before the description. A left part of 28 characters is
        // padded with 2; one of 29 sends the description to the next line, at the same column.
        if (left.size() + 1 < kColumn) {
            help += std::string(kColumn - left.size(), ' ');
        } else {
            help += "\n" + std::string(kColumn, ' ');
        }
        help += right;
        help += '\n';
    };
    // Values and origins can hold text from outside, such as a file name, so they are escaped to
    // keep each on its line.
    auto now = [&help](std::string_view value, std::string_view origin) {
        help += std::string(kColumn, ' ') + "now: " + kit::EscapeControls(value) + " (" +
                kit::EscapeControls(origin) + ")\n";
    };
    help += "Usage: newstv [options]\n";
    help += "newstv " + std::string(version) +
            ": an unattended news show with an animation channel.\n\n";
    help += "Options, each with the value in use now and where it comes from (the command\n";
    help += "line beats the config file, which beats the build):\n";
    const Settings& settings = loaded.settings;
    for (const SettingInfo& info : kInfos) {
        option(std::string("--") + info.name + "=" + info.value_name, info.description);
        const std::string& value = settings[info.setting];
        const std::string& origin = loaded.origins[static_cast<std::size_t>(info.setting)];
        // An empty value is shown as what it leads to, not as a blank. The drive and movie folders
        // are worked out here for that, so these lines must agree with what ApplySettings and the
        // show do.
        if (!value.empty()) {
            now(value, origin);
        } else if (info.setting == Setting::DriveRoot) {
            now(kit::Drives::OfUser().Root().string(), "default: $XDG_DATA_HOME/newstv/drives");
        } else if (info.setting == Setting::MovieDir) {
            now(kit::GetCurrentDir(), "default: the current directory");
        } else if (info.setting == Setting::ShowHours) {
            now("always", origin);
        } else {
            now("none", origin + ": off");
        }
    }
    option("--config=FILE", "Config file: INI, section [show], keys as the options without --");
    now(loaded.config_file, loaded.config_file_read ? "read" : "not present");
    option("-h, --help", "Show this help");
    option("-v, --version", "Show the version");
    option("--restore-display",
           "Put back the screen saver and display power a show that did not end cleanly left "
           "changed, and exit (the unit runs it after the show)");
    help += "\nQt's own options (such as -platform xcb) are passed on to Qt.\n";
    return help;
}

// Returns a complaint, or an empty text when all went well. The addresses and drives are already
// in the context when a later step fails, so a complaint does not mean that the context is
// unchanged.
std::string ApplySettings(const Settings& settings, ShowContext& context) {
    UseAddresses(context, settings[Setting::NewsHomeUrl], settings[Setting::AdvertPageUrl],
                 settings[Setting::ChannelPageUrl], settings[Setting::PopupTitleMarker]);
    // An empty root leaves the drives that the context already has.
    if (!settings[Setting::DriveRoot].empty())
        context.drives = kit::Drives(settings[Setting::DriveRoot]);
    std::error_code ec;
    if (const std::string& shots = settings[Setting::ScreenshotDir]; !shots.empty()) {
        // A folder that is already there is no error; missing parents are made as well.
        fs::create_directories(shots, ec);
        if (ec)
            return "--screenshot-dir: cannot make folder " + Quoted(shots) + ": " + ec.message();
    }
    const std::string& movies = settings[Setting::MovieDir];
    if (movies.empty()) {
        context.movie_folder = fs::current_path(ec);
        return "";
    }
    // The channel reads and writes its files there, and names them to the
    // players in the program's text: the folder must be searchable and have
    // a name in the file system's encoding (UTF-8).
    if (::access(movies.c_str(), X_OK) != 0) {
        return "--movie-dir: cannot enter " + Quoted(movies) + ": " +
               std::error_code(errno, std::generic_category()).message();
    }
    if (!kit::ProgramName(movies)) {
        return "--movie-dir: " + Quoted(movies) + " has a name that is not UTF-8 text";
    }
    // Set only after both checks, so a refused folder never reaches the context.
    context.movie_folder = movies;
    return "";
}

}  // namespace app
