// The headline page as the extraction writes it: the ticker must show the
// headlines moving upward inside its table cell.
#include <QTest>

#include <string>

#include "forms/templates.h"
#include "kit/files.h"
#include "kit/strings.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

// Shows a headline page in a real browser and checks that its ticker scrolls. The form keeps only
// the latest status text, and that is the way back for the measurements: the test saves the page
// to the drive, the browser loads it, the page's script writes its two readings to window.status,
// and the test waits for that text and parses it.
class TickerForm : public kit::TForm {
  public:
    TickerForm() : TForm("TickerForm") {
        SetBounds({60, 60, 734, 211});  // WebBrowser3's size
        browser = Adopt(
            controls::FactoryOf(kit::CurrentPlatform()).CreateWebBrowser(this, "WebBrowser3"));
        browser->SetBounds({0, 0, 734, 211});
        browser->OnStatusTextChange = [this](kit::TObject*, const kit::WideText& text) {
            last_status = kit::AnsiToUtf8(kit::FromWide(text));
        };
    }
    controls::TWebBrowser* browser;
    std::string last_status;
};

class HeadlinePageTest : public WindowTest {};

TEST_F(HeadlinePageTest, HeadlinesMoveUpwardInsideTheTickerCell) {
    kit::TStrings page;
    page.Assign(forms::HeadlinePageTemplate());
    for (int i = 0; i < 5; ++i) {
        page.Add(Gbk("<li class=x><a href=http://127.0.0.1:1/" + std::to_string(i) +
                     ".shtml target=_blank>头条新闻" + std::to_string(i) + "</a></"));
        page.Add("<br>");
    }
    // Measures where the first headline is against the ticker's box, twice.
    page.Add(
        "<script>function where() { var m = document.getElementsByTagName('marquee')[0];"
        " var a = document.links[0]; if (!m || !a) return 'none';"
        " var mb = m.getBoundingClientRect(), ab = a.getBoundingClientRect();"
        " return Math.round(mb.height) + '/' + Math.round(ab.top - mb.top); }"
        " setTimeout(function () { var first = where();"
        " setTimeout(function () { window.status = 'ticker ' + first + ' ' + where(); }, 2000);"
        " }, 1000);</script>");
    page.SaveToFile(files(), "c:\\autonews");

    auto& form = CreateForm<TickerForm>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowOf(form)));
    form.browser->Navigate(kit::ToWide("c:\\autonews"));
    // The prefix passes over any other status the page sets. The wait has to cover the load plus
    // the script's own timers, 1 s and then 2 s.
    ASSERT_TRUE(WaitFor([&] { return form.last_status.rfind("ticker ", 0) == 0; }, 15000));
    Screenshot(WindowOf(form), "headline_ticker");

    // "ticker H/T1 H/T2": the box's height and the headline's offset in it.
    int height = 0, top1 = 0, top2 = 0;
    // The second height is read but not stored, and %*d is not counted, hence 3: "ticker 211/150
    // 211/90" gives height 211, top1 150, top2 90. A "none" from the script stops the parse early
    // and fails here.
    ASSERT_EQ(std::sscanf(form.last_status.c_str(), "ticker %d/%d %*d/%d", &height, &top1, &top2),
              3)
        << form.last_status;
    EXPECT_GT(height, 100) << "the ticker fills its cell";
    EXPECT_LT(top2, top1) << "the headlines move upward";
    // Offsets count down from the box's top edge, so one below the height has passed the bottom
    // edge.
    EXPECT_LT(top2, height) << "a headline is inside the ticker";
}

}  // namespace
}  // namespace window_testing
