// The pop-up closer: which window a pass closes, and who starts passes.
#include <gtest/gtest.h>

#include "cycle_fixture.h"
#include "kit/exception.h"
#include "newsbrowser/popup_pass.h"

namespace {

using cycle_testing::Gbk;

class PopupCloser : public cycle_testing::MainWindowShow {
  protected:
    const kit::Text& marker() { return context_.PopupTitleMarker; }
    // Runs one pass the way the window's own click does.
    void Pass() { form1().FormClick(&form1()); }
};

TEST_F(PopupCloser, APassClosesOnlyTheTopmostMatch) {
    StartQuiet();
    form1().Timer4->SetEnabled(false);
    const auto lower = sim().OpenForeignWindow(marker() + "a.jpg");
    const auto plain = sim().OpenForeignWindow("Notes");
    const auto upper = sim().OpenForeignWindow("pic " + marker() + "b.jpg");

    Pass();
    EXPECT_FALSE(sim().IsOpen(upper));
    EXPECT_TRUE(sim().IsOpen(lower));
    Pass();
    EXPECT_FALSE(sim().IsOpen(lower));
    EXPECT_TRUE(sim().IsOpen(plain));
    EXPECT_EQ(sim().ClosedWindows(), (std::vector<kit::WindowId>{upper, lower}));
}

TEST_F(PopupCloser, WhatCountsAsAMatchInATitle) {
    StartQuiet();
    form1().Timer4->SetEnabled(false);
    std::string upper_marker = marker();
    for (auto& c : upper_marker) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::size_t room = 99;  // bytes of a title that take part
    struct Case {
        const char* what;
        kit::Text title;
        bool closed;
    };
    const Case cases[] = {
        {"marker alone", marker(), true},
        {"marker inside a GBK title", Gbk("图片 ") + marker() + Gbk("新闻.jpg"), true},
        {"marker ends at byte 99", std::string(room - marker().size(), 'x') + marker(), true},
        {"marker ends at byte 100", std::string(room + 1 - marker().size(), 'x') + marker(), false},
        {"other letter case", upper_marker, false},
        {"marker would begin on a trail byte", "\x81" + marker(), false},
        {"marker after a whole GBK character", Gbk("图") + marker(), true},
        {"no title", "", false},
    };
    for (const auto& c : cases) {
        const auto window = sim().OpenForeignWindow(c.title);
        Pass();
        EXPECT_EQ(!sim().IsOpen(window), c.closed) << c.what;
        if (sim().IsOpen(window)) sim().SendCloseCommand(window);  // out of the next case's way
    }
}

TEST_F(PopupCloser, AWindowThatIgnoresTheCommandEndsThePassAndIsTriedAgain) {
    StartQuiet();
    form1().Timer4->SetEnabled(false);
    const auto below = sim().OpenForeignWindow(marker() + "2.jpg");
    const auto stubborn = sim().OpenForeignWindow(marker() + "1.jpg", /*ignores_close=*/true);
    Pass();
    Pass();
    EXPECT_TRUE(sim().IsOpen(stubborn));
    EXPECT_TRUE(sim().IsOpen(below));  // the first match ends each pass
    const auto closes =
        std::count(sim().Trace().begin(), sim().Trace().end(), "Close " + marker() + "1.jpg");
    EXPECT_EQ(closes, 2);
}

TEST_F(PopupCloser, TheProgramsOwnWindowsStayWhateverTheirCaptions) {
    StartBothQuiet();
    form1().Timer4->SetEnabled(false);
    const auto popup = sim().OpenForeignWindow(marker() + "ad.jpg");
    // A status text of the loader carries the marker into the caption, and
    // both windows lie above the pop-up.
    browser("WebBrowser1").SetWindowStatus("Opening page " + marker() + "ad.jpg...");
    channel().SetCaption(marker());
    channel().BringToFront();
    form1().BringToFront();
    ASSERT_NE(form1().Caption().find(marker()), std::string::npos);

    Pass();
    EXPECT_TRUE(form1().Visible());
    EXPECT_TRUE(channel().Visible());
    EXPECT_FALSE(application_->Terminated());
    EXPECT_FALSE(sim().IsOpen(popup));

    // With no foreign match at all, Timer4 goes on passing them by.
    form1().Timer4->SetEnabled(true);
    sim().RunFor(5000);
    EXPECT_FALSE(application_->Terminated());
    EXPECT_TRUE(channel().Visible());
}

TEST_F(PopupCloser, Timer4ClosesTwoPopupsWithinASecond) {
    StartQuiet();
    const auto first = sim().OpenForeignWindow(marker() + "1.jpg");
    const auto second = sim().OpenForeignWindow(marker() + "2.jpg");
    const auto opened = sim().NowMs();
    ASSERT_TRUE(sim().RunUntil([&] { return !sim().IsOpen(second); }, 500));
    EXPECT_TRUE(sim().IsOpen(first));
    ASSERT_TRUE(sim().RunUntil([&] { return !sim().IsOpen(first); }, 500));
    EXPECT_LE(sim().NowMs() - opened, 1000);
}

TEST_F(PopupCloser, APopupOfTheLoaderIsClosedByTheNextTick) {
    // The loader handles no new-window request, so its pop-ups open as
    // windows of their own, titled with their address.
    platform::sim::SimPage page;
    page.bytes = "<html><body>front</body></html>";
    page.popups = {context_.PopupTitleMarker + "float.html"};
    web().AddPage(context_.NewsHomeUrl, page);
    StartQuiet();  // the page has loaded and its pop-up is open
    const auto windows = sim().TopLevelWindows();
    ASSERT_EQ(windows.size(), 2u);
    const auto popup = windows[0];
    ASSERT_FALSE(sim().IsOwnWindow(popup));
    sim().RunFor(500);
    EXPECT_FALSE(sim().IsOpen(popup));
}

// After Timer4 stopped, a pop-up waits for a pass the user starts: a click
// on the window or on its auto-browse bar, or the main window's deactivation
// when the activation goes to the program's other window. Losing it to
// another program, to an error box or to a pop-up runs none.
TEST_F(PopupCloser, AfterTimer4StoppedOnlyAClickOrTheChannelTakingTheFocusRunsAPass) {
    StartBothQuiet();
    form1().Timer4->SetEnabled(false);  // as the monitor's trigger leaves it
    const auto main_window = sim().WindowOf(form1());
    const auto channel_window = sim().WindowOf(channel());
    struct Case {
        const char* what;
        std::function<void(kit::WindowId popup)> act;
        bool pass;
    };
    const Case cases[] = {
        {"a click on the window", [&](kit::WindowId) { form1().Click(); }, true},
        {"a click on the auto-browse bar", [&](kit::WindowId) { form1().Panel1->Click(); }, true},
        {"another program's window takes the focus",
         [&](kit::WindowId) { sim().Activate(sim().OpenForeignWindow("Notes")); }, false},
        {"the pop-up itself takes the focus", [&](kit::WindowId popup) { sim().Activate(popup); },
         false},
        {"an error box",
         [&](kit::WindowId) { application_->ShowException(kit::Exception("Disk full")); }, false},
        {"the main window itself again", [&](kit::WindowId) { sim().Activate(main_window); },
         false},
        {"the channel window takes the focus",
         [&](kit::WindowId) { sim().Activate(channel_window); }, true},
        // Showing the channel from the side bars brings it to the front,
        // which takes the focus too.
        {"the channel shown from the side bars",
         [&](kit::WindowId) {
             form1().Panel2->Click();  // hides the channel
             form1().Panel2->Click();  // shows it in front
             sim().RunFor(0);
             EXPECT_EQ(sim().ActiveWindow(), channel_window);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto popup = sim().OpenForeignWindow(marker() + "x.jpg");
        sim().Activate(main_window);
        sim().RunFor(3000);
        ASSERT_EQ(sim().ActiveWindow(), main_window);
        EXPECT_TRUE(sim().IsOpen(popup)) << "no pass without Timer4";
        c.act(popup);
        sim().RunFor(0);
        if (!c.pass) sim().RunFor(1000);  // time for a pass that should not come
        EXPECT_EQ(!sim().IsOpen(popup), c.pass);
        if (sim().IsOpen(popup)) sim().SendCloseCommand(popup);  // out of the next case's way
    }
}

TEST_F(PopupCloser, APassWithNothingToCloseChangesNothing) {
    StartBothQuiet();
    const auto notes = sim().OpenForeignWindow("Notes");
    const auto before = sim().TopLevelWindows();
    RunPopupPass(marker());
    EXPECT_EQ(sim().TopLevelWindows(), before);
    EXPECT_TRUE(sim().IsOpen(notes));
    EXPECT_TRUE(sim().ClosedWindows().empty());
}

}  // namespace
