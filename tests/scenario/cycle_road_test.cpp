// The road of one article through the main window, over the demo portal:
// from the scroll page's "readok...end" to the next one.
#include <gtest/gtest.h>

#include "cycle_fixture.h"
#include "demo_portal.h"

namespace {

using cycle_testing::Gbk;
using cycle_testing::kReadEnd;
using cycle_testing::TraceTexts;

// The first expected line that is not found in trace[from..] in this order,
// or "" when all are.
std::string MissingInOrder(const std::vector<std::string>& trace, std::size_t from,
                           const std::vector<std::string>& expected) {
    std::size_t at = from;
    for (const auto& line : expected) {
        while (at < trace.size() && trace[at] != line) ++at;
        if (at == trace.size()) return line;
        ++at;
    }
    return "";
}

class Road : public demo_portal::DemoPortalShow {
  protected:
    // The scroll page of the shows-th article has just reported its end.
    bool ArticleEnded(std::size_t shows) {
        return browser("WebBrowser2").Navigations().size() >= shows &&
               sim().Trace().back() == "Edit3 readok...end";
    }
};

TEST_F(Road, OneArticleFromReadOkEndToTheNext) {
    StartMainWindowOnly();
    auto& f = form1();
    TraceTexts edit1(
        sim(), *f.Edit1, kit::Prop::Text, [&] { return f.Edit1->GetText(); }, "Edit1");
    TraceTexts edit2(
        sim(), *f.Edit2, kit::Prop::Text, [&] { return f.Edit2->GetText(); }, "Edit2");
    TraceTexts edit3(
        sim(), *f.Edit3, kit::Prop::Text, [&] { return f.Edit3->GetText(); }, "Edit3");
    TraceTexts caption(
        sim(), f, kit::Prop::Caption, [&] { return f.Caption(); }, "Caption");

    // The first article is on screen and has reached its end.
    ASSERT_TRUE(sim().RunUntil([&] { return ArticleEnded(1); }, 30 * 60 * 1000));
    const std::size_t from = sim().Trace().size() - 1;
    ASSERT_EQ(sim().Trace()[from], "Edit3 readok...end");
    const auto shows = browser("WebBrowser2").Navigations().size();

    // The next one: the playlist's first entry.
    ASSERT_TRUE(sim().RunUntil([&] { return ArticleEnded(shows + 1); }, 30 * 60 * 1000));
    const auto& next = portal_.articles[0];
    const std::string title = Gbk("江城春季科技展今日开幕 百余家企业携新品亮相");
    const std::string scroll_file = demo_portal::kScrollFile;
    const auto scroll = files().ReadFileBytes(scroll_file).value_or("");
    const auto scroll_height = 22 * std::count(scroll.begin(), scroll.end(), '\n');
    const std::vector<std::string> road = {
        "Edit3 readok...end",
        "Edit1 " + next.address,
        "Edit2 " + title,
        "Caption " + Gbk("开始浏览"),
        "WebBrowser1.Stop",
        "WebBrowser1.Navigate " + next.address,
        "WebBrowser1.Save c:\\news.dat",
        "WebBrowser2.Stop",
        "WebBrowser2.Navigate " + scroll_file,
        "Edit1 Opening page " + scroll_file + "...",  // the loading texts replace the address
        "Edit1 Done",
        "Edit3 ok...220/" + std::to_string(scroll_height),
        "Edit3 readok...end",
    };
    const auto& trace = sim().Trace();
    EXPECT_EQ(MissingInOrder(trace, from, road), "");
    // The loader went there once: the scroll page's texts left the cycle
    // waiting before its next tick.
    EXPECT_EQ(std::count(trace.begin() + static_cast<std::ptrdiff_t>(from), trace.end(),
                         "WebBrowser1.Navigate " + next.address),
              1);
    EXPECT_EQ(f.ListBox2->ItemIndex(), 0);
    EXPECT_EQ(files().ReadFileBytes("c:\\news.dat"), next.bytes);
    EXPECT_EQ(f.ListBox1->Items().Count(), std::count(next.bytes.begin(), next.bytes.end(), '\n'));
    EXPECT_NE(scroll.find(f.ListBox3->Items().GetText()), std::string::npos);
    EXPECT_EQ(scroll.substr(scroll.size() - 200), next.bytes.substr(next.bytes.size() - 200));
}

}  // namespace
