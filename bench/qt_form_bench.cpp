// Creating a form of 500 NumInputBoxes in the Qt host, against creating 500 plain QLineEdits in
// one window: each run creates the form, shows it and lets it lay out and paint once (the
// removal of the form is not timed). Runs offscreen unless QT_QPA_PLATFORM names a platform.
// On a busy machine compare the fastest repetitions ("_min"):
//
//   ./bench/qt_form_bench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/qt_bench_support.h"
#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/framework/text.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"

namespace {

constexpr int kControls = 500;
constexpr int kColumns = 20;
constexpr float kCellWidth = 600, kCellHeight = 300;  // twips: 40 x 20 pixels at 96 per inch
constexpr int kCellPixelsX = 40, kCellPixelsY = 20;

void BM_QtHost_FormOf500NumInputBoxes(benchmark::State& state) {
  dremal::qt::QtHost host;
  host.SetUserMode(true);
  const dremal::PropertyBag bag;  // every property at its default, as a form file may leave it
  std::vector<std::u16string> names;
  for (int i = 0; i < kControls; ++i) names.push_back(u"n" + dremal::FromUtf8(std::to_string(i)));
  for (auto _ : state) {
    dremal::qt::QtForm& form = host.NewForm(u"frmBench", 0, 0, kColumns * kCellWidth,
                                            (kControls / kColumns) * kCellHeight);
    for (int i = 0; i < kControls; ++i) {
      const dremal::qt::Rect r{(i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight,
                               kCellWidth, kCellHeight};
      form.Load(dremal::NumInputBox::Class(), names[i], r, bag);
    }
    form.Show();
    QApplication::processEvents();
    state.PauseTiming();
    host.DiscardForm(form);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_QtHost_FormOf500NumInputBoxes)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", dremal::bench::Fastest);

void BM_Baseline_500QLineEdits(benchmark::State& state) {
  for (auto _ : state) {
    auto window = std::make_unique<QWidget>();
    window->resize(kColumns * kCellPixelsX, (kControls / kColumns) * kCellPixelsY);
    for (int i = 0; i < kControls; ++i) {
      auto* edit = new QLineEdit(window.get());
      edit->setGeometry((i % kColumns) * kCellPixelsX, (i / kColumns) * kCellPixelsY, kCellPixelsX,
                        kCellPixelsY);
    }
    window->show();
    QApplication::processEvents();
    state.PauseTiming();
    window.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_Baseline_500QLineEdits)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", dremal::bench::Fastest);

}  // namespace
