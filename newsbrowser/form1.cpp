// The main window: its components, its core and its handlers.
#include "newsbrowser/form1.h"

#include "forms/builder.h"
#include "forms/templates.h"
#include "newsbrowser/advert_toggle.h"
#include "newsbrowser/capture.h"
#include "newsbrowser/cycle.h"
#include "newsbrowser/headlines.h"
#include "newsbrowser/loader.h"
#include "newsbrowser/popup_pass.h"
#include "newsbrowser/show_recovery.h"
#include "newsbrowser/status_routing.h"

namespace {

// Pairs the handler names that the form layout stores with the methods to run, in groups by
// signature. A new handler needs its entry here, in the group whose parameters it takes, spelled
// exactly as in the layout. The mouse group is empty because no handler of this form takes mouse
// arguments.
const forms::HandlerTable<TForm1>& Handlers() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid after the constructor has used it.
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

// The steps depend on their order: the components are built from the layout, the member pointers
// looked up, the core made from them, the stored texts and templates filled in, the guards added,
// and the events bound at the end. A component has to exist before its lookup, and its pointer has
// to be set before the core is given the object behind it.
TForm1::TForm1(app::ShowContext& context) : kit::TForm("Form1") {
    const auto& layout = forms::Form1Layout();
    forms::BuildComponents(*this, layout);
    using forms::Component;
    // The component pointers have no initial value, so each one has to be looked up here before
    // anything uses it. The name and the type asked for have to agree with the layout.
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

    // From here on the duties know the components by role instead of by number: Timer1 is the
    // cycle timer, Edit3 the cycle state. The three buttons, ListBox5 and Panel3 are not handed
    // over, so a duty that needs one of them needs a new part first.
    core_ = std::make_unique<newsbrowser::MainCore>(newsbrowser::MainParts{
        .window = *this,
        .context = context,
        .loader = *WebBrowser1,
        .scroll_display = *WebBrowser2,
        .headline_page = *WebBrowser3,
        .advert_strip = *WebBrowser4,
        .address_line = *Edit1,
        .title_line = *Edit2,
        .cycle_state = *Edit3,
        .monitor_readout = *Edit4,
        .page_lines = *ListBox1,
        .playlist = *ListBox2,
        .scroll_script = *ListBox3,
        .headline_page_source = *ListBox4,
        .advert_copy = *ListBox6,
        .cycle_timer = *Timer1,
        .monitor_timer = *Timer2,
        .sample_timer = *Timer3,
        .popup_timer = *Timer4,
        .auto_browse_panel = *Panel1,
        .channel_toggle = *Panel2,
        .page_size = page_size,
        .capture = capture,
    });
    // The guards' callbacks capture this reference, which names the heap object that core_ owns
    // and not a local. They stay valid after the constructor returns, but replacing core_ later
    // would leave them dangling.
    newsbrowser::MainCore& core = *core_;

    // What the form file stores beyond the layout: the start address and
    // the two templates.
    Edit1->SetText(context.NewsHomeUrl);
    // The title line starts with the address as well; the first headline entry taken overwrites
    // both lines.
    Edit2->SetText(context.NewsHomeUrl);
    LoadTemplates();

    // Beyond the stored form: the show's own guards, with timers of their own.
    core.watchdog = std::make_unique<newsbrowser::ShowWatchdog>(
        *this, *Timer1, *Edit3, [&core] { newsbrowser::EntryStalled(core); });
    // The callback only asks for the reload. The wait before it belongs to the retry's own timer,
    // which starts switched off.
    core.front_page_retry = std::make_unique<newsbrowser::FrontPageRetry>(
        *this, [&core] { newsbrowser::ReloadFrontPage(core); });

    // Bound last because the handlers go through core_: an event that arrived before the core was
    // made would dereference a null pointer.
    forms::BindEvents(*this, layout, Handlers());
}

// core_ is the last member declared, so it is destroyed first, with the guards it owns, while
// page_size, capture and the TForm base still exist.
TForm1::~TForm1() = default;

// Has to run before the first headline pass, which appends its items and their "<br>" lines to
// ListBox4 behind the template. For a UTF-8 portal the charset in the template's head is also what
// gets rewritten when the ticker page is saved.
void TForm1::LoadTemplates() {
    ListBox3->Items().Assign(forms::ScrollScriptTemplate());
    ListBox4->Items().Assign(forms::HeadlinePageTemplate());
}

// The handlers, each one call of its duty.

void TForm1::FormCreate(TObject* /*Sender*/) {
    newsbrowser::LoadStartPages(*core_);
}
// A click, the loss of focus and Timer4 all start the same pass with the same title marker; the
// headline pass runs it once more by itself.
void TForm1::FormClick(TObject* /*Sender*/) {
    RunPopupPass(core_->context.PopupTitleMarker);
}
void TForm1::FormDeactivate(TObject* /*Sender*/) {
    RunPopupPass(core_->context.PopupTitleMarker);
}
void TForm1::Button1Click(TObject* /*Sender*/) {
    newsbrowser::LoadAddressLine(*core_);
}
// Works on the lines ListBox1 holds at that moment. Pressing it again over the same page adds no
// headline the playlist already has, but the ticker page is still written and loaded again. The
// pass sleeps three seconds on the way, so the click returns only after that.
void TForm1::Button2Click(TObject* /*Sender*/) {
    newsbrowser::ExtractHeadlines(*core_);
}
void TForm1::Button3Click(TObject* /*Sender*/) {
    newsbrowser::ToggleCycle(*core_);
}
void TForm1::Panel1Click(TObject* /*Sender*/) {
    newsbrowser::StartAutoBrowsing(*core_);
}
// Both side panels are bound here.
void TForm1::Panel2Click(TObject* /*Sender*/) {
    // The core gets its channel window through UseChannelWindow, after construction, and not from
    // the parts the constructor passes.
    newsbrowser::ToggleChannelWindow(*core_);
}
// Only fills the address and title lines from the row at ItemIndex; this step loads no page.
void TForm1::ListBox2Click(TObject* /*Sender*/) {
    newsbrowser::TakeSelectedEntry(*core_);
}
void TForm1::Timer1Timer(TObject* /*Sender*/) {
    newsbrowser::StepCycle(*core_);
}
void TForm1::Timer2Timer(TObject* /*Sender*/) {
    newsbrowser::SamplePageSize(*core_);
}
void TForm1::Timer3Timer(TObject* /*Sender*/) {
    newsbrowser::CopyLastSample(*core_);
}
// The periodic pop-up pass, as a click on the window runs it.
void TForm1::Timer4Timer(TObject* /*Sender*/) {
    RunPopupPass(core_->context.PopupTitleMarker);
}
void TForm1::WebBrowser1StatusTextChange(TObject* /*Sender*/, const WideText& Text) {
    newsbrowser::ShowLoaderStatus(*core_, Text);
}
// The URL is dropped, so the capture has to work from the core alone and cannot tell which address
// has completed.
void TForm1::WebBrowser1DocumentComplete(TObject* /*Sender*/, const WideText& /*URL*/) {
    newsbrowser::CapturePage(*core_);
}
void TForm1::WebBrowser2StatusTextChange(TObject* /*Sender*/, const WideText& Text) {
    newsbrowser::RouteScrollStatus(*core_, Text);
}
// Cancel is the event's answer and is passed on by reference, so the duty decides it. WebBrowser3
// shares this duty, which is why the browser that raised the event goes along.
void TForm1::WebBrowser2NewWindow2(TObject* /*Sender*/, bool& Cancel) {
    newsbrowser::KeepNewWindowInLoader(*core_, *WebBrowser2, Cancel);
}
void TForm1::WebBrowser3StatusTextChange(TObject* /*Sender*/, const WideText& Text) {
    newsbrowser::TakeStatusAsAddress(*core_, *WebBrowser3, Text);
}
void TForm1::WebBrowser3NewWindow2(TObject* /*Sender*/, bool& Cancel) {
    newsbrowser::KeepNewWindowInLoader(*core_, *WebBrowser3, Cancel);
}
void TForm1::WebBrowser4StatusTextChange(TObject* /*Sender*/, const WideText& Text) {
    newsbrowser::TakeStatusAsAddress(*core_, *WebBrowser4, Text);
}
void TForm1::WebBrowser4DocumentComplete(TObject* /*Sender*/, const WideText& /*URL*/) {
    newsbrowser::StoreAdvertCopy(*core_);
}
