// The simulator platform: virtual time, timers and events in time order, a
// record of message boxes and log lines, a fake desktop, scripted controls.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/control_factory.h"
#include "kit/component.h"
#include "kit/files.h"
#include "kit/platform.h"

namespace platform::sim {

using kit::ModelObserver;
using kit::Platform;
using kit::TApplication;
using kit::Text;
using kit::TForm;
using kit::WindowId;

class SimWeb;
class SimWebBrowser;
class SimShockwaveFlash;
class SimRealAudio;

struct MessageBoxRecord {
    Text caption;
    Text text;
    std::int64_t at_ms;
};

class SimPlatform : public Platform, public controls::ControlFactory {
  public:
    // drives: the program's files, which its browsers save and players read.
    explicit SimPlatform(kit::Drives drives = kit::Drives::OfUser());
    ~SimPlatform() override;

    // Platform
    std::int64_t NowMs() override { return now_; }
    void Sleep(int ms) override;
    void AttachForm(TForm& form) override;
    void DetachForm(TForm& form) override;
    void RunLoop(TApplication& app) override;
    void Quit() override { quit_ = true; }
    void ErrorBox(const Text& caption, const Text& text) override;
    void Log(const std::string& line) override;
    std::vector<WindowId> TopLevelWindows() override;
    Text WindowTitle(WindowId window, int max_bytes) override;
    void SendCloseCommand(WindowId window) override;
    bool IsOwnWindow(WindowId window) override;
    std::unique_ptr<controls::TWebBrowser> CreateWebBrowser(TForm* owner, Text name) override;
    std::unique_ptr<controls::TShockwaveFlash> CreateShockwaveFlash(TForm* owner,
                                                                    Text name) override;
    std::unique_ptr<controls::TRealAudio> CreateRealAudio(TForm* owner, Text name) override;

    // Virtual time. Events and timer ticks run in time order, each through the
    // application's dispatcher; equal times run in the order they were set.
    void Post(std::int64_t delay_ms, std::function<void()> event);
    void RunFor(std::int64_t ms);
    // Runs until pred holds (checked after every event) or max_ms pass.
    bool RunUntil(const std::function<bool()>& pred, std::int64_t max_ms);
    // RunLoop's span of virtual time (the loop has no end of its own).
    void SetRunLoopSpan(std::int64_t ms) { run_loop_span_ = ms; }

    // What the program showed and wrote. MessageBoxes: every error shown, in
    // order, whether it opened the error box or replaced the text of the one
    // open.
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return boxes_; }
    // The error box on the screen: at most one is open. It closes when the
    // user presses OK, or by itself kErrorBoxCloseMs after its latest text.
    bool ErrorBoxOpen() const { return box_open_; }
    const Text& ErrorBoxText() const { return box_text_; }
    int ErrorBoxesOpened() const { return boxes_opened_; }
    void PressErrorBoxOk() { box_open_ = false; }
    const std::vector<std::string>& LogLines() const { return log_; }
    const std::vector<int>& Sleeps() const { return sleeps_; }
    // One line per control call worth ordering ("WebBrowser1.Navigate http://...").
    std::vector<std::string>& Trace() { return trace_; }

    // The fake desktop. A foreign window with a GBK title, put on top.
    WindowId OpenForeignWindow(Text title, bool ignores_close = false);
    bool IsOpen(WindowId window) const;
    const std::vector<WindowId>& ClosedWindows() const { return closed_; }
    // The window of a form on the fake desktop (0 when it has none).
    WindowId WindowOf(const TForm& form) const;
    // A window takes the activation, as when the user clicks it or another
    // program takes the focus, and comes to the front. The window that lost
    // it hears of it as an event of its own. A form brought to the front
    // takes it too, and an error box holds it while it is shown.
    void Activate(WindowId window);
    WindowId ActiveWindow() const { return active_; }

    // The platform cannot make a control of this name (as a system without
    // the Flash player): creating it raises the message.
    void RefuseControl(Text name, Text message) { refused_controls_[name] = std::move(message); }

    platform::sim::SimWeb& Web() { return *web_; }
    const kit::Drives& Files() const { return drives_; }
    platform::sim::SimWebBrowser* Browser(const std::string& form, const std::string& name);
    platform::sim::SimShockwaveFlash* Flash(const std::string& form, const std::string& name);
    platform::sim::SimRealAudio* RealAudio(const std::string& form, const std::string& name);

  private:
    struct SimTimer;
    struct SimWindow {
        WindowId id;
        TForm* form;  // nullptr for a foreign window
        Text title;
        bool ignores_close;
    };
    struct Next {
        std::int64_t at;
        std::uint64_t seq;
        SimTimer* timer;  // nullptr: the queued event
    };

    bool RunNext(std::int64_t limit);
    void Raise(WindowId id);
    TForm* FormOf(WindowId id) const;
    void ThrowIfRefused(const Text& control_name) const;
    void Dispatch(const std::function<void()>& event);

    std::int64_t now_ = 0;
    std::uint64_t seq_ = 0;
    bool quit_ = false;
    std::int64_t run_loop_span_ = 0;
    std::multimap<std::pair<std::int64_t, std::uint64_t>, std::function<void()>> queue_;
    std::vector<std::unique_ptr<SimTimer>> timers_;
    std::vector<std::unique_ptr<ModelObserver>> form_observers_;
    std::vector<MessageBoxRecord> boxes_;
    bool box_open_ = false;
    Text box_text_;
    int boxes_opened_ = 0;
    std::uint64_t box_shown_ = 0;  // counts the texts shown: a close due for an older one lapses
    std::vector<std::string> log_;
    std::vector<int> sleeps_;
    std::vector<std::string> trace_;
    std::vector<SimWindow> windows_;  // stacking order, topmost first
    std::vector<WindowId> closed_;
    WindowId next_window_ = 1;
    WindowId active_ = 0;  // none
    std::map<Text, Text> refused_controls_;
    kit::Drives drives_;
    std::unique_ptr<platform::sim::SimWeb> web_;
    std::vector<controls::TWebBrowser*> browsers_;
    std::vector<controls::TShockwaveFlash*> flashes_;
    std::vector<controls::TRealAudio*> players_;
};

}  // namespace platform::sim
