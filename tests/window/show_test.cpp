// newstv left alone against the demo portal: the headline page, then articles
// one after another, each scrolled to its end in the scroll display.
#include <QElapsedTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "channel/qivdownserver.h"
#include "kit/show_log.h"
#include "newsbrowser/form1.h"
#include "state/show_context.h"
#include "window/support/scroll_status_log.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

// The titles of the front page's headlines, in the page's order.
std::vector<kit::Text> Headlines(const std::string& front_page) {
    // Items are cut out by plain text search, so this holds only for markup where each item has
    // the unquoted target marker right before its title. The titles keep the page's own bytes, and
    // are compared unconverted with the logged ones.
    std::vector<kit::Text> titles;
    const std::string open = "target=_blank>";
    for (auto at = front_page.find("<li class"); at != std::string::npos;
         at = front_page.find("<li class", at + 1)) {
        const auto start = front_page.find(open, at);
        const auto end = front_page.find("</", start);
        // When the marker is not found, start is npos and the search for "</" from there fails
        // too, so a half item at the end of the page adds nothing.
        if (start == std::string::npos || end == std::string::npos) break;
        // The marker is 14 characters long: for "target=_blank>ABC</a>" start is 0 and end is 17,
        // so the title is the 17 - 0 - 14 = 3 characters from position 14.
        titles.push_back(front_page.substr(start + open.size(), end - start - open.size()));
    }
    return titles;
}

class ShowTest : public WindowTest {
  protected:
    ShowTest() { clock.start(); }
    QElapsedTimer clock;  // from the test's start
};

TEST_F(ShowTest, LeftAloneItShowsTheHeadlinesThenArticlesInTurn) {
    StartProgram();
    TForm1& form = MainWindow();
    ScrollStatusLog log(form, clock);

    const auto front = HttpGet(Context().NewsHomeUrl);
    ASSERT_TRUE(front.has_value());
    const auto headlines = Headlines(front->body);
    // With four or more, the last headline and the first two are different entries, so the checks
    // of the order below can tell them apart.
    ASSERT_GE(headlines.size(), 4u);

    // The headline page "c:\autonews" in WebBrowser3.
    auto& ticker = QtBrowser(form.WebBrowser3);
    // The address alone could match before the content is there; the last headline in the document
    // shows that the list has arrived down to its end. While there is no document, the empty
    // string keeps the wait going.
    ASSERT_TRUE(WaitFor(
        [&] {
            return ticker.View()->url().toString().contains("autonews") &&
                   ticker.Document().value_or("").find(headlines.back()) != std::string::npos;
        },
        60000));
    std::printf("[ show ] %8lld ms  headline page shown, %zu headlines\n",
                static_cast<long long>(clock.elapsed()),
                static_cast<std::size_t>(form.ListBox2->Items().Count()));
    Screenshot(WindowOf(form), "show_headline_page");

    // Three articles, each scrolled to its end.
    const bool three_ended = WaitFor([&] { return log.ArticleEnds().size() >= 3; }, 180000);
    // Printed before the assertion, since a failed ASSERT_TRUE leaves the test at once and the
    // state of the show would be lost with it.
    if (!three_ended) {
        for (const auto& entry : log.entries) {
            std::printf("[ show ] %8lld ms  Edit3 %s  (%s)\n", static_cast<long long>(entry.ms),
                        kit::AnsiToUtf8(entry.status).c_str(),
                        kit::AnsiToUtf8(entry.title).c_str());
        }
        std::printf("[ show ] Edit1 %s, samples %d/%d, scroll display %s\n",
                    kit::AnsiToUtf8(form.Edit1->GetText()).c_str(), form.page_size.lines,
                    form.page_size.previous_lines,
                    QtBrowser(form.WebBrowser2).View()->url().toString().toStdString().c_str());
        std::printf("[ show ] loader at %s holding %zu bytes, caption %s\n",
                    QtBrowser(form.WebBrowser1).View()->url().toString().toStdString().c_str(),
                    QtBrowser(form.WebBrowser1).Document().value_or("").size(),
                    kit::AnsiToUtf8(form.Caption()).c_str());
        for (const auto& box : platform().ErrorBoxes()) {
            std::printf("[ show ] error box: %s\n", kit::AnsiToUtf8(box.text).c_str());
        }
    }
    ASSERT_TRUE(three_ended) << log.ArticleEnds().size() << " articles ended";
    const auto ends = log.ArticleEnds();
    for (const auto& end : ends) {
        std::printf("[ show ] %8lld ms  readok...end  %s\n", static_cast<long long>(end.ms),
                    kit::AnsiToUtf8(end.title).c_str());
    }
    Screenshot(WindowOf(form), "show_article");

    // In turn: the last headline (left in the address line by the
    // extraction), then the playlist's entries 0 and 1.
    EXPECT_EQ(ends[0].title, headlines.back());
    EXPECT_EQ(ends[1].title, headlines[0]);
    EXPECT_EQ(ends[2].title, headlines[1]);
    EXPECT_TRUE(QtBrowser(form.WebBrowser2).View()->url().toString().contains("ttqiv.htm"));
    EXPECT_TRUE(platform().ErrorBoxes().empty()) << platform().ErrorBoxes().front().text;
}

// The channel window over the scroll display: the page nobody can see keeps
// scrolling at its pace. 600 steps take about 10 s at one step each 15 ms,
// longer on a busy machine; a page throttled to one step a second needs ten
// minutes, past the wait's time-out.
TEST_F(ShowTest, AScrollPageCoveredByTheChannelWindowKeepsItsPace) {
    StartProgram();
    TForm1& form = MainWindow();
    ScrollStatusLog log(form, clock);
    // Counts only texts that begin with "ok...". The end report "readok...end" holds the same
    // characters from position 4, so a plain search would count it as a step.
    auto steps_since = [&](std::size_t first) {
        int steps = 0;
        for (std::size_t i = first; i < log.entries.size(); ++i) {
            steps += log.entries[i].status.rfind("ok...", 0) == 0;
        }
        return steps;
    };
    ASSERT_TRUE(WaitFor([&] { return steps_since(0) > 0; }, 180000)) << "an article scrolls";

    QWidget* main_window = WindowOf(form);
    QWidget* channel = WindowOf(ChannelWindow());
    const QRect scroll_display(main_window->geometry().topLeft() + QPoint(19, 270),
                               QSize(734, 142));
    channel->show();
    channel->move(scroll_display.topLeft() - QPoint(0, 10));
    channel->raise();
    // Gives the show, move and raise time to take effect before the geometry is read.
    Pump(300);
    // The channel window is a little narrower than the scroll display.
    const QRect hidden = channel->geometry().intersected(scroll_display);
    // Of 734 x 142 = 104228 square pixels at least 93805 must be covered; at full height that
    // takes a width of 661.
    ASSERT_GE(hidden.width() * hidden.height(),
              scroll_display.width() * scroll_display.height() * 9 / 10)
        << "the channel window covers it";

    // Only entries from this index on count, so steps made before the display was covered can't
    // help to reach 600.
    const std::size_t covered_from = log.entries.size();
    QElapsedTimer covered;
    covered.start();
    EXPECT_TRUE(WaitFor([&] { return steps_since(covered_from) >= 600; }, 200000))
        << steps_since(covered_from) << " steps while covered";
    std::printf("[ show ] %d scroll steps under the channel window in %lld ms\n",
                steps_since(covered_from), static_cast<long long>(covered.elapsed()));
    Screenshot(main_window, "show_covered_by_channel");
}

TEST_F(ShowTest, AKilledRendererOfTheScrollDisplayComesBackAndTheNextArticleFollows) {
    // Cleared first, so that a restart counted at the end belongs to this test.
    kit::ResetShowStats();
    StartProgram();
    TForm1& form = MainWindow();
    ScrollStatusLog log(form, clock);
    auto& display = QtBrowser(form.WebBrowser2);
    // The last text must be a progress report: after "readok...end" the article would be over and
    // the kill would not hit a scroll in progress.
    auto scrolling = [&] {
        return display.View()->url().toString().contains("ttqiv.htm") && !log.entries.empty() &&
               log.entries.back().status.rfind("ok...", 0) == 0;
    };
    ASSERT_TRUE(WaitFor(scrolling, 180000)) << "an article scrolls in the display";
    const kit::Text title = form.Edit2->GetText();
    // Title and count are taken before the kill, so that later entries can be told from earlier
    // ones and the next article from this one.
    const std::size_t entries_before = log.entries.size();
    const qint64 pid = display.View()->page()->renderProcessPid();
    // A pid of 0 would make kill signal the test's own process group, so the test has to stop here
    // if there is no renderer process to name.
    ASSERT_GT(pid, 0);
    std::printf("[ show ] %8lld ms  killing the scroll display's renderer (pid %lld) during %s\n",
                static_cast<long long>(clock.elapsed()), static_cast<long long>(pid),
                kit::AnsiToUtf8(title).c_str());
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);

    // The article comes back and scrolls to its end; the next one follows.
    auto next_article_scrolls = [&] {
        for (std::size_t i = entries_before; i < log.entries.size(); ++i) {
            // Progress under the old title is passed over: it shows the killed article scrolling
            // again, not that the show moved on.
            if (log.entries[i].title != title && log.entries[i].status.rfind("ok...", 0) == 0) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(WaitFor(next_article_scrolls, 300000))
        << log.entries.size() - entries_before << " status texts since, last "
        << (log.entries.empty() ? "" : kit::AnsiToUtf8(log.entries.back().status));
    std::printf("[ show ] %8lld ms  the next article scrolls: %s\n",
                static_cast<long long>(clock.elapsed()),
                kit::AnsiToUtf8(form.Edit2->GetText()).c_str());
    EXPECT_GE(kit::CurrentShowStats().Count(kit::ShowEvent::RendererRestarted), 1u);
    EXPECT_NE(display.View()->page()->renderProcessPid(), pid);
    Screenshot(WindowOf(form), "show_after_renderer_killed");
}

}  // namespace
}  // namespace window_testing
