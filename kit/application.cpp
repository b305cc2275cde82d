#include "kit/application.h"

#include <cstdio>
#include <ctime>

#include "kit/exception.h"
#include "kit/log_line.h"

namespace kit {

TApplication* Application = nullptr;

TApplication::TApplication(Platform& platform, ShowStats* stats)
    : platform_(platform), stats_(stats ? stats : &own_stats_) {
    Application = this;
}

TApplication::~TApplication() {
    // The platform lets go of the forms before they go, so that no paint or
    // timer event can reach a destroyed model; forms may still reach the
    // application while they go.
    for (const auto& form : forms_) platform_.DetachForm(*form);
    forms_.clear();
    if (Application == this) Application = nullptr;
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
    TForm& ref = *form;
    forms_.push_back(std::move(form));
    if (!main_form_) main_form_ = &ref;
    platform_.AttachForm(ref);
    if (ref.OnCreate) Dispatch([&ref] { ref.OnCreate(&ref); });
}

void TApplication::Run() {
    if (!terminated_ && main_form_) platform_.RunLoop(*this);
}

void TApplication::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    platform_.Quit();
}

void TApplication::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

void TApplication::ShowException(const std::exception& error) {
    Text message = error.what();
    if (message.empty() || message.back() != '.') message += '.';
    // The framework's exceptions speak the code page of the forms; others
    // (the library's) speak UTF-8 as the log does.
    const bool ansi = dynamic_cast<const Exception*>(&error) != nullptr;
    Log("error: " + (ansi ? AnsiToUtf8(message) : message));
    platform_.ErrorBox(Title, message);
}

Platform& CurrentPlatform() {
    return Application->GetPlatform();
}

void Log(const std::string& message) {
    // The one door of every log line: whatever a page or a file put into the
    // message stays on this line, as text.
    const std::string line = EscapeControls(message);
    if (!Application) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return;
    }
    const std::int64_t now = Application->GetPlatform().NowMs();
    char stamp[64];
    const std::time_t wall = std::time(nullptr);
    std::tm tm{};
    localtime_r(&wall, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    Application->GetPlatform().Log(std::string(stamp) + " [+" + std::to_string(now) + " ms] " +
                                   line);
}

}  // namespace kit
