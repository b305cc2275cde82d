// The pop-up closer on a real X11 desktop: a window of another client whose
// title carries the marker is closed, the program's own windows never are.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>

#include <cstdio>
#include <string>

#include "app/shared_state.h"
#include "channel/qivdownserver.h"
#include "newsbrowser/form1.h"
#include "window/support/window_test.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace window_testing {
namespace {

// A top-level window of a client of its own (a connection of its own to the
// X server), titled in UTF-8, that goes when asked to close.
class ForeignWindow {
  public:
    explicit ForeignWindow(const std::string& utf8_title) : display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 40, 40, 320, 120, 0, 0,
                                      0xffffff);
        XStoreName(display_, window_, "pop-up");
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False), utf8, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(utf8_title.data()),
                        static_cast<int>(utf8_title.size()));
        delete_window_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display_, window_, &delete_window_, 1);
        XMapRaised(display_, window_);
        XSync(display_, False);
    }
    ~ForeignWindow() {
        if (display_) XCloseDisplay(display_);
    }
    bool Open() const { return display_ && !closed_; }
    // Handles this client's events; true once a close request has come.
    bool Closed() {
        while (display_ && !closed_ && XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == ClientMessage &&
                static_cast<Atom>(event.xclient.data.l[0]) == delete_window_) {
                XDestroyWindow(display_, window_);
                XSync(display_, False);
                closed_ = true;
            }
        }
        return closed_;
    }

  private:
    Display* display_;
    ::Window window_ = 0;
    Atom delete_window_ = 0;
    bool closed_ = false;
};

class PopupCloserTest : public WindowTest {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X11 display";
        StartProgram();
        ASSERT_TRUE(WaitFor([] { return app::Form1->Visible(); }, 10000));
        // The monitor would switch Timer4 off once it has seen the front
        // page; here the closer is to keep its 500 ms rhythm.
        app::Form1->Timer2->SetEnabled(false);
        Pump(500);
    }
};

TEST_F(PopupCloserTest, AForeignWindowWithTheMarkerIsClosed) {
    ASSERT_TRUE(app::Form1->Timer4->Enabled());
    const std::string title = kit::AnsiToUtf8(app::PopupTitleMarker) + "pop/pic1.html 图片";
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
    TForm1& form = *app::Form1;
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
    const kit::Text caption = "Opening page " + app::PopupTitleMarker + "pop/pic2.html...";
    form.SetCaption(caption);
    app::qivdownserver->SetCaption(app::PopupTitleMarker);
    WindowOf(*app::qivdownserver)->raise();
    WindowOf(form)->raise();
    Pump(2500);  // five passes of Timer4

    EXPECT_TRUE(form.Timer4->Enabled());
    EXPECT_EQ(form.Caption(), caption);
    EXPECT_TRUE(WindowOf(form)->isVisible());
    EXPECT_TRUE(WindowOf(*app::qivdownserver)->isVisible());
    EXPECT_FALSE(application().Terminated());

    // And a foreign pop-up below them is still found and closed.
    ForeignWindow popup(kit::AnsiToUtf8(app::PopupTitleMarker) + "pop/pic3.html");
    WindowOf(*app::qivdownserver)->raise();
    WindowOf(form)->raise();
    EXPECT_TRUE(WaitFor([&] { return popup.Closed(); }, 2000));
    EXPECT_TRUE(WindowOf(form)->isVisible());
    EXPECT_TRUE(WindowOf(*app::qivdownserver)->isVisible());
}

}  // namespace
}  // namespace window_testing
