// newstv running on the test's display (Xvfb) against portal servers on free
// ports: a config file points it elsewhere without a rebuild, the command line
// beats the config file, one show per user, the metrics file and screenshots.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QImage>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "process/child_process.h"
#include "support/prometheus_text.h"

namespace process_testing {
namespace {

namespace fs = std::filesystem;
using Display = Newstv::Display;

constexpr int kStartMs = 120000;    // WebEngine on a busy machine
constexpr int kArticleMs = 600000;  // the first article captured and shown
const std::string kStarted = "show starts at ";

class ProgramRun : public ::testing::Test {
  protected:
    // Until a test names a portal, the show's addresses lead nowhere: the
    // build's defaults are the demo portal's, which the window tests run
    // on the same machine at the same time.
    ProgramRun() {
        scratch_.Write("config/newstv/newstv.ini",
                       "[show]\nnews-home-url=http://127.0.0.1:9\n"
                       "advert-page-url=http://127.0.0.1:9/index.html\n"
                       "channel-page-url=http://127.0.0.1:9/indexauto.html\n"
                       "popup-title-marker=http://127.0.0.1:9/\n");
    }
    void Start(Child& child, const QStringList& arguments = {},
               Display display = Display::Inherited) {
        newstv_.Start(child, arguments, newstv_.Environment(display));
    }
    static bool Started(Child& child) {
        return child.WaitFor([&] { return child.Err().find(kStarted) != std::string::npos; },
                             kStartMs);
    }

    Scratch scratch_;
    Newstv newstv_{scratch_};
};

TEST_F(ProgramRun, AConfigFileSendsTheShowToAPortalOnAnotherPort) {
    Portal portal(scratch_);
    scratch_.Write("config/newstv/newstv.ini", "[show]\n" + portal.ConfigLines());
    Child show;
    QProcessEnvironment environment = newstv_.Environment(Display::Inherited);
    environment.insert("WAYLAND_DISPLAY",
                       "wayland-test");  // a Wayland desktop, X11 through XWayland
    environment.remove("QT_QPA_PLATFORM");
    newstv_.Start(show, {}, environment);
    EXPECT_TRUE(portal.WaitForRequest("portal", "/", kStartMs)) << portal.Requests() << show.Err();
    EXPECT_TRUE(portal.WaitForRequest("maker", "/index.html", kStartMs)) << portal.Requests();
    EXPECT_TRUE(portal.WaitForRequest("maker", "/indexauto.html", kStartMs)) << portal.Requests();
    EXPECT_TRUE(show.Running()) << show.Err();
    EXPECT_NE(show.Err().find("newstv: Wayland session: running through XWayland"),
              std::string::npos)
        << show.Err();
    EXPECT_NE(show.Err().find(kStarted + portal.PortalUrl() +
                              " (settings: " + newstv_.ConfigFile() + ")"),
              std::string::npos)
        << show.Err();
    show.Terminate();
}

TEST_F(ProgramRun, TheCommandLineBeatsTheConfigFile) {
    Portal in_file(scratch_);
    Portal on_command_line(scratch_);
    scratch_.Write("config/newstv/newstv.ini", "[show]\n" + in_file.ConfigLines());
    Child show;
    Start(show, {QString::fromStdString("--news-home-url=" + on_command_line.PortalUrl())});
    EXPECT_TRUE(on_command_line.WaitForRequest("portal", "/", kStartMs))
        << on_command_line.Requests() << show.Err();
    // The other settings still come from the file.
    EXPECT_TRUE(in_file.WaitForRequest("maker", "/index.html", kStartMs)) << in_file.Requests();
    EXPECT_EQ(CountLines(in_file.Requests(), "portal GET / "), 0) << in_file.Requests();
    EXPECT_EQ(in_file.Requests().find("portal GET /\n"), std::string::npos) << in_file.Requests();
    show.Terminate();
}

TEST_F(ProgramRun, ASecondShowSaysSoAndExitsWithOneAndACrashedShowDoesNotBlockARestart) {
    Child first;
    Start(first);
    ASSERT_TRUE(Started(first)) << first.Err();

    // The second instance stops before Qt starts, so it needs no display.
    Child second = newstv_.Run({}, Display::None);
    EXPECT_FALSE(second.Crashed());
    EXPECT_EQ(second.ExitCode(), 1) << second.Err();
    EXPECT_NE(second.Err().find("newstv: newstv is already running for this user"),
              std::string::npos)
        << second.Err();
    EXPECT_TRUE(first.Running());

    first.Kill();  // as a crash ends it: the lock file stays behind
    Child restarted;
    Start(restarted);
    EXPECT_TRUE(Started(restarted)) << restarted.Err();
    restarted.Terminate();
}

// The names in folder that start with "newstv-" (the program's private folders).
std::vector<fs::path> PrivateFolders(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("newstv-", 0) == 0) found.push_back(entry);
    }
    return found;
}

TEST_F(ProgramRun, EachRunWorksInAPrivateFolderThatGoesAtTheEndOrAtTheNextStartAfterACrash) {
    struct Case {
        const char* name;
        bool runtime_folder;  // XDG_RUNTIME_DIR set (else: a fresh machine's root, a bare session)
    } cases[] = {{"runtime folder", true}, {"no runtime folder", false}};
    for (const Case& c : cases) {
        const fs::path tmp = scratch_.Dir(std::string("tmp-") + (c.runtime_folder ? "a" : "b"));
        const fs::path base = c.runtime_folder ? scratch_.Path() / "runtime" : tmp;
        QProcessEnvironment environment = newstv_.Environment(Display::Inherited);
        environment.insert("TMPDIR", QString::fromStdString(tmp.string()));
        if (!c.runtime_folder) environment.remove("XDG_RUNTIME_DIR");
        const fs::path lock = c.runtime_folder
                                  ? scratch_.Path() / "runtime" / "newstv.lock"
                                  : scratch_.Path() / "state" / "newstv" / "newstv.lock";

        Child first;
        newstv_.Start(first, {}, environment);
        ASSERT_TRUE(Started(first)) << c.name << first.Err();
        std::vector<fs::path> folders = PrivateFolders(base);
        ASSERT_EQ(folders.size(), 1u) << c.name;
        EXPECT_EQ(fs::status(folders[0]).permissions(), fs::perms::owner_all) << c.name;
        EXPECT_TRUE(fs::exists(lock)) << c.name;
        // The lock holds also where no runtime folder is.
        Child second;
        newstv_.Start(second, {}, [&] {
            QProcessEnvironment none = environment;
            none.remove("DISPLAY");
            return none;
        }());
        ASSERT_TRUE(second.WaitForExit(kStartMs)) << c.name;
        EXPECT_EQ(second.ExitCode(), 1) << c.name << second.Err();

        first.Kill();  // a crash: the folder stays behind
        EXPECT_TRUE(fs::exists(folders[0])) << c.name;
        Child restarted;
        newstv_.Start(restarted, {}, environment);
        ASSERT_TRUE(Started(restarted)) << c.name << restarted.Err();
        EXPECT_FALSE(fs::exists(folders[0])) << c.name << ": the crashed run's folder is gone";
        folders = PrivateFolders(base);
        ASSERT_EQ(folders.size(), 1u) << c.name;

        restarted.Terminate();  // as the service is stopped
        EXPECT_FALSE(restarted.Crashed()) << c.name << restarted.Err();
        EXPECT_EQ(restarted.ExitCode(), 0) << c.name << restarted.Err();
        EXPECT_TRUE(PrivateFolders(base).empty()) << c.name << ": gone with the program";
        EXPECT_TRUE(PrivateFolders(tmp).empty())
            << c.name << ": nothing left in the temporary folder";
    }
}

// Each new content of a metrics file a test read is kept for the test command,
// which runs Prometheus's own checker over them.
void KeepForPromtool(const std::string& text) {
    static std::string last;
    static int kept = 0;
    if (text.empty() || text == last) return;
    last = text;
    const fs::path folder(NEWSTV_METRICS_KEEP_DIR);
    fs::create_directories(folder);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test ? test->name() : "run") + "-" +
                             std::to_string(::getpid()) + "-" + std::to_string(++kept) + ".prom";
    std::ofstream(folder / name, std::ios::binary) << text;
}

// Reads the metrics file and checks it against the text format.
testing_support::PrometheusText ReadMetrics(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    KeepForPromtool(text.str());
    auto parsed = testing_support::ParsePrometheusText(text.str());
    EXPECT_EQ(parsed.error, "") << text.str();
    return parsed;
}

TEST_F(ProgramRun, TheMetricsFileIsPrometheusTextAndItsArticleCounterGrows) {
    Portal portal(scratch_);
    const std::string metrics = (scratch_.Dir("node-exporter") / "newstv.prom").string();
    scratch_.Write("config/newstv/newstv.ini",
                   "[show]\n" + portal.ConfigLines() + "metrics-file=" + metrics + "\n");
    Child show;
    Start(show);
    ASSERT_TRUE(show.WaitFor([&] { return fs::exists(metrics); }, kStartMs)) << show.Err();

    const auto first = ReadMetrics(metrics);
    for (const char* family :
         {"newstv_articles_started_total", "newstv_articles_shown_total",
          "newstv_articles_ended_total", "newstv_renderers_restarted_total",
          "newstv_popups_closed_total", "newstv_movies_played_total",
          "newstv_downloads_stored_total", "newstv_downloads_refused_total",
          "newstv_seconds_since_last_article_start", "newstv_resident_memory_bytes",
          "newstv_display_on", "newstv_show_paused", "newstv_blank_screenshots_total"}) {
        EXPECT_EQ(first.samples.count(family), 1u) << family;
    }
    EXPECT_EQ(first.types.count("newstv_entries_passed_over_total"), 1u);
    EXPECT_GT(first.samples.at("newstv_resident_memory_bytes"), 0);

    // Written again every 30 seconds; as articles are shown, the count grows.
    // An article scrolls at reading pace, slower still on a busy machine.
    const double shown_at_first = first.samples.at("newstv_articles_shown_total");
    double shown = shown_at_first;
    const bool grew = show.WaitFor(
        [&] {
            const auto now = ReadMetrics(metrics);
            if (!now.error.empty() || !now.samples.count("newstv_articles_shown_total")) {
                return false;
            }
            shown = now.samples.at("newstv_articles_shown_total");
            return shown > shown_at_first;
        },
        kArticleMs);
    EXPECT_TRUE(grew) << "articles shown: " << shown << "\n" << portal.Requests();

    // Each view of both windows is watched for frames by now; the article,
    // scrolling, is not frozen, and the show runs with the display on.
    const auto later = ReadMetrics(metrics);
    for (const char* view :
         {"window=\"main\",view=\"scroll_display\"", "window=\"main\",view=\"ticker\"",
          "window=\"channel\",view=\"movie\""}) {
        const std::string series = std::string("newstv_seconds_since_last_frame{") + view + "}";
        EXPECT_EQ(later.samples.count(series), 1u) << series;
    }
    const std::string article_frozen =
        "newstv_window_frozen{window=\"main\",view=\"scroll_display\"}";
    ASSERT_EQ(later.samples.count(article_frozen), 1u);
    EXPECT_EQ(later.samples.at(article_frozen), 0);
    EXPECT_EQ(later.samples.at("newstv_display_on"), 1);
    EXPECT_EQ(later.samples.at("newstv_show_paused"), 0);
    show.Terminate();
}

TEST_F(ProgramRun, ScreenshotsOfBothWindowsKeepTheLastTen) {
    Portal portal(scratch_);
    const fs::path shots = scratch_.Path() / "shots";  // made by the program
    Child show;
    Start(show,
          {QString::fromStdString("--news-home-url=" + portal.PortalUrl()),
           "--screenshot-dir=" + QString::fromStdString(shots.string()), "--screenshot-every=1"});
    auto names = [&] {
        return QDir(QString::fromStdString(shots.string()))
            .entryList({"newstv-*.png"}, QDir::Files, QDir::Name);
    };
    // Twelve taken: the twelfth carries the number 00012.
    ASSERT_TRUE(show.WaitFor([&] { return !names().filter("-00012.png").isEmpty(); }, kStartMs))
        << names().join(" ").toStdString() << show.Err();
    const QStringList kept = names();
    EXPECT_GE(kept.size(), 10);
    EXPECT_LE(kept.size(), 11) << "one may have come in since";  // pruned after each save
    EXPECT_TRUE(kept.filter("-00001.png").isEmpty()) << kept.join(" ").toStdString();
    const QImage picture(QString::fromStdString(shots.string()) + "/" + kept.last());
    // Both windows side by side: the main window is 772 x 697 pixels wide.
    EXPECT_GT(picture.width(), 772);
    EXPECT_GE(picture.height(), 697);
    // Windows with their panels, lists and pages are never called blank.
    EXPECT_EQ(show.Err().find("one colour nearly all over"), std::string::npos) << show.Err();
    show.Terminate();
}

// Links planted where the show writes (the metrics file, the screenshot names
// to come, which can be guessed): nothing is written through them, the log
// says why in one line each, and the show goes on.
TEST_F(ProgramRun, NothingIsWrittenThroughALinkPlantedAsTheMetricsFileOrAScreenshot) {
    Portal portal(scratch_);
    const fs::path victim = scratch_.Path() / "victim.txt";
    const std::string untouched = "someone else's file\n";
    scratch_.Write("victim.txt", untouched);
    const fs::path shots = scratch_.Dir("shots");
    const fs::path metrics = scratch_.Dir("metrics") / "newstv.prom";
    // The first three names of every second of the next three minutes.
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < 180; ++second) {
        const QString stamp = now.addSecs(second).toString("yyyyMMdd-HHmmss");
        for (int n = 1; n <= 3; ++n) {
            const QString name = QString("newstv-%1-%2.png").arg(stamp).arg(n, 5, 10, QChar('0'));
            fs::create_symlink(victim, shots / name.toStdString());
        }
    }
    Child show;
    Start(show,
          {QString::fromStdString("--news-home-url=" + portal.PortalUrl()),
           "--screenshot-dir=" + QString::fromStdString(shots.string()), "--screenshot-every=1",
           "--metrics-file=" + QString::fromStdString(metrics.string())});
    ASSERT_TRUE(show.WaitFor([&] { return fs::is_regular_file(metrics); }, kStartMs)) << show.Err();
    // Now a link takes the metrics file's place before the next write.
    fs::remove(metrics);
    fs::create_symlink(victim, metrics);
    const std::string refused_metrics =
        "metrics: cannot write " + metrics.string() + ": the name is a symbolic link";
    ASSERT_TRUE(
        show.WaitFor([&] { return show.Err().find(refused_metrics) != std::string::npos; }, 90000))
        << show.Err();
    ASSERT_TRUE(show.WaitFor(
        [&] {
            return show.Err().find(": the name is a symbolic link") != std::string::npos &&
                   show.Err().find("screenshots: cannot write " + shots.string()) !=
                       std::string::npos;
        },
        kStartMs))
        << show.Err();
    // The screenshots of the seconds with no link go on being taken.
    auto pictures = [&] {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(shots))
            count += entry.is_regular_file() && !entry.is_symlink();
        return count;
    };
    ASSERT_TRUE(show.WaitFor([&] { return pictures() >= 2; }, kStartMs)) << show.Err();
    EXPECT_TRUE(show.Running());
    std::ifstream read(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(read), {}), untouched);
    EXPECT_TRUE(fs::is_symlink(metrics));
    // One line while the metrics stay unwritable, not one every 30 s.
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = show.Err().find(refused_metrics, at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 1u);
    show.Terminate();
}

}  // namespace
}  // namespace process_testing
