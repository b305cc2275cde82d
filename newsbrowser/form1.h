// The main window: the news auto-browser. Its handlers are bound by name by
// the form layout; each is one call of the duty it stands for
// (newsbrowser/main_core.h says where they live).
#pragma once

#include <memory>

#include "controls/web_browser.h"
#include "kit/form.h"
#include "kit/list_controls.h"
#include "kit/std_controls.h"
#include "kit/timer.h"
#include "newsbrowser/main_core.h"
#include "state/show_context.h"

class Tqivdownserver;

using kit::Text;
using kit::TObject;
using kit::WideText;

class TForm1 : public kit::TForm {
  public:
    // The context is start-up's and outlives the window.
    explicit TForm1(app::ShowContext& context);
    ~TForm1() override;

    // The channel window the side bars show and hide, handed over once both
    // exist.
    void UseChannelWindow(Tqivdownserver& channel) { core_->channel_window = &channel; }

    // Components, in the order the class declares them.
    controls::TWebBrowser* WebBrowser1;
    kit::TButton* Button1;
    kit::TButton* Button2;
    kit::TEdit* Edit1;
    kit::TListBox* ListBox1;
    kit::TListBox* ListBox2;
    kit::TEdit* Edit2;
    controls::TWebBrowser* WebBrowser2;
    kit::TListBox* ListBox3;
    kit::TTimer* Timer1;
    kit::TButton* Button3;
    kit::TEdit* Edit3;
    kit::TTimer* Timer2;
    kit::TEdit* Edit4;
    kit::TTimer* Timer3;
    kit::TListBox* ListBox4;
    controls::TWebBrowser* WebBrowser3;
    controls::TWebBrowser* WebBrowser4;
    kit::TListBox* ListBox5;
    kit::TTimer* Timer4;
    kit::TPanel* Panel1;
    kit::TListBox* ListBox6;
    kit::TPanel* Panel2;
    kit::TPanel* Panel3;

    // Event handlers.
    void FormClick(TObject* Sender);
    void FormCreate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Panel1Click(TObject* Sender);
    void Panel2Click(TObject* Sender);
    void ListBox2Click(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    void Timer3Timer(TObject* Sender);
    void Timer4Timer(TObject* Sender);
    void WebBrowser1StatusTextChange(TObject* Sender, const WideText& Text);
    void WebBrowser1DocumentComplete(TObject* Sender, const WideText& URL);
    void WebBrowser2StatusTextChange(TObject* Sender, const WideText& Text);
    void WebBrowser2NewWindow2(TObject* Sender, bool& Cancel);
    void WebBrowser3StatusTextChange(TObject* Sender, const WideText& Text);
    void WebBrowser3NewWindow2(TObject* Sender, bool& Cancel);
    void WebBrowser4StatusTextChange(TObject* Sender, const WideText& Text);
    void WebBrowser4DocumentComplete(TObject* Sender, const WideText& URL);

    // The page-size monitor's last two samples of the captured page's
    // lines, and the captured page on its way to the scroll page.
    newsbrowser::PageSizeSamples page_size;
    newsbrowser::CaptureTexts capture;

  private:
    void LoadTemplates();

    // The components by their roles and what the show's duties share.
    std::unique_ptr<newsbrowser::MainCore> core_;
};
