/*
 * Builds the report as one string from the counts, times and health passed in, without reading a
 * clock or the system. Each metric gets its two header lines from Family, followed directly by its
 * samples, as the text format wants a metric's lines together. ResidentMemoryBytes asks the system
 * separately, so that formatting depends on its arguments alone.
 */
#include "app/metrics.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace app {

namespace {

using kit::ShowEvent;

struct Counter {
    ShowEvent event;
    const char* name;
    const char* help;
};

// The loop in FormatMetrics prints a family for each row, so a further counter needs just a row
// here. Monitoring finds a series by its name; renaming one starts a new series.
constexpr Counter kCounters[] = {
    {ShowEvent::ArticleStarted, "newstv_articles_started_total",
     "Articles the show sent its loader to."},
    {ShowEvent::ArticleShown, "newstv_articles_shown_total",
     "Captured articles handed to the scroll display."},
    {ShowEvent::ArticleEnded, "newstv_articles_ended_total",
     "Articles that scrolled to their end."},
    {ShowEvent::PageTooShort, "newstv_pages_too_short_total",
     "Captured pages too short to be shown."},
    {ShowEvent::RendererRestarted, "newstv_renderers_restarted_total",
     "Web views whose renderer ended abnormally and was brought back."},
    {ShowEvent::PopupClosed, "newstv_popups_closed_total", "Pop-up windows closed."},
    {ShowEvent::MoviePlayed, "newstv_movies_played_total", "Movies and clips the channel started."},
    {ShowEvent::DownloadStored, "newstv_downloads_stored_total",
     "Requested movies downloaded and stored."},
    {ShowEvent::DownloadRefused, "newstv_downloads_refused_total",
     "Download requests refused or failed."},
};

// Label values escape backslash, double quote and line feed.
std::string LabelValue(const std::string& value) {
    // Escaping in a single pass keeps the added backslashes from being escaped again: a"b becomes
    // a\"b.
    std::string escaped;
    for (const char c : value) {
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '"') {
            escaped += "\\\"";
        } else if (c == '\n') {
            escaped += "\\n";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Both per-view gauges share these labels, so their samples can be matched; the pair of window and
// view must be unique, or a series would appear twice.
std::string ViewLabels(const ViewFrames& view) {
    return "{window=\"" + LabelValue(view.window) + "\",view=\"" + LabelValue(view.view) + "\"}";
}

// help is written unescaped, so it must hold no line feed or backslash.
void Family(std::string& out, const char* name, const char* type, const char* help) {
    out += std::string("# HELP ") + name + " " + help + "\n";
    out += std::string("# TYPE ") + name + " " + type + "\n";
}

std::string Seconds(std::int64_t ms) {
    // 1500 gives 1.500; the longest 64-bit value needs 21 characters, so 32 are enough.
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(ms) / 1000.0);
    return text;
}

}  // namespace

std::string FormatMetrics(const kit::ShowStats& stats, std::int64_t now_ms,
                          std::uint64_t resident_bytes, const RenderHealth& health) {
    std::string out;
    for (const Counter& counter : kCounters) {
        Family(out, counter.name, "counter", counter.help);
        // A count of zero is printed too, so the series exists before its first event.
        out += std::string(counter.name) + " " + std::to_string(stats.Count(counter.event)) + "\n";
    }
    Family(out, "newstv_entries_passed_over_total", "counter",
           "Playlist entries and loads the show gave up, by reason.");
    // With no reasons yet, the family is just its header lines.
    for (const auto& [reason, count] : stats.passed_over_by_reason) {
        out += "newstv_entries_passed_over_total{reason=\"" + LabelValue(reason) + "\"} " +
               std::to_string(count) + "\n";
    }
    // The later start wins: with the last article at 45000, a run begun at 60000 and now at 90500,
    // the age is 30.500 rather than 45.500, so a break between runs does not look like a stall.
    const std::int64_t since = std::max(stats.last_article_start_ms, health.run_started_ms);
    Family(out, "newstv_seconds_since_last_article_start", "gauge",
           "Seconds since the show last started an article (since the show's run started, "
           "before its first).");
    out += "newstv_seconds_since_last_article_start " + Seconds(now_ms - since) + "\n";
    Family(out, "newstv_seconds_since_last_frame", "gauge",
           "Seconds since the view of the window last delivered a new frame to the screen.");
    // since_frame_ms is already an age, so it is not taken from now_ms.
    for (const ViewFrames& view : health.views) {
        out += "newstv_seconds_since_last_frame" + ViewLabels(view) + " " +
               Seconds(view.since_frame_ms) + "\n";
    }
    Family(out, "newstv_window_frozen", "gauge",
           "1 while a view meant to move has delivered no frame for a minute.");
    for (const ViewFrames& view : health.views) {
        out += "newstv_window_frozen" + ViewLabels(view) + " " + (view.frozen ? "1" : "0") + "\n";
    }
    Family(out, "newstv_display_on", "gauge", "1 while the display is meant to be on.");
    out += std::string("newstv_display_on ") + (health.display_on ? "1" : "0") + "\n";
    Family(out, "newstv_show_paused", "gauge", "1 while the user has switched the cycle off.");
    out += std::string("newstv_show_paused ") + (health.show_paused ? "1" : "0") + "\n";
    Family(out, "newstv_blank_screenshots_total", "counter",
           "Screenshots in which a window was a single colour nearly all over.");
    out += "newstv_blank_screenshots_total " + std::to_string(health.blank_screenshots) + "\n";
    Family(out, "newstv_uptime_seconds", "gauge", "Seconds since the program started.");
    // The clock starts with the program, so its reading is the uptime.
    out += "newstv_uptime_seconds " + Seconds(now_ms) + "\n";
    Family(out, "newstv_resident_memory_bytes", "gauge", "Resident memory of the program.");
    out += "newstv_resident_memory_bytes " + std::to_string(resident_bytes) + "\n";
    return out;
}

std::uint64_t ResidentMemoryBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    // The second field is the resident size in pages; if either number cannot be read, the result
    // is 0.
    if (!(statm >> size >> resident)) return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    // 2560 pages of 4096 bytes give 10485760; 4096 also stands in when sysconf fails.
    return resident * static_cast<std::uint64_t>(page > 0 ? page : 4096);
}

}  // namespace app
