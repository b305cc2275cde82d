// The main window's construction, its creation handler and the Go rule.
#include "newsbrowser/form1.h"

#include "forms/builder.h"
#include "forms/templates.h"
#include "state/show_context.h"

namespace {

const forms::HandlerTable<TForm1>& Handlers() {
    static const forms::HandlerTable<TForm1> table{
        .notify =
            {
                {"FormClick", &TForm1::FormClick},
                {"FormCreate", &TForm1::FormCreate},
                {"FormDeactivate", &TForm1::FormDeactivate},
                {"Button1Click", &TForm1::Button1Click},
                {"Button2Click", &TForm1::Button2Click},
                {"Button3Click", &TForm1::Button3Click},
                {"Panel1Click", &TForm1::Panel1Click},
                {"Panel2Click", &TForm1::Panel2Click},
                {"ListBox2Click", &TForm1::ListBox2Click},
                {"Timer1Timer", &TForm1::Timer1Timer},
                {"Timer2Timer", &TForm1::Timer2Timer},
                {"Timer3Timer", &TForm1::Timer3Timer},
                {"Timer4Timer", &TForm1::Timer4Timer},
            },
        .text =
            {
                {"WebBrowser1StatusTextChange", &TForm1::WebBrowser1StatusTextChange},
                {"WebBrowser1DocumentComplete", &TForm1::WebBrowser1DocumentComplete},
                {"WebBrowser2StatusTextChange", &TForm1::WebBrowser2StatusTextChange},
                {"WebBrowser3StatusTextChange", &TForm1::WebBrowser3StatusTextChange},
                {"WebBrowser4StatusTextChange", &TForm1::WebBrowser4StatusTextChange},
                {"WebBrowser4DocumentComplete", &TForm1::WebBrowser4DocumentComplete},
            },
        .new_window =
            {
                {"WebBrowser2NewWindow2", &TForm1::WebBrowser2NewWindow2},
                {"WebBrowser3NewWindow2", &TForm1::WebBrowser3NewWindow2},
            },
        .mouse = {},
    };
    return table;
}

}  // namespace

TForm1::TForm1(app::ShowContext& context) : kit::TForm("Form1"), context_(context) {
    const auto& layout = forms::Form1Layout();
    forms::BuildComponents(*this, layout);
    using forms::Component;
    WebBrowser1 = Component<controls::TWebBrowser>(*this, "WebBrowser1");
    Button1 = Component<kit::TButton>(*this, "Button1");
    Button2 = Component<kit::TButton>(*this, "Button2");
    Edit1 = Component<kit::TEdit>(*this, "Edit1");
    ListBox1 = Component<kit::TListBox>(*this, "ListBox1");
    ListBox2 = Component<kit::TListBox>(*this, "ListBox2");
    Edit2 = Component<kit::TEdit>(*this, "Edit2");
    WebBrowser2 = Component<controls::TWebBrowser>(*this, "WebBrowser2");
    ListBox3 = Component<kit::TListBox>(*this, "ListBox3");
    Timer1 = Component<kit::TTimer>(*this, "Timer1");
    Button3 = Component<kit::TButton>(*this, "Button3");
    Edit3 = Component<kit::TEdit>(*this, "Edit3");
    Timer2 = Component<kit::TTimer>(*this, "Timer2");
    Edit4 = Component<kit::TEdit>(*this, "Edit4");
    Timer3 = Component<kit::TTimer>(*this, "Timer3");
    ListBox4 = Component<kit::TListBox>(*this, "ListBox4");
    WebBrowser3 = Component<controls::TWebBrowser>(*this, "WebBrowser3");
    WebBrowser4 = Component<controls::TWebBrowser>(*this, "WebBrowser4");
    ListBox5 = Component<kit::TListBox>(*this, "ListBox5");
    Timer4 = Component<kit::TTimer>(*this, "Timer4");
    Panel1 = Component<kit::TPanel>(*this, "Panel1");
    ListBox6 = Component<kit::TListBox>(*this, "ListBox6");
    Panel2 = Component<kit::TPanel>(*this, "Panel2");
    Panel3 = Component<kit::TPanel>(*this, "Panel3");

    // What the form file stores beyond the layout: the start address and
    // the two templates.
    address_line().SetText(context_.NewsHomeUrl);
    title_line().SetText(context_.NewsHomeUrl);
    LoadTemplates();

    // Beyond the stored form: the show's own guards, with timers of their own.
    watchdog_ = std::make_unique<newsbrowser::ShowWatchdog>(*this, cycle_timer(), cycle_state(),
                                                            [this] { EntryStalled(); });
    front_page_retry_ =
        std::make_unique<newsbrowser::FrontPageRetry>(*this, [this] { ReloadFrontPage(); });

    forms::BindEvents(*this, layout, Handlers());
}

void TForm1::FormCreate(TObject* /*Sender*/) {
    LoadStartPages();
}

void TForm1::LoadStartPages() {
    LoadAddressLine();
    advert_strip().Stop();
    advert_strip().Navigate(app::ToUrlBuffer(context_, context_.AdvertPageUrl));
}

void TForm1::Button1Click(TObject* /*Sender*/) {
    LoadAddressLine();
}

void TForm1::LoadAddressLine() {
    const Text address = address_line().GetText();
    if (address.empty()) return;
    if (kit::SubText(address, 1, 7) != "http://") return;
    NavigateLoader(address);
}

void TForm1::NavigateLoader(const Text& address) {
    loader().Stop();
    loader_address_ = address;
    loader().Navigate(app::ToUrlBuffer(context_, address));
}

void TForm1::LoadTemplates() {
    scroll_script().Items().Assign(forms::ScrollScriptTemplate());
    headline_page_source().Items().Assign(forms::HeadlinePageTemplate());
}
