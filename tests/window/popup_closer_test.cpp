// The pop-up closer on a real X11 desktop: a window of another client whose
// title carries the marker is closed, the program's own windows never are,
// and the main window's deactivation runs a pass only when the channel
// window takes the focus.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <string>

#include "channel/qivdownserver.h"
#include "newsbrowser/form1.h"
#include "state/show_context.h"
#include "window/support/window_test.h"

#include "window/support/foreign_window.h"

namespace window_testing {
namespace {

class PopupCloserTest : public WindowTest {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X11 display";
        StartProgram();
        ASSERT_TRUE(WaitFor([this] { return MainWindow().Visible(); }, 10000));
        // The monitor would switch Timer4 off once it has seen the front
        // page; here the closer is to keep its 500 ms rhythm.
        MainWindow().Timer2->SetEnabled(false);
        Pump(500);
    }
};

TEST_F(PopupCloserTest, AForeignWindowWithTheMarkerIsClosed) {
    ASSERT_TRUE(MainWindow().Timer4->Enabled());
    const std::string title = kit::AnsiToUtf8(Context().PopupTitleMarker) + "pop/pic1.html 图片";
    QElapsedTimer clock;
    clock.start();
    ForeignWindow popup(title);
    ASSERT_TRUE(popup.Open());
    // The closer's 500 ms timer closes it; the time is printed, not judged.
    const bool closed = WaitFor([&] { return popup.Closed(); }, 10000);
    std::printf("[ popup ] closed after %lld ms\n", static_cast<long long>(clock.elapsed()));
    ASSERT_TRUE(closed);

    // A window without the marker is left alone.
    ForeignWindow other("Notes");
    Pump(1500);
    EXPECT_FALSE(other.Closed());
}

TEST_F(PopupCloserTest, TheProgramsOwnWindowsStayWhenTheirCaptionsCarryTheMarker) {
    TForm1& form = MainWindow();
    // The loader's status texts would replace the caption: let the first
    // loads finish and hold the cycle, so the caption keeps the marker for
    // the passes.
    form.Timer1->SetEnabled(false);
    ASSERT_TRUE(WaitFor(
        [&] {
            return QtBrowser(form.WebBrowser1).Document().has_value() &&
                   QtBrowser(form.WebBrowser4).Document().has_value();
        },
        30000));
    Pump(1500);
    const kit::Text caption = "Opening page " + Context().PopupTitleMarker + "pop/pic2.html...";
    form.SetCaption(caption);
    ChannelWindow().SetCaption(Context().PopupTitleMarker);
    WindowOf(ChannelWindow())->raise();
    WindowOf(form)->raise();
    Pump(2500);  // five passes of Timer4

    EXPECT_TRUE(form.Timer4->Enabled());
    EXPECT_EQ(form.Caption(), caption);
    EXPECT_TRUE(WindowOf(form)->isVisible());
    EXPECT_TRUE(WindowOf(ChannelWindow())->isVisible());
    EXPECT_FALSE(application().Terminated());

    // And a foreign pop-up below them is still found and closed.
    ForeignWindow popup(kit::AnsiToUtf8(Context().PopupTitleMarker) + "pop/pic3.html");
    WindowOf(ChannelWindow())->raise();
    WindowOf(form)->raise();
    EXPECT_TRUE(WaitFor([&] { return popup.Closed(); }, 2000));
    EXPECT_TRUE(WindowOf(form)->isVisible());
    EXPECT_TRUE(WindowOf(ChannelWindow())->isVisible());
}

TEST_F(PopupCloserTest, OnlyTheChannelWindowTakingTheFocusFromTheMainWindowRunsAPass) {
    TForm1& form = MainWindow();
    // Passes come only from the deactivation: no Timer4, and no extraction
    // (the monitor is off) nor cycle loading articles with pop-ups.
    form.Timer1->SetEnabled(false);
    form.Timer4->SetEnabled(false);
    ASSERT_TRUE(WaitFor([&] { return QtBrowser(form.WebBrowser1).Document().has_value(); }, 30000));
    Pump(500);
    QWidget* main_window = WindowOf(form);
    QWidget* channel_window = WindowOf(ChannelWindow());
    ForeignWindow popup(kit::AnsiToUtf8(Context().PopupTitleMarker) + "pop/pic4.html");
    ASSERT_TRUE(popup.Open());
    // A window of the program that is no form: an error box, a pop-up.
    QWidget box;
    box.setWindowTitle("newstv");
    box.resize(300, 100);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    struct Taker {
        const char* what;
        std::function<void()> take;
        std::function<bool()> took;
        bool pass;
    };
    const Taker takers[] = {
        {"another program's window", [&] { popup.Activate(); },
         [&] { return QApplication::activeWindow() == nullptr; }, false},
        {"a window of the program that is no form", [&] { ActivateThroughX11(&box); },
         [&] { return box.isActiveWindow(); }, false},
        {"the channel window", [&] { ActivateThroughX11(channel_window); },
         [&] { return channel_window->isActiveWindow(); }, true},
    };
    for (const auto& taker : takers) {
        SCOPED_TRACE(taker.what);
        ActivateThroughX11(main_window);
        ASSERT_TRUE(WaitFor([&] { return main_window->isActiveWindow(); }, 5000));
        ASSERT_FALSE(popup.Closed());
        taker.take();
        ASSERT_TRUE(WaitFor(taker.took, 5000));
        if (taker.pass) {
            EXPECT_TRUE(WaitFor([&] { return popup.Closed(); }, 3000));
        } else {
            Pump(1500);
            EXPECT_FALSE(popup.Closed());
        }
    }
    EXPECT_TRUE(main_window->isVisible());
    EXPECT_TRUE(channel_window->isVisible());
}

}  // namespace
}  // namespace window_testing
