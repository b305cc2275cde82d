// The RealMedia player on libmpv, drawing into a widget of its own. It plays
// whatever FFmpeg reads (.rm, .rmvb, .ra and the usual audio and video).
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "controls/real_audio.h"
#include "kit/files.h"
#include "platform/qt/widgets/widget_provider.h"

struct mpv_handle;

namespace platform::qt::media {

using controls::TRealAudio;

class RealAudioPlayer : public TRealAudio, public widgets::WidgetProvider {
  public:
    // drives: the program's files, as a clip's file is named.
    RealAudioPlayer(kit::TForm* owner, kit::Text name, kit::Drives drives);
    ~RealAudioPlayer() override;

    QWidget* Widget() override { return widget_.data(); }

    void DoStop() override;
    void SetSource(const kit::WideText& source) override;
    void DoPlay() override;
    void SetControls(const kit::WideText& controls) override;

    // Test side: a clip is loaded and has not ended.
    bool Playing() const { return playing_; }
    const kit::Text& Source() const { return source_; }

  private:
    bool EnsurePlayer();
    void DestroyPlayer();
    void Command(std::initializer_list<const char*> args);
    void DrainEvents();

    kit::Drives drives_;
    QPointer<QWidget> widget_;
    QObject events_;  // the context of the queued wake-ups
    mpv_handle* mpv_ = nullptr;
    unsigned long long wid_ = 0;
    kit::Text source_;
    kit::Text controls_;
    bool playing_ = false;
};

// The clip control as the Qt platform creates it, its widget with it.
std::unique_ptr<controls::TRealAudio> MakeRealAudio(kit::TForm* owner, kit::Text name,
                                                    kit::Drives drives);

}  // namespace platform::qt::media
