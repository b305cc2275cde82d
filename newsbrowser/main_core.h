// The main window's core: its components by the roles the show gives them,
// the run's context, and what the show's duties share. The window makes it
// once; each duty is a set of plain functions in a file of its own that work
// on it (loader, cycle, status_routing, capture, headlines, show_recovery,
// advert_toggle, popup_pass), and each handler of the window is one call.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "controls/web_browser.h"
#include "kit/form.h"
#include "kit/list_controls.h"
#include "kit/page_encoding.h"
#include "kit/std_controls.h"
#include "kit/text.h"
#include "kit/timer.h"
#include "newsbrowser/article_notes.h"
#include "newsbrowser/front_page_retry.h"
#include "newsbrowser/show_watchdog.h"
#include "state/show_context.h"

class Tqivdownserver;

namespace newsbrowser {

// The page-size monitor's last two samples of the captured page's lines.
struct PageSizeSamples {
    std::int32_t lines = 0;
    std::int32_t previous_lines = 0;
};

// A captured page on its way to the scroll page: the page as read, in one
// buffer of each capture's own, and views into it; the scroll page keeps its
// storage from capture to capture.
struct CaptureTexts {
    std::string read;       // in the encoding of the page's lines
    std::string_view page;  // up to the first zero byte
    std::string_view head;
    std::string_view body;
    kit::Text scroll_page;
};

// The window's components by their roles, and the run's context.
struct MainParts {
    kit::TForm& window;  // its caption shows what the show does
    app::ShowContext& context;

    controls::TWebBrowser& loader;  // every page to capture
    controls::TWebBrowser& scroll_display;
    controls::TWebBrowser& headline_page;
    controls::TWebBrowser& advert_strip;
    kit::TEdit& address_line;  // the address the next load goes to
    kit::TEdit& title_line;
    kit::TEdit& cycle_state;  // the scroll page's status texts
    kit::TEdit& monitor_readout;
    kit::TListBox& page_lines;  // the last captured page
    kit::TListBox& playlist;
    kit::TListBox& scroll_script;
    kit::TListBox& headline_page_source;
    kit::TListBox& advert_copy;
    kit::TTimer& cycle_timer;
    kit::TTimer& monitor_timer;
    kit::TTimer& sample_timer;
    kit::TTimer& popup_timer;
    kit::TPanel& auto_browse_panel;
    kit::TPanel& channel_toggle;

    // The window's own, where tests read and set them.
    PageSizeSamples& page_size;
    CaptureTexts& capture;
};

struct MainCore : MainParts {
    explicit MainCore(const MainParts& parts) : MainParts(parts) {}

    // What the duties share, each with the duty that writes it.
    // The channel window the side bars show and hide, once both exist
    // (the window).
    Tqivdownserver* channel_window = nullptr;
    // Where the loader was sent last (the loader; a person's click in
    // status_routing).
    kit::Text loader_address;
    // The encoding of page_lines: the GBK family or UTF-8 (capture).
    kit::Encoding page_lines_encoding;
    // The playlist entry the cycle stepped to last (cycle).
    kit::Text entry_title;
    kit::Text entry_address;
    // The articles' account in the show log (cycle, capture, status_routing,
    // show_recovery: each tells what it saw).
    ArticleNotes notes;
    // Browser name: the page whose script texts were last noted
    // (status_routing).
    std::map<std::string, kit::WideText> script_status_noted;
    std::unique_ptr<ShowWatchdog> watchdog;
    std::unique_ptr<FrontPageRetry> front_page_retry;
};

}  // namespace newsbrowser
