// Where the four browsers' status texts go, and what a page's request for a
// new window does.
#include <gtest/gtest.h>

#include <algorithm>

#include "cycle_fixture.h"

namespace {

using cycle_testing::ArticleAddress;
using cycle_testing::Gbk;

class Routing : public cycle_testing::MainWindowShow {};

enum class Target { Caption, Edit1, Edit3 };

TEST_F(Routing, EachBrowsersStatusGoesWhereTheTableSays) {
    StartQuiet();
    struct Row {
        const char* browser;
        std::string status;
        Target target;
    };
    const Row rows[] = {
        {"WebBrowser1", "Opening page http://127.0.0.1:18080/news/1.shtml...", Target::Caption},
        {"WebBrowser1", Gbk("完成 ok"), Target::Caption},
        {"WebBrowser1", "", Target::Caption},
        {"WebBrowser2", "ok...1200/3400", Target::Edit3},
        {"WebBrowser2", "chang  ok...", Target::Edit3},
        {"WebBrowser2", "readok...", Target::Edit3},
        {"WebBrowser2", "readok...end", Target::Edit3},
        {"WebBrowser2", "http://127.0.0.1:18080/book.shtml", Target::Edit3},  // "ok" in a link
        {"WebBrowser2", "http://127.0.0.1:18080/news/2.shtml", Target::Edit1},
        {"WebBrowser2", "READOK...END", Target::Edit1},  // the test is case-sensitive
        {"WebBrowser2", Gbk("正在打开网页"), Target::Edit1},
        {"WebBrowser2", "", Target::Edit1},
        {"WebBrowser3", "ok...1/2", Target::Edit1},
        {"WebBrowser3", ArticleAddress(3), Target::Edit1},
        {"WebBrowser4", "readok...end", Target::Edit1},
        {"WebBrowser4", Gbk("广告 http://127.0.0.1:18081/"), Target::Edit1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.browser) + " \"" + row.status + "\"");
        // Marks in every target, so that an untouched one shows.
        form1().SetCaption("caption-mark");
        form1().Edit1->SetText("edit1-mark");
        form1().Edit3->SetText("edit3-mark");
        browser(row.browser).SetWindowStatus(row.status);
        auto expect = [&](Target target, const std::string& actual, const char* mark) {
            EXPECT_EQ(actual, row.target == target ? row.status : std::string(mark));
        };
        expect(Target::Caption, form1().Caption(), "caption-mark");
        expect(Target::Edit1, form1().Edit1->GetText(), "edit1-mark");
        expect(Target::Edit3, form1().Edit3->GetText(), "edit3-mark");
    }
}

class NewWindow : public cycle_testing::MainWindowShow {
  protected:
    void SetUp() override {
        platform::sim::SimPage page;
        page.never_finishes = true;
        web().AddPage(ArticleAddress(5), page);
        StartQuiet();
    }
};

TEST_F(NewWindow, WithAnAddressUnderThePointerTheLoaderOpensItAndTheCycleStops) {
    for (const char* from : {"WebBrowser2", "WebBrowser3"}) {
        SCOPED_TRACE(from);
        form1().Timer1->SetEnabled(true);
        form1().Panel1->SetFontColor(kit::clBlue);
        browser(from).Hover(ArticleAddress(5));
        const auto windows = sim().TopLevelWindows().size();
        const auto trace_from = sim().Trace().size();

        EXPECT_FALSE(browser(from).RequestNewWindow(ArticleAddress(5)));

        EXPECT_EQ(sim().TopLevelWindows().size(), windows);  // nothing opened
        EXPECT_EQ(form1().Caption(), "New windows ....");
        EXPECT_FALSE(form1().Timer1->Enabled());
        EXPECT_EQ(form1().Panel1->Font().color, kit::clBlack);
        const std::vector<std::string> calls(sim().Trace().begin() + trace_from,
                                             sim().Trace().end());
        const std::vector<std::string> expected = {
            "WebBrowser1.Stop", "WebBrowser2.Stop", "WebBrowser1.Navigate " + ArticleAddress(5),
            from + std::string(".NewWindow2 ") + ArticleAddress(5) + " cancelled"};
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(NewWindow, WithoutAnAddressItIsOnlyRefused) {
    const char* not_addresses[] = {"ok...220/900", "Done", "", "HTTP://127.0.0.1/", "http:/"};
    for (const char* from : {"WebBrowser2", "WebBrowser3"}) {
        for (const char* text : not_addresses) {
            SCOPED_TRACE(std::string(from) + " \"" + text + "\"");
            form1().SetCaption("caption-mark");
            form1().Edit1->SetText(text);
            const auto windows = sim().TopLevelWindows().size();
            const auto navigations = browser("WebBrowser1").Navigations().size();

            EXPECT_FALSE(browser(from).RequestNewWindow(ArticleAddress(5)));

            EXPECT_EQ(sim().TopLevelWindows().size(), windows);
            EXPECT_EQ(browser("WebBrowser1").Navigations().size(), navigations);
            EXPECT_TRUE(form1().Timer1->Enabled());
            EXPECT_EQ(form1().Panel1->Font().color, kit::clBlue);
            EXPECT_EQ(form1().Caption(), "caption-mark");
        }
    }
}

TEST_F(NewWindow, ThePageThenShowsWhileTheCycleStaysOff) {
    // The cycle is ready with a playlist, but manual browsing holds it.
    FillPlaylistWithoutAddresses(3);
    form1().Edit3->SetText(cycle_testing::kReadEnd);
    browser("WebBrowser3").Hover(ArticleAddress(5));
    browser("WebBrowser3").RequestNewWindow(ArticleAddress(5));
    sim().RunFor(5000);
    EXPECT_EQ(form1().ListBox2->ItemIndex(), -1);
    EXPECT_EQ(LoaderVisits(ArticleAddress(5)), 1u);
}

}  // namespace

// An article's own pop-up script runs again in the scroll page (and a ticker
// page may have one too): with nobody at the screen it must not switch the
// show to manual browsing, even when the address line holds an address.
TEST_F(NewWindow, APageScriptsPopUpIsRefusedAndTheShowGoesOn) {
    for (const char* from : {"WebBrowser2", "WebBrowser3"}) {
        SCOPED_TRACE(from);
        form1().Timer1->SetEnabled(true);
        form1().Panel1->SetFontColor(kit::clBlue);
        form1().SetCaption("caption-mark");
        form1().Edit1->SetText(ArticleAddress(5));
        const auto windows = sim().TopLevelWindows().size();
        const auto navigations = browser("WebBrowser1").Navigations().size();

        EXPECT_FALSE(browser(from).RequestNewWindow(ArticleAddress(7), /*from_user=*/false));

        EXPECT_EQ(sim().TopLevelWindows().size(), windows);  // nothing opened
        EXPECT_EQ(browser("WebBrowser1").Navigations().size(), navigations);
        EXPECT_TRUE(form1().Timer1->Enabled());
        EXPECT_EQ(form1().Panel1->Font().color, kit::clBlue);
        EXPECT_EQ(form1().Caption(), "caption-mark");
        EXPECT_EQ(form1().Edit1->GetText(), ArticleAddress(5));
    }
    const auto& log = sim().LogLines();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                                return line.find("show: pop-up of a page script refused") !=
                                       std::string::npos;
                            }),
              2);
}
