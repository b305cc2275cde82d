// A portal of today in real windows: UTF-8 pages with the encoding in a meta
// tag or only in the server's header (the demo portal's UTF-8 section,
// tools/utf8_pages.py). The title line and the show log hold each title as
// the portal wrote it; the ticker and the scroll page, read back from their
// views as text, hold every title, the control bar's labels and the
// article's first paragraph. And a GBK portal's files stay as they were.
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "forms/templates.h"
#include "kit/files.h"
#include "newsbrowser/form1.h"
#include "state/settings.h"
#include "state/show_context.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

const char kScrollFile[] = "C:\\WINDOWS\\Temporary Internet Files\\content.ie5\\ttqiv.htm";

// As tools/utf8_pages.py writes them.
const std::vector<std::string> kTitles = {
    "法国全国大罢工再次严重影响交通",
    "台风“海葵”登陆 🌀 沿海航线停航",
    "𠮷野家在京开出首店 市民排队品尝",
    "国际空间站完成新一轮补给任务",
};
std::string FirstParagraph(std::size_t index) {
    return "第一段：本台记者报道，" + kTitles[index] + "。";
}

class Utf8PortalTest : public WindowTest, public ::testing::WithParamInterface<const char*> {
  protected:
    bool Logged(const std::string& part) {
        const auto& lines = platform().LogLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& line) { return line.find(part) != std::string::npos; });
    }
    // What the view shows, as text (UTF-8).
    std::optional<std::string> ShownText(controls::TWebBrowser* browser) {
        const auto text = PlainTextOf(QtBrowser(browser).View()->page(), 30000);
        if (!text) return std::nullopt;
        return text->toStdString();
    }
};

TEST_P(Utf8PortalTest, TitlesTickerAndScrollPageInThePortalsCharacters) {
    const std::string mode = GetParam();
    StartProgram("/utf8/" + mode + "/index.html");
    TForm1& form = MainWindow();

    // The ticker page, as its view shows it, holds every title.
    auto& ticker = QtBrowser(form.WebBrowser3);
    ASSERT_TRUE(
        WaitFor([&] { return ticker.View()->url().toString().contains("autonews"); }, 90000));
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto text = ShownText(form.WebBrowser3);
            return text && text->find(kTitles.back()) != std::string::npos;
        },
        30000));
    const auto ticker_text = ShownText(form.WebBrowser3);
    ASSERT_TRUE(ticker_text);
    for (const auto& title : kTitles)
        EXPECT_NE(ticker_text->find(title), std::string::npos) << title;

    // The cycle takes the entries in turn: the title line and the log hold
    // each title exactly; the scroll page, as its view shows it, holds the
    // control bar's labels and the article's first paragraph.
    for (std::size_t n = 0; n < kTitles.size() - 1; ++n) {
        const std::string shown = "article shown: \"" + kTitles[n] + "\"";
        ASSERT_TRUE(WaitFor([&] { return Logged(shown); }, 240000)) << shown;
        EXPECT_EQ(kit::AnsiToUtf8(form.Edit2->GetText()), kTitles[n]);
        EXPECT_TRUE(Logged("article started: \"" + kTitles[n] + "\" "));
        std::optional<std::string> text;
        ASSERT_TRUE(WaitFor(
            [&] {
                text = ShownText(form.WebBrowser2);
                return text && text->find(FirstParagraph(n)) != std::string::npos;
            },
            30000))
            << "the scroll display shows: " << text.value_or("(nothing)").substr(0, 400);
        for (const char* label : {"停止", "慢速", "重来一次"}) {
            EXPECT_NE(text->find(label), std::string::npos) << label;
        }
        if (n == 1) Screenshot(WindowOf(form), "utf8_portal_" + mode);
    }
    EXPECT_FALSE(Logged("not UTF-8"));
    EXPECT_FALSE(Logged("entry passed over"));
    EXPECT_TRUE(platform().ErrorBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Charset, Utf8PortalTest, ::testing::Values("meta", "header"),
                         [](const auto& info) { return std::string(info.param); });

// The list items of a front page as the headline pass cuts them.
std::vector<std::string> Items(const std::string& page) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < page.size()) {
        std::size_t end = page.find('\n', start);
        if (end == std::string::npos) end = page.size();
        const std::string line = page.substr(start, end - start);
        const auto p1 = line.find("<li class");
        const auto p2 = line.find("</li");
        if (p1 != std::string::npos && p2 != std::string::npos && p2 > p1) {
            items.push_back(line.substr(p1, p2 - p1 + 2));
        }
        start = end + 1;
    }
    return items;
}

// The GBK demo portal: the saved page, the scroll page and the ticker page
// are byte for byte what the classic composition makes of what the server
// sent.
TEST_F(Utf8PortalTest, AGbkPortalsFilesStayByteForByte) {
    StartProgram();
    TForm1& form = MainWindow();
    ASSERT_TRUE(WaitFor([&] { return Logged("article shown: "); }, 120000));
    const auto article =
        HttpGet(QtBrowser(form.WebBrowser1).View()->url().toString().toStdString());
    const auto front = HttpGet(Context().NewsHomeUrl);
    ASSERT_TRUE(article && front);

    EXPECT_EQ(files().ReadFileBytes("c:\\news.dat"), article->body);
    const std::string script = form.ListBox3->Items().GetText();
    const std::string& page = article->body;
    const std::size_t body = page.find("<body");
    ASSERT_NE(body, std::string::npos);
    const std::size_t q = page.find('>', body + 5);
    EXPECT_EQ(files().ReadFileBytes(kScrollFile), page.substr(0, q) + script + page.substr(q + 2));

    std::string ticker;
    for (const auto& line : forms::HeadlinePageTemplate()) ticker += line + "\r\n";
    for (const auto& item : Items(front->body)) ticker += item + "\r\n<br>\r\n";
    EXPECT_EQ(files().ReadFileBytes("c:\\autonews"), ticker);
    EXPECT_FALSE(Logged(" is GBK (")) << "nothing odd said of a GBK page";
}

}  // namespace
}  // namespace window_testing
