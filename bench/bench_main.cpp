// Runs the benchmarks, then prints the speed goals as ratios of the times
// measured in this run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Remembers each benchmark's real time per iteration, in milliseconds.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    // The library hands over finished runs here; they are recorded first and then passed to the
    // base class, which still prints the usual console table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            // Aggregate rows (means, medians over repetitions) and failed runs would overwrite a
            // real measurement under the same name.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            // The adjusted time comes in the benchmark's own unit, which must be milliseconds,
            // microseconds or nanoseconds: 2500 us becomes 2.5 ms.
            const double ms =
                run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond   ? 1.0
                                             : run.time_unit == benchmark::kMicrosecond ? 1e-3
                                                                                        : 1e-6);
            // By function, and by function and arguments ("F/utf8:1").
            std::string key = run.run_name.function_name;
            if (!run.run_name.args.empty()) key += "/" + run.run_name.args;
            // The bare function name keeps the last variant run, so a benchmark with arguments
            // must be read by its full key.
            times[run.run_name.function_name] = times[key] = ms;
            for (const auto& [name, counter] : run.counters) {
                counters[run.run_name.function_name + "." + name] = counter.value;
                counters[key + "." + name] = counter.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> counters;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the program before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& t = reporter.times;
    const auto& c = reporter.counters;
    std::printf("\n");
    // A GBK page and a UTF-8 one (checked whole, its scroll page marked).
    const struct {
        const char* key;
        const char* page;
        double goal;
    } captures[] = {{"CaptureOverCopy5MB/utf8:0", "GBK", 3.0},
                    {"CaptureOverCopy5MB/utf8:1", "UTF-8", 2.5}};
    for (const auto& capture : captures) {
        const std::string key = capture.key;
        // A filter on the command line can leave a variant out. The benchmark sets its four
        // counters together, so finding ratio means the at() calls below cannot throw.
        if (!c.count(key + ".ratio")) continue;
        const double ratio = c.at(key + ".ratio");
        // A ratio of 2.7 meets the GBK goal of 3.0 but would miss the UTF-8 goal of 2.5; equality
        // counts as met.
        std::printf(
            "capture of a 5 MB %s page / copy of that file, taken in turn: %.2f "
            "(medians %.1f ms / %.1f ms; goal: at most %.1f) %s\n",
            capture.page, ratio, c.at(key + ".capture_ms"), c.at(key + ".copy_ms"), capture.goal,
            ratio <= capture.goal ? "met" : "NOT MET");
        std::printf("  the same with means instead of medians: %.2f\n", c.at(key + ".mean_ratio"));
    }
    // Both times are in milliseconds, so the quotient has no unit.
    if (t.count("Capture5MB") && t.count("Copy5MB")) {
        std::printf("capture of a 5 MB page / copy of that file, run apart: %.2f\n",
                    t.at("Capture5MB") / t.at("Copy5MB"));
    }
    // 150 ms prints as 0.75 and is met; exactly 200 ms prints as 1.00 and is not.
    if (t.count("ExtractionPass100kLines")) {
        const double ms = t.at("ExtractionPass100kLines");
        std::printf(
            "extraction pass, 100,000 lines with 10,000 items: %.1f ms = %.2f of 200 ms "
            "(goal: under 1) %s\n",
            ms, ms / 200.0, ms < 200.0 ? "met" : "NOT MET");
    }
    // A missed goal shows only in the text, not in the exit code.
    return 0;
}
