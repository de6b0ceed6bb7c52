// Creating forms in the Qt host, against creating the same count of plain Qt widgets in one
// window: each run creates the form, shows it and lets it lay out and paint once (the removal of
// the form is not timed). Runs offscreen unless QT_QPA_PLATFORM names a platform.
//
// - NumInputBoxes alone (N = 100, 500, 2,000) against N QLineEdits.
// - A mixed form of N each of NumInputBox, DropDownList, ListBoxEx, BooleanBox, MultiOption
//   (3 options) and MemoBox (N = 100, 1,000) against N each of QLineEdit, QComboBox,
//   QListWidget, QCheckBox, three QRadioButtons in a QGroupBox, and QPlainTextEdit.
//
// Neither side makes a system call of its own in the timed loop (`strace -c -f`: the same
// handful of futex and brk calls of Qt's allocator and event loop on both sides).
//
//   taskset -c 2 ./bench/qt_form_bench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true   (one command line)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bench/qt_bench_support.h"
#include "dremal/controls/choice/boolean_box.h"
#include "dremal/controls/choice/multi_option.h"
#include "dremal/controls/lists/drop_down_combo.h"
#include "dremal/controls/lists/list_box_ex.h"
#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/controls/text/memo_box.h"
#include "dremal/framework/text.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"

namespace {

constexpr int kColumns = 20;
constexpr float kCellWidth = 600, kCellHeight = 300;  // twips: 40 x 20 pixels at 96 per inch
constexpr int kCellPixelsX = 40, kCellPixelsY = 20;
// The mixed form: each control's cell is taller, for a MultiOption's three options.
constexpr float kMixedCellWidth = 1500, kMixedCellHeight = 900;  // 100 x 60 pixels
constexpr int kMixedCellPixelsX = 100, kMixedCellPixelsY = 60;
constexpr int kRadiosPerGroup = 3;

std::vector<std::u16string> Names(const char16_t* prefix, int count) {
  std::vector<std::u16string> names;
  for (int i = 0; i < count; ++i) names.push_back(prefix + dremal::FromUtf8(std::to_string(i)));
  return names;
}

void BM_QtHost_FormOfNumInputBoxes(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  dremal::qt::QtHost host;
  host.SetUserMode(true);
  const dremal::PropertyBag bag;  // every property at its default, as a form file may leave it
  const std::vector<std::u16string> names = Names(u"n", count);
  for (auto _ : state) {
    dremal::qt::QtForm& form = host.NewForm(u"frmBench", 0, 0, kColumns * kCellWidth,
                                            (count / kColumns + 1) * kCellHeight);
    for (int i = 0; i < count; ++i) {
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
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_QtHost_FormOfNumInputBoxes)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", dremal::bench::Fastest);

void BM_Baseline_QLineEdits(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto window = std::make_unique<QWidget>();
    window->resize(kColumns * kCellPixelsX, (count / kColumns + 1) * kCellPixelsY);
    for (int i = 0; i < count; ++i) {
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
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Baseline_QLineEdits)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", dremal::bench::Fastest);

// --- the mixed form ----------------------------------------------------------------------

constexpr int kKinds = 6;

void BM_QtHost_MixedForm(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int cells = count * kKinds;
  dremal::qt::QtHost host;
  host.SetUserMode(true);
  const dremal::PropertyBag defaults;
  dremal::PropertyBag three_options;
  three_options.Put(u"OptionNum", dremal::Variant::Int16(kRadiosPerGroup));
  const std::array<const dremal::ControlClass*, kKinds> classes{
      &dremal::NumInputBox::Class(), &dremal::DropDownList::Class(), &dremal::ListBoxEx::Class(),
      &dremal::BooleanBox::Class(),  &dremal::MultiOption::Class(),  &dremal::MemoBox::Class()};
  const std::vector<std::u16string> names = Names(u"c", cells);
  for (auto _ : state) {
    dremal::qt::QtForm& form = host.NewForm(u"frmBench", 0, 0, kColumns * kMixedCellWidth,
                                            (cells / kColumns + 1) * kMixedCellHeight);
    for (int i = 0; i < cells; ++i) {
      const dremal::qt::Rect r{(i % kColumns) * kMixedCellWidth, (i / kColumns) * kMixedCellHeight,
                               kMixedCellWidth, kMixedCellHeight};
      const dremal::ControlClass& cls = *classes[i % kKinds];
      form.Load(cls, names[i], r, &cls == &dremal::MultiOption::Class() ? three_options : defaults);
    }
    form.Show();
    QApplication::processEvents();
    state.PauseTiming();
    host.DiscardForm(form);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_QtHost_MixedForm)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", dremal::bench::Fastest);

// One plain widget of the kind at `i % kKinds`, in the cell at `at`.
void AddPlainWidget(QWidget* window, int i, const QRect& at) {
  QWidget* w = nullptr;
  switch (i % kKinds) {
    case 0:
      w = new QLineEdit(window);
      break;
    case 1:
      w = new QComboBox(window);
      break;
    case 2:
      w = new QListWidget(window);
      break;
    case 3:
      w = new QCheckBox(window);
      break;
    case 4: {
      auto* group = new QGroupBox(window);
      const int row = at.height() / (kRadiosPerGroup + 1);
      for (int b = 0; b < kRadiosPerGroup; ++b) {
        auto* radio = new QRadioButton(group);
        radio->setGeometry(0, (b + 1) * row / 2 + b * row / 2, at.width(), row);
        if (b == 0) radio->setChecked(true);
      }
      w = group;
      break;
    }
    default:
      w = new QPlainTextEdit(window);
      break;
  }
  w->setGeometry(at);
}

void BM_Baseline_MixedPlainWidgets(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int cells = count * kKinds;
  for (auto _ : state) {
    auto window = std::make_unique<QWidget>();
    window->resize(kColumns * kMixedCellPixelsX, (cells / kColumns + 1) * kMixedCellPixelsY);
    for (int i = 0; i < cells; ++i) {
      AddPlainWidget(window.get(), i,
                     QRect((i % kColumns) * kMixedCellPixelsX, (i / kColumns) * kMixedCellPixelsY,
                           kMixedCellPixelsX, kMixedCellPixelsY));
    }
    window->show();
    QApplication::processEvents();
    state.PauseTiming();
    window.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_Baseline_MixedPlainWidgets)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", dremal::bench::Fastest);

}  // namespace
