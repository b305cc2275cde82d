/*
 * Keeps the selected index of list and combo boxes in step with their lines and reports changes
 * through Notify. Both constructors hook the OnChange of their own TStrings, so edits to the lines
 * reach the control without a call to it.
 */
#include "kit/list_controls.h"

namespace kit {

namespace {

// Replacing the lines resets the selection, as the list controls do;
// appending keeps it.
void FollowItems(TStrings& items, int& item_index, std::function<void(Prop)> notify) {
    // The lambda holds a reference to the control's item_index_ and, through notify, its this
    // pointer, so the control must stay at one address while its items can change.
    items.OnChange = [&item_index, notify](TStrings::Change change) {
        if (change == TStrings::Change::Replaced && item_index != -1) {
            item_index = -1;
            notify(Prop::Selection);
        }
        notify(Prop::Items);
    };
}

}  // namespace

TListBox::TListBox(TForm* owner, Text name) : TControl(owner, std::move(name)) {
    SetColor(clWindow);
    FollowItems(items_, item_index_, [this](Prop prop) { Notify(prop); });
}

void TListBox::SetItemIndex(int index) {
    if (index < -1) index = -1;
    // With three lines, index 3 is ignored here, while in the combo box it clears the selection.
    if (index == item_index_ || index >= items_.Count()) return;
    item_index_ = index;
    Notify(Prop::Selection);
}

void TListBox::UserSelect(int index) {
    SetItemIndex(index);
    Click();
}

TComboBox::TComboBox(TForm* owner, Text name) : TControl(owner, std::move(name)) {
    SetColor(clWindow);
    FollowItems(items_, item_index_, [this](Prop prop) { Notify(prop); });
}


Text TComboBox::Item(int index) const {
    if (index < 0 || index >= items_.Count()) return {};
    return items_.Lines()[static_cast<std::size_t>(index)];
}

void TComboBox::SetItemIndex(int index) {
    if (index == item_index_) return;
    if (index < 0 || index >= items_.Count()) {
        item_index_ = -1;
        Notify(Prop::Selection);
        SetText({});
        return;
    }
    item_index_ = index;
    Notify(Prop::Selection);
    SetText(Item(index));
}

void TComboBox::SetText(Text text) {
    if (text == text_) return;
    text_ = std::move(text);
    Notify(Prop::Text);
}

}  // namespace kit
