#include "platform/qt/media/real_audio_player.h"

#include <mpv/client.h>

#include <QMetaObject>
#include <clocale>
#include <filesystem>
#include <functional>
#include <vector>

#include "kit/application.h"
#include "kit/files.h"

namespace platform::qt::media {

namespace {

// An address (http://, rtsp://, file://) goes to mpv as it is; anything else
// is a file name, Windows-style or relative to the player's file folder.
std::string MpvSource(const kit::Drives& drives, const kit::Text& source, const kit::Text& folder) {
    if (source.find("://") != kit::Text::npos) return source;
    const std::filesystem::path path = drives.MapPath(source);
    if (path.is_absolute() || folder.empty()) return path.string();
    return drives.MapPath(folder + "\\" + source).string();
}

// The picture area. mpv draws into its X window, so mpv must let go of it
// before the window goes, whoever deletes the widget.
class PictureWidget : public QWidget {
  public:
    explicit PictureWidget(std::function<void()> going) : going_(std::move(going)) {}
    ~PictureWidget() override {
        if (going_) going_();
    }
    void Release() { going_ = nullptr; }

  private:
    std::function<void()> going_;
};

}  // namespace

RealAudioPlayer::RealAudioPlayer(kit::TForm* owner, kit::Text name, kit::Drives drives)
    : TRealAudio(owner, std::move(name)), drives_(std::move(drives)) {
    widget_ = new PictureWidget([this] { DestroyPlayer(); });
    // mpv draws into the widget's own X window; the stored background is black.
    widget_->setAttribute(Qt::WA_NativeWindow);
    widget_->setAttribute(Qt::WA_DontCreateNativeAncestors);
    widget_->setAutoFillBackground(true);
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget_->setPalette(palette);
}

RealAudioPlayer::~RealAudioPlayer() {
    DestroyPlayer();
    if (widget_) static_cast<PictureWidget*>(widget_.data())->Release();
    delete widget_.data();
}

// mpv is made when a clip is first played (the widget then has its place in
// the window) and made again if the widget's window changed meanwhile.
bool RealAudioPlayer::EnsurePlayer() {
    if (!widget_) return false;
    const auto wid = static_cast<unsigned long long>(widget_->winId());
    if (mpv_ && wid == wid_) return true;
    DestroyPlayer();

    std::setlocale(LC_NUMERIC, "C");  // libmpv refuses to start otherwise
    mpv_ = mpv_create();
    if (!mpv_) {
        kit::Log("RealMedia player: libmpv could not be created");
        return false;
    }
    wid_ = wid;
    std::int64_t wid_option = static_cast<std::int64_t>(wid);
    mpv_set_option(mpv_, "wid", MPV_FORMAT_INT64, &wid_option);
    const QByteArray vo = qEnvironmentVariableIsSet("NEWSTV_MPV_VO")
                              ? qgetenv("NEWSTV_MPV_VO")
                              : QByteArray("x11");  // works on every X server, Xvfb too
    mpv_set_option_string(mpv_, "vo", vo.constData());
    mpv_set_option_string(mpv_, "gapless-audio", "no");
    mpv_set_option_string(mpv_, "audio-fallback-to-null", "yes");
    mpv_set_option_string(mpv_, "idle", "yes");
    mpv_set_option_string(mpv_, "keep-open", "no");
    mpv_set_option_string(mpv_, "osc", "no");
    mpv_set_option_string(mpv_, "input-default-bindings", "no");
    mpv_set_option_string(mpv_, "input-vo-keyboard", "no");
    mpv_set_option_string(mpv_, "background", "color");
    mpv_set_option_string(mpv_, "background-color", "#000000");
    mpv_set_option_string(mpv_, "terminal", "no");
    if (mpv_initialize(mpv_) < 0) {
        kit::Log("RealMedia player: libmpv could not start");
        mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
        return false;
    }
    mpv_request_log_messages(mpv_, "error");
    mpv_set_wakeup_callback(
        mpv_,
        [](void* context) {
            auto* self = static_cast<RealAudioPlayer*>(context);
            QMetaObject::invokeMethod(
                &self->events_, [self] { self->DrainEvents(); }, Qt::QueuedConnection);
        },
        this);
    return true;
}

void RealAudioPlayer::DestroyPlayer() {
    if (!mpv_) return;
    mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
    mpv_terminate_destroy(mpv_);
    mpv_ = nullptr;
    playing_ = false;
}

void RealAudioPlayer::Command(std::initializer_list<const char*> args) {
    std::vector<const char*> argv(args);
    argv.push_back(nullptr);
    mpv_command_async(mpv_, 0, argv.data());
}

void RealAudioPlayer::DrainEvents() {
    while (mpv_) {
        mpv_event* event = mpv_wait_event(mpv_, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        if (event->event_id == MPV_EVENT_START_FILE) playing_ = true;
        if (event->event_id == MPV_EVENT_END_FILE) {
            const auto* end = static_cast<mpv_event_end_file*>(event->data);
            playing_ = false;
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                kit::Log("RealMedia player: cannot play " + source_ + ": " +
                         mpv_error_string(end->error));
            }
        }
        if (event->event_id == MPV_EVENT_LOG_MESSAGE) {
            const auto* message = static_cast<mpv_event_log_message*>(event->data);
            std::string text = message->text;
            while (!text.empty() && text.back() == '\n') text.pop_back();
            kit::Log(std::string("RealMedia player: ") + message->prefix + ": " + text);
        }
    }
}

void RealAudioPlayer::DoStop() {
    playing_ = false;
    if (mpv_) Command({"stop"});
}

void RealAudioPlayer::SetSource(const kit::WideText& source) {
    source_ = kit::FromWide(source);
}

void RealAudioPlayer::DoPlay() {
    if (source_.empty()) {
        DoStop();  // nothing to play: the picture area stays black
        return;
    }
    if (!EnsurePlayer()) return;
    const std::string source = MpvSource(drives_, source_, FileFolder());
    Command({"loadfile", source.c_str(), "replace"});
    playing_ = true;
}

// The only presentation the channel asks for is the picture area
// ("ImageWindow"), which is what the widget is.
void RealAudioPlayer::SetControls(const kit::WideText& controls) {
    controls_ = kit::FromWide(controls);
}

std::unique_ptr<TRealAudio> MakeRealAudio(kit::TForm* owner, kit::Text name, kit::Drives drives) {
    return std::make_unique<RealAudioPlayer>(owner, std::move(name), std::move(drives));
}

}  // namespace platform::qt::media
