// A demo article rebuilt by the capture and shown in the scroll display: its
// script scrolls it by itself to the end and reports through the status
// text, which reaches the program; the speed it scrolled at is reported.
#include <QElapsedTimer>
#include <QUrl>
#include <QWebEngineView>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/files.h"
#include "newsbrowser/form1.h"
#include "state/show_context.h"
#include "window/support/scroll_status_log.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

const char kScrollFile[] = "C:\\WINDOWS\\Temporary Internet Files\\content.ie5\\ttqiv.htm";

// A progress report "ok...<bottom>/<height>" of the scroll script.
struct Progress {
    qint64 ms;
    long bottom;
    long height;
};

std::vector<Progress> ProgressOf(const std::vector<ScrollStatusLog::Entry>& entries) {
    std::vector<Progress> steps;
    for (const auto& entry : entries) {
        long bottom = 0, height = 0;
        if (std::sscanf(entry.status.c_str(), "ok...%ld/%ld", &bottom, &height) == 2) {
            steps.push_back({entry.ms, bottom, height});
        }
    }
    return steps;
}

class ScrollPageTest : public WindowTest {};

TEST_F(ScrollPageTest, AComposedArticleScrollsByItselfToItsEnd) {
    QElapsedTimer clock;
    clock.start();
    StartProgram();
    TForm1& form = MainWindow();
    auto& display = QtBrowser(form.WebBrowser2);
    // Only this article's road (the test sets its state as after a long page
    // once the start-up is over); a capture that finds Edit1 empty shows
    // nothing, so the start-up's loads come first.
    ASSERT_TRUE(HoldShowAfterStartup());
    ASSERT_TRUE(display.View()->url().isEmpty());
    form.page_size.lines = form.page_size.previous_lines = 1500;
    ScrollStatusLog log(form, clock);

    const std::string article = Portal().PortalUrl("/news/2026/N0031.shtml");
    form.Edit1->SetText(article);
    const qint64 clicked_ms = clock.elapsed();
    form.Button1->Click();

    ASSERT_TRUE(
        WaitFor([&] { return display.View()->url().toString().contains("ttqiv.htm"); }, 30000))
        << "scroll file " << (files().FileExists(kScrollFile) ? "written" : "missing") << "; Edit1 "
        << form.Edit1->GetText() << "; display at "
        << display.View()->url().toString().toStdString() << "; loader at "
        << QtBrowser(form.WebBrowser1).View()->url().toString().toStdString() << "; lines "
        << form.ListBox1->Items().Count() << "; error boxes " << platform().ErrorBoxes().size();
    const qint64 shown_ms = clock.elapsed() - clicked_ms;
    const auto page = files().ReadFileBytes(kScrollFile);
    ASSERT_TRUE(page.has_value());
    EXPECT_NE(page->find("<div id=\"Layer12\" onclick=\"scrollStart(Layer12,oldxx)\""),
              std::string::npos);
    EXPECT_NE(page->find(Gbk("茶农采摘今年第一批春茶")), std::string::npos);

    ASSERT_TRUE(WaitFor([&] { return log.Has("readok...end"); }, 100000))
        << log.entries.size()
        << " status texts, last: " << (log.entries.empty() ? "" : log.entries.back().status);
    Screenshot(WindowOf(form), "scroll_page_end");

    // It moved by itself: progress reports, forward, up to the end.
    const auto steps = ProgressOf(log.entries);
    ASSERT_GE(steps.size(), 20u);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i].bottom, steps[i - 1].bottom) << "report " << i;
    }
    const Progress& first = steps.front();
    const Progress& last = steps.back();
    EXPECT_GE(last.bottom, last.height - 5);
    EXPECT_EQ(log.entries.back().status, "readok...end");

    const double seconds = static_cast<double>(last.ms - first.ms) / 1000.0;
    const double speed = static_cast<double>(last.bottom - first.bottom) / seconds;
    std::printf(
        "[ scroll ] shown %lld ms after the click; %ld px of %ld scrolled in %.1f s: %.0f px/s "
        "(%zu reports)\n",
        static_cast<long long>(shown_ms), last.bottom - first.bottom, last.height, seconds, speed,
        steps.size());
    // The reading pace the page was written for: 2 px a step, steps no
    // closer than 15 ms (about 130 px/s), not a browser's 4 ms (500 px/s).
    // A busy machine only slows it: the pace is printed above, and only the
    // floor's ceiling is checked.
    EXPECT_LT(speed, 200.0);
    EXPECT_TRUE(platform().ErrorBoxes().empty()) << platform().ErrorBoxes().front().text;
}

}  // namespace
}  // namespace window_testing
