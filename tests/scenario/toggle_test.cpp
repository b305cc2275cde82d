// The side bars' channel toggle and the advert page's copy.
#include <gtest/gtest.h>

#include "cycle_fixture.h"
#include "kit/files.h"

namespace {

// Reads the toggle's state as three values that change together on a click: green Panel2, stopped
// Timer1 and a shown channel, or olive, running and hidden.
class Toggle : public cycle_testing::MainWindowShow {
  protected:
    struct State {
        kit::TColor panel2;
        bool timer1;
        bool channel_visible;
    };
    // Needs the channel window, since channel() dereferences its pointer; the test with the main
    // window alone reads the controls directly.
    State Now() {
        return {form1().Panel2->Color(), form1().Timer1->Enabled(), channel().Visible()};
    }
    // The front entry of the top-level list is recognised by its title, so the two captions have
    // to differ. With equal captions the answer is false, which is why the test below sets one
    // first.
    bool ChannelOnTop() {
        const auto top = sim().TopLevelWindows().front();
        return sim().IsOwnWindow(top) && sim().WindowTitle(top, 100) == channel().Caption() &&
               channel().Caption() != form1().Caption();
    }
};

TEST_F(Toggle, TheBarsAlternateFromAVisibleChannelWindow) {
    StartBothQuiet();
    channel().SetCaption("channel");
    form1().BringToFront();
    ASSERT_TRUE(channel().Visible());
    struct Step {
        kit::TPanel* bar;
        State after;
    };
    // From a visible channel, Panel2 hides it, Panel3 shows it, Panel3 hides it and Panel2 shows
    // it: the state is shared by both bars, not kept for each.
    const Step steps[] = {
        {form1().Panel2, {kit::clOlive, true, false}},
        {form1().Panel3, {kit::clGreen, false, true}},
        {form1().Panel3, {kit::clOlive, true, false}},
        {form1().Panel2, {kit::clGreen, false, true}},
    };
    int i = 0;
    for (const auto& step : steps) {
        step.bar->Click();
        const State now = Now();
        EXPECT_EQ(now.panel2, step.after.panel2) << "click " << i;
        EXPECT_EQ(now.timer1, step.after.timer1) << "click " << i;
        EXPECT_EQ(now.channel_visible, step.after.channel_visible) << "click " << i;
        if (now.channel_visible) {
            EXPECT_TRUE(ChannelOnTop()) << "click " << i;
            // Puts the main window in front again, so the next click that shows the channel has to
            // raise it by itself.
            form1().BringToFront();
        }
        // Only Panel2's colour carries the state; Panel3 stays green whichever bar was clicked.
        EXPECT_EQ(form1().Panel3->Color(), kit::clGreen) << "click " << i;
        ++i;
    }
}

// The click goes by Panel2's colour and not by the window's real visibility. Hiding the window
// leaves the panel green, so the first click takes the hiding branch and the second one shows the
// window.
TEST_F(Toggle, AfterTheChannelWindowHidItselfTheFirstClickHidesItAgain) {
    StartBothQuiet();
    channel().Hide();  // as a mouse press on it does
    form1().Timer1->SetEnabled(false);
    ASSERT_EQ(form1().Panel2->Color(), kit::clGreen);

    form1().Panel3->Click();
    EXPECT_FALSE(channel().Visible());
    EXPECT_TRUE(form1().Timer1->Enabled());
    EXPECT_EQ(form1().Panel2->Color(), kit::clOlive);

    form1().Panel3->Click();
    EXPECT_TRUE(channel().Visible());
    EXPECT_FALSE(form1().Timer1->Enabled());
    EXPECT_EQ(form1().Panel2->Color(), kit::clGreen);
}

TEST_F(Toggle, OnlyExactGreenCountsAsShown) {
    StartBothQuiet();
    // The channel is visible already, yet this colour is not clGreen, so the click takes the
    // showing branch and turns the panel green.
    form1().Panel2->SetColor(0x008001);  // some other colour
    form1().Panel2->Click();
    EXPECT_EQ(form1().Panel2->Color(), kit::clGreen);
    EXPECT_TRUE(channel().Visible());
    EXPECT_FALSE(form1().Timer1->Enabled());
}

TEST_F(Toggle, WithoutAChannelWindowTheBarsStillSwitchTheCycle) {
    StartQuiet();  // the main window alone
    form1().Panel2->Click();
    EXPECT_EQ(form1().Panel2->Color(), kit::clOlive);
    EXPECT_TRUE(form1().Timer1->Enabled());
    form1().Panel2->Click();
    EXPECT_FALSE(form1().Timer1->Enabled());
    EXPECT_TRUE(sim().MessageBoxes().empty());
}

class AdvertCopy : public cycle_testing::MainWindowShow {
  protected:
    static constexpr const char* kCopy = "c:\\myad.dat";
    // Has to be called before StartQuiet, because start-up already navigates to the advert
    // address.
    void ScriptAdvert(const std::string& bytes, int frames = 0) {
        platform::sim::SimPage page;
        page.bytes = bytes;
        page.delay_ms = 30;
        page.frames = frames;
        web().AddPage(context_.AdvertPageUrl, page);
    }
    // Compares whole trace lines, so a save by another browser or to another path is not counted.
    long Saves() {
        return std::count(sim().Trace().begin(), sim().Trace().end(),
                          "WebBrowser4.Save c:\\myad.dat");
    }
};

TEST_F(AdvertCopy, EveryCompletedPageReplacesTheCopyOnce) {
    // Old content is planted so that the exact comparison below shows the file was replaced, not
    // appended to.
    files().WriteFileBytes(kCopy, "left by an earlier run");
    ScriptAdvert("<html><body>advert with two frames</body></html>", 2);
    StartQuiet();
    EXPECT_EQ(Saves(), 1) << "the page completes once, its frames with it";
    EXPECT_EQ(files().ReadFileBytes(kCopy), "<html><body>advert with two frames</body></html>");

    // The user follows a link inside the strip.
    const std::string next = "http://127.0.0.1:18081/next.html";
    platform::sim::SimPage page;
    page.bytes = "<html><body>next advert</body></html>";
    web().AddPage(next, page);
    form1().WebBrowser4->Navigate(kit::ToWide(next));
    // The save count runs on from the first page, so one more completion makes it 2.
    sim().RunFor(100);
    EXPECT_EQ(Saves(), 2);
    EXPECT_EQ(files().ReadFileBytes(kCopy), "<html><body>next advert</body></html>");
}

TEST_F(AdvertCopy, ACompletionWithoutADocumentLeavesNoStaleCopy) {
    files().WriteFileBytes(kCopy, "left by an earlier run");
    platform::sim::SimPage page;
    page.never_finishes = true;
    web().AddPage(context_.AdvertPageUrl, page);
    StartQuiet();
    // The handler is called directly, as this page never completes by itself. The planted file
    // must go even though there is no document to put in its place.
    form1().WebBrowser4DocumentComplete(form1().WebBrowser4, u"");
    EXPECT_FALSE(files().FileExists(kCopy));
}

}  // namespace
