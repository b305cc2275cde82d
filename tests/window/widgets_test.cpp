// The kit's controls as Qt widgets: what the models hold is what the screen
// shows, and what the user does reaches the models and their handlers.
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "kit/exception.h"
#include "kit/list_controls.h"
#include "kit/std_controls.h"
#include "kit/timer.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

// One control of each tested kind at fixed places. The tests compute click points and expected
// geometry from these numbers, so moving a control here means changing them there too.
class WidgetsForm : public kit::TForm {
  public:
    WidgetsForm() : TForm("WidgetsForm") {
        SetBounds({40, 40, 420, 300});
        SetCaption(Gbk("控件测试"));
        SetColor(kit::clBlack);
        edit = Add<kit::TEdit>("Edit1");
        edit->SetBounds({10, 10, 200, 24});
        list = Add<kit::TListBox>("ListBox1");
        list->SetBounds({10, 40, 200, 100});
        combo = Add<kit::TComboBox>("ComboBox1");
        combo->SetBounds({10, 150, 200, 24});
        button = Add<kit::TButton>("Button1");
        button->SetBounds({220, 10, 80, 24});
        button->SetCaption(Gbk("转到"));
        panel = Add<kit::TPanel>("Panel1");
        panel->SetBounds({220, 40, 100, 60});
        panel->SetColor(kit::clGreen);
        hidden_button = Add<kit::TButton>("Button2");
        hidden_button->SetBounds({220, 120, 80, 24});
        // Added after Button2 and wide enough to hide it: it spans x 210 to 310 and y 110 to 154,
        // while the button spans x 220 to 300 and y 120 to 144. Adding it earlier would put it
        // underneath.
        cover = Add<kit::TPanel>("Cover");  // lies above Button2
        cover->SetBounds({210, 110, 100, 44});
        timer = Add<kit::TTimer>("Timer1");
        timer->SetInterval(50);
        // Starts off, so that no test sees a tick it did not ask for.
        timer->SetEnabled(false);
        off_screen = Add<kit::TButton>("Button3");
        // The form is 420 wide, so a left edge at 998 puts this button wholly outside it.
        off_screen->SetBounds({998, 528, 75, 25});
    }
    kit::TEdit* edit;
    kit::TListBox* list;
    kit::TComboBox* combo;
    kit::TButton* button;
    kit::TPanel* panel;
    kit::TButton* hidden_button;
    kit::TPanel* cover;
    kit::TTimer* timer;
    kit::TButton* off_screen;
};

// Creates the form before each test body and waits until its window is on screen, since clicks and
// visibility checks need a shown window. It is the first form of the application, which the
// closing test relies on.
class WidgetsTest : public WindowTest {
  protected:
    WidgetsTest() : form(CreateForm<WidgetsForm>()) {
        window = WindowOf(form);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // Gives null when the control's widget is not a W, so a test can check the widget class as
    // well as reach it.
    template <class W>
    W* Widget(kit::TComponent* component) {
        return dynamic_cast<W*>(WidgetOf(*component));
    }
    WidgetsForm& form;
    QWidget* window;
};

TEST_F(WidgetsTest, FormWindowHasTheFormsPlaceSizeAndCaption) {
    EXPECT_EQ(window->size(), QSize(420, 300));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "a single border is fixed";
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("控件测试"));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(0, 0, 0));
}

TEST_F(WidgetsTest, EditShowsTheModelsGbkTextAndTypingWritesGbkBack) {
    int changes = 0;
    form.edit->OnChange = [&](kit::TObject*) { ++changes; };
    // OnChange is already set here, so the final count of one also shows that setting text from
    // code does not run the handler.
    form.edit->SetText(Gbk("新闻电视"));
    auto* line = Widget<QLineEdit>(form.edit);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QString::fromUtf8("新闻电视"));

    line->setFocus();
    // Puts the cursor behind the four characters, so that the committed text is appended.
    QTest::keyClick(line, Qt::Key_End);
    // Chinese arrives through the input method.
    QInputMethodEvent typed;
    typed.setCommitString(QString::fromUtf8("上海"));
    // sendEvent delivers before it returns, so the model can be checked on the next line without
    // waiting.
    QApplication::sendEvent(line, &typed);
    EXPECT_EQ(form.edit->GetText(), Gbk("新闻电视上海"));
    EXPECT_EQ(changes, 1) << "one commit, one change";
}

// Status texts arrive faster than anyone reads: the screen may skip some,
// but it always ends on the model's latest text.
TEST_F(WidgetsTest, ABurstOfTextsEndsOnTheLatestOnScreen) {
    auto* line = Widget<QLineEdit>(form.edit);
    ASSERT_NE(line, nullptr);
    for (int step = 1; step <= 200; ++step) {
        form.edit->SetText("ok..." + std::to_string(step * 2) + "/4000");
    }
    // No events have been handled since the loop, so this holds without the screen's help; the
    // widget gets up to five seconds to catch up. The last step, 200, gives 400.
    EXPECT_EQ(form.edit->GetText(), "ok...400/4000") << "the model takes every text";
    EXPECT_TRUE(WaitFor([&] { return line->text() == "ok...400/4000"; }, 5000))
        << line->text().toStdString();
}

TEST_F(WidgetsTest, ButtonClickRunsOnClickAndAnExceptionBecomesAnErrorBox) {
    int clicks = 0;
    form.button->OnClick = [&](kit::TObject* sender) {
        EXPECT_EQ(sender, form.button);
        ++clicks;
        // The box is expected to show this text with a full stop added, under the application's
        // title. The throw must be caught before it gets back into Qt's event delivery, or the
        // second click would never come.
        throw kit::Exception("Cannot open file c:\\news.dat");
    };
    auto* widget = WidgetOf(*form.button);
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(clicks, 2) << "the program goes on after the box";
    ASSERT_EQ(platform().ErrorBoxes().size(), 2u);
    EXPECT_EQ(platform().ErrorBoxes()[0].caption, application().Title);
    EXPECT_EQ(platform().ErrorBoxes()[0].text, "Cannot open file c:\\news.dat.");
}

TEST_F(WidgetsTest, LaterControlsLieAboveAndTheCoveredOneCannotBeClicked) {
    int cover_clicks = 0, hidden_clicks = 0;
    form.cover->OnClick = [&](kit::TObject*) { ++cover_clicks; };
    form.hidden_button->OnClick = [&](kit::TObject*) { ++hidden_clicks; };
    // The centre of Button2: 220 + 80 / 2 and 120 + 24 / 2. It lies inside Cover as well.
    const QPoint middle_of_button2(260, 132);
    EXPECT_EQ(window->childAt(middle_of_button2), WidgetOf(*form.cover));
    // QTest sends the click straight to the widget it is given, without looking for what lies on
    // top. The target therefore has to come from childAt, as it would for a real pointer.
    QTest::mouseClick(window->childAt(middle_of_button2), Qt::LeftButton);
    EXPECT_EQ(cover_clicks, 1);
    EXPECT_EQ(hidden_clicks, 0);
    // From code, covered and off-screen buttons still click.
    form.hidden_button->Click();
    // No handler is set on this button, so the call only shows that clicking it from code raises
    // nothing.
    form.off_screen->Click();
    EXPECT_EQ(hidden_clicks, 1);
    EXPECT_FALSE(window->rect().intersects(WidgetOf(*form.off_screen)->geometry()));
}

TEST_F(WidgetsTest, PanelReportsMouseDownWithButtonAndPosition) {
    std::vector<std::tuple<kit::TMouseButton, int, int>> presses;
    form.panel->OnMouseDown = [&](kit::TObject*, kit::TMouseButton b, int x, int y) {
        presses.emplace_back(b, x, y);
    };
    // The point is relative to the panel, not the form, and the handler must report it unchanged.
    QTest::mouseClick(WidgetOf(*form.panel), Qt::RightButton, {}, QPoint(7, 9));
    QTest::mouseClick(WidgetOf(*form.panel), Qt::LeftButton, {}, QPoint(30, 20));
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0], std::make_tuple(kit::TMouseButton::mbRight, 7, 9));
    EXPECT_EQ(presses[1], std::make_tuple(kit::TMouseButton::mbLeft, 30, 20));
}

TEST_F(WidgetsTest, ListBoxFollowsItsLinesAndAUserPickRunsOnClick) {
    int clicks = 0;
    form.list->OnClick = [&](kit::TObject*) { ++clicks; };
    form.list->Items().Add(Gbk("第一条"));
    form.list->Items().Add(Gbk("第二条"));
    form.list->Items().Add(Gbk("第三条"));
    auto* widget = Widget<QListWidget>(form.list);
    // Stops the test on a wrong count, because item(1) below would be null in a shorter list.
    ASSERT_EQ(widget->count(), 3);
    EXPECT_EQ(widget->item(1)->text(), QString::fromUtf8("第二条"));

    const QRect row = widget->visualItemRect(widget->item(1));
    // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
    // the list widget itself.
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(form.list->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);

    form.list->SetItemIndex(2);  // from code: shown, no click
    EXPECT_EQ(widget->currentRow(), 2);
    EXPECT_EQ(clicks, 1);

    // Replaces all three lines while row 2 is selected; losing that selection must not count as a
    // click.
    form.list->Items().Assign({Gbk("新的一行")});
    ASSERT_EQ(widget->count(), 1);
    EXPECT_EQ(widget->item(0)->text(), QString::fromUtf8("新的一行"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, ComboBoxShowsItemsSelectionAndEditText) {
    int clicks = 0;
    form.combo->OnClick = [&](kit::TObject*) { ++clicks; };
    form.combo->Items().Add(Gbk("a.swf"));
    form.combo->Items().Add(Gbk("动画.swf"));
    auto* widget = Widget<QComboBox>(form.combo);
    form.combo->SetItemIndex(1);
    EXPECT_EQ(widget->currentIndex(), 1);
    EXPECT_EQ(widget->currentText(), QString::fromUtf8("动画.swf"));
    form.combo->SetItemIndex(5);  // outside: no selection, empty text
    EXPECT_EQ(widget->currentIndex(), -1);
    EXPECT_EQ(widget->currentText(), QString());
    EXPECT_EQ(clicks, 0);

    // Emitting the signal does not move the widget's own selection, which is still -1, so the 0 in
    // the model comes from the signal's argument.
    widget->activated(0);  // what a pick from the drop-down list emits
    EXPECT_EQ(form.combo->ItemIndex(), 0);
    EXPECT_EQ(form.combo->GetText(), "a.swf");
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, TimerTicksWhileEnabledAndAFailingTickFailsAgain) {
    int ticks = 0;
    form.timer->OnTimer = [&](kit::TObject*) {
        ++ticks;
        throw kit::Exception("tick failed");
    };
    // Four times the 50 ms interval, long enough for a timer that wrongly runs to show itself.
    Pump(200);
    EXPECT_EQ(ticks, 0) << "disabled";
    form.timer->SetEnabled(true);
    ASSERT_TRUE(WaitFor([&] { return ticks >= 3; }, 60000));
    form.timer->SetEnabled(false);
    // Read after the timer is off, because more than three ticks may have run before the wait
    // ended.
    const int stopped_at = ticks;
    Pump(200);
    EXPECT_EQ(ticks, stopped_at);
    // One box for each tick: a throwing handler neither stops the timer nor swallows a later
    // failure.
    EXPECT_EQ(platform().ErrorBoxes().size(), static_cast<size_t>(ticks));
    EXPECT_EQ(platform().ErrorBoxes().back().text, "tick failed.");
}

TEST_F(WidgetsTest, CaptionWritesAreCoalescedOnScreenButAllReachTheModel) {
    int title_changes = 0;
    // Sees the window's events ahead of the window and returns false, so they still reach it. It
    // needs no Q_OBJECT, since it only overrides a virtual method.
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::WindowTitleChange) ++*count;
            return false;
        }
    } counter(&title_changes);
    window->installEventFilter(&counter);
    for (int i = 0; i < 200; ++i) {
        form.SetCaption(Gbk("正在读取 ") + std::to_string(i));
        EXPECT_EQ(form.Caption(), Gbk("正在读取 ") + std::to_string(i));
    }
    ASSERT_TRUE(
        WaitFor([&] { return window->windowTitle() == QString::fromUtf8("正在读取 199"); }, 30000));
    // The 200 writes may change the window title at most twice, while each one was read back from
    // the model at once.
    EXPECT_LE(title_changes, 2);
    window->removeEventFilter(&counter);
}

TEST_F(WidgetsTest, ClosingTheMainFormEndsTheProgramAnotherFormOnlyHides) {
    struct SecondForm : kit::TForm {
        SecondForm() : TForm("SecondForm") { SetBounds({500, 40, 200, 100}); }
    };
    auto& second = CreateForm<SecondForm>();
    QWidget* second_window = WindowOf(second);
    ASSERT_TRUE(second_window->isVisible());
    second_window->close();
    EXPECT_FALSE(second_window->isVisible());
    // Closing through the widget must reach the model too, not just hide the window.
    EXPECT_FALSE(second.Visible());
    EXPECT_FALSE(application().Terminated());

    // The fixture's form was created first, which makes it the main form, so closing it sets
    // Terminated.
    window->close();
    EXPECT_TRUE(application().Terminated());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WidgetsTest, HidingAndBringingToFrontFollowTheModel) {
    form.Hide();
    EXPECT_FALSE(window->isVisible());
    // Bringing a hidden form to the front also shows it again.
    form.BringToFront();
    EXPECT_TRUE(window->isVisible());
    form.button->Hide();
    EXPECT_FALSE(WidgetOf(*form.button)->isVisible());
    // The button is still hidden here, and its widget must take the new bounds all the same.
    form.button->SetBounds({5, 200, 90, 30});
    EXPECT_EQ(WidgetOf(*form.button)->geometry(), QRect(5, 200, 90, 30));
}

}  // namespace
}  // namespace window_testing
