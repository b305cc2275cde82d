// newstv's command line and config file, without a display: help, version,
// and the one-line refusals of bad input (exit code 2) that come before any
// window. Without a display a program that went on to open a window would
// abort instead, so exit code 2 with its line also says no window opened.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>

#include "state/settings.h"
#include "process/child_process.h"

namespace process_testing {
namespace {

class ProgramSettings : public ::testing::Test {
  protected:
    Scratch scratch_;
    Newstv newstv_{scratch_};
};

TEST_F(ProgramSettings, HelpAndVersionWorkWithoutADisplay) {
    for (const char* option : {"--help", "-h"}) {
        Child help = newstv_.Run({option});
        EXPECT_FALSE(help.Crashed()) << option;
        EXPECT_EQ(help.ExitCode(), 0) << option << help.Err();
        const std::string& text = help.Out();
        for (const std::string expected :
             {"Usage: newstv [options]", "--news-home-url=URL", "--advert-page-url=URL",
              "--channel-page-url=URL", "--popup-title-marker=URL", "--drive-root=DIR",
              "--movie-dir=DIR", "--metrics-file=FILE", "--screenshot-dir=DIR",
              "--screenshot-every=SECONDS", "--config=FILE", "--version"}) {
            EXPECT_NE(text.find(expected), std::string::npos) << option << ": " << expected;
        }
        EXPECT_NE(
            text.find(std::string("now: ") + app::settings::kNewsHomeUrl + " (build default)"),
            std::string::npos)
            << text;
        EXPECT_NE(text.find("now: " + newstv_.MovieDir() + " (default: the current directory)"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("now: " + newstv_.ConfigFile() + " (not present)"), std::string::npos)
            << text;
    }
    Child version = newstv_.Run({"--version"});
    EXPECT_EQ(version.ExitCode(), 0) << version.Err();
    EXPECT_EQ(version.Out(), std::string("newstv ") + app::settings::kVersion + "\n");
}

TEST_F(ProgramSettings, HelpShowsTheCommandLineBeatingTheConfigFile) {
    scratch_.Write("config/newstv/newstv.ini",
                   "# lobby screen\n[show]\n"
                   "news-home-url=http://config.example:8080\n"
                   "advert-page-url=http://ads.example/index.html\n");
    Child help = newstv_.Run({"--help", "--news-home-url=http://cli.example:9090"});
    ASSERT_EQ(help.ExitCode(), 0) << help.Err();
    const std::string& text = help.Out();
    EXPECT_NE(text.find("now: http://cli.example:9090 (command line)"), std::string::npos) << text;
    EXPECT_NE(text.find("now: http://ads.example/index.html (config file " + newstv_.ConfigFile() +
                        " line 4)"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("config.example"), std::string::npos) << text;
    EXPECT_NE(text.find("now: " + newstv_.ConfigFile() + " (read)"), std::string::npos) << text;
}

TEST_F(ProgramSettings, BadInputGetsOneLineAndExitCodeTwoBeforeAnyWindow) {
    const std::string ini = newstv_.ConfigFile();
    const std::string scratch = scratch_.Path().string();
    scratch_.Dir("a-folder");
    struct Case {
        const char* name;
        std::string config;  // text of the default config file; "" for none
        QStringList arguments;
        std::string message;
    } cases[] = {
        {"unknown option",
         "",
         {"--news-home=http://a"},
         "newstv: unknown option --news-home (newstv --help lists the options)"},
        {"unknown key",
         "[show]\nnews-home-url=http://a\nnewshome=http://b\n",
         {},
         "newstv: " + ini + ":3: unknown key 'newshome'"},
        {"not an http address",
         "",
         {"--advert-page-url=https://ads.example/index.html"},
         "newstv: --advert-page-url: 'https://ads.example/index.html' is not an http:// address"},
        {"not an http address in the file",
         "[show]\npopup-title-marker=images.example/\n",
         {},
         "newstv: " + ini + ":2: popup-title-marker: 'images.example/' is not an http:// address"},
        {"unreadable config file (a folder)",
         "",
         {"--config=" + QString::fromStdString(scratch) + "/a-folder"},
         "newstv: cannot read config file " + scratch + "/a-folder: it is a folder"},
        {"missing config file",
         "",
         {"--config=lobby.ini"},
         "newstv: cannot read config file " + newstv_.MovieDir() + "/lobby.ini: no such file"},
        {"movie folder that does not exist",
         "",
         {"--movie-dir=/no/such/movies"},
         "newstv: --movie-dir: folder '/no/such/movies' does not exist"},
        {"movie folder in the file",
         "[show]\nmovie-dir=gone\n",
         {},
         "newstv: " + ini + ":2: movie-dir: folder '" + scratch +
             "/config/newstv/gone' does not exist"},
        {"config syntax",
         "[show]\nnews-home-url\n",
         {},
         "newstv: " + ini + ":2: expected key=value"},
        {"stray argument",
         "",
         {"http://a"},
         "newstv: unexpected argument 'http://a' (options are written --name=value)"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(scratch_.Path() / "config");
        if (!c.config.empty()) scratch_.Write("config/newstv/newstv.ini", c.config);
        Child run = newstv_.Run(c.arguments);
        EXPECT_FALSE(run.Crashed()) << c.name;
        EXPECT_EQ(run.ExitCode(), 2) << c.name;
        EXPECT_EQ(run.Err(), c.message + "\n") << c.name;
        EXPECT_EQ(run.Out(), "") << c.name;
    }
}

}  // namespace
}  // namespace process_testing

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
