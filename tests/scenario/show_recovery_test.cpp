// What keeps the unattended show going over an imperfect portal: failed
// article loads passed over at the next tick, a front page that is down at
// start-up tried again every minute, the watchdog stepping past an article
// that makes no progress (and never past the user's own pauses), and the
// show log telling each of these afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/scroll_page.h"
#include "cycle_fixture.h"
#include "demo_portal.h"
#include "kit/show_log.h"
#include "newsbrowser/front_page_retry.h"
#include "newsbrowser/show_watchdog.h"
#include "state/show_context.h"

namespace {

using cycle_testing::Gbk;
using newsbrowser::kFrontPageRetryMs;
using newsbrowser::kShowWatchdogLimitMs;

constexpr std::int64_t kMinute = 60 * 1000;

class ShowRecovery : public demo_portal::DemoPortalShow {
  protected:
    void SetUp() override {
        DemoPortalShow::SetUp();
        kit::ResetShowStats();
    }

    static std::uint64_t PassedOver(const std::string& reason) {
        const auto& by_reason = kit::CurrentShowStats().passed_over_by_reason;
        const auto it = by_reason.find(reason);
        return it == by_reason.end() ? 0 : it->second;
    }
    // The loader's navigations from index `from` on.
    std::vector<std::string> LoaderAddresses(std::size_t from = 0) {
        std::vector<std::string> addresses;
        const auto& navigations = browser("WebBrowser1").Navigations();
        for (std::size_t i = from; i < navigations.size(); ++i) {
            addresses.push_back(navigations[i].address);
        }
        return addresses;
    }
    // The cycle has sent the loader to address and waits for it.
    bool WaitingOn(const std::string& address) {
        const auto& navigations = browser("WebBrowser1").Navigations();
        return !navigations.empty() && navigations.back().address == address &&
               form1().Edit3->GetText() != kit::Text(controls::scroll_page::kReadEnd);
    }
    // Runs the show until the cycle waits on the index-th article.
    void RunUntilWaitingOn(std::size_t index) {
        const std::string address = portal_.articles[index].address;
        ASSERT_TRUE(sim().RunUntil([&] { return WaitingOn(address); }, 60 * kMinute))
            << "the cycle never reached " << address;
    }
    std::vector<std::string> LogWith(const std::string& part) {
        std::vector<std::string> lines;
        for (const auto& line : sim().LogLines()) {
            if (line.find(part) != std::string::npos) lines.push_back(line);
        }
        return lines;
    }
    // The scroll page of an article whose bytes hold marker runs script
    // instead of the demo's scrolling.
    void ScriptScrollPagesWith(const std::string& marker,
                               std::function<void(platform::sim::SimWebBrowser&)> script) {
        auto play = web().OnPageLoaded;
        web().OnPageLoaded = [play, marker, script](platform::sim::SimWebBrowser& browser,
                                                    const std::string& address) {
            if (browser.Name() == "WebBrowser2" &&
                browser.Document().value_or("").find(marker) != std::string::npos) {
                script(browser);
                return;
            }
            play(browser, address);
        };
    }
    // The scroll page of an article whose bytes hold marker reports one
    // position and then nothing (its script stopped short of the end).
    void StallScrollPagesWith(const std::string& marker) {
        ScriptScrollPagesWith(marker, [this](platform::sim::SimWebBrowser& browser) {
            sim().Post(0, [&browser] {
                browser.OnStatusTextChange(&browser, kit::ToWide("ok...220/9000"));
            });
        });
    }
    // Article index's page with marker appended, for ScriptScrollPagesWith.
    void MarkArticle(std::size_t index, const std::string& marker) {
        auto page = *web().Find(portal_.articles[index].address);
        page.bytes += marker;
        Replace(index, page);
    }
    void Replace(std::size_t index, platform::sim::SimPage page) {
        web().AddPage(portal_.articles[index].address, std::move(page));
    }
};

// A load that fails costs the cycle one step: the next tick takes the
// following entry, and the log says which entry went and why.
TEST_F(ShowRecovery, AFailedArticleLoadIsPassedOverAtTheNextTick) {
    struct Case {
        const char* what;
        int http_status;
        bool unreachable;
        const char* reason;
    };
    const Case cases[] = {
        {"not found", 404, false, "HTTP 404"},
        {"server error", 503, false, "HTTP 503"},
        {"host not found", 200, true, "host not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Entries 1, 2 and 3 fail in turn, one kind each.
        const std::size_t index = static_cast<std::size_t>(&c - cases) + 1;
        platform::sim::SimPage page;
        page.bytes = "<html><body>" + std::string(3000, 'e') + "</body></html>";
        page.http_status = c.http_status;
        page.unreachable = c.unreachable;
        Replace(index, page);
    }
    Start();
    const auto& articles = portal_.articles;
    for (std::size_t index = 1; index <= 3; ++index) {
        const std::string& failing = articles[index].address;
        SCOPED_TRACE(failing);
        const auto passed = PassedOver("load-failed");
        ASSERT_TRUE(
            sim().RunUntil([&] { return PassedOver("load-failed") > passed; }, 60 * kMinute));
        const std::int64_t passed_at = sim().NowMs();
        const std::size_t from = browser("WebBrowser1").Navigations().size();
        EXPECT_EQ(form1().Edit3->GetText(), kit::Text(controls::scroll_page::kReadEnd));

        // The next tick steps on to the following entry.
        ASSERT_TRUE(sim().RunUntil(
            [&] { return browser("WebBrowser1").Navigations().size() > from; }, 1000));
        const auto& next = browser("WebBrowser1").Navigations()[from];
        EXPECT_EQ(next.address, articles[index + 1].address);
        EXPECT_LE(next.at_ms - passed_at, 400) << "within one tick of the cycle";
        const auto loads = LoaderAddresses();
        EXPECT_EQ(std::count(loads.begin(), loads.end(), failing), 1)
            << "a dead address is loaded once, not once a tick";
    }
    // Each failure is one line of the show log, with the entry and the cause.
    const auto lines = LogWith("entry passed over (load-failed)");
    ASSERT_EQ(lines.size(), 3u);
    const char* reasons[] = {"HTTP 404", "HTTP 503", "host not found"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(lines[i].find(articles[i + 1].address), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(reasons[i]), std::string::npos) << lines[i];
    }
    EXPECT_TRUE(sim().MessageBoxes().empty());
}

// The portal is down when the show starts: the front page is loaded again
// every minute until it comes, and the show starts then.
TEST_F(ShowRecovery, AFrontPageThatIsDownIsTriedEveryMinuteUntilItArrives) {
    const auto front_page = *web().Find(context_.NewsHomeUrl);
    web().RemovePage(context_.NewsHomeUrl);  // nobody answers
    Start();
    sim().RunFor(3 * kMinute + 10 * 1000);
    std::vector<std::int64_t> tries;
    for (const auto& nav : browser("WebBrowser1").Navigations()) {
        EXPECT_EQ(nav.address, context_.NewsHomeUrl);
        tries.push_back(nav.at_ms);
    }
    ASSERT_EQ(tries.size(), 4u) << "at start, then after each failure";
    for (std::size_t i = 1; i < tries.size(); ++i) {
        EXPECT_GE(tries[i] - tries[i - 1], kFrontPageRetryMs);
        EXPECT_LT(tries[i] - tries[i - 1], kFrontPageRetryMs + 1000);
    }
    EXPECT_EQ(form1().ListBox2->Items().Count(), 0);
    EXPECT_EQ(LogWith("loading it again in 60 s").size(), 4u);
    EXPECT_TRUE(sim().MessageBoxes().empty());

    // The portal comes back: the next try brings the playlist, and the show
    // starts with the first article.
    web().AddPage(context_.NewsHomeUrl, front_page);
    ASSERT_TRUE(sim().RunUntil(
        [] { return kit::CurrentShowStats().Count(kit::ShowEvent::ArticleShown) > 0; },
        3 * kMinute));
    EXPECT_EQ(form1().ListBox2->Items().Count(), static_cast<int>(portal_.articles.size()));
    auto home_loads = [this] {
        const auto loads = LoaderAddresses();
        return std::count(loads.begin(), loads.end(), context_.NewsHomeUrl);
    };
    EXPECT_EQ(home_loads(), 5);
    sim().RunFor(5 * kMinute);
    EXPECT_EQ(home_loads(), 5) << "once it has come, it is not loaded again";
}

struct Stall {
    const char* what;
    enum { NeverCompletes, TooShort, StopsScrolling } kind;
};

class Watchdog : public ShowRecovery, public ::testing::WithParamInterface<Stall> {};

// An article that never completes, that is too short to be shown, or whose
// scroll page stops short of its end: 90 s after the last sign of progress
// the entry is passed over, and the next tick steps on.
TEST_P(Watchdog, StepsOnAfterTheLimitWithoutProgress) {
    const Stall& stall = GetParam();
    platform::sim::SimPage page;
    switch (stall.kind) {
        case Stall::NeverCompletes:
            page.never_finishes = true;
            break;
        case Stall::TooShort:
            page.bytes = "<html><body>Moved.</body></html>";
            break;
        case Stall::StopsScrolling:
            page = *web().Find(portal_.articles[2].address);
            page.bytes += "<!-- stalls -->";
            StallScrollPagesWith("<!-- stalls -->");
            break;
    }
    Replace(2, page);
    Start();
    RunUntilWaitingOn(2);
    if (stall.kind == Stall::StopsScrolling) {
        ASSERT_TRUE(
            sim().RunUntil([&] { return form1().Edit3->GetText() == "ok...220/9000"; }, 5000));
    }
    const std::int64_t last_progress = sim().NowMs();

    sim().RunFor(last_progress + kShowWatchdogLimitMs - 1000 - sim().NowMs());
    EXPECT_EQ(PassedOver("watchdog"), 0u) << "not before the limit";
    EXPECT_EQ(browser("WebBrowser1").Navigations().back().address, portal_.articles[2].address);

    ASSERT_TRUE(sim().RunUntil([&] { return PassedOver("watchdog") == 1; }, 5000));
    EXPECT_GE(sim().NowMs() - last_progress, kShowWatchdogLimitMs);
    const auto ended = kit::CurrentShowStats().Count(kit::ShowEvent::ArticleEnded);
    const std::size_t from = browser("WebBrowser1").Navigations().size();
    ASSERT_TRUE(
        sim().RunUntil([&] { return browser("WebBrowser1").Navigations().size() > from; }, 1000));
    EXPECT_EQ(browser("WebBrowser1").Navigations()[from].address, portal_.articles[3].address);

    // The show goes on: the following article is shown and ends.
    ASSERT_TRUE(sim().RunUntil(
        [&] { return kit::CurrentShowStats().Count(kit::ShowEvent::ArticleEnded) > ended; },
        30 * kMinute));
    const auto lines = LogWith("entry passed over (watchdog)");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(portal_.articles[2].address), std::string::npos);
    EXPECT_NE(lines[0].find(stall.kind == Stall::StopsScrolling
                                ? "no movement of the scroll page for 90 s at ok...220/9000"
                                : "no progress of the scroll page for 90 s"),
              std::string::npos)
        << lines[0];
    if (stall.kind == Stall::TooShort) {
        const auto short_lines = LogWith("page too short");
        ASSERT_FALSE(short_lines.empty());
        EXPECT_NE(short_lines[0].find(portal_.articles[2].address), std::string::npos);
        EXPECT_NE(short_lines[0].find("1 lines, 32 bytes"), std::string::npos) << short_lines[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Stalls, Watchdog,
                         ::testing::Values(Stall{"never completes", Stall::NeverCompletes},
                                           Stall{"too short", Stall::TooShort},
                                           Stall{"stops scrolling", Stall::StopsScrolling}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Reports are not movement: a scroll page that repeats one text for ever (a
// bottom it cannot reach) or reports a position that is no number (a layer
// whose height the page's mode voids) is passed over; one that moves slowly
// but moves is not.
TEST_F(ShowRecovery, OnlyANewPositionCountsAsProgress) {
    struct Case {
        const char* what;
        std::vector<std::string> texts;  // reported in turn, every 500 ms, for ever
        const char* logged;
    };
    const Case cases[] = {
        {"one text repeated", {"ok...220/9000"}, "at ok...220/9000"},
        {"not a number", {"ok...NaN/900", "chang  ok..."}, "at ok...NaN/900"},
    };
    const std::string marker = "<!-- repeats -->";
    MarkArticle(2, marker);
    std::size_t current = 0;
    ScriptScrollPagesWith(marker, [&](platform::sim::SimWebBrowser& browser) {
        // Reports until this page is left (passed over or replaced).
        const std::size_t page_case = current;
        const std::size_t shown = browser.Navigations().size();
        const auto report = std::make_shared<std::function<void(std::size_t)>>();
        *report = [&, page_case, shown, weak = std::weak_ptr(report)](std::size_t n) {
            if (PassedOver("watchdog") > page_case || browser.Navigations().size() != shown) return;
            const auto& texts = cases[page_case].texts;
            browser.SetWindowStatus(texts[n % texts.size()]);
            if (auto next = weak.lock()) sim().Post(500, [next, n] { (*next)(n + 1); });
        };
        (*report)(0);
    });
    Start();
    for (current = 0; current < std::size(cases); ++current) {
        SCOPED_TRACE(cases[current].what);
        if (current > 0) {
            // The playlist comes round to the article again.
            ASSERT_TRUE(
                sim().RunUntil([&] { return form1().Edit3->GetText() == cases[current].texts[0]; },
                               120 * kMinute));
        } else {
            RunUntilWaitingOn(2);
            ASSERT_TRUE(sim().RunUntil(
                [&] { return form1().Edit3->GetText() == cases[current].texts[0]; }, 5000));
        }
        const std::int64_t first_report = sim().NowMs();
        ASSERT_TRUE(
            sim().RunUntil([&] { return PassedOver("watchdog") == current + 1; }, 5 * kMinute));
        EXPECT_GE(sim().NowMs() - first_report, kShowWatchdogLimitMs - 1000);
        EXPECT_LE(sim().NowMs() - first_report, kShowWatchdogLimitMs + 2000);
        const auto lines = LogWith("entry passed over (watchdog)");
        ASSERT_EQ(lines.size(), current + 1);
        EXPECT_NE(lines.back().find(std::string("no movement of the scroll page for 90 s ") +
                                    cases[current].logged),
                  std::string::npos)
            << lines.back();
    }
}

TEST_F(ShowRecovery, ASlowlyMovingScrollPageIsNeverPassedOver) {
    const std::string marker = "<!-- slow -->";
    MarkArticle(2, marker);
    ScriptScrollPagesWith(marker, [&](platform::sim::SimWebBrowser& browser) {
        // 2 px every 80 s, each position reported again and again between
        // steps, until the end after 12 steps (16 minutes).
        for (int tick = 0; tick < 12 * 160; ++tick) {
            const int bottom = 220 + 2 * (tick / 160);
            sim().Post(500 * tick, [&browser, bottom] {
                browser.SetWindowStatus("ok..." + std::to_string(bottom) + "/9000");
            });
        }
        sim().Post(500 * 12 * 160, [&browser] { browser.SetWindowStatus("readok...end"); });
    });
    Start();
    RunUntilWaitingOn(2);
    const auto ended = kit::CurrentShowStats().Count(kit::ShowEvent::ArticleEnded);
    ASSERT_TRUE(sim().RunUntil(
        [&] { return kit::CurrentShowStats().Count(kit::ShowEvent::ArticleEnded) > ended; },
        30 * kMinute));
    EXPECT_EQ(PassedOver("watchdog"), 0u);
    EXPECT_EQ(browser("WebBrowser1").Navigations().back().address, portal_.articles[2].address)
        << "the slow article was waited for to its end";
}

// A person pointing at the advert's link to the front page puts its
// address into the address line before every capture: no capture of an article becomes a
// headline pass, and the playlist and the ticker page keep their size.
TEST_F(ShowRecovery, AnAdvertNamingTheFrontPageRunsNoHeadlinePass) {
    Start();
    ASSERT_TRUE(sim().RunUntil([&] { return form1().ListBox2->Items().Count() > 0; }, kMinute));
    const int playlist = form1().ListBox2->Items().Count();
    const int ticker = form1().ListBox4->Items().Count();
    const auto started = kit::CurrentShowStats().Count(kit::ShowEvent::ArticleStarted);
    auto& advert = browser("WebBrowser4");
    for (int i = 0; i < 20 * 60; ++i) {
        sim().Post(500 * i, [this, &advert] { advert.Hover(context_.NewsHomeUrl); });
    }
    ASSERT_TRUE(sim().RunUntil(
        [&] {
            return kit::CurrentShowStats().Count(kit::ShowEvent::ArticleStarted) >= started + 4;
        },
        20 * kMinute));
    EXPECT_EQ(form1().ListBox2->Items().Count(), playlist);
    EXPECT_EQ(form1().ListBox4->Items().Count(), ticker);
    // The cycle loads the address line's front page as its entry's second
    // load, or a capture finds it there: either way the log says why the
    // lists stayed as they were.
    EXPECT_FALSE(LogWith("no headline pass").empty() &&
                 LogWith("already in the playlist, not added again").empty());
}

// The user's own pauses are never overridden: the stop cell of the scroll
// page, the cycle switched off with Button3, manual browsing, the channel
// window brought to the front. Once resumed, the article gets the whole limit
// again: the time paused does not count.
struct Pause {
    const char* what;
    void (*pause)(TForm1&, platform::sim::SimWebBrowser& ticker,
                  platform::sim::SimWebBrowser& scroll_page);
    void (*resume)(TForm1&, platform::sim::SimWebBrowser& scroll_page);
    bool switches_cycle_off;
    // The resume is a new scroll position: the clock starts right then, not
    // at the last tick that saw the pause.
    bool resumes_with_progress;
};

class WatchdogPause : public ShowRecovery, public ::testing::WithParamInterface<Pause> {};

TEST_P(WatchdogPause, TheWatchdogLeavesTheUsersPauseAndCountsAfreshOnceResumed) {
    const Pause& p = GetParam();
    // The article's scroll page stops short of its end; the page opened by
    // manual browsing never finishes.
    const std::string marker = "<!-- stalls -->";
    MarkArticle(2, marker);
    StallScrollPagesWith(marker);
    platform::sim::SimPage never;
    never.never_finishes = true;
    web().AddPage("http://127.0.0.1:18080/manual.html", never);
    Start();
    RunUntilWaitingOn(2);
    ASSERT_TRUE(sim().RunUntil([&] { return form1().Edit3->GetText() == "ok...220/9000"; }, 5000));
    p.pause(form1(), browser("WebBrowser3"), browser("WebBrowser2"));
    ASSERT_EQ(form1().Timer1->Enabled(), !p.switches_cycle_off);
    const std::size_t loads = browser("WebBrowser1").Navigations().size();
    const kit::Text status = form1().Edit3->GetText();
    sim().RunFor(10 * kMinute);
    EXPECT_EQ(PassedOver("watchdog"), 0u);
    EXPECT_EQ(browser("WebBrowser1").Navigations().size(), loads);
    EXPECT_EQ(form1().Edit3->GetText(), status);

    const std::int64_t resumed = sim().NowMs();
    p.resume(form1(), browser("WebBrowser2"));
    ASSERT_TRUE(form1().Timer1->Enabled());
    ASSERT_TRUE(sim().RunUntil([&] { return PassedOver("watchdog") == 1; }, 2 * kMinute));
    EXPECT_GE(
        sim().NowMs() - resumed,
        kShowWatchdogLimitMs - (p.resumes_with_progress ? 0 : newsbrowser::kShowWatchdogTickMs));
}

INSTANTIATE_TEST_SUITE_P(
    UserPauses, WatchdogPause,
    ::testing::Values(
        Pause{"stop_cell",
              [](TForm1&, platform::sim::SimWebBrowser&, platform::sim::SimWebBrowser& scroll) {
                  scroll.SetWindowStatus("readok...");  // the pointer on "停止"
              },
              [](TForm1&, platform::sim::SimWebBrowser& scroll) {
                  scroll.SetWindowStatus("ok...240/9000");  // "慢速", and it stops short again
              },
              false, true},
        Pause{"Button3",
              [](TForm1& f, platform::sim::SimWebBrowser&, platform::sim::SimWebBrowser&) {
                  f.Button3->Click();
              },
              [](TForm1& f, platform::sim::SimWebBrowser&) { f.Button3->Click(); }, true, false},
        // A headline of the ticker that opens a new window: manual browsing.
        Pause{"manual_browsing",
              [](TForm1&, platform::sim::SimWebBrowser& ticker, platform::sim::SimWebBrowser&) {
                  ticker.Hover("http://127.0.0.1:18080/manual.html");
                  ticker.RequestNewWindow("http://127.0.0.1:18080/manual.html");
              },
              [](TForm1& f, platform::sim::SimWebBrowser&) { f.Panel1->Click(); }, true, false},
        // The channel window brought to the front with a side bar.
        Pause{"channel_shown",
              [](TForm1& f, platform::sim::SimWebBrowser&, platform::sim::SimWebBrowser&) {
                  f.Panel2->Click();  // hides the channel: the cycle goes on
                  f.Panel2->Click();  // shows it: the cycle stops
              },
              [](TForm1& f, platform::sim::SimWebBrowser&) { f.Panel2->Click(); }, true, false}),
    [](const auto& info) { return std::string(info.param.what); });

// The show log alone tells an article's life: started, shown, ended.
TEST_F(ShowRecovery, TheShowLogTellsEachArticleStartedShownAndEnded) {
    Start();
    ASSERT_TRUE(sim().RunUntil(
        [] { return kit::CurrentShowStats().Count(kit::ShowEvent::ArticleEnded) >= 2; },
        30 * kMinute));
    const std::string& address = portal_.articles[0].address;
    const std::string title = "江城春季科技展今日开幕 百余家企业携新品亮相";
    std::vector<std::string> lines;
    for (const auto& line : sim().LogLines()) {
        if (line.find("show: article") != std::string::npos &&
            line.find(address) != std::string::npos) {
            lines.push_back(line);
        }
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("show: article started: \"" + title + "\" " + address),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("show: article shown: \"" + title + "\" " + address + " ("),
              std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("show: article ended: \"" + title + "\" " + address + " after "),
              std::string::npos)
        << lines[2];
    EXPECT_NE(lines[2].find(" s on screen"), std::string::npos);
    for (const auto& line : lines) std::printf("[ show log ] %s\n", line.c_str());
}

TEST_F(ShowRecovery, AFrontPageOfAThousandLinesOrFewerIsNamedInTheLog) {
    std::string page = "<html><head><title>P</title></head>\r\n<body>\r\n";
    for (int i = 0; i < 600; ++i) page += "<p>too few lines for a portal</p>\r\n";
    page += "</body></html>\r\n";
    platform::sim::SimPage front;
    front.bytes = page;
    front.delay_ms = 400;  // after the advert strip's texts replaced Edit1
    web().AddPage(context_.NewsHomeUrl, front);
    Start();
    sim().RunFor(10 * 1000);
    const auto lines = LogWith("page too short");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(context_.NewsHomeUrl + ": front page of 603 lines"), std::string::npos)
        << lines[0];
    EXPECT_EQ(form1().ListBox2->Items().Count(), 0) << "the rule stays: the show does not start";
}

// Pages' new-window requests open our own browser windows, at most four at
// a time: a fifth closes the oldest.
TEST_F(ShowRecovery, OwnPopupWindowsStayAtFour) {
    Start();
    sim().RunFor(100);
    auto& strip = browser("WebBrowser4");  // no handler cancels its requests
    const auto before = sim().TopLevelWindows().size();
    std::vector<kit::WindowId> opened;
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(strip.RequestNewWindow("http://127.0.0.1:18081/ad" + std::to_string(i)));
        opened.push_back(sim().TopLevelWindows().front());
    }
    EXPECT_EQ(sim().TopLevelWindows().size(), before + controls::PopupWindows::kMaxOpen);
    EXPECT_FALSE(sim().IsOpen(opened[0]));
    EXPECT_FALSE(sim().IsOpen(opened[1]));
    for (std::size_t i = 2; i < opened.size(); ++i) EXPECT_TRUE(sim().IsOpen(opened[i])) << i;
}

}  // namespace
