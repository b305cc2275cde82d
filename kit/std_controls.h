// The simple controls: edit, label, button, panel.
#pragma once

#include "kit/control.h"

namespace kit {

class TEdit : public TControl {
public:
    using TControl::TControl;
    const Text& GetText() const { return text_; }
    void SetText(Text text);
    TNotifyEvent OnChange;  // the user typed

private:
    Text text_;
};

// A control whose caption is its text (label, button, panel).
class TCaptionControl : public TControl {
public:
    using TControl::TControl;
    const Text& Caption() const { return caption_; }
    void SetCaption(Text caption);

private:
    Text caption_;
};

class TLabel : public TCaptionControl {
public:
    using TCaptionControl::TCaptionControl;
};

class TButton : public TCaptionControl {
public:
    using TCaptionControl::TCaptionControl;
};

class TPanel : public TCaptionControl {
public:
    using TCaptionControl::TCaptionControl;
};

}  // namespace kit
