// The channel window: movies in a cycle, a RealMedia clip, the download
// queue. Its handlers are bound by name by the form layout; each is one call
// of the movie cycle or of the download queue.
#pragma once

#include <memory>

#include "channel/download_queue.h"
#include "channel/movie_cycle.h"
#include "channel/movie_folder.h"
#include "controls/real_audio.h"
#include "controls/shockwave_flash.h"
#include "controls/web_browser.h"
#include "kit/form.h"
#include "kit/list_controls.h"
#include "kit/std_controls.h"
#include "kit/timer.h"
#include "state/show_context.h"

class Tqivdownserver : public kit::TForm {
  public:
    // The context is start-up's and outlives the window.
    explicit Tqivdownserver(app::ShowContext& context);
    ~Tqivdownserver() override;

    kit::TLabel* Label1;
    controls::TWebBrowser* WebBrowser2;
    kit::TPanel* Panel2;
    controls::TWebBrowser* WebBrowser1;
    kit::TListBox* ListBox1;
    kit::TButton* Button1;
    controls::TShockwaveFlash* ShockwaveFlash1;
    kit::TButton* Button2;
    kit::TEdit* Edit1;
    kit::TComboBox* ComboBox3;
    kit::TButton* Button3;
    controls::TRealAudio* RealAudio1;
    kit::TPanel* Panel1;
    kit::TTimer* Timer11;
    kit::TTimer* Timer14;

    // Event handlers.
    void FormCreate(kit::TObject* Sender);
    void FormMouseDown(kit::TObject* Sender, kit::TMouseButton Button, int X, int Y);
    void Button1Click(kit::TObject* Sender);
    void Button2Click(kit::TObject* Sender);
    void Button3Click(kit::TObject* Sender);
    void Timer11Timer(kit::TObject* Sender);
    void Timer14Timer(kit::TObject* Sender);
    void WebBrowser1DocumentComplete(kit::TObject* Sender, const kit::WideText& URL);
    void WebBrowser1StatusTextChange(kit::TObject* Sender, const kit::WideText& Text);

  private:
    // Start-up: the channel page, a waiting request, the playlist, the
    // first movie.
    void OpenChannel();
    void HideOnClick(kit::TMouseButton button);

    app::ShowContext& context_;
    const channel::MovieFolder folder_;
    std::unique_ptr<channel::MovieCycle> movies_;
    std::unique_ptr<channel::DownloadQueue> queue_;
};
