// newstv's command line and config file, without a display: help, version,
// and the one-line refusals of bad input (exit code 2) that come before any
// window. Without a display a program that went on to open a window would
// abort instead, so exit code 2 with its line also says no window opened.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <sys/stat.h>

#include <filesystem>

#include "process/child_process.h"
#include "state/settings.h"

namespace process_testing {
namespace {

// Runs newstv as a child process against a scratch home and checks how it settles its settings
// from two sources: the config file written under the scratch folder and the arguments given on
// the command line. A test writes its config file first, then starts the program, lets it end, and
// compares the exit code and the text gathered from stdout and stderr. gtest builds a new fixture
// for each test, so no config file passes from one test to the next.
class ProgramSettings : public ::testing::Test {
  protected:
    // Declared before newstv_, which keeps a reference to it: members are built in this order and
    // destroyed in reverse, so the folder outlives its user.
    Scratch scratch_;
    Newstv newstv_{scratch_};
};

TEST_F(ProgramSettings, HelpAndVersionWorkWithoutADisplay) {
    for (const char* option : {"--help", "-h"}) {
        Child help = newstv_.Run({option});
        EXPECT_FALSE(help.Crashed()) << option;
        EXPECT_EQ(help.ExitCode(), 0) << option << help.Err();
        // A reference into help's own buffer, so it is only good while help lives.
        const std::string& text = help.Out();
        for (const std::string expected :
             {"Usage: newstv [options]", "--news-home-url=URL", "--advert-page-url=URL",
              "--channel-page-url=URL", "--popup-title-marker=URL", "--drive-root=DIR",
              "--movie-dir=DIR", "--metrics-file=FILE", "--screenshot-dir=DIR",
              "--screenshot-every=SECONDS", "--show-hours=HOURS", "--config=FILE", "--version",
              "--restore-display"}) {
            EXPECT_NE(text.find(expected), std::string::npos) << option << ": " << expected;
        }
        // The expected address comes from settings.h, so a changed build default needs no change
        // here. It counts because this test writes no config file and passes no address.
        EXPECT_NE(text.find(std::string("now: ")
                                .append(app::settings::kNewsHomeUrl)
                                .append(" (build default)")),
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
    // Compared whole: the name, the version and one line end, with nothing before or after.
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
    // The beaten value must not show up anywhere in the help, not even beside the one that won.
    EXPECT_EQ(text.find("config.example"), std::string::npos) << text;
    EXPECT_NE(text.find("now: " + newstv_.ConfigFile() + " (read)"), std::string::npos) << text;
}

// Each row of the table is a run of its own. The checks on a row are EXPECTs, so one failing row
// does not keep the later ones from running.
TEST_F(ProgramSettings, BadInputGetsOneLineAndExitCodeTwoBeforeAnyWindow) {
    const std::string ini = newstv_.ConfigFile();
    const std::string scratch = scratch_.Path().string();
    scratch_.Dir("a-folder");
    struct Case {
        const char* name;
        std::string config;  // text of the default config file; "" for none
        QStringList arguments;
        // The whole expected stderr without its line end, which the comparison adds.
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
        {"show hours that are no hours",
         "",
         {"--show-hours=mon-fri 25:00-26:00"},
         "newstv: --show-hours: 'mon-fri 25:00-26:00': '25:00-26:00' is not a range of times "
         "HH:MM-HH:MM"},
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
        {"drive root of everything",
         "",
         {"--drive-root=/"},
         "newstv: --drive-root: '/' is the root folder; the drives need a folder of their own"},
        {"drive root of the home folder",
         "",
         {"--drive-root=" + QString::fromStdString(scratch) + "/home"},
         "newstv: --drive-root: '" + scratch + "/home' holds the home folder " + scratch +
             "/home; the drives need a folder of their own"},
        {"drive root of a system folder",
         "",
         {"--drive-root=/etc"},
         "newstv: --drive-root: '/etc' is a system folder (/etc); the drives need a folder of "
         "their own"},
        {"drive root in a system folder",
         "",
         {"--drive-root=/proc/1"},
         "newstv: --drive-root: '/proc/1' is a system folder (/proc); the drives need a folder of "
         "their own"},
        {"drive root of the show log's folder",
         "",
         {"--drive-root=" + QString::fromStdString(scratch) + "/state/newstv"},
         "newstv: --drive-root: '" + scratch + "/state/newstv' lies in the show's state folder " +
             scratch + "/state/newstv (its log); the drives need a folder of their own"},
        {"metrics file of a device",
         "",
         {"--metrics-file=/dev/null"},
         "newstv: --metrics-file: '/dev/null' is not a regular file"},
        {"config file that is a FIFO (no writer: a read would wait for ever)",
         "",
         {"--config=" + QString::fromStdString(scratch) + "/a-fifo"},
         "newstv: cannot read config file " + scratch +
             "/a-fifo: it is a FIFO, not a regular file"},
        {"endless config file",
         "",
         {"--config=/dev/zero"},
         "newstv: cannot read config file /dev/zero: it is a device, not a regular file"},
        {"config file over 1 MB",
         "",
         {"--config=" + QString::fromStdString(scratch) + "/huge.ini"},
         "newstv: cannot read config file " + scratch + "/huge.ini: it is over 1 MB"},
        {"carriage return in a value of the file",
         "[show]\nnews-home-url=x\rnewstv: fake line\n",
         {},
         "newstv: " + ini + ":2: news-home-url: 'x\\rnewstv: fake line' is not an http:// address"},
        {"line feed in an address",
         "",
         {"--news-home-url=http://a\nnewstv: fake line"},
         "newstv: --news-home-url: 'http://a\\nnewstv: fake line' holds a control character"},
    };
    // Made beside the config folder, not in it, because the loop deletes that folder before each
    // case. Without the FIFO its case could not show what it is for, hence the ASSERT.
    ASSERT_EQ(::mkfifo((scratch_.Path() / "a-fifo").c_str(), 0600), 0);
    // 7 bytes of "[show]" and its line end plus 1,048,576 of '#' make 1,048,583, just over the
    // limit. The long line is a comment, so the size is the only thing to refuse.
    scratch_.Write("huge.ini", "[show]\n" + std::string(1 << 20, '#'));
    for (const Case& c : cases) {
        // Takes away the file of the case before, so that "" really means no config file.
        // Otherwise the row after "unknown key" would still run with the bad key in place.
        std::filesystem::remove_all(scratch_.Path() / "config");
        if (!c.config.empty()) scratch_.Write("config/newstv/newstv.ini", c.config);
        Child run = newstv_.Run(c.arguments);
        EXPECT_FALSE(run.Crashed()) << c.name;
        EXPECT_EQ(run.ExitCode(), 2) << c.name;
        // Equality, not a search, so a second line of output fails the case. In the carriage
        // return and line feed rows the message holds a backslash and a letter in place of the raw
        // character, which keeps the forged "newstv: fake line" from starting a line of its own.
        EXPECT_EQ(run.Err(), c.message + "\n") << c.name;
        EXPECT_EQ(run.Out(), "") << c.name;
    }
}

TEST_F(ProgramSettings, WithoutAHomeFolderTheProgramSaysSoAndExitsWithTwo) {
    // Run takes only a Display and no environment, so a run without HOME has to be started and
    // waited for by hand.
    QProcessEnvironment environment = newstv_.Environment(Newstv::Display::None);
    environment.remove("HOME");
    Child run;
    newstv_.Start(run, {}, environment);
    // An exit code means something only once the process has ended, so the test stops here if it
    // has not.
    ASSERT_TRUE(run.WaitForExit(60000));
    EXPECT_EQ(run.ExitCode(), 2);
    EXPECT_EQ(run.Err(),
              "newstv: HOME is not set to a folder (the config file, the show log and the drives "
              "live there)\n");
}

TEST_F(ProgramSettings, AKeyGivenTwiceIsNamedWithBothLines) {
    scratch_.Write("config/newstv/newstv.ini",
                   "[show]\nnews-home-url=http://a.example\nnews-home-url=http://b.example\n");
    Child help = newstv_.Run({"--help"});
    EXPECT_EQ(help.ExitCode(), 0) << help.Err();
    // A repeated key is a warning, not a refusal: the line goes to stderr while the help still
    // prints and the exit code stays 0. The place named at the front is the later line, 3.
    EXPECT_EQ(help.Err(), "newstv: " + newstv_.ConfigFile() +
                              ":3: news-home-url is given twice, on line 2 and line 3; line 3 "
                              "counts\n");
    EXPECT_NE(help.Out().find("now: http://b.example"), std::string::npos) << help.Out();
}

}  // namespace
}  // namespace process_testing

int main(int argc, char** argv) {
    // Built before any test runs because the tests drive QProcess, and without the GUI part, so
    // the test program needs no display itself. Qt keeps referring to argc and argv, which live as
    // long as main does.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
