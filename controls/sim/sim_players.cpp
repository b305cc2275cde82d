/*
 * Records what is asked of a movie or clip player and plays nothing: calls set plain fields that
 * the getters hand back. Loads, source changes and requested stops also add a line to the
 * platform's trace, in call order; starts and frame changes do not. The platform is held by
 * reference and must outlive the players.
 */
#include "controls/sim/sim_players.h"

#include "kit/sim/sim_platform.h"

namespace controls::sim {

SimShockwaveFlash::SimShockwaveFlash(kit::TForm* owner, kit::Text name,
                                     kit::sim::SimPlatform& platform)
    : TShockwaveFlash(owner, std::move(name)), platform_(platform) {}

void SimShockwaveFlash::SetMovie(const kit::Text& path) {
    movie_ = path;
    loaded_.push_back(path);
    frame_ = 1;
    // With PlayOnLoad at its default, false, a new movie holds on frame 1 until Play or
    // SetPlaying(true).
    playing_ = PlayOnLoad;
    platform_.Trace().push_back(Name() + ".Movie " + path);
}

void SimShockwaveFlash::SetPlaying(bool playing) { playing_ = playing; }
void SimShockwaveFlash::Play() { playing_ = true; }

void SimShockwaveFlash::StopPlay() {
    playing_ = false;
    platform_.Trace().push_back(Name() + ".StopPlay");
}

void SimShockwaveFlash::SetFrameNum(int frame) { frame_ = frame; }

void SimShockwaveFlash::StopByItself() {
    // The count comes from SetFrameCount and survives SetMovie; unset, it is 0.
    frame_ = total_frames_;
    playing_ = false;
}

SimRealAudio::SimRealAudio(kit::TForm* owner, kit::Text name, kit::sim::SimPlatform& platform)
    : TRealAudio(owner, std::move(name)), platform_(platform) {}

void SimRealAudio::DoStop() {
    playing_ = false;
    platform_.Trace().push_back(Name() + ".DoStop");
}

void SimRealAudio::SetSource(const kit::WideText& source) {
    source_ = kit::FromWide(source);
    platform_.Trace().push_back(Name() + ".SetSource " + source_);
}

void SimRealAudio::DoPlay() { playing_ = true; }

void SimRealAudio::SetControls(const kit::WideText& controls) {
    controls_ = kit::FromWide(controls);
}

}  // namespace controls::sim
