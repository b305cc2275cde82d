// The auto-browse step (Timer1), its switches (Button3, Panel1) and the
// order in which it walks the playlist.
#include <gtest/gtest.h>

#include "cycle_fixture.h"

namespace {

using cycle_testing::ArticleAddress;
using cycle_testing::Gbk;
using cycle_testing::HeadlineItem;
using cycle_testing::kReadEnd;

// Two ways of driving the step are used here. Steps calls the Timer1 handler directly, so no
// virtual time passes and only the choice of entry is seen. The other tests let the simulator's
// clock fire Timer1 every 400 ms, so they also cover the waiting, the address line and the loader.
// A step needs Edit3 to hold exactly kReadEnd, and what Edit1 holds then decides between loading
// that address and moving on in ListBox2.
class CycleStep : public cycle_testing::MainWindowShow {
  protected:
    // Ticks the step by hand with the cycle ready; returns the entry taken
    // by each tick.
    std::vector<int> Steps(int ticks) {
        std::vector<int> taken;
        for (int i = 0; i < ticks; ++i) {
            // Both texts are restored before each tick: an address left in Edit1 would be loaded
            // instead of moving the selection, and any other text in Edit3 would make the tick
            // wait.
            form1().Edit1->SetText("");
            form1().Edit3->SetText(kReadEnd);
            form1().Timer1Timer(form1().Timer1);
            taken.push_back(form1().ListBox2->ItemIndex());
        }
        return taken;
    }
    // A visit to such a page is still counted as a navigation, but its load never completes, so
    // nothing that follows a finished page can change the texts between two ticks.
    void ScriptNeverEndingPage(const std::string& address) {
        platform::sim::SimPage page;
        page.never_finishes = true;
        web().AddPage(address, page);
    }
};

// From no selection the walk takes entry 0 once, then repeats entries 1 to N-2. With 5 entries
// that is 0, 1, 2, 3 and back to 1, so entry 4 is not reached by stepping. Lists of 2 and 3
// entries stay on entry 1, and a single entry stays on 0.
TEST_F(CycleStep, WalksThePlaylistInTheOrderOfTheTable) {
    StartQuiet();
    struct Case {
        int entries;
        int selected_before;
        std::vector<int> taken;
    };
    const Case cases[] = {
        {1, -1, {0, 0, 0, 0}},
        {2, -1, {0, 1, 1, 1}},
        {3, -1, {0, 1, 1, 1}},
        {4, -1, {0, 1, 2, 1, 2, 1, 2}},
        {5, -1, {0, 1, 2, 3, 1, 2, 3, 1}},
        {5, 4, {1, 2, 3, 1}},  // the user picked the last entry
        {2, 1, {1, 1}},
        {6, 2, {3, 4, 1, 2}},
    };
    for (const auto& c : cases) {
        FillPlaylistWithoutAddresses(c.entries);
        // Set after the fill, since the selection is the walk's starting point: 2 of 6 entries
        // continues with 3, 4 and then wraps to 1.
        form1().ListBox2->SetItemIndex(c.selected_before);
        EXPECT_EQ(Steps(static_cast<int>(c.taken.size())), c.taken)
            << c.entries << " entries, selected " << c.selected_before;
        EXPECT_EQ(form1().Caption(), Gbk("开始浏览"));
    }
}

// The range follows the current count, not the count when the walk began. After 0, 1 the
// three-entry list would repeat 1; grown to six entries it goes on to 2, 3, 4 before wrapping.
TEST_F(CycleStep, EntriesAddedByALaterPassWidenTheRangeAtOnce) {
    StartQuiet();
    FillPlaylistWithoutAddresses(3);
    EXPECT_EQ(Steps(2), (std::vector<int>{0, 1}));
    for (int i = 3; i < 6; ++i) form1().ListBox2->Items().Add("<li class=x>more</");
    EXPECT_EQ(Steps(4), (std::vector<int>{2, 3, 4, 1}));
}

TEST_F(CycleStep, WaitsForExactlyReadOkEnd) {
    StartQuiet();
    FillPlaylistWithoutAddresses(3);
    form1().Edit1->SetText(ArticleAddress(1));
    // Near misses: another status, a cut-off text, a trailing or leading space, and different
    // case. The match must be on the whole text.
    const char* waiting[] = {"",          "浏览开始",      "ok...1200/3400", "chang  ok...",
                             "readok...", "readok...end ", "READOK...END",   " readok...end"};
    for (const char* text : waiting) {
        form1().Edit3->SetText(Gbk(text));
        // Long enough for five ticks, so a wrong match would show as a visit or a moved selection.
        sim().RunFor(2000);
        EXPECT_EQ(form1().ListBox2->ItemIndex(), -1) << text;
        EXPECT_EQ(LoaderVisits(ArticleAddress(1)), 0u) << text;
    }
    form1().Edit3->SetText(kReadEnd);
    sim().RunFor(400);
    EXPECT_EQ(LoaderVisits(ArticleAddress(1)), 1u);
}

TEST_F(CycleStep, AStepToAnAddressLoadsItTwice400MsApart) {
    ScriptNeverEndingPage(ArticleAddress(1));
    StartQuiet();
    form1().ListBox2->Items().Add(HeadlineItem(ArticleAddress(1), "第一条"));
    form1().ListBox2->Items().Add(HeadlineItem(ArticleAddress(2), "第二条"));
    // A text that is no address makes the first tick take entry 0. That tick puts the entry's
    // address into Edit1 and loads it but leaves Edit3 ready; the second finds the address already
    // there, loads it again and sets the waiting text.
    form1().Edit1->SetText("Done");
    form1().Edit3->SetText(kReadEnd);

    ASSERT_TRUE(sim().RunUntil([&] { return LoaderVisits(ArticleAddress(1)) == 1; }, 1000));
    const auto first = sim().NowMs();
    EXPECT_EQ(form1().ListBox2->ItemIndex(), 0);
    EXPECT_EQ(form1().Edit1->GetText(), ArticleAddress(1));
    EXPECT_EQ(form1().Edit2->GetText(), Gbk("第一条"));
    EXPECT_EQ(form1().Edit3->GetText(), kReadEnd);  // still ready: the next tick acts again

    ASSERT_TRUE(sim().RunUntil([&] { return LoaderVisits(ArticleAddress(1)) == 2; }, 1000));
    EXPECT_EQ(sim().NowMs() - first, 400);
    EXPECT_EQ(form1().Edit3->GetText(), Gbk("浏览开始"));

    // Every visit is preceded by a stop of the loader.
    const auto& trace = sim().Trace();
    int visits = 0;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace[i] != "WebBrowser1.Navigate " + ArticleAddress(1)) continue;
        ++visits;
        // Guards the look at the preceding trace line below.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(trace[i - 1], "WebBrowser1.Stop");
    }
    EXPECT_EQ(visits, 2);

    // Waiting now: nothing moves until the scroll page reports its end.
    sim().RunFor(5000);
    EXPECT_EQ(browser("WebBrowser1").Navigations().size(), 3u);  // front page + 2
    EXPECT_EQ(form1().ListBox2->ItemIndex(), 0);
}

TEST_F(CycleStep, AStatusTextBetweenTheTwoTicksDecidesTheSecond) {
    ScriptNeverEndingPage(ArticleAddress(1));
    ScriptNeverEndingPage(ArticleAddress(2));
    ScriptNeverEndingPage(ArticleAddress(7));
    StartQuiet();
    form1().ListBox2->Items().Add(HeadlineItem(ArticleAddress(1), "一"));
    form1().ListBox2->Items().Add(HeadlineItem(ArticleAddress(2), "二"));
    form1().ListBox2->Items().Add(HeadlineItem(ArticleAddress(3), "三"));

    struct Case {
        const char* browser;
        std::string status;
        std::string second_visit;  // where the loader goes on the second tick
    };
    const Case cases[] = {
        {"WebBrowser3", ArticleAddress(7), ArticleAddress(7)},  // pointing at a link
        {"WebBrowser4", "Done", ArticleAddress(2)},             // a loading text: step on
    };
    for (const auto& c : cases) {
        // The cases share one window, so selection and texts are reset, and visits are compared
        // with the count taken beforehand rather than with fixed totals.
        form1().ListBox2->SetItemIndex(-1);
        form1().Edit1->SetText("");
        form1().Edit3->SetText(kReadEnd);
        const auto visits = LoaderVisits(ArticleAddress(1));
        ASSERT_TRUE(
            sim().RunUntil([&] { return LoaderVisits(ArticleAddress(1)) == visits + 1; }, 1000));
        if (c.browser == std::string("WebBrowser3")) {
            browser(c.browser).Hover(c.status);
        } else {
            browser(c.browser).ShowLoadingText(c.status);
        }
        const auto before = LoaderVisits(c.second_visit);
        // RunUntil stopped at the first tick's visit, so 400 ms covers just the second tick. A
        // hovered link's address in Edit1 is loaded as it stands; "Done" is no address, so the
        // step goes on to entry 1.
        sim().RunFor(400);
        EXPECT_EQ(LoaderVisits(c.second_visit), before + 1) << c.browser;
        EXPECT_EQ(LoaderVisits(ArticleAddress(1)), visits + 1) << c.browser;
    }
}

// The first entry has a link, yet the step gets no address from it. Nothing is loaded and Edit3
// stays ready, so the following tick moves on.
TEST_F(CycleStep, AnEntryWithoutAnAddressCostsOneTick) {
    ScriptNeverEndingPage(ArticleAddress(2));
    StartQuiet();
    form1().ListBox2->Items().Add(HeadlineItem("http://127.0.0.1:18080/news/1.htm", "旧"));
    form1().ListBox2->Items().Add(HeadlineItem(ArticleAddress(2), "新"));
    form1().Edit1->SetText("");
    form1().Edit3->SetText(kReadEnd);

    sim().RunFor(400);  // tick at 400: entry 0 gives Edit1 = ""
    EXPECT_EQ(form1().ListBox2->ItemIndex(), 0);
    EXPECT_EQ(form1().Edit1->GetText(), "");
    EXPECT_EQ(browser("WebBrowser1").Navigations().size(), 1u);  // the front page only
    sim().RunFor(400);                                           // tick at 800: entry 1
    EXPECT_EQ(form1().ListBox2->ItemIndex(), 1);
    EXPECT_EQ(LoaderVisits(ArticleAddress(2)), 1u);
}

TEST_F(CycleStep, Button3TogglesTheStepAndLeavesTheBarsColour) {
    StartQuiet();
    for (const kit::TColor colour : {kit::clBlue, kit::clBlack}) {
        form1().Panel1->SetFontColor(colour);
        const bool before = form1().Timer1->Enabled();
        form1().Button3->Click();
        EXPECT_EQ(form1().Timer1->Enabled(), !before);
        form1().Button3->Click();
        EXPECT_EQ(form1().Timer1->Enabled(), before);
        EXPECT_EQ(form1().Panel1->Font().color, colour);
    }

    // Off means off: a ready cycle does not step.
    FillPlaylistWithoutAddresses(3);
    form1().Edit3->SetText(kReadEnd);
    // The loop above clicked an even number of times, so Timer1 is still on and this click turns
    // it off.
    form1().Button3->Click();
    sim().RunFor(2000);
    EXPECT_EQ(form1().ListBox2->ItemIndex(), -1);
    form1().Button3->Click();
    sim().RunFor(400);
    EXPECT_EQ(form1().ListBox2->ItemIndex(), 0);
}

TEST_F(CycleStep, Panel1BeforeTheMonitorFiredStopsTheMonitorForGood) {
    StartQuiet();
    FillLines(900);
    sim().RunFor(1000);  // one sample of 900 lines
    ASSERT_EQ(form1().page_size.lines, 900);
    form1().Timer4->SetEnabled(false);  // only the click's own pass may close it
    const auto popup = sim().OpenForeignWindow(context_.PopupTitleMarker + "ad.jpg");
    form1().Button3->Click();  // off, as after a new-window request
    form1().Panel1->SetFontColor(kit::clBlack);
    form1().Edit3->SetText("ok...220/900");
    const auto monitor_text = form1().Edit4->GetText();

    // One click closes the pop-up, turns stepping back on, stops Timer2 and Timer3 and colours the
    // bar blue, while the scroll status in Edit3 is kept.
    form1().Panel1->Click();
    EXPECT_FALSE(sim().IsOpen(popup));
    EXPECT_TRUE(form1().Timer1->Enabled());
    EXPECT_FALSE(form1().Timer2->Enabled());
    EXPECT_FALSE(form1().Timer3->Enabled());
    EXPECT_EQ(form1().Panel1->Font().color, kit::clBlue);
    EXPECT_EQ(form1().Edit3->GetText(), "ok...220/900");

    // A changed line count would be sampled within a second if the monitor still ran; ten seconds
    // later both stored counts are still 900.
    FillLines(2000);
    sim().RunFor(10000);
    EXPECT_EQ(form1().page_size.lines, 900);
    EXPECT_EQ(form1().page_size.previous_lines, 900);
    EXPECT_EQ(form1().Edit4->GetText(), monitor_text);
}

}  // namespace
