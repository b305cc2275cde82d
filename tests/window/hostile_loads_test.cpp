// Loads a hostile page or server can make: local pages reached by any hand
// but the program's own (a redirect, a sandboxed frame, a data: page), pages
// and downloads past their limits, downloads nobody asked for. Each is
// refused or fails with its reason, and the browser (or the show) goes on.
#include <QWebEngineView>

#include <QFile>
#include <QWebEnginePage>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "kit/files.h"
#include "newsbrowser/form1.h"
#include "state/show_context.h"
#include "window/support/browser_form.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

const char kSecret[] = "LOCAL-SECRET-7f3a";

class HostileLoadsTest : public WindowTest {
  protected:
    // The local address of a file under the drive root that holds kSecret.
    std::string PlantSecret() {
        const std::string page =
            std::string("<html><body>").append(kSecret).append("</body></html>");
        EXPECT_TRUE(files().WriteFileBytes("c:\\secret.htm", page));
        EXPECT_TRUE(files().WriteFileBytes("c:\\secret.html", page));
        return "newstv-file:" + files().MapPath("c:\\secret.htm").string();
    }
};

// Only the program's own navigation opens a local page: a server's redirect,
// a sandboxed frame sending the top window there, or a data: page's script
// reach nothing local; the browser completes and loads on.
TEST_F(HostileLoadsTest, LocalPagesOpenOnlyByTheProgramsOwnNavigation) {
    StartPortal();
    const std::string secret = PlantSecret();
    auto& form = CreateForm<BrowserForm>();
    auto& browser = QtBrowser(form.browser);
    struct Case {
        const char* what;
        std::string address;
    };
    // Each case asks for the page under an address of its own: refusals are
    // logged once per address.
    const Case cases[] = {
        {"a 302 to the local page", Portal().PortalUrl("/test/redirect.html?to=" + secret + "?1")},
        {"a sandboxed frame moving the top window",
         Portal().PortalUrl("/test/sandboxed.html?to=" + secret + "?2")},
        {"a data: page's script",
         "data:text/html,<p>data page</p><script>setTimeout(function () { location = '" + secret +
             "?3'; }, 50);</script>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int refusals = LogLinesWith("local files: refused");
        const auto before = form.completes.size();
        form.browser->Navigate(Wide(c.address));
        ASSERT_TRUE(WaitFor([&] { return form.completes.size() > before; }, 20000));
        // What the page tried happens after its own load.
        EXPECT_TRUE(
            WaitFor([&] { return LogLinesWith("local files: refused") > refusals; }, 15000));
        Pump(1000);
        EXPECT_EQ(browser.Document().value_or("").find(kSecret), std::string::npos);
        const std::optional<QString> shown = PlainTextOf(browser.View()->page(), 10000);
        ASSERT_TRUE(shown.has_value());
        EXPECT_FALSE(shown->contains(kSecret)) << shown->toStdString();
    }
    // The program's own navigation still opens it; the browser loads on.
    const auto before = form.completes.size();
    form.browser->Navigate(Wide("c:\\secret.htm"));
    ASSERT_TRUE(WaitFor([&] { return form.completes.size() > before; }, 20000));
    EXPECT_NE(browser.Document().value_or("").find(kSecret), std::string::npos);
}

// A page or a download past its limit fails with the limit as its reason; a
// download a page's script starts is cancelled; the next load is fine.
TEST_F(HostileLoadsTest, PagesAndDownloadsPastTheirLimitsFail) {
    StartPortal();
    auto& form = CreateForm<BrowserForm>();
    form.browser->SetLimits({.document_bytes = std::uint64_t{1} << 20,
                             .download_bytes = std::uint64_t{2} << 20,
                             .download_ms = 4000});
    struct Case {
        const char* path;
        const char* reason;  // nullptr: the load succeeds
    };
    const Case cases[] = {
        {"/test/big.html?mb=3", "page over the limit of 1 MB"},
        {"/test/big.bin?mb=5", "download over the limit of 2 MB"},
        {"/test/trickle.bin?seconds=60", "download not done within 4 s"},
        {"/test/big.bin?mb=1", nullptr},
        {"/test/unasked-download.html", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto before = form.completes.size();
        form.browser->Navigate(Wide(Portal().PortalUrl(c.path)));
        ASSERT_TRUE(WaitFor([&] { return form.completes.size() > before; }, 60000));
        const auto& load = form.browser->LastLoad();
        if (c.reason) {
            EXPECT_TRUE(load.failed);
            EXPECT_EQ(load.reason, c.reason);
        } else {
            EXPECT_FALSE(load.failed) << load.reason;
        }
    }
    ASSERT_TRUE(WaitFor(
        [&] { return LogLinesWith("cancelled: no navigation of the program asked for it") == 1; },
        20000));
    EXPECT_EQ(LogLinesWith("test/big.bin?mb=1 cancelled"), 1);
}

// A download that a page shown from a local file starts (the scroll page's
// article, while it loads or after) is cancelled and logged, never taken as
// the page.
TEST_F(HostileLoadsTest, ADownloadAPageOfOursStartsIsCancelledAndLogged) {
    StartPortal();
    auto& form = CreateForm<BrowserForm>();
    struct Case {
        const char* when;
        const char* script;  // %1: the download's address
        bool stops_its_load;
    };
    const Case cases[] = {
        {"while it loads", "location.href = '%1';", true},
        {"after its load",
         "addEventListener('load', function () { setTimeout(function () {"
         " location.href = '%1'; }, 200); });",
         false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        const std::string target =
            Portal().PortalUrl("/test/big.bin?mb=200&n=" + std::to_string(++n));
        const std::string script =
            QString(c.script).arg(QString::fromStdString(target)).toStdString();
        ASSERT_TRUE(files().WriteFileBytes("c:\\dl.htm", "<html><body><p>article</p><script>" +
                                                             script + "</script></body></html>"));
        const auto before = form.completes.size();
        form.browser->NavigateToCopyOf(Wide("c:\\dl.htm"),
                                       Wide(Portal().PortalUrl("/news/2026/a.html")));
        ASSERT_TRUE(WaitFor([&] { return form.completes.size() > before; }, 20000));
        EXPECT_TRUE(WaitFor(
            [&] {
                return LogLinesWith(target +
                                    " cancelled: no navigation of the program asked for it") == 1;
            },
            20000));
        // A page that leaves while it loads has stopped its own load; one
        // that leaves afterwards stays as it was.
        if (!c.stops_its_load) {
            EXPECT_FALSE(form.browser->LastLoad().failed) << form.browser->LastLoad().reason;
            EXPECT_NE(QtBrowser(form.browser).Document().value_or("").find("<p>article</p>"),
                      std::string::npos);
        }
    }
}

// The renderer's proportional share of memory (what it alone holds, and its
// part of what it shares), in bytes; 0 when it cannot be read.
std::uint64_t RendererMemory(QWebEnginePage* page) {
    QFile file(QString("/proc/%1/smaps_rollup").arg(page->renderProcessPid()));
    if (page->renderProcessPid() <= 0 || !file.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').front().toULongLong() << 10;
    }
    return 0;
}

// A page of 100 MB, told by its length or sent in pieces of untold length,
// is stopped as it arrives, over the page limit: its renderer never takes
// it whole (before, it grew to gigabytes and the load timed out).
TEST_F(HostileLoadsTest, AHundredMegabytePageIsStoppedWhileItArrives) {
    StartPortal();
    auto& form = CreateForm<BrowserForm>();  // the program's own limits
    QWebEnginePage* page = QtBrowser(form.browser).View()->page();
    for (const char* path : {"/test/big.html?mb=100", "/test/big.html?mb=100&stream=1"}) {
        SCOPED_TRACE(path);
        const auto before = form.completes.size();
        std::uint64_t peak = 0;
        form.browser->Navigate(Wide(Portal().PortalUrl(path)));
        ASSERT_TRUE(WaitFor(
            [&] {
                peak = std::max(peak, RendererMemory(page));
                return form.completes.size() > before;
            },
            120000));
        const auto& load = form.browser->LastLoad();
        EXPECT_TRUE(load.failed);
        EXPECT_EQ(load.reason, "page over the limit of 16 MB");
        WaitFor(
            [&] {
                peak = std::max(peak, RendererMemory(page));
                return false;
            },
            3000);
        std::printf("[ memory ] %s: the renderer's peak %llu MB\n", path,
                    static_cast<unsigned long long>(peak >> 20));
        // Taken whole, the page grew the renderer to 2.6 GB; stopped at the
        // limit it stays within a small multiple of it (about 60 MB here).
        EXPECT_GT(peak, 0u);
        EXPECT_LT(peak, std::uint64_t{256} << 20);
    }
}

// A server that sends the cycle's entry to a local page: the entry is passed
// over and the show takes the next one.
TEST_F(HostileLoadsTest, TheShowPassesOverARedirectToALocalPage) {
    StartProgram();
    const std::string secret = PlantSecret();
    TForm1& form = MainWindow();
    ASSERT_TRUE(HoldShowAfterStartup());
    form.page_size.lines = form.page_size.previous_lines = 1500;
    // The headline rule cuts an address at its first "html": the redirect's
    // own path holds none, the local page's name ends in it.
    const std::string hostile = Portal().PortalUrl("/test/redirect?to=" + secret + "l");
    const std::string next = Portal().PortalUrl("/news/2026/N0002.shtml");
    form.ListBox2->Items().Clear();
    for (const std::string& address :
         {Portal().PortalUrl("/news/2026/N0001.shtml"), hostile, next, next}) {
        form.ListBox2->Items().Add("<li class=c><a href=" + address + " target=_blank>T</a></");
    }
    form.ListBox2->SetItemIndex(0);
    form.Edit1->SetText("");
    form.Edit3->SetText("readok...end");
    form.Timer1->SetEnabled(true);
    auto& loader = QtBrowser(form.WebBrowser1);
    ASSERT_TRUE(
        WaitFor([&] { return loader.View()->url().toString().toStdString() == next; }, 120000))
        << "loader at " << loader.View()->url().toString().toStdString();
    EXPECT_GE(LogLinesWith("local files: refused"), 1);
    EXPECT_EQ(loader.Document().value_or("").find(kSecret), std::string::npos);
    const auto scroll =
        files().ReadFileBytes("C:\\WINDOWS\\Temporary Internet Files\\content.ie5\\ttqiv.htm");
    EXPECT_EQ(scroll.value_or("").find(kSecret), std::string::npos);
}

}  // namespace
}  // namespace window_testing
