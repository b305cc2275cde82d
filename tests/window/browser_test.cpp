// TWebBrowser on Qt WebEngine against the local portal servers: loading
// texts, window.status, hovered links, new windows, saving the served bytes,
// local files, Stop, and the page timers' pace.
#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "kit/files.h"
#include "window/support/browser_form.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

// A port nothing listens on (just closed again).
int FreePort() {
    // Binding to port 0, which the zeroed address holds, makes the kernel pick an unused port.
    // getsockname then reads the choice back, and closing the socket leaves nobody behind the
    // number.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    socklen_t size = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
    ::close(fd);
    // The port comes back in network byte order and must be turned round before it is printed into
    // an address.
    return ntohs(local.sin_port);
}

// Fixture for the single-browser tests. The form's handlers append to statuses and completes and
// count new_windows. The tests poll these records while the event loop runs, so a check sees what
// has arrived so far, not just the latest event.
class BrowserTest : public WindowTest {
  protected:
    BrowserTest() {
        StartPortal();
        form = &CreateForm<BrowserForm>();
        // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a constructor. A
        // failure here is recorded and the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(WindowOf(*form)));
    }
    void Navigate(const std::string& utf8) { form->browser->Navigate(Wide(utf8)); }
    // Looks through the whole record, so a text that came before the call counts too. A test that
    // waits for the same text twice must clear statuses in between, or the second wait ends at
    // once.
    bool WaitForStatus(const std::string& text, int timeout_ms = 15000) {
        return WaitFor([&] { return Index(text) >= 0; }, timeout_ms);
    }
    // Finds the first exact match at or after from, or -1. "ok...1" therefore does not match
    // "ok...10", and a search that starts at a known hit can find that same entry again.
    int Index(const std::string& text, int from = 0) const {
        for (int i = from; i < static_cast<int>(form->statuses.size()); ++i) {
            if (form->statuses[i] == text) return i;
        }
        return -1;
    }
    // Waits for at least count completions. Tests that allow no extra one compare the size or the
    // whole list afterwards.
    bool WaitForCompletes(size_t count, int timeout_ms = 15000) {
        return WaitFor([&] { return form->completes.size() >= count; }, timeout_ms);
    }
    QWebEngineView* View() { return QtBrowser(form->browser).View(); }
    // Qt WebEngine takes mouse input in an inner widget that it sets as the view's focus proxy.
    // Events sent to the view itself would not reach the page; the view is just the fallback while
    // no proxy exists.
    QWidget* RenderWidget() { return View()->focusProxy() ? View()->focusProxy() : View(); }
    // The page goes to disk as GBK bytes, so tests that compare saved text must convert their
    // expectation with Gbk as well. A failed write ends this helper but not the calling test.
    void WriteLocalPage(const std::string& path, const std::string& utf8_html) {
        ASSERT_TRUE(files().WriteFileBytes(path, Gbk(utf8_html)));
    }

    BrowserForm* form = nullptr;
};

TEST_F(BrowserTest, ALoadReportsItsOpeningTextThenDocumentCompleteThenDone) {
    const std::string address = Portal().PortalUrl("/news/2026/N0004.shtml");
    Navigate(address);
    ASSERT_TRUE(WaitForStatus("Done"));
    const int opening = Index("Opening page " + address + "...");
    ASSERT_GE(opening, 0);
    EXPECT_LT(opening, Index("Done"));
    // An empty status stands for the mouse leaving a link, and no link was hovered here, so a
    // plain load must not produce one.
    EXPECT_EQ(Index(""), -1) << "no empty text without a link left";
    ASSERT_EQ(form->completes.size(), 1u) << "one completion for the page";
    EXPECT_EQ(form->completes[0], address);
}

TEST_F(BrowserTest, SavedDocumentEqualsTheServedBytesWhenTheSaveReturns) {
    struct Case {
        const char* path;
    } cases[] = {{"/"}, {"/news/2026/N0002.shtml"}, {"/news/2026/N0003.shtml"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string address = Portal().PortalUrl(c.path);
        std::optional<std::string> saved;
        // Without this, the completion of the previous path would satisfy WaitForCompletes(1)
        // before the new page has loaded.
        form->completes.clear();
        // The handler holds a reference to this turn's saved, so it is set anew for every path.
        form->on_complete = [&] {
            // Removes the previous page's file, so that a save that writes nothing leaves saved
            // empty instead of passing on old bytes.
            files().DeleteFile("c:\\news.dat");
            form->browser->SaveDocument(Wide("c:\\news.dat"));
            saved = files().ReadFileBytes("c:\\news.dat");  // at once, as the capture does
        };
        Navigate(address);
        ASSERT_TRUE(WaitForCompletes(1));
        // A second, plain fetch of the same address gives the bytes to compare with, independent
        // of the browser.
        const auto served = HttpGet(address);
        ASSERT_TRUE(served.has_value());
        EXPECT_EQ(served->content_type, "text/html; charset=gb2312");
        ASSERT_TRUE(saved.has_value());
        EXPECT_GT(saved->size(), 10000u);
        // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes, not two whole pages
        // of GBK bytes.
        EXPECT_TRUE(*saved == served->body)
            << "saved " << saved->size() << " bytes, served " << served->body.size();
        EXPECT_NE(saved->find(Gbk("江城新闻网")), std::string::npos) << "GBK bytes as served";
    }
}

TEST_F(BrowserTest, LocalPathWithoutExtensionShowsAsHtmlAndSavesItsBytes) {
    const std::string page =
        "<html><head><title>标题页</title></head>\r\n<body bgcolor=#000000>\r\n"
        "<p>滚动新闻</p><script>window.status = 'readok...end';</script>\r\n</body></html>\r\n";
    WriteLocalPage("c:\\autonews", page);
    std::optional<std::string> saved;
    form->on_complete = [&] {
        form->browser->SaveDocument(Wide("c:\\copy.dat"));
        saved = files().ReadFileBytes("c:\\copy.dat");
    };
    Navigate("c:\\autonews");
    ASSERT_TRUE(WaitForCompletes(1));
    // The completion carries the path as it was given to Navigate, not a file URL made from it.
    EXPECT_EQ(form->completes[0], "c:\\autonews");
    ASSERT_TRUE(WaitFor([&] { return View()->title() == QString::fromUtf8("标题页"); }, 5000))
        << "shown as HTML: " << View()->title().toStdString();
    EXPECT_GE(Index("readok...end"), 0);
    ASSERT_TRUE(saved.has_value());
    // Equality with the written bytes, line ends and unquoted attribute included, shows that the
    // save is the source and not the engine's rewritten markup.
    EXPECT_EQ(*saved, Gbk(page));
}

TEST_F(BrowserTest, EveryWindowStatusValueArrivesWholeAndInOrder) {
    // The 40 values are set in one script run with no pause between them, so an implementation
    // that looked at the current value now and then would lose some.
    std::string script = "<script>";
    for (int i = 1; i <= 40; ++i) script += "window.status = 'ok..." + std::to_string(i) + "';";
    // After C++ unescaping the page holds \' inside a single-quoted script string, so the value
    // that arrives has bare quotes of both kinds and no backslash.
    script += "window.status = '读到第 3 页 \"引号\" 和 \\'单引号\\' -- readok...end';</script>";
    WriteLocalPage("c:\\status.htm", "<html><body>\r\n" + script + "\r\n</body></html>");
    Navigate("c:\\status.htm");
    ASSERT_TRUE(WaitForStatus("读到第 3 页 \"引号\" 和 '单引号' -- readok...end"));
    int at = 0;
    for (int i = 1; i <= 40; ++i) {
        // Searching on from the last hit checks the order. If "ok...3" had come before "ok...2",
        // the search from "ok...2" would give -1, which is less than at.
        const int next = Index("ok..." + std::to_string(i), at);
        ASSERT_GE(next, at) << "value " << i << " missing or out of order";
        at = next;
    }
}

TEST_F(BrowserTest, ServedPageScriptStatusArrivesWhole) {
    const std::string text = "江城新闻网 正在播放：第 12 条新闻 (共 36 条) ok...";
    // The text is encoded as UTF-8 percent escapes, as its spaces, brackets and Chinese characters
    // could not stand in a query as they are.
    Navigate(Portal().PortalUrl("/test/status.html?text=") +
             QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString());
    EXPECT_TRUE(WaitForStatus(text));
}

TEST_F(BrowserTest, HoveredLinkReportsItsAddressThenEmptyOnLeaving) {
    Navigate(Portal().PortalUrl("/test/blank.html"));
    ASSERT_TRUE(WaitForStatus("Done"));
    // "Done" tells of the load, not of the drawing; the pause gives the link time to be in place
    // before the mouse comes.
    Pump(300);
    const std::string link = Portal().PortalUrl("/news/2026/N0001.shtml");
    QTest::mouseMove(RenderWidget(), QPoint(40, 20));
    ASSERT_TRUE(WaitFor(
        [&] {
            // The move is repeated at every look, in case an earlier one came too soon. The x
            // position shifts with the number of statuses: 2 of them give 43, 3 give 41.
            QTest::mouseMove(RenderWidget(),
                             QPoint(41 + static_cast<int>(form->statuses.size() % 3), 20));
            return Index(link) >= 0;
        },
        10000));
    const int hovered = Index(link);
    QTest::mouseMove(RenderWidget(), QPoint(600, 400));
    // The search starts at the link's own entry, which is not empty, so a hit lies after it. An
    // empty text from before the hover does not count, and -1 fails the comparison.
    ASSERT_TRUE(WaitFor([&] { return Index("", hovered) > hovered; }, 10000));
}

TEST_F(BrowserTest, BlankTargetClickRaisesNewWindow2AndCancelledOpensNothing) {
    Navigate(Portal().PortalUrl("/test/blank.html"));
    ASSERT_TRUE(WaitForStatus("Done"));
    Pump(300);
    form->cancel_new_windows = true;
    QTest::mouseClick(RenderWidget(), Qt::LeftButton, {}, QPoint(40, 20));
    ASSERT_TRUE(WaitFor([&] { return form->new_windows == 1; }, 10000));
    // That no window opens cannot be waited for, so a wrongly opened one gets 1.5 s to show up.
    Pump(1500);
    EXPECT_EQ(OpenPopups(), 0);
    EXPECT_EQ(form->completes.size(), 1u) << "the page itself stays";
}

TEST_F(BrowserTest, UncancelledNewWindowOpensOurWindowTitledWithThePageTitle) {
    Navigate(Portal().PortalUrl("/test/blank.html"));
    ASSERT_TRUE(WaitForStatus("Done"));
    Pump(300);
    form->cancel_new_windows = false;
    QTest::mouseClick(RenderWidget(), Qt::LeftButton, {}, QPoint(40, 20));
    ASSERT_TRUE(WaitFor([&] { return OpenPopups() == 1; }, 10000));
    QWidget* popup = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w != WindowOf(*form) && w->inherits("QWebEngineView")) popup = w;
    }
    ASSERT_NE(popup, nullptr);
    // The window opens before its page has loaded, so the title is polled instead of read once.
    EXPECT_TRUE(WaitFor(
        [&] {
            return popup->windowTitle() ==
                   QString::fromUtf8("江城春季科技展今日开幕 百余家企业携新品亮相");
        },
        10000))
        << popup->windowTitle().toStdString();
}

TEST_F(BrowserTest, ScriptPopUpWithoutTitleIsTitledWithItsAddressAndCanBeClosed) {
    // Set before Navigate, because the page's script opens its window during the load without
    // waiting for a click.
    form->cancel_new_windows = false;
    Navigate(Portal().PortalUrl("/test/popup.html"));
    ASSERT_TRUE(WaitFor([&] { return OpenPopups() == 1; }, 15000));
    EXPECT_EQ(form->new_windows, 1);
    const std::string address = Portal().Images() + "/pop/pic0.html";
    QWidget* popup = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->inherits("QWebEngineView")) popup = w;
    }
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(WaitFor([&] { return popup->windowTitle().toStdString() == address; }, 10000))
        << popup->windowTitle().toStdString();
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "the desktop needs X11";

    // As the pop-up closer sees it: a top-level window, not ours, with the title.
    Pump(300);
    const auto windows = platform().TopLevelWindows();
    const kit::WindowId id = popup->winId();
    ASSERT_NE(std::find(windows.begin(), windows.end(), id), windows.end());
    EXPECT_EQ(windows.front(), id) << "the newest window is on top";
    EXPECT_FALSE(platform().IsOwnWindow(id));
    EXPECT_TRUE(platform().IsOwnWindow(WindowOf(*form)->winId()));
    EXPECT_EQ(platform().WindowTitle(id, 256), address);
    // The limit counts one place more than the characters returned: 8 gives the first 7.
    EXPECT_EQ(platform().WindowTitle(id, 8), address.substr(0, 7));
    platform().SendCloseCommand(id);
    // Checked without a wait: the window must be gone by the time SendCloseCommand returns.
    EXPECT_EQ(OpenPopups(), 0);
}

TEST_F(BrowserTest, StopEndsAPendingLoadWithoutACompletion) {
    struct Case {
        const char* path;
    } cases[] = {{"/test/never.html"}, {"/test/slow.html?ms=1500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        form->statuses.clear();
        form->completes.clear();
        const std::string address = Portal().PortalUrl(c.path);
        Navigate(address);
        ASSERT_TRUE(WaitForStatus("Opening page " + address + "..."));
        Pump(200);
        form->browser->Stop();
        // The engine keeps its Stop action enabled while a load runs, so a disabled action means
        // the load has ended.
        ASSERT_TRUE(
            WaitFor([&] { return !View()->pageAction(QWebEnginePage::Stop)->isEnabled(); }, 3000))
            << "the load is over";
        // Two seconds outlast the 1500 ms in the second address, so an answer that still came
        // through after the stop would show as a completion.
        Pump(2000);
        EXPECT_TRUE(form->completes.empty());
        // The browser goes on with the next address at once.
        const std::string next = Portal().PortalUrl("/news/2026/N0005.shtml");
        // This Stop finds nothing loading. It must not swallow the completion of the navigation
        // that follows.
        form->browser->Stop();
        Navigate(next);
        ASSERT_TRUE(WaitForCompletes(1));
        // Comparing the whole list also rules out a late completion for the stopped address.
        EXPECT_EQ(form->completes, std::vector<std::string>{next});
    }
}

TEST_F(BrowserTest, UnreachableAddressCompletesWithAnErrorDocument) {
    const std::string closed_port = "http://127.0.0.1:" + std::to_string(FreePort()) + "/";
    // Two ways to fail: a connection that is refused, and an address without a host that cannot be
    // requested at all. Both must still complete, or a caller waiting for the completion would
    // hang.
    for (const std::string& address : {closed_port, std::string("http://")}) {
        SCOPED_TRACE(address);
        form->completes.clear();
        std::optional<std::string> saved;
        form->on_complete = [&] {
            form->browser->SaveDocument(Wide("c:\\news.dat"));
            saved = files().ReadFileBytes("c:\\news.dat");
        };
        Navigate(address);
        ASSERT_TRUE(WaitForCompletes(1));
        ASSERT_TRUE(saved.has_value());
        EXPECT_NE(saved->find("cannot be displayed"), std::string::npos);
    }
}

TEST_F(BrowserTest, PageTimersBelow15MsRunAt15Ms) {
    // The page counts its 1 ms timer's runs for 600 ms of its own time and
    // reports how long that really took: runs can come slower on a busy
    // machine, never closer together than 15 ms.
    WriteLocalPage("c:\\timers.htm",
                   "<html><body><script>"
                   "var n = 0, t0 = Date.now();"
                   "function f() { n++; if (Date.now() - t0 < 600) setTimeout(f, 1);"
                   " else window.status = 'ticks ' + n + ' ' + (Date.now() - t0); }"
                   "setTimeout(f, 0);</script></body></html>");
    Navigate("c:\\timers.htm");
    ASSERT_TRUE(WaitFor(
        [&] {
            // The numbers in the text are not known beforehand, so the wait goes by prefix instead
            // of WaitForStatus.
            return std::any_of(form->statuses.begin(), form->statuses.end(),
                               [](const std::string& s) { return s.rfind("ticks ", 0) == 0; });
        },
        10000));
    int ticks = 0;
    long ms = 0;
    for (const auto& s : form->statuses) {
        if (s.rfind("ticks ", 0) == 0) std::sscanf(s.c_str(), "ticks %d %ld", &ticks, &ms);
    }
    std::printf("[ timers ] %d runs of a 1 ms timer in %ld ms\n", ticks, ms);
    EXPECT_GE(ticks, 2) << "the timer runs";
    // For 600 ms the bound is 600 / 15 + 2 = 42 runs. The usual 4 ms floor for nested timers would
    // allow about 150 and fail; the 2 spare runs cover the start and the rounding.
    EXPECT_LE(ticks, ms / 15 + 2) << "no closer than 15 ms";
}

TEST_F(BrowserTest, HiddenViewKeepsFullTimerSpeed) {
    // 600 ticks of 20 ms: about 12 s at full speed, 600 s at the one tick a
    // second of a throttled hidden view; the wait gives up at 200 s, which a
    // busy machine does not reach at full speed.
    WriteLocalPage("c:\\interval.htm",
                   "<html><body><script>"
                   "var n = 0; window.status = 'start';"
                   "var id = setInterval(function () { n++;"
                   " if (n == 600) { clearInterval(id); window.status = 'done'; } }, 20);"
                   "</script></body></html>");
    Navigate("c:\\interval.htm");
    ASSERT_TRUE(WaitForStatus("start"));
    // Hidden only once the script has started, so the ticks are counted in a page that was shown
    // first and then hidden.
    form->Hide();
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(WaitForStatus("done", 200000)) << "the hidden page's timer is throttled";
    std::printf("[ timers ] 600 ticks of 20 ms in a hidden view: %lld ms\n",
                static_cast<long long>(clock.elapsed()));
}

// The views draw without OpenGL, which the program does not load at all (it
// would cost the main process tens of megabytes): a page's colour still
// reaches the X server's screen.
TEST_F(BrowserTest, APageReachesTheScreenWithNoOpenGLLoaded) {
    WriteLocalPage("c:\\colour.htm",
                   "<html><body style=\"margin:0;background:#3060c0\">"
                   "<script>window.status = 'painted';</script></body></html>");
    Navigate("c:\\colour.htm");
    ASSERT_TRUE(WaitForStatus("painted"));
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const QPoint centre = View()->mapToGlobal(View()->rect().center());
    auto on_screen = [&] {
        // Window 0 is the whole screen, so the pixel comes from the X server. Grabbing the view
        // itself could show Qt's own drawing even if nothing had reached the screen.
        return screen->grabWindow(0, centre.x(), centre.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    // The script reports while the page is being parsed, before it need have been drawn, so the
    // colour is polled.
    EXPECT_TRUE(WaitFor([&] { return on_screen() == QColor(0x30, 0x60, 0xc0); }, 15000))
        << "the screen shows " << on_screen().name().toStdString();
    Screenshot(WindowOf(*form), "browser_page_without_opengl");

    // Read after the page has been drawn, so a library loaded on first drawing would be listed.
    // The list covers this process, not the engine's child processes.
    QFile maps("/proc/self/maps");
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // The system's OpenGL driver and its shader compiler.
    for (const char* library : {"_dri.so", "libLLVM"}) {
        EXPECT_FALSE(mapped.contains(library)) << library << " is loaded";
    }
}

TEST_F(BrowserTest, BodyScrollNoHidesTheViewsScrollBars) {
    // The scroll page's shape: a second body tag carries scroll="no"; the page
    // is far taller than the view. The page reports the scroll bar's width.
    std::string tall;
    for (int i = 0; i < 200; ++i) tall += "<p>第" + std::to_string(i) + "行</p>\r\n";
    // innerWidth includes the scroll bar and clientWidth does not: 300 - 285 reports "bar 15", and
    // equal widths report "bar 0". Waiting for onload lets the tall content take part in the
    // layout.
    const std::string report =
        "<script>window.onload = function () { window.status = 'bar ' +"
        " (window.innerWidth - document.documentElement.clientWidth); };</script>\r\n";
    // An HTML parser opens no second body; it adds the new attributes to the first one. The scroll
    // attribute must work by that route.
    WriteLocalPage("c:\\scrollno.htm", "<html><body bgcolor=white>\r\n<body scroll=\"no\">\r\n" +
                                           report + tall + "</body></html>");
    WriteLocalPage("c:\\scrollyes.htm", "<html><body>\r\n" + report + tall + "</body></html>");

    auto bar_width = [&]() -> std::optional<std::string> {
        for (const auto& s : form->statuses) {
            if (s.rfind("bar ", 0) == 0) return s.substr(4);
        }
        return std::nullopt;
    };
    // The page with a bar comes first as a control: if the measurement gave 0 everywhere, the
    // check on the other page would prove nothing.
    Navigate("c:\\scrollyes.htm");
    ASSERT_TRUE(WaitFor([&] { return bar_width().has_value(); }, 10000));
    EXPECT_NE(*bar_width(), "0") << "a page without the attribute keeps its scroll bar";
    // bar_width returns the first match, so the old report must go before the next page loads.
    form->statuses.clear();
    Navigate("c:\\scrollno.htm");
    ASSERT_TRUE(WaitFor([&] { return bar_width().has_value(); }, 10000));
    EXPECT_EQ(*bar_width(), "0") << "the view still shows a scroll bar";
}

// A browser wholly beneath another one (the loader under the headline page)
// is hidden from the engine, draws nothing, and still loads and saves.
class CoveredBrowserForm : public kit::TForm {
  public:
    // Below spans x 50 to 350 and y 50 to 250, wholly inside Above's 700 by 500. Above is created
    // second and so lies on top.
    CoveredBrowserForm() : TForm("CoveredBrowserForm") {
        SetBounds({60, 60, 700, 500});
        below = Adopt(controls::FactoryOf(kit::CurrentPlatform()).CreateWebBrowser(this, "Below"));
        below->SetBounds({50, 50, 300, 200});
        above = Adopt(controls::FactoryOf(kit::CurrentPlatform()).CreateWebBrowser(this, "Above"));
        above->SetBounds({0, 0, 700, 500});
        below->OnDocumentComplete = [this](kit::TObject*, const kit::WideText&) { ++completes; };
    }
    controls::TWebBrowser* below;
    controls::TWebBrowser* above;
    int completes = 0;
};

class CoveredBrowser : public WindowTest {};

TEST_F(CoveredBrowser, IsHiddenWhileCoveredLoadsAllTheSameAndComesBackUncovered) {
    auto& form = CreateForm<CoveredBrowserForm>();
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowOf(form)));
    QWebEngineView* below = QtBrowser(form.below).View();
    // Two separate states: the component's Visible() keeps what the program set, while the Qt view
    // is hidden because it is covered.
    EXPECT_TRUE(form.below->Visible()) << "the model is untouched";
    EXPECT_FALSE(below->isVisible());
    EXPECT_TRUE(QtBrowser(form.above).View()->isVisible());

    ASSERT_TRUE(files().WriteFileBytes("c:\\covered.htm",
                                       Gbk("<html><body><p>下面的页面</p></body></html>")));
    form.below->Navigate(Wide("c:\\covered.htm"));
    ASSERT_TRUE(WaitFor([&] { return form.completes == 1; }, 15000));
    // A missing document becomes an empty string here, so the search fails the test instead of
    // reading an empty optional.
    EXPECT_NE(QtBrowser(form.below).Document().value_or("").find(Gbk("下面的页面")),
              std::string::npos);

    // Above now begins at x 400 and Below ends at 350, so they no longer overlap. The checks
    // follow without a wait, so the view's visibility must change within the SetBounds or Hide
    // call.
    form.above->SetBounds({400, 0, 300, 500});  // half of it comes out
    EXPECT_TRUE(below->isVisible());
    form.above->SetBounds({0, 0, 700, 500});
    EXPECT_FALSE(below->isVisible());
    // Above keeps its full bounds here, so a hidden browser must not count as a cover.
    form.above->Hide();
    EXPECT_TRUE(below->isVisible());
}

}  // namespace
}  // namespace window_testing
