// The pop-up windows the program opens for pages are at most four at a time:
// a fifth closes the oldest, and closed ones are gone, page and all.
#include <QApplication>
#include <QPointer>
#include <QWebEnginePage>

#include <algorithm>

#include "kit/show_log.h"
#include "platform/qt/web/popup_window.h"
#include "window/support/browser_form.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

using platform::qt::web::PopupWindow;

// Every pop-up window that still exists, shown or not.
std::vector<PopupWindow*> PopupObjects() {
    std::vector<PopupWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* popup = dynamic_cast<PopupWindow*>(widget)) windows.push_back(popup);
    }
    return windows;
}

class PopupBound : public WindowTest {};

TEST_F(PopupBound, AFifthPopUpClosesTheOldestAndClosedOnesAreDeleted) {
    StartPortal();
    kit::ResetShowStats();
    auto& form = CreateForm<BrowserForm>();
    form.cancel_new_windows = false;
    form.Show();
    // One page opens six pop-ups, pic0 to pic5 in this order.
    form.browser->Navigate(Wide(Portal().PortalUrl("/test/popups.html?n=6")));
    ASSERT_TRUE(WaitFor([&] { return form.new_windows == 6; }, 30000));
    ASSERT_TRUE(WaitFor([] { return PopupObjects().size() == 4u; }, 10000))
        << PopupObjects().size() << " pop-up windows exist";
    EXPECT_EQ(OpenPopups(), static_cast<int>(controls::PopupWindows::kMaxOpen));
    EXPECT_EQ(kit::CurrentShowStats().Count(kit::ShowEvent::PopupClosed), 2u);

    // The four newest stay: pic2 to pic5.
    std::vector<std::string> addresses;
    for (PopupWindow* popup : PopupObjects()) {
        ASSERT_TRUE(WaitFor([&] { return !popup->page()->url().isEmpty(); }, 10000));
        addresses.push_back(popup->page()->url().toString().toStdString());
    }
    std::sort(addresses.begin(), addresses.end());
    const std::vector<std::string> expected = {
        Portal().Images() + "/pop/pic2.html?2", Portal().Images() + "/pop/pic3.html?3",
        Portal().Images() + "/pop/pic4.html?4", Portal().Images() + "/pop/pic5.html?5"};
    EXPECT_EQ(addresses, expected);

    // A pop-up closed from outside goes, and the next one then closes none.
    QPointer<PopupWindow> first = PopupObjects().front();
    QPointer<QWebEnginePage> its_page = first->page();
    first->close();
    ASSERT_TRUE(WaitFor([&] { return first.isNull() && its_page.isNull(); }, 5000));
    form.browser->Navigate(Wide(Portal().PortalUrl("/test/popup.html")));
    ASSERT_TRUE(WaitFor([&] { return form.new_windows == 7; }, 30000));
    ASSERT_TRUE(WaitFor([] { return PopupObjects().size() == 4u; }, 10000));
    Pump(500);
    EXPECT_EQ(PopupObjects().size(), 4u);
    EXPECT_EQ(kit::CurrentShowStats().Count(kit::ShowEvent::PopupClosed), 2u);
}

}  // namespace
}  // namespace window_testing
