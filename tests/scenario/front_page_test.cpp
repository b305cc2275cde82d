// The front page's road through the show: captured, handed to the extraction,
// the playlist and the headline page made and shown; and articles captured
// before and after the monitor has seen a long page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/templates.h"
#include "kit/files.h"
#include "support/sim_show.h"

namespace {

using kit::Text;
using testing_support::Gbk;

const char kScrollFile[] = "C:\\WINDOWS\\Temporary Internet Files\\content.ie5\\ttqiv.htm";

// The caption and Edit1 as the show changed them, in order, interleaved.
class Recorder : public kit::ModelObserver {
  public:
    Recorder(kit::TComponent& component, kit::Prop prop, std::function<Text()> read,
             std::vector<Text>& log, const char* tag)
        : component_(component),
          prop_(prop),
          read_(std::move(read)),
          log_(log),
          tag_(tag),
          previous_(component.Observer()) {
        component_.SetObserver(this);
    }
    ~Recorder() override { component_.SetObserver(previous_); }
    void ModelChanged(kit::Prop prop) override {
        if (prop == prop_) log_.push_back(tag_ + read_());
        if (previous_) previous_->ModelChanged(prop);
    }

  private:
    kit::TComponent& component_;
    kit::Prop prop_;
    std::function<Text()> read_;
    std::vector<Text>& log_;
    Text tag_;
    kit::ModelObserver* previous_;
};

Text Headline(int n) {
    return "<li class=t><a href=http://127.0.0.1:18080/news/" + std::to_string(n) +
           ".shtml target=_blank>" + Gbk("新闻") + std::to_string(n) + "</a></";
}

// A front page of more than 1000 bytes; its headlines one a line.
std::string FrontPage(int headlines) {
    std::string page =
        "<html>\r\n<head><title>Portal</title></head>\r\n<body bgcolor=white>\r\n<ul>\r\n";
    for (int n = 1; n <= headlines; ++n) page += "  " + Headline(n) + "li>\r\n";
    page += "</ul>\r\n<p>" + std::string(1200, '.') + "</p>\r\n</body></html>\r\n";
    return page;
}

// An article page of the given number of lines.
std::string Article(int lines) {
    std::string page = "<html><head><title>A</title></head>\r\n<BODY>\r\n<p>story\r\n";
    for (int i = 0; i < lines - 3; ++i) page += "line of the article\r\n";
    return page;
}

std::size_t IndexOf(const std::vector<Text>& log, const Text& entry, std::size_t from = 0) {
    const auto it = std::find(log.begin() + static_cast<std::ptrdiff_t>(from), log.end(), entry);
    return static_cast<std::size_t>(it - log.begin());
}

class FrontPageShow : public testing_support::SimShow {
  protected:
    void Script(const Text& address, std::string bytes) {
        platform::sim::SimPage page;
        page.bytes = std::move(bytes);
        web().AddPage(address, page);
    }
    // Both windows, with the cycle's own stepping held (it is not under test
    // here) and the pop-up closer's ticks off, so only the extraction closes.
    // The advert strip's loading texts land in Edit1, so the front page is
    // opened once they are over, as the Go rule opens a typed address.
    void StartShow(const std::string& front_page) {
        platform::sim::SimPage slow;
        slow.never_finishes = true;
        web().AddPage(context_.NewsHomeUrl, slow);
        Script(context_.AdvertPageUrl, "<html><body>advert</body></html>");
        Start();
        form1().Timer1->SetEnabled(false);
        form1().Timer4->SetEnabled(false);
        sim().RunFor(200);
        recorders_.push_back(std::make_unique<Recorder>(
            form1(), kit::Prop::Caption, [this] { return form1().Caption(); }, log_, "caption: "));
        recorders_.push_back(std::make_unique<Recorder>(
            *form1().Edit1, kit::Prop::Text, [this] { return form1().Edit1->GetText(); }, log_,
            "Edit1: "));
        Script(context_.NewsHomeUrl, front_page);
        form1().Edit1->SetText(context_.NewsHomeUrl);
        form1().Button1->Click();
    }
    bool HeadlinePageShown() {
        for (const auto& nav : browser("WebBrowser3").Navigations()) {
            if (nav.address == "c:\\autonews") return true;
        }
        return false;
    }
    ~FrontPageShow() override { recorders_.clear(); }

    std::vector<Text> log_;
    std::vector<std::unique_ptr<Recorder>> recorders_;
};

TEST_F(FrontPageShow, TheFrontPageBecomesThePlaylistAndTheHeadlinePage) {
    const std::string front = FrontPage(3);
    StartShow(front);
    const auto popup = sim().OpenForeignWindow(context_.PopupTitleMarker + "ad.jpg");
    ASSERT_TRUE(sim().RunUntil([&] { return HeadlinePageShown(); }, 10'000));

    // Captured: the page file, its lines, the scroll page written, not shown.
    EXPECT_EQ(files().ReadFileBytes("c:\\news.dat"), front);
    EXPECT_EQ(form1().ListBox1->Items().Count(), 10);
    const std::string head = "<html>\r\n<head><title>Portal</title></head>\r\n<body bgcolor=white";
    EXPECT_EQ(files().ReadFileBytes(kScrollFile),
              head + form1().ListBox3->Items().GetText() + front.substr(head.size() + 2));
    EXPECT_TRUE(browser("WebBrowser2").Navigations().empty());

    // Recognised as the front page: caption, Edit1 emptied, then the pass.
    const std::size_t check = IndexOf(log_, "caption: ----------------------check news");
    ASSERT_LT(check, log_.size());
    EXPECT_EQ(log_[check + 1], "Edit1: ");
    const Text adding = "caption: " + Gbk("加入。。。。");
    EXPECT_EQ(log_[check + 2], adding + "0..0//0...///<html>");
    const std::size_t start = IndexOf(log_, "caption: " + Gbk("开始浏览"), check);
    ASSERT_LT(start, log_.size());
    EXPECT_EQ(std::count_if(log_.begin() + check, log_.begin() + start,
                            [&](const Text& e) { return e.rfind(adding, 0) == 0; }),
              10);

    // The playlist and the headline page.
    EXPECT_EQ(form1().ListBox2->Items().Lines(),
              (std::vector<Text>{Headline(1), Headline(2), Headline(3)}));
    EXPECT_EQ(form1().Edit2->GetText(), Gbk("新闻") + "3");
    EXPECT_EQ(form1().Edit3->GetText(), "readok...end");
    Text page;
    for (const auto& line : forms::HeadlinePageTemplate()) page += line + "\r\n";
    for (int n = 1; n <= 3; ++n) page += Headline(n) + "\r\n<br>\r\n";
    EXPECT_EQ(files().ReadFileBytes("c:\\autonews"), page);

    // The closing steps: one pop-up pass, the 3-second pause, then the page.
    EXPECT_FALSE(sim().IsOpen(popup));
    const auto& trace = sim().Trace();
    const auto closed =
        std::find(trace.begin(), trace.end(), "Close " + context_.PopupTitleMarker + "ad.jpg");
    const auto sleep = std::find(trace.begin(), trace.end(), "Sleep 3000");
    const auto shown = std::find(trace.begin(), trace.end(), "WebBrowser3.Navigate c:\\autonews");
    EXPECT_LT(closed, sleep);
    EXPECT_LT(sleep, shown);
    EXPECT_EQ(*(shown - 1), "WebBrowser3.Stop");
    EXPECT_GE(browser("WebBrowser3").Navigations().back().at_ms, 3000);
}

TEST_F(FrontPageShow, AnEmptyFrontPageGivesExactlyTheTemplate) {
    StartShow(FrontPage(0));
    ASSERT_TRUE(sim().RunUntil([&] { return HeadlinePageShown(); }, 10'000));
    const auto page = files().ReadFileBytes("c:\\autonews");
    ASSERT_TRUE(page);
    kit::TStrings lines;
    lines.SetText(*page);
    EXPECT_EQ(lines.Lines(), forms::HeadlinePageTemplate());
    EXPECT_EQ(std::count(page->begin(), page->end(), '\n'), 24);
    EXPECT_EQ(page->substr(page->size() - 2), "\r\n");
    EXPECT_EQ(page->size(), 1570u);
    EXPECT_TRUE(form1().ListBox2->Items().Lines().empty());
    EXPECT_EQ(form1().Edit3->GetText(), "");
    // The page is shown: the headline browser loads it.
    sim().RunFor(100);
    EXPECT_EQ(browser("WebBrowser3").DocumentAddress(), "c:\\autonews");
    EXPECT_EQ(browser("WebBrowser3").Document(), page);
}

TEST_F(FrontPageShow, ArticlesAreShownOnlyAfterTheMonitorSawALongPage) {
    StartShow(FrontPage(2));
    ASSERT_TRUE(sim().RunUntil([&] { return HeadlinePageShown(); }, 10'000));
    const Text first = "http://127.0.0.1:18080/news/1.shtml";
    const Text second = "http://127.0.0.1:18080/news/2.shtml";
    Script(first, Article(1200));
    Script(second, Article(1300));
    auto open = [&](const Text& address) {
        form1().Edit1->SetText(address);
        form1().Button1->Click();
        sim().RunFor(60);  // loaded and captured, before the monitor's next tick
    };

    // The monitor has only sampled the short front page so far.
    ASSERT_LE(form1().page_size.lines, 1000);
    open(first);
    EXPECT_EQ(form1().ListBox1->Items().Count(), 1200);
    EXPECT_NE(
        files().ReadFileBytes(kScrollFile)->find("<html><head><title>A</title></head>\r\n<BODY"),
        std::string::npos);
    EXPECT_TRUE(browser("WebBrowser2").Navigations().empty());

    // Its next tick samples the 1200 lines; the next article is shown.
    sim().RunUntil([this] { return form1().page_size.lines > 1000; }, 1'100);
    ASSERT_EQ(form1().page_size.lines, 1200);
    open(second);
    ASSERT_EQ(browser("WebBrowser2").Navigations().size(), 1u);
    EXPECT_EQ(browser("WebBrowser2").Navigations()[0].address, kScrollFile);
    sim().RunFor(100);
    const auto& scroll = browser("WebBrowser2").Document();
    ASSERT_TRUE(scroll);
    // The article's bare body tag keeps all of the page: the script goes
    // right behind it.
    EXPECT_EQ(scroll->size(), Article(1300).size() + form1().ListBox3->Items().GetText().size());
}

}  // namespace
