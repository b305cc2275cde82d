// The Flash movie player as the channel window uses it.
#pragma once

#include "kit/control.h"

namespace controls {

class TShockwaveFlash : public kit::TControl {
  public:
    using TControl::TControl;

    // Writing a full file path loads that movie in place of the current one.
    virtual void SetMovie(const kit::Text& path) = 0;
    virtual kit::Text Movie() const = 0;
    // False holds the movie, true lets it play.
    virtual void SetPlaying(bool playing) = 0;
    virtual void Play() = 0;
    virtual void StopPlay() = 0;
    // False once the movie was stopped or stopped by itself; a looping movie
    // stays true.
    virtual bool IsPlaying() = 0;
    virtual int FrameNum() = 0;
    // 1 puts the movie on its first frame.
    virtual void SetFrameNum(int frame) = 0;
    virtual int TotalFrames() = 0;
    // The movie set last cannot be played: no file (a dangling link), a
    // folder, not a movie, or refused. Known when SetMovie returns.
    virtual bool MovieFailed() const = 0;

    // Stored settings: no play on load, loop, exact fit, high quality.
    bool PlayOnLoad = false;
    bool Loop = true;
    kit::Text Scale = "ExactFit";
    kit::Text Quality = "High";
};

}  // namespace controls
