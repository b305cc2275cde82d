// Fake players for the simulator: they keep the state the channel window
// drives and let a test end a movie or a clip.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "controls/real_audio.h"
#include "controls/shockwave_flash.h"

namespace kit::sim {
class SimPlatform;
}

namespace controls::sim {

class SimShockwaveFlash : public TShockwaveFlash {
public:
    SimShockwaveFlash(kit::TForm* owner, kit::Text name, kit::sim::SimPlatform& platform);

    void SetMovie(const kit::Text& path) override;
    kit::Text Movie() const override { return movie_; }
    void SetPlaying(bool playing) override;
    void Play() override;
    void StopPlay() override;
    bool IsPlaying() override { return playing_; }
    int FrameNum() override { return frame_; }
    void SetFrameNum(int frame) override;
    int TotalFrames() override { return total_frames_; }

    // Test side: the loaded movie stops by itself at its last frame.
    void StopByItself();
    void SetFrameCount(int total) { total_frames_ = total; }
    const std::vector<kit::Text>& Loaded() const { return loaded_; }

private:
    kit::sim::SimPlatform& platform_;
    kit::Text movie_;
    std::vector<kit::Text> loaded_;
    bool playing_ = false;
    int frame_ = 0;
    int total_frames_ = 0;
};

class SimRealAudio : public TRealAudio {
public:
    SimRealAudio(kit::TForm* owner, kit::Text name, kit::sim::SimPlatform& platform);

    void DoStop() override;
    void SetSource(const kit::WideText& source) override;
    void DoPlay() override;
    void SetControls(const kit::WideText& controls) override;

    const kit::Text& Source() const { return source_; }
    const kit::Text& ControlsText() const { return controls_; }
    bool Playing() const { return playing_; }

private:
    kit::sim::SimPlatform& platform_;
    kit::Text source_;
    kit::Text controls_;
    bool playing_ = false;
};

}  // namespace controls::sim
