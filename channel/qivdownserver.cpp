// The channel window's construction.
#include "channel/qivdownserver.h"

#include "forms/builder.h"

namespace {

const forms::HandlerTable<Tqivdownserver>& Handlers() {
    static const forms::HandlerTable<Tqivdownserver> table{
        .notify =
            {
                {"FormCreate", &Tqivdownserver::FormCreate},
                {"Button1Click", &Tqivdownserver::Button1Click},
                {"Button2Click", &Tqivdownserver::Button2Click},
                {"Button3Click", &Tqivdownserver::Button3Click},
                {"Timer11Timer", &Tqivdownserver::Timer11Timer},
                {"Timer14Timer", &Tqivdownserver::Timer14Timer},
            },
        .text =
            {
                {"WebBrowser1DocumentComplete", &Tqivdownserver::WebBrowser1DocumentComplete},
                {"WebBrowser1StatusTextChange", &Tqivdownserver::WebBrowser1StatusTextChange},
            },
        .new_window = {},
        .mouse = {{"FormMouseDown", &Tqivdownserver::FormMouseDown}},
    };
    return table;
}

}  // namespace

Tqivdownserver::Tqivdownserver(app::ShowContext& context)
    : kit::TForm("qivdownserver"), context_(context), folder_(context.movie_folder) {
    const auto& layout = forms::QivdownserverLayout();
    forms::BuildComponents(*this, layout);
    using forms::Component;
    Label1 = Component<kit::TLabel>(*this, "Label1");
    WebBrowser2 = Component<controls::TWebBrowser>(*this, "WebBrowser2");
    Panel2 = Component<kit::TPanel>(*this, "Panel2");
    WebBrowser1 = Component<controls::TWebBrowser>(*this, "WebBrowser1");
    ListBox1 = Component<kit::TListBox>(*this, "ListBox1");
    Button1 = Component<kit::TButton>(*this, "Button1");
    ShockwaveFlash1 = Component<controls::TShockwaveFlash>(*this, "ShockwaveFlash1");
    Button2 = Component<kit::TButton>(*this, "Button2");
    Edit1 = Component<kit::TEdit>(*this, "Edit1");
    ComboBox3 = Component<kit::TComboBox>(*this, "ComboBox3");
    Button3 = Component<kit::TButton>(*this, "Button3");
    RealAudio1 = Component<controls::TRealAudio>(*this, "RealAudio1");
    Panel1 = Component<kit::TPanel>(*this, "Panel1");
    Timer11 = Component<kit::TTimer>(*this, "Timer11");
    Timer14 = Component<kit::TTimer>(*this, "Timer14");
    forms::BindEvents(*this, layout, Handlers());
}
