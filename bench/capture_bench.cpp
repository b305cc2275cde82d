// A capture of a 5 MB article against copying that page file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

#include "bench/bench_show.h"
#include "kit/files.h"

namespace {

constexpr std::size_t kPageBytes = 5 * 1024 * 1024;
const char kArticle[] = "http://127.0.0.1:18080/news/big.shtml";
const char kSource[] = "c:\\bench\\source.dat";
const char kCopy[] = "c:\\bench\\copy.dat";

// An article page: lines of markup and Chinese text, the body tag near the
// top and no "<BODY", so both tag searches run through the whole page. Two
// variants with lines of different lengths, captured in turn, so that no
// capture finds the last one's lines ready to be reused. In GBK, or in
// UTF-8 (its encoding named by the server alone, as many portals do).
std::string BigPage(int variant, bool utf8 = false) {
    std::string page = "<html>\r\n<head><title>big</title></head>\r\n<body bgcolor=white>\r\n";
    std::string line = utf8 ? "<p>新闻报道 news text of the article, 第一版 line</p>\r\n"
                            : "<p>\xD0\xC2\xCE\xC5\xB1\xA8\xB5\xC0 news text of the article, "
                              "\xB5\xDA\xD2\xBB\xB0\xE6 line</p>\r\n";
    if (variant == 1) line.insert(3, "<a href=http://127.0.0.1:18080/more.shtml>more</a> ");
    while (page.size() + line.size() < kPageBytes) page += line;
    page.resize(kPageBytes, '.');
    return page;
}

// The loader holds the next variant (without a capture).
void NextPage(std::int64_t iteration, bool utf8 = false) {
    static const std::string pages[2] = {BigPage(0), BigPage(1)};
    static const std::string utf8_pages[2] = {BigPage(0, true), BigPage(1, true)};
    if (utf8) {
        bench::BenchShow::Get().LoadInLoader(kArticle, utf8_pages[iteration % 2], "utf-8");
    } else {
        bench::BenchShow::Get().LoadInLoader(kArticle, pages[iteration % 2]);
    }
}

void Copy() {
    const auto bytes = bench::BenchShow::Get().files().ReadFileBytes(kSource);
    bench::BenchShow::Get().files().WriteFileBytes(kCopy, *bytes);
}

void Capture(TForm1& form) {
    form.WebBrowser1DocumentComplete(form.WebBrowser1, u"");
}

void Capture5MB(benchmark::State& state) {
    TForm1& form = bench::BenchShow::Get().form();
    std::int64_t n = 0;
    for (auto _ : state) {
        NextPage(n++);
        const auto start = std::chrono::steady_clock::now();
        Capture(form);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPageBytes));
}
BENCHMARK(Capture5MB)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same page file read and written anew, as a program copies a file.
void Copy5MB(benchmark::State& state) {
    bench::BenchShow::Get().files().WriteFileBytes(kSource, BigPage(0));
    for (auto _ : state) Copy();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPageBytes));
}
BENCHMARK(Copy5MB)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Both in turn within each iteration, so that a busy machine slows both
// alike; medians keep the odd stalled iteration out of the ratio. Argument:
// 0 a GBK page, 1 a UTF-8 page (checked whole, its scroll page marked).
void CaptureOverCopy5MB(benchmark::State& state) {
    TForm1& form = bench::BenchShow::Get().form();
    const bool utf8 = state.range(0) == 1;
    bench::BenchShow::Get().files().WriteFileBytes(kSource, BigPage(0, utf8));
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    std::vector<double> capture, copy;
    std::int64_t n = 0;
    for (auto _ : state) {
        NextPage(n++, utf8);
        const auto t0 = Clock::now();
        Copy();
        const auto t1 = Clock::now();
        Capture(form);
        const auto t2 = Clock::now();
        copy.push_back(ms(t1 - t0));
        capture.push_back(ms(t2 - t1));
    }
    const auto mean = [](const std::vector<double>& values) {
        return std::accumulate(values.begin(), values.end(), 0.0) /
               static_cast<double>(values.size());
    };
    state.counters["copy_ms"] = Median(copy);
    state.counters["capture_ms"] = Median(capture);
    state.counters["ratio"] = Median(capture) / Median(copy);
    state.counters["mean_ratio"] = mean(capture) / mean(copy);
}
BENCHMARK(CaptureOverCopy5MB)
    ->ArgName("utf8")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
