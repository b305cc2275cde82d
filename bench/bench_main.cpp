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
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const double ms =
                run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond   ? 1.0
                                             : run.time_unit == benchmark::kMicrosecond ? 1e-3
                                                                                        : 1e-6);
            times[run.run_name.function_name] = ms;
            for (const auto& [name, counter] : run.counters) {
                counters[run.run_name.function_name + "." + name] = counter.value;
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
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& t = reporter.times;
    const auto& c = reporter.counters;
    std::printf("\n");
    if (c.count("CaptureOverCopy5MB.ratio")) {
        const double ratio = c.at("CaptureOverCopy5MB.ratio");
        std::printf(
            "capture of a 5 MB page / copy of that file, taken in turn: %.2f "
            "(medians %.1f ms / %.1f ms; goal: at most 3) %s\n",
            ratio, c.at("CaptureOverCopy5MB.capture_ms"), c.at("CaptureOverCopy5MB.copy_ms"),
            ratio <= 3.0 ? "met" : "NOT MET");
    }
    if (c.count("CaptureOverCopy5MB.mean_ratio")) {
        std::printf("  the same with means instead of medians: %.2f\n",
                    c.at("CaptureOverCopy5MB.mean_ratio"));
    }
    if (t.count("Capture5MB") && t.count("Copy5MB")) {
        std::printf("capture of a 5 MB page / copy of that file, run apart: %.2f\n",
                    t.at("Capture5MB") / t.at("Copy5MB"));
    }
    if (t.count("ExtractionPass100kLines")) {
        const double ms = t.at("ExtractionPass100kLines");
        std::printf(
            "extraction pass, 100,000 lines with 10,000 items: %.1f ms = %.2f of 200 ms "
            "(goal: under 1) %s\n",
            ms, ms / 200.0, ms < 200.0 ? "met" : "NOT MET");
    }
    return 0;
}
