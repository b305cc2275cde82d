// One extraction pass over a front page of 100,000 lines with 10,000 items.
#include <benchmark/benchmark.h>

#include "bench/bench_show.h"
#include "forms/templates.h"

namespace {

// Every tenth line is a link: i = 5, 15, up to 99,995 gives 10,000 items, each with its own
// address and title.
std::vector<kit::Text> FrontPageLines() {
    std::vector<kit::Text> lines;
    lines.reserve(100'000);
    for (int i = 0; i < 100'000; ++i) {
        if (i % 10 == 5) {
            const std::string n = std::to_string(i);
            lines.push_back("  <li class=t><a href=http://127.0.0.1:18080/news/" + n +
                            ".shtml target=_blank>\xD0\xC2\xCE\xC5" + n + "</a></li>");
        } else {
            lines.push_back("<td class=x>\xB1\xA8\xB5\xC0 some markup of the portal page</td>");
        }
    }
    return lines;
}

// The front page is filled in once, outside the timed loop; the two output lists are reset with
// the clock paused, so only the button's handler is measured.
void ExtractionPass100kLines(benchmark::State& state) {
    TForm1& form = bench::BenchShow::Get().form();
    form.ListBox1->Items().Assign(FrontPageLines());
    for (auto _ : state) {
        state.PauseTiming();
        // Every pass appends; start each from the form's own lists.
        form.ListBox2->Items().Clear();
        form.ListBox4->Items().Assign(forms::HeadlinePageTemplate());
        state.ResumeTiming();
        form.Button2Click(form.Button2);
    }
    // The list was cleared before the last pass, so this counts one pass and not the sum.
    state.counters["items"] = form.ListBox2->Items().Count();
}
// The summary in bench_main.cpp finds this benchmark by its function name.
BENCHMARK(ExtractionPass100kLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
