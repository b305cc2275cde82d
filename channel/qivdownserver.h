// The channel window: movies in a cycle, a RealMedia clip, the download queue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "channel/movie_folder.h"
#include "channel/movie_names.h"
#include "channel/unplayable_movies.h"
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

    // Event handlers, bound by name by the form layout: each hands over to
    // the member named for its duty.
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
    // The components by their roles.
    controls::TWebBrowser& downloader() { return *WebBrowser1; }
    controls::TWebBrowser& channel_page() { return *WebBrowser2; }
    kit::TListBox& request_lines() { return *ListBox1; }  // the queue's state
    kit::TComboBox& movie_list() { return *ComboBox3; }   // its text: the movie to play
    controls::TShockwaveFlash& flash_player() { return *ShockwaveFlash1; }
    controls::TRealAudio& clip_player() { return *RealAudio1; }
    kit::TEdit& movie_path_line() { return *Edit1; }
    kit::TLabel& frame_readout() { return *Label1; }
    kit::TTimer& flash_cycle_timer() { return *Timer14; }

    // The handlers' duties.
    void OpenChannel();
    void HideOnClick(kit::TMouseButton button);
    void StartDownload();
    void PlayListedMovie();
    void StopPlayback();
    void PollRequestFile();
    void StepFlashCycle();
    void NoteFlashMovie(const kit::Text& movie);
    void StoreDownload();

    bool ReadRequest();
    void RefuseRequest(const std::string& why);
    void DownloadFailed(const kit::Text& stored);
    void StoreFailed(const kit::Text& stored, const std::string& why);

    // A request file still being written: logged once per content, and its
    // reads counted while it stays the same.
    struct UnfinishedRequest {
        kit::Text bytes;
        int reads = 0;
        std::int64_t since_ms = 0;  // platform clock: when these bytes were first read
    };
    // A request file half-written and unchanged for too long: its writer is
    // gone, and it would hold the queue for ever.
    bool DropAbandonedRequest(const kit::Text& seen, int lines);

    // The request file in the movie folder.
    kit::Text RequestFile() const { return folder_.PathOf(channel::QueueFile); }

    app::ShowContext& context_;
    const channel::MovieFolder folder_;
    // The request being served.
    kit::Text download_address_;
    kit::Text movie_name_;
    bool download_in_flight_ = false;
    std::optional<UnfinishedRequest> unfinished_request_;
    channel::UnplayableMovies unplayable_;
};
