// The show's health as the Prometheus text format, for a node exporter's
// textfile collector: what the show did (kit::CurrentShowStats), how long ago
// it last started an article, and how much memory it holds.
#pragma once

#include <cstdint>
#include <string>

#include "kit/show_log.h"

namespace app {

// now_ms is the platform clock the stats were stamped with (milliseconds since
// the program started). Before the first article the age counts from the start,
// so an alert on it also catches a show that never got going.
std::string FormatMetrics(const kit::ShowStats& stats, std::int64_t now_ms,
                          std::uint64_t resident_bytes);

// The program's resident memory in bytes (0 when the system does not say).
std::uint64_t ResidentMemoryBytes();

}  // namespace app
