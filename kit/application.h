// The application object: creates the forms, runs the loop, and is the one
// dispatcher through which every event reaches a handler.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "kit/form.h"
#include "kit/platform.h"
#include "kit/show_log.h"

namespace kit {

class TApplication {
  public:
    // stats: where the show's decisions are counted, kept by start-up so the
    // counts go on from run to run; by default the application's own.
    explicit TApplication(Platform& platform, ShowStats* stats = nullptr);
    ~TApplication();

    void Initialize() {}

    // Builds the form (an exception there reaches the caller), attaches it to
    // the platform, runs its OnCreate through the dispatcher and shows it when
    // it is visible. The first form becomes the main form. Arguments go to
    // the form's constructor.
    template <class F, class... Args>
    void CreateForm(F*& ref, Args&&... args) {
        auto form = std::make_unique<F>(std::forward<Args>(args)...);
        ref = form.get();
        AddForm(std::move(form));
    }

    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Runs one event's handler. An exception escaping it ends the handler, is
    // shown in the error box and logged; the program goes on.
    void Dispatch(const std::function<void()>& handler);
    void ShowException(const std::exception& error);

    TForm* MainForm() const { return main_form_; }
    const std::vector<std::unique_ptr<TForm>>& Forms() const { return forms_; }
    Platform& GetPlatform() { return platform_; }
    ShowStats& Stats() { return *stats_; }

    Text Title = "newstv";

  private:
    void AddForm(std::unique_ptr<TForm> form);

    Platform& platform_;
    ShowStats own_stats_;
    ShowStats* stats_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* main_form_ = nullptr;
    bool terminated_ = false;
};

// An error box closes by itself after this long: errors never cover an
// unattended screen for good. The platforms keep at most one box open; a
// newer error replaces its text and gives it the full time again.
inline constexpr int kErrorBoxCloseMs = 60000;

// The one application object of the program (set while one exists).
extern TApplication* Application;

// Shorthands for the forms.
Platform& CurrentPlatform();
// One line of the log (UTF-8), time-stamped, its control characters escaped
// (kit/log_line.h); to stderr while no application exists.
void Log(const std::string& message);

}  // namespace kit
