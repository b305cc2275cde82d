/*
 * Runs the program on a virtual clock: time moves only by Sleep or when RunNext takes the next due
 * thing, so runs need no real waiting. Posted events and armed timers share the counter seq_,
 * which settles the order at equal times, and RunLoop, RunFor and RunUntil are loops around
 * RunNext. Attaching a form gives it a window on the fake desktop and observers that carry its
 * changes here; detaching must come before the form dies, since windows and timers refer to it.
 * The Create methods hand controls to their owner and keep pointers for lookup by form and name.
 */
#include "platform/sim/sim_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "kit/application.h"
#include "kit/exception.h"
#include "kit/form.h"
#include "kit/timer.h"
#include "platform/sim/sim_players.h"
#include "platform/sim/sim_web.h"

namespace platform::sim {

using kit::Application;
using kit::Exception;
using kit::kErrorBoxCloseMs;
using kit::Prop;
using kit::TTimer;

// Follows one TTimer: when enabled, it is due every Interval ms.
struct SimPlatform::SimTimer : ModelObserver {
    SimTimer(SimPlatform& platform, TTimer& timer) : platform(platform), timer(timer) { Arm(); }
    void ModelChanged(Prop) override { Arm(); }
    // Restarts the period from the present: at now_ 500 an interval of 400 is due at 900. The
    // fresh seq puts it behind whatever was already set for that same time.
    void Arm() {
        armed = timer.Enabled() && timer.Interval() > 0;
        if (armed) {
            due = platform.now_ + timer.Interval();
            seq = platform.seq_++;
        }
    }
    SimPlatform& platform;
    TTimer& timer;
    bool armed = false;
    std::int64_t due = 0;
    std::uint64_t seq = 0;
};

namespace {

// Keeps the fake desktop's stacking order in step with a form.
struct FormObserver : ModelObserver {
    explicit FormObserver(std::function<void(Prop)> changed) : changed(std::move(changed)) {}
    void ModelChanged(Prop prop) override { changed(prop); }
    std::function<void(Prop)> changed;
};

}  // namespace

SimPlatform::SimPlatform(kit::Drives drives)
    : drives_(std::move(drives)), web_(std::make_unique<platform::sim::SimWeb>(*this)) {}
SimPlatform::~SimPlatform() = default;

// Only the clock moves; nothing is run. Whatever falls due meanwhile runs late, at the next
// RunNext.
void SimPlatform::Sleep(int ms) {
    sleeps_.push_back(ms);
    trace_.push_back("Sleep " + std::to_string(ms));
    if (ms > 0) now_ += ms;
}

void SimPlatform::AttachForm(TForm& form) {
    for (const auto& component : form.Components()) {
        if (auto* timer = dynamic_cast<TTimer*>(component.get())) {
            timers_.push_back(std::make_unique<SimTimer>(*this, *timer));
            timer->SetObserver(timers_.back().get());
        }
    }
    const WindowId id = next_window_++;
    // The new window goes on top but does not take the activation.
    windows_.insert(windows_.begin(), SimWindow{id, &form, {}, false});
    // The observer keeps the id, as windows_ is reordered and its elements move.
    form_observers_.push_back(std::make_unique<FormObserver>([this, id](Prop prop) {
        if (prop == Prop::Order) Activate(id);
    }));
    form.SetObserver(form_observers_.back().get());
}

// The form goes: its window leaves the desktop and its timers stop, so that
// no later event reaches it.
void SimPlatform::DetachForm(TForm& form) {
    // Asked before the window is erased, as WindowOf would find nothing afterwards.
    if (active_ == WindowOf(form)) active_ = 0;
    std::erase_if(windows_, [&form](const SimWindow& w) { return w.form == &form; });
    std::erase_if(timers_, [&form](const std::unique_ptr<SimTimer>& t) {
        if (t->timer.Owner() != &form) return false;
        // The model must let go of its observer before erase_if destroys the SimTimer.
        t->timer.SetObserver(nullptr);
        return true;
    });
    form.SetObserver(nullptr);
}

void SimPlatform::RunLoop(TApplication&) {
    const std::int64_t end = now_ + run_loop_span_;
    while (!quit_ && RunNext(end)) {
    }
    // After Quit the clock stays at the last event instead of jumping to the end of the span.
    if (!quit_) now_ = std::max(now_, end);
}

void SimPlatform::ErrorBox(const Text& caption, const Text& text) {
    boxes_.push_back({caption, text, now_});
    trace_.push_back("ErrorBox " + text);
    box_text_ = text;
    const std::uint64_t shown = ++box_shown_;
    // Each text posts its own close, but only the latest number still matches. With a second text
    // shown before the first close is due, that close finds 1 against 2 and does nothing.
    Post(kErrorBoxCloseMs, [this, shown] {
        if (shown == box_shown_) box_open_ = false;
    });
    if (box_open_) return;  // the open box takes the newer text
    box_open_ = true;
    ++boxes_opened_;
    // The modal box is active while it is shown, then the form gets the
    // activation back.
    if (TForm* form = FormOf(active_)) form->ActivationPassedTo(nullptr);
}

void SimPlatform::Log(const std::string& line) {
    log_.push_back(line);
    if (std::getenv("NEWSTV_SIM_LOG")) std::fprintf(stderr, "%s\n", line.c_str());
}

// A negative delay counts as 0. The key is time, then seq_, so events for the same time run in
// posting order.
void SimPlatform::Post(std::int64_t delay_ms, std::function<void()> event) {
    queue_.emplace(std::make_pair(now_ + std::max<std::int64_t>(0, delay_ms), seq_++),
                   std::move(event));
}

void SimPlatform::Dispatch(const std::function<void()>& event) {
    if (Application) {
        Application->Dispatch(event);
    } else {
        event();
    }
}

// Runs at most one thing: the earliest of the queue's head and the armed timers, by time and then
// seq. Returns false, with the clock untouched, when nothing is due up to limit.
bool SimPlatform::RunNext(std::int64_t limit) {
    Next best{limit + 1, 0, nullptr};
    bool found = false;
    if (!queue_.empty()) {
        const auto& [key, _] = *queue_.begin();
        if (key.first <= limit) best = {key.first, key.second, nullptr}, found = true;
    }
    for (const auto& timer : timers_) {
        if (!timer->armed || timer->due > limit) continue;
        if (!found || timer->due < best.at || (timer->due == best.at && timer->seq < best.seq)) {
            best = {timer->due, timer->seq, timer.get()};
            found = true;
        }
    }
    if (!found) return false;
    // An overdue event lies before now_; the clock must not go back to it.
    now_ = std::max(now_, best.at);
    if (best.timer) {
        SimTimer& timer = *best.timer;
        // One tick, however many periods passed (a sleep may have held it up);
        // the rhythm goes on from the last period that passed.
        const std::int64_t interval = timer.timer.Interval();
        // With due 400, interval 400 and now_ 1300 this adds (900 / 400 + 1) * 400 = 1200, so the
        // next tick is at 1600. It is set before the handler runs, so a change the handler makes
        // to the timer wins.
        timer.due += ((now_ - timer.due) / interval + 1) * interval;
        timer.seq = seq_++;
        // Only the model is captured: the handler may detach its form, which destroys the
        // SimTimer.
        TTimer* t = &timer.timer;
        Dispatch([t] {
            if (t->OnTimer) t->OnTimer(t);
        });
    } else {
        // Taken out of the queue before it runs, so an event that itself runs the clock does not
        // meet itself again.
        auto node = queue_.extract(queue_.begin());
        Dispatch(node.mapped());
    }
    return true;
}

void SimPlatform::RunFor(std::int64_t ms) {
    const std::int64_t end = now_ + ms;
    while (RunNext(end)) {
    }
    // A Sleep inside an event may have carried the clock past end already.
    now_ = std::max(now_, end);
}

// On success the clock stays at the event that made pred true. The last check follows the jump to
// the end, for a pred that depends on time alone.
bool SimPlatform::RunUntil(const std::function<bool()>& pred, std::int64_t max_ms) {
    const std::int64_t end = now_ + max_ms;
    if (pred()) return true;
    while (RunNext(end)) {
        if (pred()) return true;
    }
    now_ = std::max(now_, end);
    return pred();
}

std::vector<WindowId> SimPlatform::TopLevelWindows() {
    std::vector<WindowId> ids;
    for (const auto& window : windows_) ids.push_back(window.id);
    return ids;
}

Text SimPlatform::WindowTitle(WindowId id, int max_bytes) {
    for (const auto& window : windows_) {
        if (window.id != id) continue;
        const Text& title = window.form ? window.form->Caption() : window.title;
        // Leaves one byte of max_bytes unused, like a C buffer with its terminator: 5 gives at
        // most 4 bytes, 0 or less gives an empty title.
        return title.substr(0, static_cast<std::size_t>(std::max(0, max_bytes - 1)));
    }
    return {};
}

void SimPlatform::SendCloseCommand(WindowId id) {
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [id](const SimWindow& w) { return w.id == id; });
    if (it == windows_.end()) return;
    trace_.push_back("Close " + WindowTitle(id, 1000));
    if (it->form) {
        it->form->Close();
        // Close may lead to DetachForm, which erases from windows_, so the iterator is not used
        // again.
        return;
    }
    if (it->ignores_close) return;
    closed_.push_back(id);
    windows_.erase(it);
}

bool SimPlatform::IsOwnWindow(WindowId id) {
    return std::any_of(windows_.begin(), windows_.end(),
                       [id](const SimWindow& w) { return w.id == id && w.form; });
}

WindowId SimPlatform::OpenForeignWindow(Text title, bool ignores_close) {
    const WindowId id = next_window_++;
    windows_.insert(windows_.begin(), SimWindow{id, nullptr, std::move(title), ignores_close});
    return id;
}

bool SimPlatform::IsOpen(WindowId id) const {
    return std::any_of(windows_.begin(), windows_.end(),
                       [id](const SimWindow& w) { return w.id == id; });
}

WindowId SimPlatform::WindowOf(const TForm& form) const {
    for (const auto& window : windows_) {
        if (window.form == &form) return window.id;
    }
    return 0;
}

// nullptr means either a foreign window or no such window.
TForm* SimPlatform::FormOf(WindowId id) const {
    for (const auto& window : windows_) {
        if (window.id == id) return window.form;
    }
    return nullptr;
}

void SimPlatform::Activate(WindowId id) {
    Raise(id);
    if (id == active_) return;
    const WindowId previous = std::exchange(active_, id);
    if (!FormOf(previous)) return;
    // Both windows are looked up by id when the event runs, so a form detached in between is not
    // called. The form hears nullptr when a foreign window took over.
    Post(0, [this, previous, id] {
        if (TForm* losing = FormOf(previous)) losing->ActivationPassedTo(FormOf(id));
    });
}

void SimPlatform::Raise(WindowId id) {
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [id](const SimWindow& w) { return w.id == id; });
    if (it == windows_.end()) return;
    // Copied first, as erase ends the iterator; the other windows keep their order.
    SimWindow window = *it;
    windows_.erase(it);
    windows_.insert(windows_.begin(), window);
}

void SimPlatform::ThrowIfRefused(const Text& control_name) const {
    if (auto it = refused_controls_.find(control_name); it != refused_controls_.end()) {
        throw Exception(it->second);
    }
}

std::unique_ptr<controls::TWebBrowser> SimPlatform::CreateWebBrowser(TForm* owner, Text name) {
    // Checked before construction, so a refused control leaves no pointer in browsers_.
    ThrowIfRefused(name);
    auto browser = std::make_unique<platform::sim::SimWebBrowser>(owner, std::move(name), *this);
    browsers_.push_back(browser.get());
    return browser;
}

std::unique_ptr<controls::TShockwaveFlash> SimPlatform::CreateShockwaveFlash(TForm* owner,
                                                                             Text name) {
    ThrowIfRefused(name);
    auto flash = std::make_unique<platform::sim::SimShockwaveFlash>(owner, std::move(name), *this);
    flashes_.push_back(flash.get());
    return flash;
}

std::unique_ptr<controls::TRealAudio> SimPlatform::CreateRealAudio(TForm* owner, Text name) {
    ThrowIfRefused(name);
    auto player = std::make_unique<platform::sim::SimRealAudio>(owner, std::move(name), *this);
    players_.push_back(player.get());
    return player;
}

namespace {

// The cast holds because each list is filled only by the Create method of its own Sim type. The
// first match in creation order wins; a control without an owner is passed over.
template <class Sim, class Base>
Sim* FindControl(const std::vector<Base*>& controls, const std::string& form,
                 const std::string& name) {
    for (Base* control : controls) {
        if (control->Name() == name && control->Owner() && control->Owner()->Name() == form) {
            return static_cast<Sim*>(control);
        }
    }
    return nullptr;
}

}  // namespace

platform::sim::SimWebBrowser* SimPlatform::Browser(const std::string& form,
                                                   const std::string& name) {
    return FindControl<platform::sim::SimWebBrowser>(browsers_, form, name);
}

platform::sim::SimShockwaveFlash* SimPlatform::Flash(const std::string& form,
                                                     const std::string& name) {
    return FindControl<platform::sim::SimShockwaveFlash>(flashes_, form, name);
}

platform::sim::SimRealAudio* SimPlatform::RealAudio(const std::string& form,
                                                    const std::string& name) {
    return FindControl<platform::sim::SimRealAudio>(players_, form, name);
}

}  // namespace platform::sim
