// The main window: the news auto-browser.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/web_browser.h"
#include "kit/form.h"
#include "kit/list_controls.h"
#include "kit/page_encoding.h"
#include "kit/std_controls.h"
#include "kit/timer.h"
#include "newsbrowser/article_notes.h"
#include "newsbrowser/front_page_retry.h"
#include "newsbrowser/show_watchdog.h"
#include "state/show_context.h"

class Tqivdownserver;

using kit::Text;
using kit::TObject;
using kit::WideText;

class TForm1 : public kit::TForm {
  public:
    // The context is start-up's and outlives the window.
    explicit TForm1(app::ShowContext& context);

    // The channel window the side bars show and hide, handed over once both
    // exist.
    void UseChannelWindow(Tqivdownserver& channel) { channel_window_ = &channel; }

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

    // Event handlers, bound by name by the form layout: each hands over to
    // the member named for its duty.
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

    // The page-size monitor's last two samples of the captured page's lines.
    struct PageSizeSamples {
        std::int32_t lines = 0;
        std::int32_t previous_lines = 0;
    };
    PageSizeSamples page_size;

    // A captured page on its way to the scroll page: the page as read, in
    // one buffer of each capture's own, and views into it; the scroll page
    // keeps its storage from capture to capture.
    struct CaptureTexts {
        std::string read;       // in the encoding of the page's lines
        std::string_view page;  // up to the first zero byte
        std::string_view head;
        std::string_view body;
        Text scroll_page;
    };
    CaptureTexts capture;

  private:
    // The components by their roles.
    controls::TWebBrowser& loader() { return *WebBrowser1; }  // every page to capture
    controls::TWebBrowser& scroll_display() { return *WebBrowser2; }
    controls::TWebBrowser& headline_page() { return *WebBrowser3; }
    controls::TWebBrowser& advert_strip() { return *WebBrowser4; }
    kit::TEdit& address_line() { return *Edit1; }  // the address the next load goes to
    kit::TEdit& title_line() { return *Edit2; }
    kit::TEdit& cycle_state() { return *Edit3; }  // the scroll page's status texts
    kit::TEdit& monitor_readout() { return *Edit4; }
    kit::TListBox& page_lines() { return *ListBox1; }  // the last captured page
    kit::TListBox& playlist() { return *ListBox2; }
    kit::TListBox& scroll_script() { return *ListBox3; }
    kit::TListBox& headline_page_source() { return *ListBox4; }
    kit::TListBox& advert_copy() { return *ListBox6; }
    kit::TTimer& cycle_timer() { return *Timer1; }
    kit::TTimer& monitor_timer() { return *Timer2; }
    kit::TTimer& sample_timer() { return *Timer3; }
    kit::TTimer& popup_timer() { return *Timer4; }
    kit::TPanel& auto_browse_panel() { return *Panel1; }
    kit::TPanel& channel_toggle() { return *Panel2; }

    // The handlers' duties.
    void LoadStartPages();
    void LoadAddressLine();
    void ExtractHeadlines();
    void SaveHeadlinePage();
    void ToggleCycle();
    void StartAutoBrowsing();
    void ToggleChannelWindow();
    void TakeSelectedEntry();
    void StepCycle();
    void SamplePageSize();
    void CopyLastSample();
    void ShowLoaderStatus(const WideText& status);
    void CapturePage();
    void RouteScrollStatus(const WideText& status);
    void TakeStatusAsAddress(const controls::TWebBrowser& browser, const WideText& status);
    // A status text a page's script set, where only a person's pointer may
    // point the show: logged once per page, otherwise dropped.
    void DropScriptStatus(const controls::TWebBrowser& browser, const Text& status);
    void KeepNewWindowInLoader(const controls::TWebBrowser& browser, bool& cancel);
    void StoreAdvertCopy();

    // Sets the address and title lines from one playlist entry.
    void FillEntryLines(const Text& item);
    void LoadTemplates();
    // Stops the loader and sends it to address, remembering where it went.
    void NavigateLoader(const Text& address);
    void OpenInLoaderInstead(bool& cancel);
    bool RefuseScriptWindow(const controls::TWebBrowser& browser, bool& cancel);
    // The loader's last load failed: the cycle steps on, or at start-up the
    // front page is tried again later.
    void LoaderLoadFailed();
    // Gives up the cycle's current entry: the next tick takes the following.
    void PassOverEntry(const std::string& reason, const std::string& why);
    void EntryStalled();
    void ReloadFrontPage();
    // Logs why a captured page is not used.
    void NoteUnusedPage(std::size_t bytes, bool shown, bool extraction_started);

    app::ShowContext& context_;
    Tqivdownserver* channel_window_ = nullptr;
    Text loader_address_;  // where the loader was sent last
    // The encoding of page_lines(): the GBK family or UTF-8.
    kit::Encoding page_lines_encoding_;
    Text entry_title_;  // the playlist entry the cycle stepped to last
    Text entry_address_;
    newsbrowser::ArticleNotes notes_;
    std::map<std::string, WideText> script_status_noted_;  // browser name: its page then
    std::unique_ptr<newsbrowser::ShowWatchdog> watchdog_;
    std::unique_ptr<newsbrowser::FrontPageRetry> front_page_retry_;
};
