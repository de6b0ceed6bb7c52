// The option layout of a MultiOption of N buttons in the Qt host, against creating and placing N
// plain QRadioButtons in a QGroupBox: each run makes the window, the frame and the N buttons in
// rows of 40, shows it and lets it lay out and paint once (the removal is not timed). N is 1,000
// and 4,000. Runs offscreen unless QT_QPA_PLATFORM names a platform; compare the fastest
// repetitions ("_min") of one interleaved run:
//
//   taskset -c 2 ./bench/qt_multi_option_bench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true          (one command line)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "bench/qt_bench_support.h"
#include "dremal/controls/choice/multi_option.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"

namespace {

constexpr int kPerLine = 40;
// Twips of the layout's defaults, and their pixels at 15 twips per pixel.
constexpr float kButtonWidth = 1300, kButtonHeight = 250;
constexpr int kButtonPixelsX = 87, kButtonPixelsY = 17;
constexpr int kLeftPixels = 8, kTopPixels = 16;

void BM_QtHost_MultiOptionLayout(benchmark::State& state) {
  const auto n = static_cast<int16_t>(state.range(0));
  dremal::qt::QtHost host;
  host.SetUserMode(false);
  const float width = kPerLine * kButtonWidth + 240;
  const float height = (n / kPerLine + 1) * 2 * kButtonHeight + 480;
  for (auto _ : state) {
    dremal::qt::QtForm& form = host.NewForm(u"frmBench", 0, 0, width, height);
    auto& m = form.Place<dremal::MultiOption>(u"m1", dremal::Rect{0, 0, width, height});
    m.SetOptionNumPerLine(kPerLine);
    m.SetOptionNum(n);
    form.Show();
    QApplication::processEvents();
    state.PauseTiming();
    host.DiscardForm(form);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_QtHost_MultiOptionLayout)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", dremal::bench::Fastest);

void BM_Baseline_QRadioButtons(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const int width = kPerLine * kButtonPixelsX + 16;
  const int height = (n / kPerLine + 1) * 2 * kButtonPixelsY + 32;
  for (auto _ : state) {
    auto window = std::make_unique<QWidget>();
    window->resize(width, height);
    auto* frame = new QGroupBox(window.get());
    frame->setGeometry(0, 0, width, height);
    for (int i = 0; i < n; ++i) {
      auto* b = new QRadioButton(frame);
      b->setGeometry(kLeftPixels + (i % kPerLine) * kButtonPixelsX,
                     kTopPixels + (i / kPerLine) * 2 * kButtonPixelsY, kButtonPixelsX,
                     kButtonPixelsY);
      b->setText(QString());
      b->setVisible(true);
    }
    qobject_cast<QRadioButton*>(frame->children().first())->setChecked(true);
    window->show();
    QApplication::processEvents();
    state.PauseTiming();
    window.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Baseline_QRadioButtons)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", dremal::bench::Fastest);

}  // namespace
