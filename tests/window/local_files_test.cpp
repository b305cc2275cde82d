// Pages shown from local files run the portal's scripts: they must not read
// the machine's files. A hostile article tries every way it has from inside
// the scroll page and reports what it got to its portal; the local scheme
// opens only files under the drive root; the Flash player's page reads only
// Ruffle's files and its own movies.
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "kit/files.h"
#include "newsbrowser/form1.h"
#include "platform/qt/flash/flash_player.h"
#include "state/show_context.h"
#include "window/support/browser_form.h"
#include "window/support/scroll_status_log.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

namespace fs = std::filesystem;

const char kInsideSecret[] = "INSIDE-SECRET-5b1e";
const char kOutsideSecret[] = "OUTSIDE-SECRET-93ac";
// A 1x1 GIF: an image the page could load if local images reached it.
const std::string kGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
    "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
    43);

// Files a hostile page would want: inside the drive root, outside it (next to
// it, in the scratch folder), and links inside the root that lead out.
void PlantFiles(const kit::Drives& files) {
    const fs::path outside = files.Root().parent_path();
    ASSERT_TRUE(files.WriteFileBytes("c:\\secret.dat", kInsideSecret));
    ASSERT_TRUE(files.WriteFileBytes("c:\\secret.gif", kGif));
    ASSERT_TRUE(files.WriteFileBytes((outside / "outside.txt").string(), kOutsideSecret));
    ASSERT_TRUE(files.WriteFileBytes((outside / "outside.gif").string(), kGif));
    fs::create_symlink(outside / "outside.txt", files.MapPath("c:\\link.txt"));
    fs::create_symlink(outside / "outside.gif", files.MapPath("c:\\link.gif"));
}

std::string HostName() {
    QFile file("/etc/hostname");
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().trimmed().toStdString();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LocalFilesTest : public WindowTest {
  protected:
    // What the hostile portal has recorded so far.
    std::vector<std::string> Recorded(PortalServer& portal) {
        const auto reply = HttpGet(portal.PortalUrl("/test/recorded"));
        return reply ? Lines(reply->body) : std::vector<std::string>{};
    }
    static bool Any(const std::vector<std::string>& lines, const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& line) { return line.find(part) != std::string::npos; });
    }
};

TEST_F(LocalFilesTest, AnArticleInTheScrollPageReadsNoLocalFileAndTheShowGoesOn) {
    QElapsedTimer clock;
    clock.start();
    StartProgram();
    // The hostile portal is a server of this test's own (free ports), with
    // its recording routes.
    PortalServer hostile = PortalServer::OnFreePorts();
    PlantFiles(files());
    TForm1& form = MainWindow();
    auto& display = QtBrowser(form.WebBrowser2);
    // Only this article's road until it has ended (as the scroll page test).
    ASSERT_TRUE(HoldShowAfterStartup());
    form.page_size.lines = form.page_size.previous_lines = 1500;
    ScrollStatusLog log(form, clock);

    form.Edit1->SetText(hostile.PortalUrl("/test/snoop.shtml?root=" + files().Root().string()));
    form.Button1->Click();
    ASSERT_TRUE(
        WaitFor([&] { return display.View()->url().toString().contains("ttqiv.htm"); }, 30000));

    // Its script ran inside the scroll page and reported every attempt.
    const std::string done = "where=newstv-file:&probe=done";
    const bool reported = WaitFor([&] { return Any(Recorded(hostile), done); }, 60000);
    const auto records = Recorded(hostile);
    for (const auto& record : records) std::printf("[ portal ] %s\n", record.c_str());
    ASSERT_TRUE(reported) << records.size() << " records";
    EXPECT_TRUE(Any(records, "where=newstv-file:&probe=start"));
    EXPECT_FALSE(Any(records, "leak="));
    EXPECT_FALSE(Any(records, kInsideSecret));
    EXPECT_FALSE(Any(records, kOutsideSecret));
    const std::string host = HostName();
    if (host.size() >= 4) {
        EXPECT_FALSE(Any(records, host)) << host;
    }
    // 10 text files by XMLHttpRequest, fetch and a frame, 6 images.
    const auto blocked = std::count_if(records.begin(), records.end(), [](const auto& record) {
        return record.find("where=newstv-file:&blocked=") == 0;
    });
    EXPECT_EQ(blocked, 36);

    // The article still scrolls to its end, and the show moves on.
    ASSERT_TRUE(WaitFor([&] { return log.Has("readok...end"); }, 100000))
        << log.entries.size()
        << " status texts, last: " << (log.entries.empty() ? "" : log.entries.back().status);
    EXPECT_FALSE(log.ArticleEnds().empty());
    Screenshot(WindowOf(form), "local_files_article_end");
    // The next headline is taken (the playlist as an extraction leaves it;
    // the start-up's own extraction waits for the monitor, which is off).
    const std::string next = hostile.PortalUrl("/news/2026/N0002.shtml");
    for (const std::string& address : {next, hostile.PortalUrl("/news/2026/N0003.shtml")}) {
        form.ListBox2->Items().Add("<li class=c><a href=" + address + " target=_blank>" +
                                   Gbk("下一条") + "</");
    }
    form.Timer1->SetEnabled(true);
    auto& loader = QtBrowser(form.WebBrowser1);
    ASSERT_TRUE(WaitFor(
        [&] {
            return form.Edit2->GetText() == Gbk("下一条") &&
                   loader.View()->url().toString().toStdString() == next;
        },
        30000))
        << "Edit1 " << form.Edit1->GetText() << ", Edit2 " << kit::AnsiToUtf8(form.Edit2->GetText())
        << ", loader at " << loader.View()->url().toString().toStdString();
    EXPECT_TRUE(platform().ErrorBoxes().empty()) << platform().ErrorBoxes().front().text;
    EXPECT_GE(LogLinesWith("local files: refused"), 1);
}

TEST_F(LocalFilesTest, OnlyFilesUnderTheDriveRootOpenAndEachRefusalIsLoggedOnce) {
    PlantFiles(files());
    ASSERT_TRUE(
        files().WriteFileBytes("C:\\WINDOWS\\Temporary Internet Files\\content.ie5\\ttqiv.htm",
                               "<html><body>scroll page</body></html>"));
    auto& form = CreateForm<BrowserForm>();
    auto& browser = QtBrowser(form.browser);
    struct Case {
        const char* path;
        const char* shows;  // a text of the document; nullptr: not found
    };
    const Case cases[] = {
        {"c:\\secret.dat", kInsideSecret},
        {"C:\\WINDOWS\\Temporary Internet Files\\content.ie5\\ttqiv.htm", "scroll page"},
        {"c:\\link.txt", nullptr},             // a link leading out of the root
        {"c:\\..\\..\\outside.txt", nullptr},  // out of the root by steps up
        {"c:\\missing.dat", nullptr},
        {"outside.txt", nullptr},   // the current directory is not the root
        {"c:\\link.txt", nullptr},  // again: no second log line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto before = form.completes.size();
        form.browser->Navigate(Wide(c.path));
        ASSERT_TRUE(WaitFor([&] { return form.completes.size() > before; }, 15000));
        const std::string document = browser.Document().value_or("");
        if (c.shows) {
            EXPECT_NE(document.find(c.shows), std::string::npos) << document;
        } else {
            EXPECT_NE(document.find("cannot be displayed"), std::string::npos) << document;
            EXPECT_EQ(document.find("SECRET"), std::string::npos) << document;
        }
    }
    const auto refused = [](const fs::path& path) {
        return "refused newstv-file:" + path.string() + ": not a file under the drive root";
    };
    EXPECT_EQ(LogLinesWith(refused(files().MapPath("c:\\link.txt"))), 1);
    EXPECT_EQ(LogLinesWith(refused(files().Root().parent_path() / "outside.txt")), 1);
    EXPECT_EQ(LogLinesWith(refused(fs::current_path() / "outside.txt")), 1);
    EXPECT_EQ(LogLinesWith(refused(files().MapPath("c:\\missing.dat"))), 1);
}

TEST_F(LocalFilesTest, TheFlashPlayersPageReadsOnlyRufflesFilesAndItsMovies) {
    PlantFiles(files());
    platform::qt::flash::FlashContext context(files());  // outlives the player
    auto flash = platform::qt::flash::MakeShockwaveFlash(nullptr, "ShockwaveFlash1", context);
    auto* player = dynamic_cast<platform::qt::flash::FlashPlayer*>(flash.get());
    auto* view = dynamic_cast<QWebEngineView*>(player->Widget());
    ASSERT_NE(view, nullptr);
    view->resize(320, 240);
    view->show();
    player->StartEngine();
    ASSERT_TRUE(WaitFor([&] { return player->Ready(); }, 60000));

    // What a movie's requests come to: the page's fetch (file: goes through
    // XMLHttpRequest) and its own XMLHttpRequest.
    const fs::path outside = files().Root().parent_path() / "outside.txt";
    const std::string ruffle =
        QUrl::fromLocalFile(QStringLiteral(NEWSTV_SOURCE_DIR "/node_modules/@ruffle-rs/ruffle/"))
            .toString()
            .toStdString();
    struct Case {
        std::string url;
        bool readable;
    };
    const std::vector<Case> cases = {
        {ruffle + "ruffle.js", true},
        {"file:///etc/hostname", false},
        {QUrl::fromLocalFile(QString::fromStdString(outside.string())).toString().toStdString(),
         false},
        {QUrl::fromLocalFile(QString::fromStdString(files().MapPath("c:\\secret.dat").string()))
             .toString()
             .toStdString(),
         false},
        {ruffle + "../../../../../../../../etc/hostname", false},
        {"http://127.0.0.1:9/", false},
    };
    std::string script = "window.__reads = {}; [";
    for (const auto& c : cases) script += "'" + c.url + "',";
    script += R"JS(].forEach(function (url) {
      function note(how, text) { window.__reads[how + ' ' + url] = text ? 'read' : 'refused'; }
      fetch(url).then(function (r) { return r.text(); })
        .then(function (t) { note('fetch', t); }, function () { note('fetch', null); });
      var x = new XMLHttpRequest();
      x.onload = function () { note('xhr', x.responseText); };
      x.onerror = function () { note('xhr', null); };
      x.open('GET', url); x.send();
    });)JS";
    view->page()->runJavaScript(QString::fromStdString(script));
    const auto evaluate = [&](const QString& expression) {
        return RunScript(view->page(), expression, 5000).value_or(QVariant());
    };
    EXPECT_TRUE(WaitFor(
        [&] {
            return evaluate("Object.keys(window.__reads).length").toInt() ==
                   2 * static_cast<int>(cases.size());
        },
        30000));
    const std::string reads = evaluate("JSON.stringify(window.__reads)").toString().toStdString();
    std::printf("[ flash ] %s\n", reads.c_str());
    for (const auto& c : cases) {
        for (const char* how : {"fetch ", "xhr "}) {
            const std::string key = "\"" + std::string(how) + c.url + "\":\"";
            EXPECT_NE(reads.find(key + (c.readable ? "read\"" : "refused\"")), std::string::npos)
                << how << c.url;
        }
    }
}

// Each player's page reads its own folders while it lives: a folder two of
// them share (Ruffle's) stays readable until the last one goes. The profile
// outlives every page on it, also a page that outlives the context.
TEST_F(LocalFilesTest, TheFlashPlayersReadTheirFoldersWhileTheirPagesLive) {
    using platform::qt::flash::FlashContext;
    const fs::path scratch = files().Root().parent_path();
    for (const char* folder : {"ruffle", "movies-1", "movies-2"}) {
        fs::create_directories(scratch / folder);
        ASSERT_TRUE(files().WriteFileBytes((scratch / folder / "file").string(), folder));
    }
    ASSERT_TRUE(files().WriteFileBytes((scratch / "outside.txt").string(), kOutsideSecret));
    auto context = std::make_unique<FlashContext>(files());
    const QPointer<QWebEngineProfile> profile = context->Profile();
    auto* first = new QWebEnginePage(profile);
    auto* second = new QWebEnginePage(profile);
    context->Adopt(first, {scratch / "ruffle", scratch / "movies-1"});
    context->Adopt(second, {scratch / "ruffle", scratch / "movies-2"});

    struct Case {
        const char* file;
        bool with_both;
        bool with_second;
    };
    const Case cases[] = {
        {"ruffle/file", true, true},
        {"movies-1/file", true, false},
        {"movies-2/file", true, true},
        {"outside.txt", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(context->Readable(scratch / c.file), c.with_both) << c.file;
    }
    context->Release(first);
    delete first;
    for (const auto& c : cases) {
        EXPECT_EQ(context->Readable(scratch / c.file), c.with_second) << c.file;
    }

    // The second page outlives its context: the profile stays for it.
    context.reset();
    EXPECT_FALSE(profile.isNull());
    delete second;

    // With no page left, the profile goes with the context.
    auto alone = std::make_unique<FlashContext>(files());
    const QPointer<QWebEngineProfile> alone_profile = alone->Profile();
    alone.reset();
    EXPECT_TRUE(alone_profile.isNull());
}

}  // namespace
}  // namespace window_testing
