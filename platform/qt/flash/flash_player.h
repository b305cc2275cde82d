// The Flash player on Ruffle, hosted in a web view of its own. Movies load
// from local files only; the view makes no network request.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "controls/shockwave_flash.h"
#include "kit/files.h"
#include "kit/refused_files.h"
#include "platform/qt/flash/flash_context.h"
#include "platform/qt/flash/flash_frame_watch.h"
#include "platform/qt/widgets/widget_provider.h"

class QWebEngineView;
class QWebEnginePage;

namespace platform::qt::flash {

using controls::TShockwaveFlash;

class FlashPlayer : public TShockwaveFlash, public widgets::WidgetProvider {
  public:
    FlashPlayer(kit::TForm* owner, kit::Text name, FlashContext& context);
    ~FlashPlayer() override;

    QWidget* Widget() override;
    bool CoversWhatLiesBeneath() const override { return true; }

    void SetMovie(const kit::Text& path) override;
    kit::Text Movie() const override { return movie_; }
    void SetPlaying(bool playing) override;
    void Play() override { SetPlaying(true); }
    void StopPlay() override { SetPlaying(false); }
    bool IsPlaying() override;
    bool MovieFailed() const override { return movie_failed_; }
    int FrameNum() override { return watch_.FrameNum(); }
    void SetFrameNum(int frame) override;
    int TotalFrames() override { return watch_.TotalFrames(); }

    // Ruffle's engine (over 100 MB of a renderer) comes in with the first
    // movie; this brings it in now.
    void StartEngine();
    // Test side: Ruffle's engine is loaded and takes movies.
    bool Ready() const { return ready_; }

  private:
    bool movie_failed_ = false;  // the movie set last could not be loaded
    void LoadHost();
    void RendererEnded(int status, int exit_code);
    void LoadMovie();
    void Report(const QString& line);
    void Run(const QString& script);
    std::int64_t Now() const { return clock_.elapsed(); }

    // Gone only when the platform ends before its players.
    QPointer<FlashContext> context_;
    kit::Drives files_;  // the show's, as the movies are named
    QPointer<QWebEngineView> view_;
    QWebEnginePage* page_ = nullptr;
    QTimer pulse_;
    QTimer engine_deadline_;  // the host page must report its engine ready
    QElapsedTimer clock_;
    QTemporaryDir movies_;
    FrameWatch watch_;
    // Movies refused for their size, by file, size and time of change: the
    // cycle passes them without reading them again until they change, also
    // after a restart.
    kit::RefusedFiles refused_{kit::RefusedMoviesStore()};
    kit::Text movie_;
    bool playing_ = false;
    bool engine_started_ = false;
    bool ready_ = false;
    int generation_ = 0;
    // Scripts held back until the engine is ready.
    QStringList pending_;
};

// The Flash control as the Qt platform creates it, its widget with it.
std::unique_ptr<controls::TShockwaveFlash> MakeShockwaveFlash(kit::TForm* owner, kit::Text name,
                                                              FlashContext& context);

}  // namespace platform::qt::flash
