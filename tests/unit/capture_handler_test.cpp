// The capture as WebBrowser1's document-complete handler runs it: the page
// file, ListBox1, the size threshold, the scroll file and when it is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "capture_fixture.h"
#include "newsbrowser/page_split.h"

namespace {

using capture_testing::kScrollFile;
using kit::Text;

const Text kArticle = "http://127.0.0.1:18080/news/a.shtml";
const Text kHead = "<html>\r\n<head><title>T</title></head>\r\n<body bgcolor=white";

// A page of exactly size bytes: the worked example's three lines, then text.
std::string PageOfSize(std::size_t size) {
    std::string page = kHead + ">\r\n<p>";
    page.resize(size, 'x');
    return page;
}

class Capture : public capture_testing::MainWindow {};

TEST_F(Capture, TheThresholdIsAThousandBytes) {
    struct Case {
        std::size_t size;
        bool rebuilt;
    };
    for (const Case c : {Case{999, false}, Case{1000, true}, Case{1001, true}}) {
        files().DeleteFile(kScrollFile);
        const std::string page = PageOfSize(c.size);
        Load(kArticle, page);
        EXPECT_EQ(files().ReadFileBytes("c:\\news.dat"), page) << c.size;
        EXPECT_EQ(form1().ListBox1->Items().Count(), 4) << c.size;  // ListBox1 always
        EXPECT_EQ(files().FileExists(kScrollFile), c.rebuilt) << c.size;
        if (c.rebuilt) {
            EXPECT_EQ(ScrollFileBytes(), kHead + Template() + page.substr(60)) << c.size;
        }
    }
}

TEST_F(Capture, TheScrollFileFolderIsCreated) {
    const auto folder = files().MapPath(kScrollFile).parent_path();
    ASSERT_FALSE(std::filesystem::exists(folder));
    Load(kArticle, PageOfSize(1200));
    EXPECT_TRUE(files().FileExists(kScrollFile));
}

TEST_F(Capture, AZeroByteEndsThePageTextButNotTheSizeCheck) {
    // 40 bytes of page, a zero, then enough to pass the size check; a later
    // "<BODY" behind the zero is not seen.
    std::string page = "<html>\r\n<body id=a>\r\n<p>short</p>";
    page += '\0';
    page += "<BODY id=b>\r\n";
    page.resize(1000, 'y');
    Load(kArticle, page);
    EXPECT_EQ(form1().ListBox1->Items().Count(), 3);
    EXPECT_EQ(form1().capture.page, "<html>\r\n<body id=a>\r\n<p>short</p>");
    EXPECT_EQ(ScrollFileBytes(), "<html>\r\n<body id=a" + Template() + "\n<p>short</p>");
}

TEST_F(Capture, APageLargerThanTheClassicBufferIsTakenWhole) {
    std::string page = PageOfSize(750'000);
    page += "<p>the end</p>";
    Load(kArticle, page);
    EXPECT_EQ(form1().capture.read.size(), page.size());
    EXPECT_EQ(ScrollFileBytes(), kHead + Template() + page.substr(60));

    // The next capture has a buffer of its own size; the large one is gone.
    const std::string small = PageOfSize(1000);
    Load(kArticle, small);
    EXPECT_EQ(form1().capture.read.size(), small.size());
    EXPECT_LT(form1().capture.read.capacity(), page.size());
}

TEST_F(Capture, APageWithoutASplitLeavesThePreviousScrollFile) {
    Load(kArticle, PageOfSize(1000));
    const std::string before = ScrollFileBytes();
    form1().page_size.lines = form1().page_size.previous_lines = 1500;
    std::string page(1100, 'z');
    page += "<body";  // the body tag is the last thing in the page
    Load(kArticle, page);
    EXPECT_EQ(ScrollFileBytes(), before);
    EXPECT_EQ(ScrollNavigations(), 0u);
}

TEST_F(Capture, ShowsAnArticleOnlyOnceTheMonitorSampledMoreThanAThousandLines) {
    struct Case {
        const char* name;
        Text edit1;  // at the capture
        int line_count;
        int prev_line_count;
        bool shown;
    };
    const Case cases[] = {
        {"before the first sample", kArticle, 0, 0, false},
        {"last sample 1000", kArticle, 1000, 1000, false},
        {"samples differ", kArticle, 1001, 1000, false},
        {"last sample 1001", kArticle, 1001, 1001, true},
        {"Edit1 emptied meanwhile", "", 1500, 1500, false},
    };
    for (const auto& c : cases) {
        form1().page_size.lines = c.line_count;
        form1().page_size.previous_lines = c.prev_line_count;
        const auto navigations = ScrollNavigations();
        files().DeleteFile(kScrollFile);
        Script(kArticle, PageOfSize(1500));
        form1().Edit1->SetText(kArticle);
        form1().Button1->Click();
        form1().Edit1->SetText(c.edit1);
        sim().RunFor(20);
        EXPECT_TRUE(files().FileExists(kScrollFile)) << c.name;  // written in every case
        EXPECT_EQ(ScrollNavigations(), navigations + (c.shown ? 1 : 0)) << c.name;
        sim().RunFor(100);  // a shown page finishes loading before the next case
    }
    const auto& trace = sim().Trace();
    const auto shown =
        std::find(trace.begin(), trace.end(), std::string("WebBrowser2.Navigate ") + kScrollFile);
    ASSERT_NE(shown, trace.end());
    EXPECT_EQ(*(shown - 1), "WebBrowser2.Stop");
}

// The front page is handed to the extraction only when the capture gets as
// far as writing the scroll file.
TEST_F(Capture, TheFrontPageStartsTheExtractionOnlyWhenRebuilt) {
    struct Case {
        const char* name;
        std::string page;
        bool extracted;
    };
    std::string unsplit(1100, 'z');
    unsplit += "<body";
    const Case cases[] = {
        {"999 bytes", PageOfSize(999), false},
        {"no split point", unsplit, false},
        {"1000 bytes", PageOfSize(1000), true},
    };
    for (const auto& c : cases) {
        const auto sleeps = sim().Sleeps().size();
        Load(context_.NewsHomeUrl, c.page);
        EXPECT_EQ(sim().Sleeps().size() > sleeps, c.extracted) << c.name;  // its pause
        EXPECT_EQ(form1().Edit1->GetText() != context_.NewsHomeUrl, c.extracted) << c.name;
        EXPECT_EQ(files().FileExists("c:\\autonews"), c.extracted) << c.name;
        EXPECT_EQ(ScrollNavigations(), 0u) << c.name;  // the front page is never shown
    }
}

TEST_F(Capture, AScrollFileThatCannotBeWrittenEndsTheCaptureWithAnError) {
    std::filesystem::create_directories(files().MapPath(kScrollFile));  // a folder in its place
    form1().page_size.lines = form1().page_size.previous_lines = 1500;
    const auto boxes = sim().MessageBoxes().size();
    Load(kArticle, PageOfSize(1200));
    ASSERT_EQ(sim().MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(sim().MessageBoxes().back().text,
              std::string("Cannot create file ") + kScrollFile + ".");
    EXPECT_EQ(ScrollNavigations(), 0u);
}

TEST_F(Capture, APageFileTheSaveCouldNotWriteIsTheFileOpenError) {
    files().DeleteFile("c:\\news.dat");
    std::filesystem::create_directories(files().MapPath("c:\\news.dat"));  // the save fails
    form1().ListBox1->Items().Assign({"kept"});
    const auto boxes = sim().MessageBoxes().size();
    Load(kArticle, PageOfSize(1200));
    EXPECT_EQ(form1().ListBox1->Items().Lines(), std::vector<Text>{"kept"});
    ASSERT_EQ(sim().MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(sim().MessageBoxes().back().text, "Cannot open file c:\\news.dat.");
    EXPECT_FALSE(files().FileExists(kScrollFile));
}

}  // namespace
