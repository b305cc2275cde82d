/*
 * Sorts the arguments in two steps: SplitOffQtOptions drops what belongs to Qt, then a
 * QCommandLineParser reads the rest against the options built from SettingInfos. Without the first
 * step the parser would call Qt's options unknown. Errors come back as text in the result, with
 * nothing printed and no exit, and the first one ends the reading. argv itself is not changed, so
 * QApplication still finds its options there.
 */
#include "app/qt/command_line.h"

#include <QCommandLineParser>
#include <QSet>
#include <QStringList>

#include <filesystem>
#include <system_error>

namespace app::qt {

namespace {

// Options QGuiApplication and QApplication take for themselves.
const QSet<QString> kQtOptionsWithValue = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qwindowgeometry",
                                           "qwindowtitle",
                                           "qwindowicon",
                                           "display",
                                           "geometry",
                                           "style",
                                           "stylesheet",
                                           "session",
                                           "name",
                                           "title",
                                           "visual"};
// These take no value, so the argument after one is kept.
const QSet<QString> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Chromium's own flags follow this one; they are all Qt WebEngine's.
const QString kWebEngineArgs = "--webEngineArgs";

struct Split {
    QStringList ours;
    bool platform_option = false;
};

Split SplitOffQtOptions(int argc, char** argv) {
    Split split;
    // The parser expects the program's name first and skips it.
    split.ours << QString::fromLocal8Bit(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Whatever follows is left out, newstv's own options too, so those must come before it.
        if (arg == kWebEngineArgs) break;
        if (arg.startsWith('-') && arg != "-" && arg != "--") {
            // Qt accepts one dash or two, so either is cut: -platform xcb, --platform xcb and
            // --platform=xcb all give platform.
            QString name = arg.mid(arg.startsWith("--") ? 2 : 1);
            const bool inline_value = name.contains('=');
            name = name.section('=', 0, 0);
            if (kQtOptionsWithValue.contains(name)) {
                if (name == "platform") split.platform_option = true;
                // Skipped so that xcb in "-platform xcb" is not reported as an unexpected
                // argument; a missing value at the end just ends the loop.
                if (!inline_value) ++i;  // its value
                continue;
            }
            if (kQtFlags.contains(name)) continue;
        }
        split.ours << arg;
    }
    return split;
}

QString Dashed(const QString& name) {
    return name.size() == 1 ? "-" + name : "--" + name;
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv) {
    CommandLine line;
    std::error_code ec;
    // The error_code form does not throw when the folder is gone; the path is then empty.
    line.sources.current_dir = std::filesystem::current_path(ec);

    const Split split = SplitOffQtOptions(argc, argv);
    line.platform_option = split.platform_option;

    QCommandLineParser parser;
    // A setting listed in SettingInfos becomes an option here without further code.
    for (const SettingInfo& info : SettingInfos()) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(info.name),
                                            QString::fromUtf8(info.description),
                                            QString::fromLatin1(info.value_name)));
    }
    const QCommandLineOption config("config", "Config file", "FILE");
    const QCommandLineOption help({"h", "help"}, "Help");
    const QCommandLineOption version({"v", "version"}, "Version");
    const QCommandLineOption restore_display("restore-display", "Restore the display");
    parser.addOption(config);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(restore_display);

    // parse only reports; process would print and exit by itself.
    if (!parser.parse(split.ours)) {
        const QStringList unknown = parser.unknownOptionNames();
        QString text =
            unknown.isEmpty() ? parser.errorText() : "unknown option " + Dashed(unknown.first());
        // Makes Qt's sentence fit before the bracket: "Missing value after '--config'." loses its
        // capital and its full stop.
        if (text.endsWith('.')) text.chop(1);
        if (!text.isEmpty()) text[0] = text[0].toLower();
        line.error = text.toStdString() + " (newstv --help lists the options)";
        return line;
    }
    if (!parser.positionalArguments().isEmpty()) {
        line.error = "unexpected argument '" + parser.positionalArguments().first().toStdString() +
                     "' (options are written --name=value)";
        return line;
    }
    line.help = parser.isSet(help);
    line.version = parser.isSet(version);
    line.restore_display = parser.isSet(restore_display);
    if (parser.isSet(config)) {
        line.sources.config_file = parser.value(config).toStdString();
        // Reached by "--config=", which is set but empty.
        if (line.sources.config_file.empty()) {
            line.error = "--config: no file named";
            return line;
        }
    }
    for (const SettingInfo& info : SettingInfos()) {
        const QString name = QString::fromLatin1(info.name);
        // Just the options given are passed on, so one given empty differs from one left out; of a
        // repeated one, value returns the last.
        if (parser.isSet(name)) {
            line.sources.command_line.push_back({info.name, parser.value(name).toStdString()});
        }
    }
    return line;
}

}  // namespace app::qt
