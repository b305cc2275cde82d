// Where the four browsers' status texts go, and what a page's request for a
// new window does.
#include <gtest/gtest.h>

#include <algorithm>

#include "cycle_fixture.h"

namespace {

using cycle_testing::ArticleAddress;
using cycle_testing::Gbk;

class Routing : public cycle_testing::MainWindowShow {};

enum class Target { Caption, Edit1, Edit3, Nowhere };
enum class From { Script, Pointer, Loading };

// Each browser's status text by where it comes from: a page's script, the
// link under the pointer, or the browser's own loading texts. The scroll
// display's page is the program's own scroll page (a local copy).
TEST_F(Routing, EachBrowsersStatusGoesWhereTheTableSays) {
    StartQuiet();
    struct Row {
        const char* browser;
        From from;
        std::string status;
        Target target;
    };
    const Row rows[] = {
        {"WebBrowser1", From::Loading, "Opening page http://127.0.0.1:18080/news/1.shtml...",
         Target::Caption},
        {"WebBrowser1", From::Script, Gbk("完成 ok"), Target::Caption},
        {"WebBrowser1", From::Loading, "", Target::Caption},
        {"WebBrowser2", From::Script, "ok...1200/3400", Target::Edit3},
        {"WebBrowser2", From::Script, "chang  ok...", Target::Edit3},
        {"WebBrowser2", From::Script, "readok...", Target::Edit3},
        {"WebBrowser2", From::Script, "readok...end", Target::Edit3},
        {"WebBrowser2", From::Pointer, "http://127.0.0.1:18080/book.shtml", Target::Edit3},
        {"WebBrowser2", From::Pointer, "http://127.0.0.1:18080/news/2.shtml", Target::Edit1},
        {"WebBrowser2", From::Pointer, "READOK...END", Target::Edit1},  // case-sensitive
        {"WebBrowser2", From::Loading, Gbk("正在打开网页"), Target::Edit1},
        {"WebBrowser2", From::Pointer, "", Target::Edit1},
        // A script of the scroll page points nowhere: only the pointer does.
        {"WebBrowser2", From::Script, "http://127.0.0.1:18080/news/2.shtml", Target::Nowhere},
        {"WebBrowser3", From::Pointer, "ok...1/2", Target::Edit1},
        {"WebBrowser3", From::Pointer, ArticleAddress(3), Target::Edit1},
        {"WebBrowser3", From::Loading, "Done", Target::Edit1},
        {"WebBrowser3", From::Script, ArticleAddress(3), Target::Nowhere},
        {"WebBrowser4", From::Pointer, "readok...end", Target::Edit1},
        {"WebBrowser4", From::Pointer, Gbk("广告 http://127.0.0.1:18081/"), Target::Edit1},
        {"WebBrowser4", From::Loading, "Opening page http://127.0.0.1:18081/x.html...",
         Target::Edit1},
        {"WebBrowser4", From::Script, "http://elsewhere.example/x.shtml", Target::Nowhere},
        {"WebBrowser4", From::Script, "readok...end", Target::Nowhere},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.browser) + " \"" + row.status + "\"");
        // Marks in every target, so that an untouched one shows.
        form1().SetCaption("caption-mark");
        form1().Edit1->SetText("edit1-mark");
        form1().Edit3->SetText("edit3-mark");
        auto& from = browser(row.browser);
        switch (row.from) {
            case From::Script:
                from.SetWindowStatus(row.status);
                break;
            case From::Pointer:
                from.Hover(row.status);
                break;
            case From::Loading:
                from.ShowLoadingText(row.status);
                break;
        }
        auto expect = [&](Target target, const std::string& actual, const char* mark) {
            EXPECT_EQ(actual, row.target == target ? row.status : std::string(mark));
        };
        expect(Target::Caption, form1().Caption(), "caption-mark");
        expect(Target::Edit1, form1().Edit1->GetText(), "edit1-mark");
        expect(Target::Edit3, form1().Edit3->GetText(), "edit3-mark");
    }
}

// A page from the network in the scroll display (a link or a script sent it
// on) cannot end the article or point the show; the log says so once.
TEST_F(Routing, ScriptsOfANetworkPageInTheScrollDisplayCountForNothing) {
    platform::sim::SimPage page;
    page.bytes = "<html><body>elsewhere</body></html>";
    web().AddPage("http://127.0.0.1:18080/elsewhere.html", page);
    StartQuiet();
    auto& scroll = browser("WebBrowser2");
    scroll.Navigate(kit::ToWide("http://127.0.0.1:18080/elsewhere.html"));
    sim().RunFor(1000);
    form1().Edit1->SetText("edit1-mark");
    form1().Edit3->SetText("edit3-mark");
    for (const char* status : {"readok...end", "ok...900/900", "http://127.0.0.1:18080/x.shtml"}) {
        scroll.SetWindowStatus(status);
    }
    EXPECT_EQ(form1().Edit1->GetText(), "edit1-mark");
    EXPECT_EQ(form1().Edit3->GetText(), "edit3-mark");
    const auto lines = LogWith("do not point the show");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("WebBrowser2 (http://127.0.0.1:18080/elsewhere.html)"),
              std::string::npos);
    EXPECT_NE(lines[0].find("\"readok...end\""), std::string::npos);
}

// An advert that sets its status every 200 ms to another address leaves the
// playlist's next article in place; one log line says why.
TEST_F(Routing, AnAdvertsScriptStatusLeavesTheNextArticleInPlace) {
    StartQuiet();
    FillPlaylistWithoutAddresses(0);
    form1().ListBox2->Items().Add(cycle_testing::HeadlineItem(ArticleAddress(1), "一"));
    form1().ListBox2->Items().Add(cycle_testing::HeadlineItem(ArticleAddress(2), "二"));
    form1().ListBox2->Items().Add(cycle_testing::HeadlineItem(ArticleAddress(3), "三"));
    auto& advert = browser("WebBrowser4");
    for (int i = 0; i < 50; ++i) {
        sim().Post(200 * i,
                   [&advert] { advert.SetWindowStatus("http://elsewhere.example/x.shtml"); });
    }
    form1().Edit1->SetText("");
    form1().Edit3->SetText(cycle_testing::kReadEnd);
    sim().RunFor(10000);
    EXPECT_EQ(LoaderVisits("http://elsewhere.example/x.shtml"), 0u);
    EXPECT_GE(LoaderVisits(ArticleAddress(1)), 1u);
    EXPECT_EQ(LogWith("do not point the show").size(), 1u);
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
