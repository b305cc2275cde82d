// Articles in the shapes today's portals serve (tools/real_pages.py), each
// taken by the cycle from a playlist entry written as today's list pages
// write them: captured, shown, scrolled by itself to "readok...end", and the
// show moves on to the next entry. The seconds each page took are printed.
#include <QElapsedTimer>
#include <QUrl>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/files.h"
#include "newsbrowser/form1.h"
#include "state/show_context.h"
#include "window/support/scroll_status_log.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

const char kPageFile[] = "c:\\news.dat";
const char kScrollFile[] = "C:\\WINDOWS\\Temporary Internet Files\\content.ie5\\ttqiv.htm";

struct RealPage {
    const char* name;
    const char* title;  // UTF-8, as tools/real_pages.py names it
    bool body_has_attributes;
    const char* browser_note = nullptr;  // what the browser did for the page, if anything
};

const RealPage kPages[] = {
    {"bare-iframe", "裸标签后的框架", false},
    {"bare-comment", "裸标签后的注释", false},
    {"bare-spaced", "带空格的裸标签", false},
    {"late-write", "加载后写入文档", false, "a late document.write of the page was ignored"},
    {"no-load", "加载事件不来", true, "scroll started by the browser: no load event within 3 s"},
    {"onload-replaced", "替换了加载处理", false,
     "scroll started by the browser: the page replaced the load handler"},
    {"doctype-comment", "注释后的文档类型", true},
    {"padded-divs", "带边距的区块", false},
    {"box-rules", "盒子规则", true},
    {"relative", "相对地址的图片", true},
    {"css-reset", "样式重置", true},
    {"sticky-fixed", "固定的页头和浮层", false},
    {"lazy-images", "延迟加载的图片", true},
    {"growing", "边读边长的正文", false},
};

void PrintTo(const RealPage& page, std::ostream* out) {
    *out << page.name;
}

// The scroll page as the classic composition makes it from a page whose
// body tag has attributes: the page up to that tag's ">", the script, the
// page from the second byte after it.
std::string ClassicComposition(const std::string& page, const std::string& script) {
    const auto lower = page.find("<body");
    const auto upper = page.find("<BODY");
    std::size_t p = std::string::npos;
    if (lower != std::string::npos) p = lower;
    if (upper != std::string::npos && (p == std::string::npos || upper > p)) p = upper;
    const std::size_t q = page.find('>', p + 5);
    return page.substr(0, q) + script + page.substr(q + 2);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class RealPagesTest : public WindowTest, public ::testing::WithParamInterface<RealPage> {
  protected:
    std::string Item(const std::string& address, const std::string& title_utf8) {
        return "<li class=\"\"><a href=\"" + address + "\" target=\"_blank\">" + Gbk(title_utf8) +
               "</a></";
    }
};

TEST_P(RealPagesTest, ScrollsToItsEndAndTheShowMovesOn) {
    const RealPage& real = GetParam();
    QElapsedTimer clock;
    clock.start();
    StartProgram();
    TForm1& form = MainWindow();
    ASSERT_TRUE(HoldShowAfterStartup());
    form.page_size.lines = form.page_size.previous_lines = 1500;
    ScrollStatusLog log(form, clock);

    // The cycle takes entry 1 (the page), then entry 2 (the next article).
    const std::string page = Portal().PortalUrl(std::string("/test/real/") + real.name + ".html");
    const std::string next = Portal().PortalUrl("/news/2026/N0002.shtml");
    form.ListBox2->Items().Clear();
    form.ListBox2->Items().Add(Item(Portal().PortalUrl("/news/2026/N0001.shtml"), "第零条"));
    form.ListBox2->Items().Add(Item(page, real.title));
    form.ListBox2->Items().Add(Item(next, "下一条"));
    form.ListBox2->Items().Add(Item(Portal().PortalUrl("/news/2026/N0003.shtml"), "第三条"));
    form.ListBox2->SetItemIndex(0);
    form.Edit1->SetText("");
    form.Edit3->SetText("readok...end");
    const qint64 started_ms = clock.elapsed();
    form.Timer1->SetEnabled(true);

    auto& display = QtBrowser(form.WebBrowser2);
    auto& loader = QtBrowser(form.WebBrowser1);
    ASSERT_TRUE(
        WaitFor([&] { return display.View()->url().toString().contains("ttqiv.htm"); }, 60000))
        << "loader at " << loader.View()->url().toString().toStdString();
    // The title line shows the link's text, not the item's markup.
    EXPECT_EQ(kit::AnsiToUtf8(form.Edit2->GetText()), real.title);

    const auto shown = files().ReadFileBytes(kScrollFile);
    const auto saved = files().ReadFileBytes(kPageFile);
    ASSERT_TRUE(shown && saved);
    const std::string script = form.ListBox3->Items().GetText();
    if (real.body_has_attributes) {
        EXPECT_EQ(*shown, ClassicComposition(*saved, script)) << "byte for byte as classically";
    } else {
        EXPECT_NE(shown->find(script), std::string::npos);
        EXPECT_EQ(shown->size(), saved->size() + script.size()) << "nothing of the page dropped";
    }

    // A look at the page while it scrolls.
    WaitFor([&] { return log.entries.size() > 40; }, 60000);
    Screenshot(WindowOf(form), std::string("real_page_") + real.name);

    // The article ends by itself; then the cycle takes the next entry.
    const bool moved_on =
        WaitFor([&] { return loader.View()->url().toString().toStdString() == next; }, 240000);
    const qint64 seconds_ms = clock.elapsed() - started_ms;
    const auto ends = log.ArticleEnds();
    std::string statuses;
    for (std::size_t i = log.entries.size() > 8 ? log.entries.size() - 8 : 0;
         i < log.entries.size(); ++i) {
        statuses += " [" + log.entries[i].status + "]";
    }
    ASSERT_TRUE(moved_on) << "last status texts:" << statuses;
    ASSERT_FALSE(ends.empty()) << "moved on without reaching the end:" << statuses;
    EXPECT_EQ(kit::AnsiToUtf8(ends.front().title), real.title);
    std::printf("[ real page ] %-16s readok...end after %.1f s (%zu status texts)\n", real.name,
                static_cast<double>(ends.front().ms - started_ms) / 1000.0, log.entries.size());
    std::printf("[ real page ] %-16s next entry loading after %.1f s\n", real.name,
                static_cast<double>(seconds_ms) / 1000.0);
    EXPECT_EQ(LogLinesWith("entry passed over"), 0);
    if (real.browser_note) {
        EXPECT_GE(LogLinesWith(real.browser_note), 1);
    }
    EXPECT_TRUE(platform().ErrorBoxes().empty()) << platform().ErrorBoxes().front().text;

    if (std::string(real.name) == "relative") {
        // Its picture, style sheet and script came from beside the article on
        // the portal; no local file was asked for.
        const auto reply = HttpGet(Portal().PortalUrl("/test/recorded"));
        ASSERT_TRUE(reply);
        const auto records = Lines(reply->body);
        for (const char* file : {"real:/test/real/img/photo.gif", "real:/test/real/img/second.gif",
                                 "real:/test/css/article.css", "real:/js/article.js"}) {
            EXPECT_NE(std::find(records.begin(), records.end(), file), records.end()) << file;
        }
        EXPECT_EQ(LogLinesWith("local files: refused"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RealPagesTest, ::testing::ValuesIn(kPages), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

}  // namespace
}  // namespace window_testing
