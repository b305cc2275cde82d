// The browser's promises to the forms, over an engine that reports whatever a
// test tells it to (in any order, also late and for replaced loads).
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "controls/browser_contract.h"
#include "kit/application.h"
#include "kit/show_log.h"
#include "kit/text.h"
#include "platform/sim/sim_platform.h"

namespace {

using controls::BrowserContract;
using controls::PopupWindows;
using kit::Text;
using kit::WideText;

// Plays the engine under the contract. What the contract asks for is recorded in started and
// stops, and the using declarations let a test call the reporting functions itself, with whichever
// load id it likes. The handlers write what a form would see into events, in one list, so that the
// order of status texts and completions can be compared.
class ScriptedEngine : public BrowserContract {
  public:
    ScriptedEngine()
        : BrowserContract(nullptr, "WebBrowser1", kit::Drives(std::filesystem::path())) {
        // The event is recorded before on_complete runs, so whatever a test does from inside the
        // completion shows up behind it in the list.
        OnDocumentComplete = [this](kit::TObject*, const WideText& url) {
            events.push_back("complete " + kit::FromWide(url));
            if (on_complete) on_complete();
        };
        OnStatusTextChange = [this](kit::TObject*, const WideText& text) {
            events.push_back("status " + kit::FromWide(text));
        };
        OnNewWindow2 = [this](kit::TObject*, bool& cancel) { cancel = cancel_windows; };
    }

    // The engine's side: what it was told.
    void StartLoad(LoadId id, const WideText& address, const WideText& source) override {
        // Nothing is loaded here. A load stays pending until the test reports its ending with the
        // id kept in this record.
        started.push_back({id, kit::FromWide(address), kit::FromWide(source)});
    }
    void StopLoad() override { ++stops; }
    WideText LocationURL() const override { return {}; }

    struct Started {
        LoadId id;
        Text address;
        Text source;
    };
    // Needs at least one earlier StartLoad, since back() on an empty vector is undefined. A load
    // that began with PageMoved isn't recorded here, so its id has to be taken from the return
    // value.
    LoadId Last() const { return started.back().id; }

    using BrowserContract::DocumentArrived;
    using BrowserContract::LoadBegan;
    using BrowserContract::LoadFailed;
    using BrowserContract::PageMoved;
    using BrowserContract::StatusText;
    using BrowserContract::WindowRequested;

    std::vector<Started> started;
    int stops = 0;
    std::vector<std::string> events;
    std::function<void()> on_complete;
    bool cancel_windows = false;
};

using Events = std::vector<std::string>;

// The first ending settles a load. Repeated starts add no second status text, and the two endings
// that follow the first change neither the document nor the result, so status 200 survives the
// late failure.
TEST(BrowserContract, ANavigationCompletesOnceWithItsTextsInOrder) {
    ScriptedEngine browser;
    browser.Navigate(u"http://a/");
    const auto id = browser.Last();
    browser.LoadBegan(id);
    browser.LoadBegan(id);  // engines report starts of redirects and frames too
    browser.DocumentArrived(id, "<html>a</html>",
                            {.failed = false, .http_status = 200, .reason = "", .charset = {}});
    browser.DocumentArrived(id, "<html>again</html>", {});  // a frame's late ending
    browser.LoadFailed(id, {.failed = true, .http_status = 0, .reason = "stopped", .charset = {}});
    EXPECT_EQ(browser.events,
              (Events{"status Opening page http://a/...", "complete http://a/", "status Done"}));
    EXPECT_EQ(browser.Document(), "<html>a</html>");
    EXPECT_EQ(browser.LastLoad().http_status, 200);
}

TEST(BrowserContract, AnEndingWithoutAStartIsAnnouncedFirst) {
    ScriptedEngine browser;
    browser.Navigate(u"file:///c/x.htm");
    // No LoadBegan came before, so the contract supplies the opening text itself. The handlers
    // thus see the same three events, in the same order, as for a load whose start was reported.
    browser.DocumentArrived(browser.Last(), "x", {});
    EXPECT_EQ(browser.events, (Events{"status Opening page file:///c/x.htm...",
                                      "complete file:///c/x.htm", "status Done"}));
}

TEST(BrowserContract, AFailedLoadCompletesWithTheErrorDocument) {
    ScriptedEngine browser;
    browser.Navigate(u"http://dead.example/");
    // A failure goes through the same completion handler as a success, so code waiting for the
    // document still gets its turn. The difference shows in LastLoad and in the document, which is
    // a generated error page naming the address.
    browser.LoadFailed(
        browser.Last(),
        {.failed = true, .http_status = 0, .reason = "host not found", .charset = {}});
    ASSERT_EQ(browser.events.size(), 3u);
    EXPECT_EQ(browser.events[1], "complete http://dead.example/");
    EXPECT_TRUE(browser.LastLoad().failed);
    EXPECT_EQ(browser.LastLoad().reason, "host not found");
    EXPECT_EQ(browser.Document(), controls::ErrorDocument(u"http://dead.example/"));
    EXPECT_NE(browser.Document()->find("http://dead.example/ cannot be displayed"),
              std::string::npos);
}

TEST(BrowserContract, AReplacedOrStoppedLoadNeverCompletes) {
    ScriptedEngine browser;
    browser.Navigate(u"http://a/");
    const auto first = browser.Last();
    // Loads are told apart by id, not by address. Asking for the same address again therefore
    // replaces the first load, and reports that carry the old id no longer count.
    browser.Navigate(u"http://a/");  // the same address again
    const auto second = browser.Last();
    ASSERT_NE(first, second);
    browser.DocumentArrived(first, "old", {});
    browser.LoadFailed(first,
                       {.failed = true, .http_status = 0, .reason = "stopped", .charset = {}});
    // Not even an opening text may appear: the late ending of the first load is dropped before
    // anything is announced.
    EXPECT_TRUE(browser.events.empty());
    browser.DocumentArrived(second, "new", {});
    EXPECT_EQ(browser.Document(), "new");

    browser.Navigate(u"http://b/");
    browser.Stop();
    // Last() still gives the id of the stopped load, because started keeps its record. Both its
    // ending and its start are ignored, and the document of the second load stays in place.
    browser.DocumentArrived(browser.Last(), "b", {});
    browser.LoadBegan(browser.Last());
    EXPECT_EQ(browser.stops, 1);
    EXPECT_EQ(browser.Document(), "new");
    EXPECT_EQ(browser.events.back(), "status Done");  // of the second load
}

TEST(BrowserContract, AHandlerThatMovesOnOwnsTheTextsAfterwards) {
    ScriptedEngine browser;
    browser.on_complete = [&] {
        browser.on_complete = nullptr;
        browser.Navigate(u"http://next/");
    };
    browser.Navigate(u"http://a/");
    browser.DocumentArrived(browser.Last(), "a", {});
    // There is no "status Done" for the first load. Its handler has already begun another
    // navigation, and a closing text sent after that would speak for a page that is still to come.
    EXPECT_EQ(browser.events, (Events{"status Opening page http://a/...", "complete http://a/"}));
    // The new load's opening text waits for the engine to report the start; Navigate alone didn't
    // announce it.
    browser.LoadBegan(browser.Last());
    EXPECT_EQ(browser.events.back(), "status Opening page http://next/...");
}

TEST(BrowserContract, APageMovingItselfIsANavigationOfItsOwn) {
    ScriptedEngine browser;
    browser.Navigate(u"http://a/");
    browser.DocumentArrived(browser.Last(), "a", {});
    browser.events.clear();
    // PageMoved hands out a fresh id for a load the engine began on its own. From there the ending
    // is reported under that id like any other, with the full set of events.
    const auto moved = browser.PageMoved(u"http://a/next.html");
    browser.DocumentArrived(moved, "next", {});
    EXPECT_EQ(browser.events, (Events{"status Opening page http://a/next.html...",
                                      "complete http://a/next.html", "status Done"}));
    EXPECT_EQ(browser.started.size(), 1u);  // the engine was not told to load it
}

TEST(BrowserContract, ALocalCopyLoadsWithItsSource) {
    ScriptedEngine browser;
    // The two addresses stay separate on their way to the engine: the path to load is the second
    // argument of StartLoad, the page it was copied from is the third.
    browser.NavigateToCopyOf(u"c:\\ttqiv.htm", u"http://news/a.html");
    ASSERT_EQ(browser.started.size(), 1u);
    EXPECT_EQ(browser.started[0].address, "c:\\ttqiv.htm");
    EXPECT_EQ(browser.started[0].source, "http://news/a.html");
}

TEST(BrowserContract, ANewWindowIsAskedOfTheHandler) {
    ScriptedEngine browser;
    // The result is true when the window may open, the opposite of the handler's cancel flag. The
    // argument is kept and read back through NewWindowFromUser, also when the request is refused,
    // as the second call shows.
    EXPECT_TRUE(browser.WindowRequested(false));
    EXPECT_FALSE(browser.NewWindowFromUser());
    browser.cancel_windows = true;
    EXPECT_FALSE(browser.WindowRequested(true));
    EXPECT_TRUE(browser.NewWindowFromUser());
}

TEST(BrowserContract, SaveWithoutADocumentSaysWhy) {
    ScriptedEngine browser;
    std::string why;
    EXPECT_FALSE(browser.SaveDocument(u"/nonexistent/x.htm", &why));
    EXPECT_EQ(why, "no document");
}

// A window host that keeps its state in plain sets and lists. A test opens a window by inserting
// its id into open and lets the user close one by erasing it there, which leaves no entry in
// closed. Close and Forget record their calls, so the two ways a window can go stay
// distinguishable.
class Desktop : public PopupWindows::Host {
  public:
    bool IsOpen(PopupWindows::WindowId id) const override { return open.contains(id); }
    Text TitleOf(PopupWindows::WindowId id) const override { return "pop " + std::to_string(id); }
    void Close(PopupWindows::WindowId id) override {
        open.erase(id);
        closed.push_back(id);
    }
    void Forget(PopupWindows::WindowId id) override { forgotten.push_back(id); }
    std::set<PopupWindows::WindowId> open;
    std::vector<PopupWindows::WindowId> closed;
    std::vector<PopupWindows::WindowId> forgotten;
};

TEST(PopupWindows, AtMostFourAreOpenTheOldestGoesFirst) {
    platform::sim::SimPlatform sim;  // the closes count in the running application's stats
    kit::TApplication application(sim);
    Desktop desktop;
    PopupWindows popups(desktop);
    // The counter is compared by difference, so the test doesn't depend on where it stood at the
    // start.
    const auto before = kit::CurrentShowStats().Count(kit::ShowEvent::PopupClosed);
    std::vector<PopupWindows::WindowId> ids;
    for (int i = 0; i < 6; ++i) {
        // Admit makes room before it returns the new id, so the window has to be entered in open
        // right after. Left out, it would count as already closed at the next Admit. With a limit
        // of four, the fifth call closes ids[0] and the sixth closes ids[1].
        ids.push_back(popups.Admit());
        desktop.open.insert(ids.back());
    }
    EXPECT_EQ(desktop.open.size(), PopupWindows::kMaxOpen);
    EXPECT_EQ(desktop.closed, (std::vector{ids[0], ids[1]}));
    EXPECT_EQ(kit::CurrentShowStats().Count(kit::ShowEvent::PopupClosed), before + 2);

    // One the user closed makes room without closing another.
    desktop.open.erase(ids[3]);
    // Three windows are left, ids[2], ids[4] and ids[5], so the newcomer is the fourth and fits.
    desktop.open.insert(popups.Admit());
    EXPECT_EQ(desktop.closed.size(), 2u);
    EXPECT_EQ(desktop.forgotten, (std::vector{ids[3]}));  // nothing is kept of it any more
    EXPECT_EQ(desktop.open.size(), PopupWindows::kMaxOpen);
}

TEST(PopupWindows, AtTheEndOfARunEveryOneStillOpenIsClosed) {
    platform::sim::SimPlatform sim;  // the closes count in the running application's stats
    kit::TApplication application(sim);
    Desktop desktop;
    PopupWindows popups(desktop);
    const auto before = kit::CurrentShowStats().Count(kit::ShowEvent::PopupClosed);
    std::vector<PopupWindows::WindowId> ids;
    for (int i = 0; i < 3; ++i) {
        ids.push_back(popups.Admit());
        desktop.open.insert(ids.back());
    }
    desktop.open.erase(ids[1]);  // closed by the pop-up closer meanwhile
    // Three were admitted but one is gone already. CloseAll counts the windows it really closed,
    // so the result is 2; the missing one is only forgotten and doesn't enter the statistics
    // either.
    EXPECT_EQ(popups.CloseAll(), 2u);
    EXPECT_TRUE(desktop.open.empty());
    EXPECT_EQ(desktop.closed, (std::vector{ids[0], ids[2]}));
    EXPECT_EQ(desktop.forgotten, (std::vector{ids[1]}));
    EXPECT_EQ(kit::CurrentShowStats().Count(kit::ShowEvent::PopupClosed), before + 2);
    // Nothing is left to close the next time.
    EXPECT_EQ(popups.CloseAll(), 0u);
    EXPECT_EQ(desktop.closed.size(), 2u);
}

}  // namespace
