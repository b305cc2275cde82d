// The metrics file's text: what the show noted, in the Prometheus text format.
#include <gtest/gtest.h>

#include "app/metrics.h"
#include "kit/application.h"
#include "kit/show_log.h"
#include "platform/sim/sim_platform.h"
#include "support/prometheus_text.h"

namespace {

using kit::ShowEvent;

// The stats outlive a single note, so they are reset on both sides of each test to keep counts
// from leaking between tests. Members are built before the constructor body and destroyed after
// the destructor body, so both resets run while the application exists.
class Metrics : public ::testing::Test {
  protected:
    Metrics() { kit::ResetShowStats(); }
    ~Metrics() override { kit::ResetShowStats(); }

    // What the show notes is counted in the running application's stats.
    platform::sim::SimPlatform sim_;
    // Declared after the platform because it is built from a reference to it; the reverse order
    // would hand over an object not yet constructed.
    kit::TApplication application_{sim_};
};

TEST_F(Metrics, CountsWhatTheShowNotedAsPrometheusText) {
    // Started and shown get different counts, 3 and 2, so two counters swapped in the output would
    // not pass.
    for (int i = 0; i < 3; ++i) kit::NoteShow(ShowEvent::ArticleStarted, "article");
    for (int i = 0; i < 2; ++i) kit::NoteShow(ShowEvent::ArticleShown, "article");
    kit::NoteShow(ShowEvent::EntryPassedOver, "entry", "load-failed");
    kit::NoteShow(ShowEvent::EntryPassedOver, "entry", "load-failed");
    kit::NoteShow(ShowEvent::EntryPassedOver, "entry", "watchdog");
    kit::NoteShow(ShowEvent::RendererRestarted, "WebBrowser2");
    kit::NoteShow(ShowEvent::PopupClosed, "pop");
    kit::NoteShow(ShowEvent::MoviePlayed, "a.swf");
    kit::NoteShow(ShowEvent::DownloadStored, "b.swf");
    // The reason "bad-name" goes in with the note, but the refused total expected below carries no
    // reason label, unlike the passed-over entries.
    kit::NoteShow(ShowEvent::DownloadRefused, "../c.swf", "bad-name");

    // Time goes in as milliseconds and comes out as seconds, 125500 becoming 125.5; memory goes in
    // and out as bytes.
    const std::string text = app::FormatMetrics(kit::CurrentShowStats(), 125500, 52428800);
    const auto parsed = testing_support::ParsePrometheusText(text);
    ASSERT_EQ(parsed.error, "") << text;
    const std::map<std::string, double> expected = {
        {"newstv_articles_started_total", 3},
        {"newstv_articles_shown_total", 2},
        {"newstv_articles_ended_total", 0},
        {"newstv_pages_too_short_total", 0},
        {"newstv_entries_passed_over_total{reason=\"load-failed\"}", 2},
        {"newstv_entries_passed_over_total{reason=\"watchdog\"}", 1},
        {"newstv_renderers_restarted_total", 1},
        {"newstv_popups_closed_total", 1},
        {"newstv_movies_played_total", 1},
        {"newstv_downloads_stored_total", 1},
        {"newstv_downloads_refused_total", 1},
        // The articles started at the simulator's time 0: counted from then.
        {"newstv_seconds_since_last_article_start", 125.5},
        // No rendering health given: the display counts as on, the show as running.
        {"newstv_display_on", 1},
        {"newstv_show_paused", 0},
        {"newstv_blank_screenshots_total", 0},
        {"newstv_uptime_seconds", 125.5},
        {"newstv_resident_memory_bytes", 52428800},
    };
    // The whole map is compared, so an extra series fails as well as a missing one. Counters
    // nothing was noted for, such as the ended articles, must still be written with 0.
    EXPECT_EQ(parsed.samples, expected) << text;
    EXPECT_EQ(parsed.types.at("newstv_articles_shown_total"), "counter");
    EXPECT_EQ(parsed.types.at("newstv_entries_passed_over_total"), "counter");
    EXPECT_EQ(parsed.types.at("newstv_seconds_since_last_article_start"), "gauge");
    EXPECT_EQ(parsed.types.at("newstv_resident_memory_bytes"), "gauge");
}

TEST_F(Metrics, AgeOfTheLastArticleAndReasonsThatNeedEscaping) {
    kit::ShowStats stats;
    stats.last_article_start_ms = 60000;
    // The reason holds the three characters the text format escapes in a label value: a double
    // quote, a backslash and a line feed.
    stats.passed_over_by_reason["say \"no\"\\now\nthen"] = 4;
    // 660250 - 60000 is 600250 ms, or 600.25 s. That fraction is exact in binary, so the plain
    // equality check below holds.
    const std::string text = app::FormatMetrics(stats, 660250, 0);
    const auto parsed = testing_support::ParsePrometheusText(text);
    ASSERT_EQ(parsed.error, "") << text;
    EXPECT_EQ(parsed.samples.at("newstv_seconds_since_last_article_start"), 600.25);
    // The reader undoes the escapes, so its key holds the raw quotes, backslash and line feed.
    EXPECT_EQ(
        parsed.samples.at("newstv_entries_passed_over_total{reason=\"say \"no\"\\now\nthen\"}"), 4);
    // Looks at the written text itself, since the check through the reader shows what the escapes
    // decode to, not how they were written.
    EXPECT_NE(text.find(R"(reason="say \"no\"\\now\nthen")"), std::string::npos) << text;
}

TEST_F(Metrics, ARunStartedAfterTheLastArticleCountsFromItsStart) {
    // The show hours ended one run and began another at 500 s.
    kit::ShowStats stats;
    stats.last_article_start_ms = 60000;
    app::RenderHealth health;
    health.run_started_ms = 500000;
    // Captures by reference, so the change to the stats between the two checks is seen by the
    // second call.
    auto age = [&](std::int64_t now) {
        return testing_support::ParsePrometheusText(app::FormatMetrics(stats, now, 0, health))
            .samples.at("newstv_seconds_since_last_article_start");
    };
    // The later of the two starts counts: 530000 - 500000 gives 30 s, where the old article at
    // 60000 would have given 470 s and looked like a stalled show.
    EXPECT_EQ(age(530000), 30);
    stats.last_article_start_ms = 540000;  // the new run's first article
    // Now the article is later than the run's start, so the age is 550000 - 540000, or 10 s, and
    // not the 50 s since the run began.
    EXPECT_EQ(age(550000), 10);
}

TEST_F(Metrics, RenderingHealthPerViewAndTheShowsState) {
    app::RenderHealth health;
    // Each view gives its window, its name, the milliseconds since its last frame and whether it
    // is frozen. Two views share the window "main", so the samples need both labels to stay apart.
    health.views = {{"main", "scroll_display", 61250, true},
                    {"main", "ticker", 1500, false},
                    {"channel", "movie", 0, false}};
    health.display_on = true;
    health.show_paused = true;
    health.blank_screenshots = 3;
    const std::string text = app::FormatMetrics(kit::CurrentShowStats(), 90000, 0, health);
    const auto parsed = testing_support::ParsePrometheusText(text);
    ASSERT_EQ(parsed.error, "") << text;
    const std::map<std::string, double> expected = {
        {"newstv_seconds_since_last_frame{window=\"main\",view=\"scroll_display\"}", 61.25},
        {"newstv_seconds_since_last_frame{window=\"main\",view=\"ticker\"}", 1.5},
        {"newstv_seconds_since_last_frame{window=\"channel\",view=\"movie\"}", 0},
        // The article is frozen while the ticker moves: the view says so.
        {"newstv_window_frozen{window=\"main\",view=\"scroll_display\"}", 1},
        {"newstv_window_frozen{window=\"main\",view=\"ticker\"}", 0},
        {"newstv_window_frozen{window=\"channel\",view=\"movie\"}", 0},
        {"newstv_display_on", 1},
        {"newstv_show_paused", 1},
        {"newstv_blank_screenshots_total", 3},
    };
    // Checks the listed series alone, because the text also carries the counters and the uptime.
    // The count is asserted first, so a missing series is named with the full text instead of
    // ending in an exception from at().
    for (const auto& [series, value] : expected) {
        ASSERT_EQ(parsed.samples.count(series), 1u) << series << "\n" << text;
        EXPECT_EQ(parsed.samples.at(series), value) << series;
    }
    EXPECT_EQ(parsed.types.at("newstv_seconds_since_last_frame"), "gauge");
    EXPECT_EQ(parsed.types.at("newstv_blank_screenshots_total"), "counter");

    // Before any view is watched (and outside the hours, when no run has
    // windows) the families are there, without samples.
    app::RenderHealth asleep;
    // The pause flag is left at its default, which the last check below expects to be written as
    // 0.
    asleep.display_on = false;
    const auto bare = testing_support::ParsePrometheusText(
        app::FormatMetrics(kit::CurrentShowStats(), 0, 0, asleep));
    ASSERT_EQ(bare.error, "");
    // The type line must be there even with no views, so the family is looked up among the types
    // and not among the samples.
    EXPECT_EQ(bare.types.count("newstv_seconds_since_last_frame"), 1u);
    EXPECT_EQ(bare.samples.at("newstv_display_on"), 0);
    EXPECT_EQ(bare.samples.at("newstv_show_paused"), 0);
}

// The tests above trust an empty error from this reader, so it has to be strict itself: each text
// here must give some error, whatever its wording.
TEST(MetricsReader, RefusesWhatACollectorWouldRefuse) {
    const char* bad[] = {
        "x 1",                                      // no line feed at the end
        "1x 1\n",                                   // name
        "x{a=\"1} 1\n",                             // unclosed label value
        "x{a=1} 1\n",                               // unquoted label value
        "x{a=\"\\t\"} 1\n",                         // unknown escape
        "x one\n",                                  // value
        "x\n",                                      // no value
        "x 1\ny 1\nx 2\n",                          // samples apart
        "x 1\nx 2\n",                               // the same series twice
        "# TYPE x counter\n# TYPE x gauge\nx 1\n",  // two types
        "x 1\n# TYPE x counter\n",                  // type after samples
        "# TYPE x meter\nx 1\n",                    // no such type
    };
    for (const char* text : bad) {
        EXPECT_NE(testing_support::ParsePrometheusText(text).error, "") << text;
    }
    // Covers what must be accepted: one family with two label sets, an exponent (4e3 is 4000), a
    // blank line, and a family without a type line whose sample ends in a timestamp.
    const auto good = testing_support::ParsePrometheusText(
        "# HELP x_total Things.\n# TYPE x_total counter\nx_total{a=\"1\",b=\"2\"} 3\n"
        "x_total{a=\"2\"} 4e3\n\ny -1.5 1700000000000\n");
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.samples.at("x_total{a=\"1\",b=\"2\"}"), 3);
    EXPECT_EQ(good.samples.at("x_total{a=\"2\"}"), 4000);
    EXPECT_EQ(good.samples.at("y"), -1.5);
}

TEST(ResidentMemory, TheProgramHoldsSomeMemory) {
    // The bound of 1 MiB catches a zero as well as a wrong unit: 8 MiB reported in KiB would read
    // 8192 and fail.
    EXPECT_GT(app::ResidentMemoryBytes(), 1024u * 1024u);
}

}  // namespace
