// One extraction pass as Button2Click runs it on the main window: the
// playlist, the headline page, the edits, the caption and the closing steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "capture_fixture.h"
#include "forms/templates.h"

namespace {

using capture_testing::TextHistory;
using kit::Text;
using testing_support::Gbk;

const Text kItem = "<li class=c><a href=http://host/story.shtml target=_blank>Title</a></";
const Text kLine = "    " + kItem + "li>";  // the worked example's 76 bytes

Text Item(int n) {
    const Text id = kit::IntToText(n);
    return "<li class=c><a href=http://host/" + id + ".shtml target=_blank>T" + id + "</a></";
}

// A front-page line holding Item(n).
Text Line(int n) {
    return "  " + Item(n) + "li>";
}

// The headline page file as the template and the added lines make it.
Text HeadlinePage(const std::vector<Text>& added) {
    Text page;
    for (const auto& line : forms::HeadlinePageTemplate()) page += line + "\r\n";
    for (const auto& line : added) page += line + "\r\n";
    return page;
}

class HeadlinePass : public capture_testing::MainWindow {
  protected:
    void Pass(std::vector<Text> lines) {
        form1().ListBox1->Items().Assign(std::move(lines));
        application_->Dispatch([this] { form1().Button2->Click(); });
    }
    std::vector<Text> Playlist() { return form1().ListBox2->Items().Lines(); }
};

TEST_F(HeadlinePass, WorkedExample) {
    TextHistory<kit::TForm> captions(form1(), kit::Prop::Caption);
    std::vector<Text> lines(9, "<p>");
    lines[7] = kLine;
    lines[8] = kLine;  // identical, linked: adds nothing
    Pass(lines);
    EXPECT_EQ(Playlist(), std::vector<Text>{kItem});
    EXPECT_EQ(form1().Edit1->GetText(), "http://host/story.shtml");
    EXPECT_EQ(form1().Edit2->GetText(), "Title");
    EXPECT_EQ(form1().Edit3->GetText(), "readok...end");
    EXPECT_EQ(form1().ListBox2->ItemIndex(), -1);
    EXPECT_EQ(files().ReadFileBytes("c:\\autonews"), HeadlinePage({kItem, "<br>"}));
    // One caption a line, then the start of browsing.
    const Text adding = Gbk("加入。。。。");
    ASSERT_EQ(captions.texts.size(), 10u);
    EXPECT_EQ(captions.texts[0], adding + "0..0//0...///<p>");
    EXPECT_EQ(captions.texts[7], adding + "5..72//7...///" + kLine);
    EXPECT_EQ(captions.texts[8], adding + "5..72//8...///" + kLine);
    EXPECT_EQ(captions.texts[9], Gbk("开始浏览"));
}

TEST_F(HeadlinePass, AnEmptyPageStillWritesAndShowsTheHeadlinePage) {
    form1().Edit1->SetText("http://127.0.0.1:18080/keep.shtml");
    Pass({});
    EXPECT_EQ(files().ReadFileBytes("c:\\autonews"), HeadlinePage({}));
    EXPECT_TRUE(Playlist().empty());
    EXPECT_EQ(form1().Edit1->GetText(), "http://127.0.0.1:18080/keep.shtml");
    EXPECT_EQ(form1().Edit3->GetText(), "");
    EXPECT_EQ(form1().Caption(), Gbk("开始浏览"));
    // The pause comes before the headline browser is sent to the new page.
    const auto& trace = sim().Trace();
    const auto sleep = std::find(trace.begin(), trace.end(), "Sleep 3000");
    ASSERT_NE(sleep, trace.end());
    ASSERT_GE(trace.end() - sleep, 3);
    EXPECT_EQ(*(sleep + 1), "WebBrowser3.Stop");
    EXPECT_EQ(*(sleep + 2), "WebBrowser3.Navigate c:\\autonews");
}

// A pass appends what the playlist does not hold yet: passes over the same
// front page leave the playlist and the ticker page as one pass made them.
TEST_F(HeadlinePass, LaterPassesAppendOnlyNewHeadlines) {
    Pass({Line(1), "<p>", Line(2)});
    Pass({Line(1), Line(2)});
    EXPECT_EQ(Playlist(), (std::vector<Text>{Item(1), Item(2)}));
    EXPECT_EQ(form1().Edit1->GetText(), "http://host/2.shtml") << "nothing added: unchanged";

    Pass({Line(3), Line(1)});
    EXPECT_EQ(Playlist(), (std::vector<Text>{Item(1), Item(2), Item(3)}));
    EXPECT_EQ(files().ReadFileBytes("c:\\autonews"),
              HeadlinePage({Item(1), "<br>", Item(2), "<br>", Item(3), "<br>"}));
    EXPECT_EQ(form1().Edit1->GetText(), "http://host/3.shtml");
    EXPECT_EQ(form1().Edit2->GetText(), "T3");
}

TEST_F(HeadlinePass, KeepsTheSelectionUnlessThePlaylistReachesTenThousand) {
    Pass({Line(1), Line(2)});
    form1().ListBox2->SetItemIndex(1);
    Pass({Line(3)});
    EXPECT_EQ(form1().ListBox2->ItemIndex(), 1);

    std::vector<Text> many;
    for (int n = 4; n < 10'001; ++n) many.push_back(Line(n));
    Pass(many);
    EXPECT_EQ(form1().ListBox2->Items().Count(), 10'000);
    EXPECT_EQ(form1().ListBox2->ItemIndex(), 9999);
}

TEST_F(HeadlinePass, ListBox2ClickSetsTheAddressAndTitleOnly) {
    Pass({Line(1), Line(2), Line(3)});
    const auto navigations = browser("WebBrowser1").Navigations().size();
    form1().ListBox2->UserSelect(1);
    EXPECT_EQ(form1().Edit1->GetText(), "http://host/2.shtml");
    EXPECT_EQ(form1().Edit2->GetText(), "T2");
    EXPECT_EQ(browser("WebBrowser1").Navigations().size(), navigations);
}

TEST_F(HeadlinePass, LoadsTheAdvertCopyIntoListBox6) {
    files().WriteFileBytes("c:\\myad.dat", "<html>\r\nadvert\r\n");
    Pass({Line(1)});
    EXPECT_EQ(form1().ListBox6->Items().Lines(), (std::vector<Text>{"<html>", "advert"}));
}

// Neither file trouble stops the pass: each is logged, the rest still happens.
TEST_F(HeadlinePass, FileTroubleIsLoggedAndThePassCompletes) {
    struct Case {
        const char* name;
        const char* blocked;  // a folder in the file's place
        const char* logged;
    };
    const Case cases[] = {
        {"advert copy missing", nullptr, "Cannot open file c:\\myad.dat"},
        {"headline page unwritable", "c:\\autonews", "Cannot create file c:\\autonews"},
    };
    for (const auto& c : cases) {
        files().DeleteFile("c:\\myad.dat");
        std::filesystem::remove_all(files().MapPath("c:\\myad.dat"));
        if (c.blocked) {
            files().DeleteFile(c.blocked);
            std::filesystem::create_directories(files().MapPath(c.blocked));
        }
        form1().ListBox6->Items().Assign({"previous"});
        const auto boxes = sim().MessageBoxes().size();
        const auto navigations = browser("WebBrowser3").Navigations().size();
        Pass({Line(7)});
        EXPECT_EQ(sim().MessageBoxes().size(), boxes) << c.name;
        const auto& log = sim().LogLines();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(c.logged) != std::string::npos;
        })) << c.name;
        EXPECT_EQ(form1().ListBox6->Items().Lines(), std::vector<Text>{"previous"}) << c.name;
        EXPECT_EQ(browser("WebBrowser3").Navigations().size(), navigations + 1) << c.name;
        EXPECT_EQ(form1().Caption(), Gbk("开始浏览")) << c.name;
        EXPECT_EQ(Playlist().back(), Item(7)) << c.name;
    }
}

}  // namespace
