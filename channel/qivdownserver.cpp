// The channel window: its components, its two roles and its handlers.
#include "channel/qivdownserver.h"

#include "forms/builder.h"

namespace {

// Maps the handler names used by the layout to member functions, grouped by signature. A name here
// must match the layout's text exactly, because the compiler cannot check one against the other.
// The table is built on the first call and shared by later ones.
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

// The order of the steps matters: components are built, the pointers are filled, the movie cycle
// and the queue are made from them, and events are bound last.
Tqivdownserver::Tqivdownserver(app::ShowContext& context)
    : kit::TForm("qivdownserver"), context_(context), folder_(context.movie_folder) {
    const auto& layout = forms::QivdownserverLayout();
    forms::BuildComponents(*this, layout);
    using forms::Component;
    // Each lookup repeats the component's name as a string, so a renamed component must be changed
    // here as well as in the layout.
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
    // Parts holds references, so the pointers must be set before they are dereferenced here. The
    // cycle also keeps a reference to folder_, which is therefore a member of the window and not a
    // local.
    movies_ = std::make_unique<channel::MovieCycle>(
        channel::MovieCycle::Parts{.movie_list = *ComboBox3,
                                   .flash_player = *ShockwaveFlash1,
                                   .clip_player = *RealAudio1,
                                   .frame_readout = *Label1,
                                   .flash_cycle_timer = *Timer14},
        folder_, context_.drives);
    // Made after the cycle because it keeps a reference to it, to play what it has stored. Both
    // work on ComboBox3: a finished download changes the same list the cycle steps through.
    queue_ = std::make_unique<channel::DownloadQueue>(
        channel::DownloadQueue::Parts{.downloader = *WebBrowser1,
                                      .request_lines = *ListBox1,
                                      .movie_list = *ComboBox3,
                                      .movie_path_line = *Edit1},
        context_, folder_, *movies_);
    // The handlers use movies_ and queue_ without a null check, so nothing may be bound before
    // both exist.
    forms::BindEvents(*this, layout, Handlers());
}

// Members go in reverse order of declaration: the queue first, then the cycle it refers to, then
// the folder both refer to. Reordering them in the class would break this.
Tqivdownserver::~Tqivdownserver() = default;

// The handlers, each one call.

void Tqivdownserver::FormCreate(kit::TObject* /*Sender*/) {
    OpenChannel();
}
void Tqivdownserver::FormMouseDown(kit::TObject* /*Sender*/, kit::TMouseButton Button, int /*X*/,
                                   int /*Y*/) {
    HideOnClick(Button);
}
void Tqivdownserver::Button1Click(kit::TObject* /*Sender*/) {
    // Takes no address from the click: the queue downloads the request it already holds.
    queue_->StartDownload();
}
void Tqivdownserver::Button2Click(kit::TObject* /*Sender*/) {
    movies_->PlayListed();
}
void Tqivdownserver::Button3Click(kit::TObject* /*Sender*/) {
    // With a Flash name in the list's text this also switches Timer14 off; the next Flash movie
    // played through PlayListed switches it on again.
    movies_->Stop();
}
void Tqivdownserver::Timer11Timer(kit::TObject* /*Sender*/) {
    queue_->Poll();
}
void Tqivdownserver::Timer14Timer(kit::TObject* /*Sender*/) {
    // A tick while a Flash movie is still playing only updates the frame readout in Label1.
    movies_->Step();
}
void Tqivdownserver::WebBrowser1DocumentComplete(kit::TObject* /*Sender*/,
                                                 const kit::WideText& /*URL*/) {
    // The URL is not passed on, so the queue takes the completion as belonging to the request it
    // is serving.
    queue_->StoreDownload();
}
// Bound by the layout; the channel has no use for the downloader's status.
void Tqivdownserver::WebBrowser1StatusTextChange(kit::TObject* /*Sender*/,
                                                 const kit::WideText& /*Text*/) {}
