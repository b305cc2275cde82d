/*
 * Drives list boxes, combo boxes, buttons, edits and forms directly from code, with no application
 * or platform set up around them. Handlers and an observer local to each test count or record what
 * reaches them, and the expectations set those results beside the state read back from the
 * control. Within a test the same object carries its selection, text or counter from one step to
 * the next, so moving a step changes what the later ones should see.
 */
#include <gtest/gtest.h>

#include "kit/form.h"
#include "kit/list_controls.h"
#include "kit/std_controls.h"

namespace {

TEST(ListBoxSelection, FromCodeKeepsItPastTheEndAndNeverClicks) {
    int clicks = 0;
    kit::TListBox list(nullptr, "ListBox2");
    list.OnClick = [&](kit::TObject*) { ++clicks; };
    for (int i = 0; i < 3; ++i) list.Items().Add("x");

    struct Step {
        int set;
        int expected;
    };
    // Each row starts from the selection the row before left. On the fresh list 9999 leaves -1;
    // after 2 is chosen, 3 and 9999 both leave 2, as three lines give indexes 0 to 2. Only -1
    // clears it.
    const Step steps[] = {{9999, -1}, {0, 0}, {2, 2}, {3, 2}, {9999, 2}, {-1, -1}, {1, 1}};
    for (const auto& step : steps) {
        list.SetItemIndex(step.set);
        EXPECT_EQ(list.ItemIndex(), step.expected) << "set " << step.set;
    }
    EXPECT_EQ(clicks, 0);

    list.UserSelect(0);  // the user picks a line: the click handler runs
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(clicks, 1);
}

TEST(ListBoxSelection, ReplacingTheLinesDropsItAddingKeepsIt) {
    kit::TListBox list(nullptr, "ListBox1");
    list.Items().Add("a");
    list.Items().Add("b");
    list.SetItemIndex(1);
    list.Items().Add("c");
    EXPECT_EQ(list.ItemIndex(), 1);
    // The new text also has a line at index 1, yet the selection goes: it belongs to the replaced
    // lines, not to the number.
    list.Items().SetText("x\r\ny\r\nz\r\n");
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST(ComboBoxSelection, OutsideTheItemsEmptiesTheText) {
    kit::TComboBox combo(nullptr, "ComboBox3");
    combo.Items().Add("a.swf");
    combo.Items().Add("b.swf");
    combo.SetText("ComboBox3");

    combo.SetItemIndex(1);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(combo.GetText(), "b.swf");

    combo.SetText("typed");  // the edit text does not move the selection
    EXPECT_EQ(combo.ItemIndex(), 1);
    combo.SetItemIndex(1);   // the same index does nothing, not even the text
    EXPECT_EQ(combo.GetText(), "typed");

    // With two items, 2 is one past the end. The list box would keep its selection here; the combo
    // box drops it and empties the text.
    combo.SetItemIndex(2);
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.GetText(), "");

    EXPECT_EQ(combo.Item(0), "a.swf");
    EXPECT_EQ(combo.Item(2), "");
    EXPECT_EQ(combo.Item(-1), "");
}

TEST(ClickFromCode, RunsTheHandlerAtOnceWhateverTheControlLooksLike) {
    kit::TButton button(nullptr, "Button2");
    button.SetBounds({998, 528, 75, 25});  // off-screen
    button.Hide();
    kit::TObject* sender = nullptr;
    button.OnClick = [&](kit::TObject* s) { sender = s; };
    button.Click();
    EXPECT_EQ(sender, &button);

    kit::TButton unbound(nullptr, "Button9");
    unbound.Click();  // no handler: nothing happens
}

TEST(EditAndCaption, ChangesReachTheObserverOnlyWhenTheyChange) {
    // Declared before the edit, so it is destroyed after the control that was given its address.
    struct Counter : kit::ModelObserver {
        int changes = 0;
        void ModelChanged(kit::Prop) override { ++changes; }
    } counter;
    kit::TEdit edit(nullptr, "Edit3");
    edit.SetObserver(&counter);
    edit.SetText("readok...end");
    edit.SetText("readok...end");
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(edit.GetText(), "readok...end");
}

TEST(FormDeactivation, OnlyAnotherFormTakingTheActivationRaisesIt) {
    kit::TForm main("Form1");
    kit::TForm other("qivdownserver");
    int deactivations = 0;
    main.OnDeactivate = [&](kit::TObject* sender) {
        EXPECT_EQ(sender, &main);
        ++deactivations;
    };
    main.ActivationPassedTo(nullptr);  // another program, a message box, a pop-up
    // A form that passes the activation to itself has not lost it, so the count stays 0.
    main.ActivationPassedTo(&main);
    EXPECT_EQ(deactivations, 0);
    main.ActivationPassedTo(&other);
    EXPECT_EQ(deactivations, 1);
    other.ActivationPassedTo(&main);  // no handler bound: nothing runs
}

TEST(FormHints, ShownOnlyWhileTheFormShowsHints) {
    kit::TForm form("qivdownserver");
    auto* panel = form.Add<kit::TPanel>("Panel2");
    auto* button = form.Add<kit::TButton>("Button2");
    panel->SetHint("hint");
    EXPECT_EQ(form.HintShownFor(*panel), "");  // the form's default: no hints
    form.SetShowHint(true);
    EXPECT_EQ(form.HintShownFor(*panel), "hint");
    EXPECT_EQ(form.HintShownFor(*button), "");
}

}  // namespace
