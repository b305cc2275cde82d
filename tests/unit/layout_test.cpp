/*
 * Checks the main window's form twice: as a stored table, read without creating a window, and as
 * live controls on the simulated show. The table tests fix the size, the stacking order and the
 * places of the controls, looking some of them up by name. The live tests must start the show
 * before they ask for a window, and then compare texts, colours, timers and attached handlers.
 * Both halves rely on the same 24 stored controls, so adding one changes the counts and positions
 * in each.
 */
#include <gtest/gtest.h>

#include "forms/layout.h"
#include "support/sim_show.h"

namespace {

using testing_support::Gbk;

TEST(Form1Layout, WindowControlsAndStacking) {
    const auto& form = forms::Form1Layout();
    EXPECT_EQ(form.client_width, 772);
    EXPECT_EQ(form.client_height, 697);
    EXPECT_EQ(form.color, kit::clBlack);
    EXPECT_STREQ(form.caption, "Form1xxxxx");
    // This stops the test on a wrong count, before the loop below indexes 24 entries.
    ASSERT_EQ(form.controls.size(), 24u);

    // Stacking order as the form file lists it, bottom first.
    const char* expected[] = {
        "ListBox6", "Button1",     "Panel1",   "ListBox5",    "ListBox4",    "Button3",
        "ListBox3", "ListBox2",    "ListBox1", "WebBrowser1", "Button2",     "Edit1",
        "Edit2",    "WebBrowser2", "Edit3",    "Edit4",       "WebBrowser3", "WebBrowser4",
        "Panel2",   "Panel3",      "Timer1",   "Timer2",      "Timer3",      "Timer4"};
    for (std::size_t i = 0; i < 24; ++i) EXPECT_STREQ(form.controls[i].name, expected[i]);
}

// The rows a user sees, top to bottom, are the visible controls that nothing
// above them covers: each of these lies inside the client area.
TEST(Form1Layout, VisibleRowsFromTopToBottom) {
    const auto& form = forms::Form1Layout();
    const char* rows[] = {"WebBrowser4", "Edit2", "WebBrowser2", "Edit1", "WebBrowser3", "Panel1"};
    // Starting at -1 lets the first row sit at 0; after that each top must be strictly greater
    // than the one before, so two rows at the same height fail.
    int previous_top = -1;
    for (const char* name : rows) {
        const auto* control = forms::FindControl(form, name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_GT(control->bounds.top, previous_top) << name;
        // The right edge may touch the client area's own at 772 but not pass it.
        EXPECT_LE(control->bounds.left + control->bounds.width, form.client_width) << name;
        previous_top = control->bounds.top;
    }
    // Off-screen working fields.
    EXPECT_GE(forms::FindControl(form, "Button2")->bounds.left, form.client_width);
    // The first column outside the client area is 772 itself, so a control that starts there is
    // already out of sight.
    EXPECT_GE(forms::FindControl(form, "ListBox6")->bounds.left, form.client_width);
}

// Adds nothing to the fixture; it gives the live tests a suite name of their own.
class Form1Model : public testing_support::SimShow {};

TEST_F(Form1Model, ControlsCarryTheirStoredSettings) {
    StartMainWindowOnly();
    TForm1& f = form1();
    EXPECT_EQ(f.Caption(), "Form1xxxxx");
    // The stored form's 24, then the timers of the watchdog and the front
    // page's retry.
    ASSERT_EQ(f.Components().size(), 26u);
    // Timers created in code come after the stored controls, hence positions 24 and 25, in the
    // order of their creation.
    EXPECT_EQ(f.Components()[24]->Name(), "ShowWatchdogTimer");
    EXPECT_EQ(f.Components()[25]->Name(), "FrontPageRetryTimer");
    // Compared with the context's address and not with a literal, so the test holds whatever
    // address the fixture sets.
    EXPECT_EQ(f.Edit1->GetText(), context_.NewsHomeUrl);
    EXPECT_EQ(f.Edit2->GetText(), context_.NewsHomeUrl);
    EXPECT_EQ(f.Edit3->GetText(), "");
    EXPECT_EQ(f.Panel1->Caption(), Gbk("自动浏览"));
    EXPECT_EQ(f.Panel1->Font().color, kit::clBlue);
    EXPECT_EQ(f.Panel1->Font().name, Gbk("宋体"));
    EXPECT_EQ(f.Button1->Caption(), Gbk("转到"));
    EXPECT_EQ(f.Button1->Hint(), Gbk("转到黄色网址--右键，人工；左键，自动"));
    EXPECT_EQ(f.Panel2->Hint(), Gbk("动画频道"));
    EXPECT_EQ(f.Panel2->Color(), kit::clGreen);
    EXPECT_FALSE(f.Edit3->HasBorder());

    struct TimerCase {
        kit::TTimer* timer;
        int interval;
        bool enabled;
    };
    // Timer3 is built switched off but with its handler attached, so it needs no more than
    // enabling to run.
    const TimerCase timers[] = {{f.Timer1, 400, true},
                                {f.Timer2, 1000, true},
                                {f.Timer3, 999, false},
                                {f.Timer4, 500, true}};
    for (const auto& t : timers) {
        EXPECT_EQ(t.timer->Interval(), t.interval) << t.timer->Name();
        EXPECT_EQ(t.timer->Enabled(), t.enabled) << t.timer->Name();
        EXPECT_TRUE(static_cast<bool>(t.timer->OnTimer)) << t.timer->Name();
    }
    EXPECT_TRUE(static_cast<bool>(f.Panel3->OnClick));  // shares Panel2's handler
    EXPECT_TRUE(static_cast<bool>(f.WebBrowser2->OnNewWindow2));
    // These two events are expected to stay without a handler.
    EXPECT_FALSE(static_cast<bool>(f.WebBrowser1->OnNewWindow2));
    EXPECT_FALSE(static_cast<bool>(f.ListBox1->OnClick));
}

TEST_F(Form1Model, ChannelWindowIsBorderlessAndBuilt) {
    // The full start is needed here, because this test uses the channel window as well.
    Start();
    Tqivdownserver& c = channel();
    EXPECT_EQ(c.Caption(), "qivdownserver");
    EXPECT_EQ(c.BorderStyle(), kit::TBorderStyle::bsNone);
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ(c.Bounds(), (kit::TRect{281, 56, 725, 630}));
    EXPECT_EQ(c.Button2->Caption(), Gbk("播"));
    EXPECT_EQ(c.Button3->Caption(), Gbk("停"));
    EXPECT_TRUE(static_cast<bool>(c.Panel2->OnMouseDown));
    EXPECT_TRUE(static_cast<bool>(c.OnMouseDown));
}

}  // namespace
