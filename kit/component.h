// The base of every form component: a name, an owner, and one observer through
// which a platform follows the model (a widget, a scheduler).
#pragma once

#include <cstdint>
#include <functional>

#include "kit/text.h"

namespace kit {

class TForm;

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

enum class Prop {
    Bounds, Visible, Enabled, Color, Font, Text, Caption, Items, Selection, Interval, Order
};

class ModelObserver {
public:
    virtual ~ModelObserver() = default;
    virtual void ModelChanged(Prop prop) = 0;
};

class TComponent : public TObject {
public:
    TComponent(TForm* owner, Text name) : owner_(owner), name_(std::move(name)) {}
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const Text& Name() const { return name_; }
    TForm* Owner() const { return owner_; }

    void SetObserver(ModelObserver* observer) { observer_ = observer; }
    ModelObserver* Observer() const { return observer_; }

protected:
    void Notify(Prop prop) {
        if (observer_) observer_->ModelChanged(prop);
    }

private:
    TForm* owner_;
    Text name_;
    ModelObserver* observer_ = nullptr;
};

// Colours as 0xRRGGBB; the two system colours are marked by the high byte.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x808000;
inline constexpr TColor clYellow = 0xFFFF00;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clAqua = 0x00FFFF;
inline constexpr TColor clBlue = 0x0000FF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clWindow = 0xFF000005;

inline bool IsSystemColor(TColor c) { return (c & 0xFF000000u) != 0; }

inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int GB2312_CHARSET = 134;

struct TFont {
    Text name = "MS Sans Serif";  // GBK, as the form stores it
    int height = 11;              // character height in pixels
    bool bold = false;
    TColor color = clWindowText;
    int charset = DEFAULT_CHARSET;
    bool operator==(const TFont&) const = default;
};

}  // namespace kit
