// MultiOption's options in the headless host: a MultiOption placed on a form and given
// `OptionNum` N (1,000, 4,000 and 32,767, the most it takes), in rows of 40, the work of
// creating and laying out its N option buttons; the form is removed outside the timing. The
// time per option is the figure to read ("per_option", in microseconds). No system call is
// made: the headless host keeps its widgets in memory.
//
//   taskset -c 2 ./bench/multi_option_bench --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true   (one command line)
#include <benchmark/benchmark.h>

#include <cstdint>

#include "dremal/controls/choice/multi_option.h"
#include "dremal/host/headless/headless_host.h"

namespace {

constexpr int16_t kPerLine = 40;
constexpr float kButtonWidth = 1300, kButtonHeight = 250;  // twips, the layout's defaults

void BM_MultiOption_OptionNum(benchmark::State& state) {
  const auto n = static_cast<int16_t>(state.range(0));
  dremal::headless::HeadlessHost host;
  host.SetUserMode(false);
  const float width = kPerLine * kButtonWidth + 240;
  const float height = static_cast<float>(n / kPerLine + 1) * 2 * kButtonHeight + 480;
  for (auto _ : state) {
    auto& form = host.NewForm(u"frmBench");
    auto& m = form.Place<dremal::MultiOption>(u"m1", dremal::Rect{0, 0, width, height});
    m.SetOptionNumPerLine(kPerLine);
    m.SetOptionNum(n);
    state.PauseTiming();
    host.DiscardForm(form);
    state.ResumeTiming();
  }
  state.counters["per_option"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MultiOption_OptionNum)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
