// The main window as its form file lays it out.
#include "forms/layout.h"

namespace forms {

namespace {

using namespace kit;

// Shared font; here only Button1 uses it, while the other entries in this face spell out their own
// colour or size.
constexpr FontLayout kSongBold16{"宋体", 16, true, clWindowText, GB2312_CHARSET};

// Array order is creation and stacking order, and many entries overlap. WebBrowser3 covers 19 to
// 753 across and 447 to 658 down, which takes in WebBrowser1, Button3 and ListBox1 to ListBox5.
// Edit3 lies inside Edit2, and Edit4 inside Edit1 (422 to 439 within 417 to 441), both without a
// border. ListBox6 and Button2 start at 791 and 998, beyond the client width of 772. Panel2 and
// Panel3 are strips at the two sides and share the handler Panel2Click. Timer3 starts disabled, so
// it does not tick until code enables it.
constexpr ControlLayout kControls[] = {
    {.name = "ListBox6", .kind = "TListBox", .bounds = {791, 368, 161, 185}, .item_height = 13},
    {.name = "Button1", .kind = "TButton", .bounds = {667, 667, 75, 20}, .font = kSongBold16,
     .caption = "转到", .hint = "转到黄色网址--右键，人工；左键，自动",
     .events = "OnClick=Button1Click"},
    {.name = "Panel1", .kind = "TPanel", .bounds = {18, 664, 735, 25}, .color = clGreen,
     .font = {"宋体", 16, true, clBlue, GB2312_CHARSET}, .caption = "自动浏览",
     .events = "OnClick=Panel1Click"},
    {.name = "ListBox5", .kind = "TListBox", .bounds = {29, 456, 33, 137}, .item_height = 13},
    {.name = "ListBox4", .kind = "TListBox", .bounds = {40, 448, 41, 57}, .item_height = 13},
    {.name = "Button3", .kind = "TButton", .bounds = {48, 552, 75, 25}, .caption = "Button3",
     .events = "OnClick=Button3Click"},
    {.name = "ListBox3", .kind = "TListBox", .bounds = {64, 552, 25, 97}, .item_height = 13},
    {.name = "ListBox2", .kind = "TListBox", .bounds = {32, 592, 713, 41}, .item_height = 13,
     .events = "OnClick=ListBox2Click"},
    {.name = "ListBox1", .kind = "TListBox", .bounds = {24, 528, 713, 65}, .item_height = 13},
    {.name = "WebBrowser1", .kind = "TWebBrowser", .bounds = {82, 448, 649, 113},
     .events = "OnStatusTextChange=WebBrowser1StatusTextChange;"
               "OnDocumentComplete=WebBrowser1DocumentComplete"},
    {.name = "Button2", .kind = "TButton", .bounds = {998, 528, 75, 25}, .caption = "Button2",
     .events = "OnClick=Button2Click"},
    // Edit1 and Edit2 start with the front page's address, a build-time
    // setting that the form puts in when it is built.
    {.name = "Edit1", .kind = "TEdit", .bounds = {16, 417, 737, 24}, .color = clGreen,
     .font = {"宋体", 16, true, clYellow, GB2312_CHARSET}},
    {.name = "Edit2", .kind = "TEdit", .bounds = {20, 240, 733, 27}, .color = clGreen,
     .font = {"宋体", 19, true, clWindowText, GB2312_CHARSET}},
    {.name = "WebBrowser2", .kind = "TWebBrowser", .bounds = {19, 270, 734, 142},
     .events = "OnStatusTextChange=WebBrowser2StatusTextChange;"
               "OnNewWindow2=WebBrowser2NewWindow2"},
    {.name = "Edit3", .kind = "TEdit", .bounds = {514, 242, 225, 21}, .color = clGreen,
     .font = {"MS Sans Serif", 13, true, clLime, DEFAULT_CHARSET}, .border = false},
    {.name = "Edit4", .kind = "TEdit", .bounds = {455, 422, 260, 17}, .color = clGreen,
     .font = {"宋体", 15, true, clAqua, GB2312_CHARSET}, .border = false},
    {.name = "WebBrowser3", .kind = "TWebBrowser", .bounds = {19, 447, 734, 211},
     .events = "OnStatusTextChange=WebBrowser3StatusTextChange;"
               "OnNewWindow2=WebBrowser3NewWindow2"},
    {.name = "WebBrowser4", .kind = "TWebBrowser", .bounds = {17, 3, 737, 233},
     .events = "OnStatusTextChange=WebBrowser4StatusTextChange;"
               "OnDocumentComplete=WebBrowser4DocumentComplete"},
    {.name = "Panel2", .kind = "TPanel", .bounds = {752, 0, 17, 689}, .color = clGreen,
     .hint = "动画频道", .events = "OnClick=Panel2Click"},
    {.name = "Panel3", .kind = "TPanel", .bounds = {0, -8, 17, 697}, .color = clGreen,
     .hint = "动画频道", .events = "OnClick=Panel2Click"},
    {.name = "Timer1", .kind = "TTimer", .interval = 400, .enabled = true,
     .events = "OnTimer=Timer1Timer"},
    {.name = "Timer2", .kind = "TTimer", .interval = 1000, .enabled = true,
     .events = "OnTimer=Timer2Timer"},
    {.name = "Timer3", .kind = "TTimer", .interval = 999, .enabled = false,
     .events = "OnTimer=Timer3Timer"},
    {.name = "Timer4", .kind = "TTimer", .interval = 500, .enabled = true,
     .events = "OnTimer=Timer4Timer"},
};

// The client area of 772 by 697 holds a column, from the top: WebBrowser4 (3 to 236), Edit2 (240
// to 267), WebBrowser2 (270 to 412), Edit1 (417 to 441), WebBrowser3 (447 to 658) and Panel1 (664
// to 689). The gaps are 3 to 6 pixels, so making one taller means moving those below it. The
// form's three events are bound before those of its controls, and each handler must be in the
// notify table or binding raises.
constexpr FormLayout kForm1{
    .name = "Form1",
    .kind = "TForm1",
    .caption = "Form1xxxxx",
    .left = 251,
    .top = 16,
    .client_width = 772,
    .client_height = 697,
    .color = clBlack,
    .font = {"MS Sans Serif", 11, false, clWindowText, DEFAULT_CHARSET},
    .fixed_single_border = true,
    .show_hint = false,
    .events = "OnClick=FormClick;OnCreate=FormCreate;OnDeactivate=FormDeactivate",
    .controls = kControls,
};

}  // namespace

// Each call returns the same constant, so callers can keep the reference but cannot change the
// layout through it. Component names such as Button1 also occur in the other window's layout; that
// is no clash, because lookups go through one form.
const FormLayout& Form1Layout() { return kForm1; }

}  // namespace forms
