// Every load of a browser ends in exactly one completion, also on pages the
// engine never reports finished (the three causes real portals have: an image
// falling back to a dead host again and again, a script reopening the
// document from a timer while a frame still loads, a script sending the page
// to a dead host), on long script-heavy portal pages, on redirects and on
// failures; LastLoad() tells how it ended. A page whose renderer process is
// killed comes back. Pages come from tools/portal_server.py.
#include <QElapsedTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>
#include <cstdio>

#include "kit/files.h"
#include "kit/show_log.h"
#include "window/support/browser_form.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

// Generous: the guard settles within a few seconds, the deadline is longer.
constexpr int kCompletionTimeoutMs = 60000;
// After a completion: long enough for a second one to show up if it would.
constexpr int kSecondCompletionWaitMs = 4000;

class LoadCompletion : public WindowTest {
  protected:
    LoadCompletion() {
        StartPortal();
        form = &CreateForm<BrowserForm>();
        form->Show();
    }
    // Loads address and waits for its completion; prints how long it took.
    bool LoadAndWait(const std::string& address, int timeout_ms = kCompletionTimeoutMs) {
        form->completes.clear();
        form->loads.clear();
        QElapsedTimer clock;
        clock.start();
        form->browser->Stop();
        form->browser->Navigate(Wide(address));
        const bool completed = WaitFor([&] { return !form->completes.empty(); }, timeout_ms);
        std::printf("[ load ] %-60s completed after %lld ms\n", address.c_str(),
                    static_cast<long long>(clock.elapsed()));
        return completed;
    }
    std::string Document() { return QtBrowser(form->browser).Document().value_or(""); }
    bool Holds(const std::string& utf8) { return Document().find(Gbk(utf8)) != std::string::npos; }

    BrowserForm* form = nullptr;
};

TEST_F(LoadCompletion, PagesTheEngineNeverFinishesCompleteOnceWithTheirDocument) {
    const std::string pages[] = {"/test/fallback.html", "/test/late-write.html"};
    for (const auto& path : pages) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(LoadAndWait(Portal().PortalUrl(path)));
        EXPECT_FALSE(form->loads[0].failed) << form->loads[0].reason;
        EXPECT_TRUE(Holds("正文结束")) << "the served document, whole";
        Pump(kSecondCompletionWaitMs);
        EXPECT_EQ(form->completes.size(), 1u);
    }
}

struct Ending {
    std::string path;  // on the portal; "dead:" for the dead host
    bool failed;
    int http_status;
    const char* reason;
    const char* document;  // a text the completed document holds
};

TEST_F(LoadCompletion, EveryLoadEndsOnceWhereTheNavigationLands) {
    const std::string article = Portal().PortalUrl("/news/2026/N0002.shtml");
    const std::string dead = Portal().Dead() + "/news/gone.html";
    const Ending endings[] = {
        {"/news/2026/N0002.shtml", false, 200, "", "北方多地迎来降雪"},
        {"/test/redirect.html?to=" + article, false, 200, "", "北方多地迎来降雪"},
        {"/test/redirect.html?to=" + dead, true, 0, "connection refused", "cannot be displayed"},
        {"/test/moves-away.html?when=now", true, 0, "connection refused", "cannot be displayed"},
        {"/test/moves-away.html?when=later", true, 0, "connection refused", "cannot be displayed"},
        {"/news/2026/missing.shtml", true, 404, "HTTP 404", "cannot be displayed"},
        {"dead:", true, 0, "connection refused", "cannot be displayed"},
    };
    for (const auto& e : endings) {
        const std::string address = e.path == "dead:" ? dead : Portal().PortalUrl(e.path);
        SCOPED_TRACE(address);
        ASSERT_TRUE(LoadAndWait(address));
        Pump(kSecondCompletionWaitMs);
        ASSERT_EQ(form->completes.size(), 1u);
        const auto& load = form->loads[0];
        EXPECT_EQ(load.failed, e.failed);
        EXPECT_EQ(load.reason, e.reason);
        if (e.http_status) {
            EXPECT_EQ(load.http_status, e.http_status);
        }
        EXPECT_TRUE(Holds(e.document)) << Document().substr(0, 300);
    }
}

TEST_F(LoadCompletion, APageThatNeverArrivesFailsAtTheDeadline) {
    ASSERT_TRUE(LoadAndWait(Portal().PortalUrl("/test/never.html"), 120000));
    EXPECT_TRUE(form->loads[0].failed);
    EXPECT_EQ(form->loads[0].reason, "timed out");
    EXPECT_TRUE(Holds("cannot be displayed"));
    // The browser goes on with the next address.
    ASSERT_TRUE(LoadAndWait(Portal().PortalUrl("/news/2026/N0005.shtml")));
    EXPECT_FALSE(form->loads[0].failed);
}

// Long pages shaped like real portals': thousands of lines, dozens of scripts
// and frames, ad scripts and pictures on dead hosts, slow frames, ads written
// from timers.
class PortalCorpus : public LoadCompletion, public ::testing::WithParamInterface<int> {};

TEST_P(PortalCorpus, CompletesOnceWithTheWholePage) {
    const std::string address =
        Portal().PortalUrl("/test/corpus/" + std::to_string(GetParam()) + ".html");
    const auto served = HttpGet(address);
    ASSERT_TRUE(served.has_value());
    ASSERT_TRUE(LoadAndWait(address));
    EXPECT_FALSE(form->loads[0].failed) << form->loads[0].reason;
    EXPECT_TRUE(Document() == served->body)
        << "saved " << Document().size() << " bytes, served " << served->body.size();
    Pump(kSecondCompletionWaitMs);
    EXPECT_EQ(form->completes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Pages, PortalCorpus, ::testing::Range(0, 6));

TEST_F(LoadCompletion, AKilledRendererBringsThePageBackWithoutASecondCompletion) {
    kit::ResetShowStats();
    const std::string page =
        "<html><body><p>还在</p><script>window.status = 'shown ' + Math.random();</script>"
        "</body></html>";
    ASSERT_TRUE(files().WriteFileBytes("c:\\back.htm", Gbk(page)));
    ASSERT_TRUE(LoadAndWait("c:\\back.htm"));
    auto shown = [&] {
        int count = 0;
        for (const auto& s : form->statuses) count += s.rfind("shown ", 0) == 0;
        return count;
    };
    ASSERT_TRUE(WaitFor([&] { return shown() == 1; }, 10000));
    QWebEnginePage* web_page = QtBrowser(form->browser).View()->page();
    const qint64 pid = web_page->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);

    ASSERT_TRUE(WaitFor([&] { return shown() == 2; }, 30000)) << "the page runs again";
    EXPECT_NE(web_page->renderProcessPid(), pid);
    EXPECT_EQ(kit::CurrentShowStats().Count(kit::ShowEvent::RendererRestarted), 1u);
    Pump(1000);
    EXPECT_EQ(form->completes.size(), 1u) << "its load was reported already";
}

}  // namespace
}  // namespace window_testing
