// newstv itself against the portal servers on the build-time addresses: the
// main window's place, size and visible rows, and its first two loads.
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include "channel/qivdownserver.h"
#include "newsbrowser/form1.h"
#include "state/settings.h"
#include "state/show_context.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

class ProgramTest : public WindowTest {
  protected:
    ProgramTest() {
        StartProgram();
        main_window = WindowOf(MainWindow());
    }
    // The widget the user sees at a point of the main window's client area.
    bool Shows(kit::TComponent* control, QPoint at) {
        QWidget* seen = main_window->childAt(at);
        QWidget* widget = WidgetOf(*control);
        return seen && widget && (seen == widget || widget->isAncestorOf(seen));
    }
    QUrl Url(controls::TWebBrowser* browser) { return QtBrowser(browser).View()->url(); }

    QWidget* main_window = nullptr;
};

TEST_F(ProgramTest, MainWindowHasItsPlaceSizeCaptionAndSixVisibleRows) {
    TForm1& form = MainWindow();
    EXPECT_EQ(main_window->windowTitle(), "Form1xxxxx");
    EXPECT_EQ(main_window->geometry(), QRect(251, 16, 772, 697));
    EXPECT_EQ(main_window->minimumSize(), main_window->maximumSize()) << "fixed size";
    EXPECT_EQ(main_window->palette().color(QPalette::Window), QColor(0, 0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_window));

    // Top to bottom, each row seen where nothing covers it.
    struct Row {
        kit::TComponent* control;
        QPoint at;
    } rows[] = {
        {form.WebBrowser4, {385, 120}},  // advert strip
        {form.Edit2, {100, 253}},        // title line
        {form.Edit3, {600, 252}},        // scroll status on its right end
        {form.WebBrowser2, {385, 340}},  // scroll display
        {form.Edit1, {100, 429}},        // address line
        {form.Edit4, {600, 430}},        // monitor text on its right end
        {form.WebBrowser3, {385, 552}},  // headline page
        {form.Panel1, {385, 676}},       // auto-browse bar
        {form.Panel3, {8, 300}},         // left bar
        {form.Panel2, {760, 300}},       // right bar
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(Shows(row.control, row.at)) << row.control->Name();
    }
    // Covered and off-screen controls stay unseen.
    EXPECT_TRUE(Shows(form.WebBrowser3, {406, 504})) << "over the loader browser";
    EXPECT_TRUE(Shows(form.WebBrowser3, {44, 600})) << "over ListBox1..5 and Button3";
    EXPECT_TRUE(Shows(form.Panel1, {704, 677})) << "over Button1";
    EXPECT_FALSE(main_window->rect().contains(WidgetOf(*form.Button2)->geometry()));
    EXPECT_FALSE(main_window->rect().intersects(WidgetOf(*form.ListBox6)->geometry()));
}

TEST_F(ProgramTest, FirstLoadsAreTheFrontPageAndTheAdvertPage) {
    TForm1& form = MainWindow();
    const QUrl home = QUrl(QString::fromStdString(Context().NewsHomeUrl));
    const QUrl advert = QUrl(QString::fromStdString(Context().AdvertPageUrl));
    auto first_load = [&](controls::TWebBrowser* browser) {
        QWebEngineHistory* history = QtBrowser(browser).View()->history();
        return history->count() > 0 ? history->itemAt(0).url() : QUrl();
    };
    ASSERT_TRUE(WaitFor(
        [&] {
            return first_load(form.WebBrowser1).isValid() &&
                   QtBrowser(form.WebBrowser4).Document().has_value();
        },
        30000));
    auto text = [](QUrl url) {  // "http://host:port" and "http://host:port/" are one page
        if (url.path().isEmpty()) url.setPath("/");
        return url.toString().toStdString();
    };
    EXPECT_EQ(text(first_load(form.WebBrowser1)), text(home));
    EXPECT_EQ(text(first_load(form.WebBrowser4)), text(advert));
    const auto served = HttpGet(Context().AdvertPageUrl);
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(*QtBrowser(form.WebBrowser4).Document(), served->body);

    // The show's own screenshot, with the channel window out of the way: it
    // leaves the screen, the main window stays.
    ChannelWindow().Hide();
    Pump(3000);
    EXPECT_FALSE(WindowOf(ChannelWindow())->isVisible());
    EXPECT_TRUE(main_window->isVisible());
    Screenshot(main_window, "main_window");
    EXPECT_TRUE(platform().ErrorBoxes().empty()) << platform().ErrorBoxes().front().text;
}

}  // namespace
}  // namespace window_testing
