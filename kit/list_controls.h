// List box and combo box with the classic selection rules.
#pragma once

#include "kit/control.h"
#include "kit/strings.h"

namespace kit {

class TListBox : public TControl {
public:
    TListBox(TForm* owner, Text name);
    TStrings& Items() { return items_; }
    const TStrings& Items() const { return items_; }

    int ItemIndex() const { return item_index_; }
    // From code: never runs OnClick. The same value does nothing; an index past
    // the last line leaves the selection as it was.
    void SetItemIndex(int index);
    // The user picked a line: select it and run OnClick.
    void UserSelect(int index);

    int ItemHeight() const { return item_height_; }
    void SetItemHeight(int height) { item_height_ = height; }

private:
    TStrings items_;
    int item_index_ = -1;
    int item_height_ = 13;
};

class TComboBox : public TControl {
public:
    TComboBox(TForm* owner, Text name);
    TStrings& Items() { return items_; }
    const TStrings& Items() const { return items_; }
    // The item at index, "" outside the list.
    Text Item(int index) const;

    int ItemIndex() const { return item_index_; }
    // From code: the same value does nothing; a valid index selects the item
    // and puts it into the edit text; any other drops the selection and
    // empties the edit text.
    void SetItemIndex(int index);

    const Text& GetText() const { return text_; }
    // Does not move the selection.
    void SetText(Text text);

    int ItemHeight() const { return item_height_; }
    void SetItemHeight(int height) { item_height_ = height; }

private:
    TStrings items_;
    int item_index_ = -1;
    Text text_;
    int item_height_ = 16;
};

}  // namespace kit
