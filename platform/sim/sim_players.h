// Fake players for the simulator. The Flash player plays movies in virtual
// time: a test describes a movie (its frames, whether it loops or stops by
// itself) and the player's frame and IsPlaying follow the clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/real_audio.h"
#include "controls/shockwave_flash.h"

namespace platform::sim {

using controls::TRealAudio;
using controls::TShockwaveFlash;

class SimPlatform;

// A movie file for the fake player: its bytes describe it ("sim-movie
// frames=24 loops=0 frame_ms=100"); a file that begins "sim-unplayable" is
// no movie; any other file plays as the default movie.
struct SimMovie {
    int frames = 24;
    bool loops = false;  // true: never stops by itself
    int frame_ms = 100;

    std::string Bytes() const;
    static SimMovie FromBytes(const std::string& bytes);
};

class SimShockwaveFlash : public TShockwaveFlash {
  public:
    SimShockwaveFlash(kit::TForm* owner, kit::Text name, platform::sim::SimPlatform& platform);

    void SetMovie(const kit::Text& path) override;
    kit::Text Movie() const override { return movie_; }
    void SetPlaying(bool playing) override;
    void Play() override;
    void StopPlay() override;
    bool IsPlaying() override;
    int FrameNum() override;
    void SetFrameNum(int frame) override;
    int TotalFrames() override { return loaded_movie_ ? total_frames_ : 0; }
    bool MovieFailed() const override { return !loaded_movie_; }

    // Test side. A path that names no file loads nothing and does not play.
    const std::vector<kit::Text>& Loaded() const { return loaded_; }
    bool Paused() const { return !running_; }

  private:
    void Advance();  // brings the frame up to the clock

    platform::sim::SimPlatform& platform_;
    kit::Text movie_;
    std::vector<kit::Text> loaded_;
    bool loaded_movie_ = false;
    SimMovie current_;
    bool running_ = false;
    bool ended_ = false;
    int total_frames_ = 0;
    int frame_ = 0;
    std::int64_t frame_since_ = 0;  // virtual time at which frame_ was shown
};

class SimRealAudio : public TRealAudio {
  public:
    SimRealAudio(kit::TForm* owner, kit::Text name, platform::sim::SimPlatform& platform);

    void DoStop() override;
    void SetSource(const kit::WideText& source) override;
    void DoPlay() override;
    void SetControls(const kit::WideText& controls) override;

    const kit::Text& Source() const { return source_; }
    const kit::Text& ControlsText() const { return controls_; }
    bool Playing() const { return playing_; }

  private:
    platform::sim::SimPlatform& platform_;
    kit::Text source_;
    kit::Text controls_;
    bool playing_ = false;
};

}  // namespace platform::sim
