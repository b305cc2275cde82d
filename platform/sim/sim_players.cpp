/*
 * Plays fake Flash movies and fake RealAudio sound on the simulator's virtual clock. Nothing ticks
 * here: SetMovie stores the movie and the present time, and the calls that ask for or change the
 * frame or the playing state first run Advance, which works out how far the movie has come since.
 * The audio player only remembers what it was told last. Both write their commands to the
 * platform's one trace, headed by the control's name, so the order across controls can be read
 * from it.
 */
#include "platform/sim/sim_players.h"

#include <algorithm>
#include <sstream>

#include "kit/files.h"
#include "platform/sim/sim_platform.h"

namespace platform::sim {

std::string SimMovie::Bytes() const {
    return "sim-movie frames=" + std::to_string(frames) + " loops=" + (loops ? "1" : "0") +
           " frame_ms=" + std::to_string(frame_ms) + "\n";
}

// Unknown keys and fields without "=" are skipped, and a key that is missing keeps its default. A
// frame count below 1 becomes 1, which keeps the modulo in Advance from dividing by zero; a
// frame_ms of 0 or less is kept and holds the movie on its frame.
SimMovie SimMovie::FromBytes(const std::string& bytes) {
    SimMovie movie;
    if (bytes.rfind("sim-movie ", 0) != 0) return movie;
    std::istringstream in(bytes.substr(10));
    std::string field;
    while (in >> field) {
        const auto eq = field.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = field.substr(0, eq);
        const int value = std::atoi(field.c_str() + eq + 1);
        if (key == "frames") movie.frames = std::max(1, value);
        if (key == "loops") movie.loops = value != 0;
        if (key == "frame_ms") movie.frame_ms = value;
    }
    return movie;
}

SimShockwaveFlash::SimShockwaveFlash(kit::TForm* owner, kit::Text name,
                                     platform::sim::SimPlatform& platform)
    : TShockwaveFlash(owner, std::move(name)), platform_(platform) {}

void SimShockwaveFlash::SetMovie(const kit::Text& path) {
    movie_ = path;
    loaded_.push_back(path);
    platform_.Trace().push_back(Name() + ".Movie " + path);
    const kit::Drives& files = platform_.Files();
    const auto bytes = files.FileExists(path) ? files.ReadFileBytes(path) : std::nullopt;
    loaded_movie_ = bytes.has_value() && bytes->rfind("sim-unplayable", 0) != 0;
    current_ = loaded_movie_ ? SimMovie::FromBytes(*bytes) : SimMovie{};
    total_frames_ = loaded_movie_ ? current_.frames : 0;
    frame_ = loaded_movie_ ? 1 : 0;
    frame_since_ = platform_.NowMs();
    ended_ = false;
    running_ = PlayOnLoad && loaded_movie_;
}

void SimShockwaveFlash::Advance() {
    const std::int64_t now = platform_.NowMs();
    if (!running_ || ended_ || !loaded_movie_ || current_.frame_ms <= 0) {
        // Moving the mark along while the movie stands still keeps that time from being counted as
        // playing time later.
        frame_since_ = now;
        return;
    }
    const std::int64_t steps = (now - frame_since_) / current_.frame_ms;
    if (steps <= 0) return;
    // Only whole frames are taken off, so the rest counts towards the next one: with 100 ms a
    // frame and 250 ms gone, the frame moves by 2 and 50 ms stay.
    frame_since_ += steps * current_.frame_ms;
    const std::int64_t reached = frame_ + steps;
    if (reached <= total_frames_) {
        frame_ = static_cast<int>(reached);
    } else if (current_.loops) {
        // Frames count from 1, hence the shift by one: with 24 frames, frame 23 and 3 steps reach
        // 26, which shows frame 2.
        frame_ = static_cast<int>((reached - 1) % total_frames_) + 1;
    } else {
        frame_ = total_frames_;
        ended_ = true;
    }
}

void SimShockwaveFlash::SetPlaying(bool playing) {
    // The time up to now is settled under the old running state before that state changes.
    Advance();
    running_ = playing && loaded_movie_;
    frame_since_ = platform_.NowMs();
}

void SimShockwaveFlash::Play() {
    platform_.Trace().push_back(Name() + ".Play");
    SetPlaying(true);
}

void SimShockwaveFlash::StopPlay() {
    SetPlaying(false);
    platform_.Trace().push_back(Name() + ".StopPlay");
}

bool SimShockwaveFlash::IsPlaying() {
    Advance();
    return running_ && !ended_;
}

int SimShockwaveFlash::FrameNum() {
    Advance();
    return frame_;
}

void SimShockwaveFlash::SetFrameNum(int frame) {
    Advance();
    if (!loaded_movie_) return;
    frame_ = std::max(1, std::min(frame, total_frames_));
    frame_since_ = platform_.NowMs();
    // A movie that ran to its end still has running_ set, so clearing ended_ lets it play on from
    // the new frame.
    ended_ = false;
}

SimRealAudio::SimRealAudio(kit::TForm* owner, kit::Text name, platform::sim::SimPlatform& platform)
    : TRealAudio(owner, std::move(name)), platform_(platform) {}

void SimRealAudio::DoStop() {
    playing_ = false;
    platform_.Trace().push_back(Name() + ".DoStop");
}

void SimRealAudio::SetSource(const kit::WideText& source) {
    source_ = kit::FromWide(source);
    platform_.Trace().push_back(Name() + ".SetSource " + source_);
}

void SimRealAudio::DoPlay() {
    playing_ = true;
    platform_.Trace().push_back(Name() + ".DoPlay");
}

void SimRealAudio::SetControls(const kit::WideText& controls) {
    controls_ = kit::FromWide(controls);
    platform_.Trace().push_back(Name() + ".SetControls " + controls_);
}

}  // namespace platform::sim
