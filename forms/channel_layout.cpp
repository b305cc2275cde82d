// The channel window as its form file lays it out.
#include "forms/layout.h"

namespace forms {

namespace {

using namespace kit;

// Shared by Button2 and Button3; Button1 has the same face at size 19.
constexpr FontLayout kHuawenBold16{"华文中宋", 16, true, clWindowText, GB2312_CHARSET};

// Array order is creation and stacking order, so moving an entry changes what covers what:
// ShockwaveFlash1 (22 to 701 across) and RealAudio1 (-45 to 713) share most of their area. Bounds
// are left, top, width, height. Entries with a left of 776 or more start beyond the client width
// of 725. In WebBrowser1 the two event literals join into one text, so the first must end in a
// semicolon; without it both pairs become one with an unknown handler name, and binding raises.
constexpr ControlLayout kControls[] = {
    {.name = "Label1", .kind = "TLabel", .bounds = {785, 104, 199, 21}, .color = clBlack,
     .font = {"MS Sans Serif", 13, false, clLime, DEFAULT_CHARSET}, .caption = "Label1"},
    {.name = "WebBrowser2", .kind = "TWebBrowser", .bounds = {1, 532, 727, 126}},
    {.name = "Panel2", .kind = "TPanel", .bounds = {-25, 0, 754, 529}, .color = clBlack,
     .caption = "Panel2", .hint = "鼠标右键点击最小化，左键点击退出",
     .events = "OnMouseDown=FormMouseDown"},
    {.name = "WebBrowser1", .kind = "TWebBrowser", .bounds = {48, 21, 137, 0},
     .events = "OnDocumentComplete=WebBrowser1DocumentComplete;"
               "OnStatusTextChange=WebBrowser1StatusTextChange"},
    {.name = "ListBox1", .kind = "TListBox", .bounds = {784, 1, 201, 65}, .color = clGreen,
     .font = {"MS Sans Serif", 13, true, clYellow, DEFAULT_CHARSET}, .item_height = 16},
    {.name = "Button1", .kind = "TButton", .bounds = {848, 136, 49, 17},
     .font = {"华文中宋", 19, true, clWindowText, GB2312_CHARSET}, .caption = "Button1",
     .events = "OnClick=Button1Click"},
    {.name = "ShockwaveFlash1", .kind = "TShockwaveFlash", .bounds = {22, 6, 679, 491}},
    {.name = "Button2", .kind = "TButton", .bounds = {528, 504, 49, 25}, .font = kHuawenBold16,
     .caption = "播", .events = "OnClick=Button2Click"},
    {.name = "Edit1", .kind = "TEdit", .bounds = {776, 72, 129, 21}, .text = "Edit1"},
    {.name = "ComboBox3", .kind = "TComboBox", .bounds = {184, 504, 233, 22},
     .font = {"宋体", 14, true, clWindowText, GB2312_CHARSET}, .text = "ComboBox3",
     .item_height = 14},
    {.name = "Button3", .kind = "TButton", .bounds = {448, 504, 41, 25}, .font = kHuawenBold16,
     .caption = "停", .events = "OnClick=Button3Click"},
    {.name = "RealAudio1", .kind = "TRealAudio", .bounds = {-45, 8, 758, 489}, .color = clBlack},
    {.name = "Panel1", .kind = "TPanel", .bounds = {776, 168, 201, 81},
     .font = {"MS Sans Serif", 24, true, clBlue, DEFAULT_CHARSET}, .caption = "Torvane"},
    {.name = "Timer11", .kind = "TTimer", .interval = 1000, .enabled = true,
     .events = "OnTimer=Timer11Timer"},
    {.name = "Timer14", .kind = "TTimer", .interval = 1000, .enabled = true,
     .events = "OnTimer=Timer14Timer"},
};

// FormMouseDown is bound here and on Panel2, because the panel spans -25 to 729 across and 0 to
// 529 down, over the form's full width; the form itself gets few presses there. Each handler name
// must be in the table given to BindEvents.
constexpr FormLayout kQivdownserver{
    .name = "qivdownserver",
    .kind = "Tqivdownserver",
    .caption = "qivdownserver",
    .left = 281,
    .top = 56,
    .client_width = 725,
    .client_height = 630,
    .color = clBtnFace,
    .font = {"MS Sans Serif", 11, false, clWindowText, DEFAULT_CHARSET},
    .fixed_single_border = false,
    .show_hint = true,
    .events = "OnCreate=FormCreate;OnMouseDown=FormMouseDown",
    .controls = kControls,
};

}  // namespace

// The layout is a constant with static storage, so the reference stays valid for the whole run.
const FormLayout& QivdownserverLayout() { return kQivdownserver; }

}  // namespace forms
