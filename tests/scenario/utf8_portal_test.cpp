// A portal of today: UTF-8 pages, the encoding in a meta tag or only in the
// server's header, list items with quoted attributes, a title with an
// emoji. Titles reach the playlist, the title line, the ticker page and the
// show log as the portal wrote them; the scroll page speaks the article's
// encoding; a GBK portal's files stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo_portal.h"
#include "kit/files.h"
#include "kit/page_encoding.h"
#include "support/sim_show.h"

namespace {

using kit::Text;

const char kScrollFile[] = "C:\\WINDOWS\\Temporary Internet Files\\content.ie5\\ttqiv.htm";
const char kHome[] = "http://127.0.0.1:18080";

const std::vector<std::string> kTitles = {
    "法国全国大罢工再次严重影响交通", "台风“海葵”登陆 🌀 沿海航线停航", "𠮷野家在京开出首店",
    "今日天气晴",  // the cycle never steps onto the last entry
};
constexpr std::size_t kStepped = 3;

std::string ArticleAddress(std::size_t n) {
    return std::string(kHome) + "/news/u" + std::to_string(n + 1) + ".shtml";
}

// Today's list items: quoted attributes (no "ank>") and unquoted ones.
std::string Item(std::size_t n) {
    if (n % 2 == 0) {
        return "<li class=t><a href=" + ArticleAddress(n) + " target=_blank>" + kTitles[n] +
               "</a></li>";
    }
    return "<li class=\"news-item\"><a href=\"" + ArticleAddress(n) +
           "\" target=\"_blank\" title=\"x\">" + kTitles[n] + "</a></li>";
}

std::string Head(bool meta) {
    return std::string("<!DOCTYPE html>\r\n<html lang=\"zh-CN\">\r\n<head>\r\n") +
           (meta ? "<meta charset=\"utf-8\">\r\n" : "") + "<title>今日新闻</title>\r\n</head>\r\n";
}

std::string FrontPage(bool meta) {
    std::string page = Head(meta) + "<body class=\"home\">\r\n<ul class=\"list\">\r\n";
    for (std::size_t n = 0; n < kTitles.size(); ++n) page += "  " + Item(n) + "\r\n";
    page += "</ul>\r\n";
    for (int i = 0; i < 1100; ++i) page += "<p>栏目 " + std::to_string(i) + "</p>\r\n";
    return page + "</body></html>\r\n";
}

std::string Article(bool meta, std::size_t n) {
    std::string page =
        Head(meta) + "<body>\r\n<h1>" + kTitles[n] + "</h1>\r\n<p>第一段：记者报道。</p>\r\n";
    for (int i = 0; i < 1200; ++i) page += "<p>正文第" + std::to_string(i) + "行</p>\r\n";
    return page + "</body></html>\r\n";
}

class Utf8Portal : public testing_support::SimShow, public testing::WithParamInterface<bool> {
  protected:
    bool meta() const { return GetParam(); }
    void Serve(const std::string& address, std::string bytes) {
        platform::sim::SimPage page;
        page.bytes = std::move(bytes);
        page.charset = meta() ? "" : "utf-8";  // else the page says it alone
        web().AddPage(address, page);
    }
    void StartShow() {
        Serve(kHome, FrontPage(meta()));
        for (std::size_t n = 0; n < kTitles.size(); ++n)
            Serve(ArticleAddress(n), Article(meta(), n));
        platform::sim::SimPage advert;
        advert.bytes = "<html><body>advert</body></html>";
        web().AddPage(context_.AdvertPageUrl, advert);
        Start();
        demo_portal::PlayScrollPages(sim());
    }
    bool Logged(const std::string& line) const {
        const auto& log = sim_->LogLines();
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(line) != std::string::npos; });
    }
};

TEST_P(Utf8Portal, TitlesReachEveryPlaceAsThePortalWroteThem) {
    StartShow();
    ASSERT_TRUE(sim().RunUntil([&] { return form1().ListBox2->Items().Count() == 4; }, 20'000));
    // The playlist holds each item in program text, whole.
    for (std::size_t n = 0; n < kTitles.size(); ++n) {
        EXPECT_NE(kit::AnsiToUtf8(form1().ListBox2->Items()[static_cast<int>(n)]).find(kTitles[n]),
                  std::string::npos);
    }
    // The ticker page: UTF-8, saying so, every title in it.
    const auto ticker = files().ReadFileBytes("c:\\autonews");
    ASSERT_TRUE(ticker);
    EXPECT_NE(ticker->find("charset=utf-8\""), std::string::npos);
    EXPECT_EQ(ticker->find("gb2312"), std::string::npos);
    EXPECT_FALSE(kit::FirstInvalidUtf8(*ticker));
    for (const auto& title : kTitles) EXPECT_NE(ticker->find(title), std::string::npos) << title;

    // The cycle takes the entries: the title line and the log carry each
    // title exactly, the emoji and the rare character too.
    for (std::size_t n = 0; n < kStepped; ++n) {
        const std::string shown = "article shown: \"" + kTitles[n] + "\" " + ArticleAddress(n);
        ASSERT_TRUE(sim().RunUntil([&] { return Logged(shown); }, 30 * 60'000)) << shown;
        EXPECT_EQ(kit::AnsiToUtf8(form1().Edit2->GetText()), kTitles[n]);

        // The scroll page: a UTF-8 mark first (the copy has no header), the
        // script's labels in UTF-8, the article as served.
        const auto scroll = files().ReadFileBytes(kScrollFile);
        ASSERT_TRUE(scroll);
        EXPECT_EQ(scroll->substr(0, 3), "\xEF\xBB\xBF");
        EXPECT_FALSE(kit::FirstInvalidUtf8(*scroll));
        for (const char* label : {"停止", "慢速", "重来一次"}) {
            EXPECT_NE(scroll->find(label), std::string::npos) << label;
        }
        EXPECT_NE(scroll->find("<h1>" + kTitles[n] + "</h1>\r\n<p>第一段：记者报道。</p>"),
                  std::string::npos);
        EXPECT_EQ(scroll->substr(3, Head(meta()).size()), Head(meta()));
    }
    // Nothing of the portal's was taken for anything but UTF-8.
    EXPECT_FALSE(Logged("not UTF-8"));
}

INSTANTIATE_TEST_SUITE_P(CharsetIn, Utf8Portal, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "MetaTag" : "HeaderOnly"; });

}  // namespace
