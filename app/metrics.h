// The show's health as the Prometheus text format, for a node exporter's
// textfile collector: what the show did (kit::ShowStats), how long ago
// it last started an article, whether its windows still draw, and how much
// memory it holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/show_log.h"

namespace app {

// Whether the screen shows a live show: each view meant to move still
// delivers frames, the display is meant to be on, the cycle runs.
struct ViewFrames {
    std::string window;           // "main", "channel"
    std::string view;             // "scroll_display", "ticker", "movie"
    std::int64_t since_frame_ms;  // since the view last delivered a frame
    bool frozen = false;          // meant to move, yet no frame for the stall limit
};
struct RenderHealth {
    std::vector<ViewFrames> views;  // those of the current run of the show
    bool display_on = true;
    bool show_paused = false;  // the cycle switched off by the user
    std::uint64_t blank_screenshots = 0;
    // When the current run of the show began (platform clock): the show hours
    // start it anew, and the age of the last article counts from there.
    std::int64_t run_started_ms = 0;
};

// now_ms is the platform clock the stats were stamped with (milliseconds since
// the program started). Before the first article the age counts from the start,
// so an alert on it also catches a show that never got going.
std::string FormatMetrics(const kit::ShowStats& stats, std::int64_t now_ms,
                          std::uint64_t resident_bytes, const RenderHealth& health = {});

// The program's resident memory in bytes (0 when the system does not say).
std::uint64_t ResidentMemoryBytes();

}  // namespace app
