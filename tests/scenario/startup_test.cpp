/*
 * Runs the program's start-up on the simulator and checks it from outside: the order of browser
 * calls in the trace, the windows, the message boxes and the virtual clock. The first three tests
 * build their windows through the fixture; the last three make an application of their own or hand
 * the whole run to app::RunProgram. For those runs the simulator has to be told beforehand what to
 * refuse or when to close a window, since RunProgram returns only once the run is over.
 */
#include <gtest/gtest.h>

#include "app/startup.h"
#include "kit/exception.h"
#include "support/sim_show.h"

namespace {

using testing_support::SimShow;

class Startup : public SimShow {};

// Keeps trace order. Searching backwards from position 0 can match only at the start of the line,
// so this is a plain prefix test.
std::vector<std::string> Only(const std::vector<std::string>& trace, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const auto& line : trace) {
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
}

TEST_F(Startup, LoaderGoesToTheFrontPageBeforeTheAdvertStrip) {
    Start();
    const auto calls = Only(sim().Trace(), "WebBrowser");
    // Stops the test here if the list is shorter, as the indexing below would read past its end;
    // calls after the fourth are allowed.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "WebBrowser1.Stop");
    EXPECT_EQ(calls[1], "WebBrowser1.Navigate " + context_.NewsHomeUrl);
    EXPECT_EQ(calls[2], "WebBrowser4.Stop");
    EXPECT_EQ(calls[3], "WebBrowser4.Navigate " + context_.AdvertPageUrl);
    EXPECT_EQ(form1().page_size.lines, 0);
    EXPECT_EQ(form1().page_size.previous_lines, 0);
    EXPECT_EQ(form1().Caption(), "Form1xxxxx");
    EXPECT_TRUE(form1().Visible());
    EXPECT_TRUE(channel().Visible());
    EXPECT_EQ(application_->MainForm(), &form1());
}

TEST_F(Startup, Button1OnlyFollowsAddressesThatBeginWithHttp) {
    StartMainWindowOnly();
    struct Case {
        const char* text;
        bool navigates;
    };
    const Case cases[] = {
        {"HTTP://127.0.0.1/", false},   // capitals
        {"http://", true},              // exactly the prefix
        {" http://127.0.0.1/", false},  // a leading blank
        {"http:/", false},              // six characters
        {"", false},                    // empty: not even a stop
        {"http://127.0.0.1/a.shtml", true},
    };
    auto& loader = browser("WebBrowser1");
    for (const auto& c : cases) {
        // The browser's totals grow over the loop, so each case starts from a fresh reading: a
        // followed address adds one stop and one navigation, a refused one adds neither.
        const auto navigations = loader.Navigations().size();
        const int stops = loader.Stops();
        form1().Edit1->SetText(c.text);
        form1().Button1->Click();
        EXPECT_EQ(loader.Navigations().size(), navigations + (c.navigates ? 1 : 0)) << c.text;
        EXPECT_EQ(loader.Stops(), stops + (c.navigates ? 1 : 0)) << c.text;
        if (c.navigates) {
            EXPECT_EQ(loader.Navigations().back().address, c.text);
        }
        EXPECT_EQ(form1().Edit1->GetText(), c.text);  // Button1 leaves Edit1 alone
    }
}

TEST_F(Startup, LongAddressesReachTheBrowserWhole) {
    StartMainWindowOnly();
    // The prefix takes seven characters, so 180 means 7 + 173 letters and the whole address has
    // exactly the length named.
    for (std::size_t length : {179u, 180u, 400u}) {
        const std::string address = "http://" + std::string(length - 7, 'a');
        form1().Edit1->SetText(address);
        form1().Button1->Click();
        EXPECT_EQ(browser("WebBrowser1").Navigations().back().address, address);
    }
    EXPECT_EQ(app::ToUrlBuffer(context_, ""), u"");
}

// A form whose creation handler fails after its first step.
class FailingForm : public kit::TForm {
  public:
    FailingForm() : kit::TForm("Failing") {
        OnCreate = [this](kit::TObject*) {
            steps.push_back("first");
            throw kit::Exception("Navigation failed");
        };
    }
    std::vector<std::string> steps;
};

TEST_F(Startup, AnExceptionInTheCreationHandlerIsShownAndTheWindowStays) {
    kit::TApplication application(sim());
    // Starts null so that the assertion after CreateForm proves the call filled it in although the
    // handler threw.
    FailingForm* form = nullptr;
    application.CreateForm(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->steps.size(), 1u);
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(application.MainForm(), form);
    ASSERT_EQ(sim().MessageBoxes().size(), 1u);
    EXPECT_EQ(sim().MessageBoxes()[0].text, "Navigation failed.");
}

TEST_F(Startup, AnExceptionWhileBuildingAWindowIsShownOnceAndTheProgramEnds) {
    // The channel's Flash player cannot be made, as on a system without it.
    sim().RefuseControl("ShockwaveFlash1", "Class not registered");
    sim().SetRunLoopSpan(5000);
    app::ShowWindows windows;
    EXPECT_EQ(app::RunProgram(sim(), context_, windows), 0);
    ASSERT_EQ(sim().MessageBoxes().size(), 1u);
    EXPECT_EQ(sim().MessageBoxes()[0].text, "Class not registered.");
    EXPECT_EQ(sim().MessageBoxes()[0].caption, "newstv");
    EXPECT_EQ(sim().NowMs(), 0);  // the message loop never ran
    EXPECT_EQ(windows.main, nullptr);
    EXPECT_EQ(windows.channel, nullptr);
}

TEST_F(Startup, TheProgramRunsAndReturnsZeroWhenTheMainWindowCloses) {
    sim().SetRunLoopSpan(5000);
    app::ShowWindows windows;
    // The lambda holds windows by reference because windows.main is still null here; it is read
    // only at 2000 ms, when RunProgram has created the window.
    sim().Post(2000, [&windows] { windows.main->Close(); });
    EXPECT_EQ(app::RunProgram(sim(), context_, windows), 0);
    EXPECT_EQ(sim().NowMs(), 2000);  // the loop ended with the main window
    EXPECT_EQ(windows.main, nullptr);
}

}  // namespace
