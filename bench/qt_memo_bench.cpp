// Setting a 1 MB text into a MemoBox in the Qt host (four boxes kept in step, each a
// QPlainTextEdit, the one of its scroll bar setting shown), against one
// QPlainTextEdit::setPlainText of the same text. Both sides alternate between two texts of the same
// size, so that every set changes the text, and let the window process its events once. Runs
// offscreen unless QT_QPA_PLATFORM names a platform.
//
//   taskset -c 2 ./bench/qt_memo_bench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true   (one command line)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "bench/qt_bench_support.h"
#include "dremal/controls/text/memo_box.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"

namespace {

constexpr size_t kTextUnits = 1 << 20;
constexpr size_t kLineUnits = 78;  // and "\r\n"

// About 1 MB of lines of `fill`, each ended by "\r\n".
std::u16string BigText(char16_t fill) {
  std::u16string t;
  t.reserve(kTextUnits);
  while (t.size() + kLineUnits + 2 <= kTextUnits) t.append(kLineUnits, fill).append(u"\r\n");
  return t;
}

void BM_QtHost_MemoBoxSetText1MB(benchmark::State& state) {
  dremal::qt::QtHost host;
  host.SetUserMode(true);
  dremal::qt::QtForm& form = host.NewForm(u"frmBench", 0, 0, 6000, 4500);
  // Loaded as a form file leaves it (every property at its default): the box of its scroll bar
  // setting is shown, the other three hidden. (A MemoBox just placed in a design shows all
  // four, stacked.)
  auto& memo =
      static_cast<dremal::MemoBox&>(form.Load(dremal::MemoBox::Class(), u"m1",
                                              dremal::Rect{0, 0, 5000, 3000}, dremal::PropertyBag{})
                                        .control());
  form.Show();
  QApplication::processEvents();
  const std::array<std::u16string, 2> texts{BigText(u'a'), BigText(u'b')};
  size_t n = 0;
  for (auto _ : state) {
    memo.SetText(texts[n++ % 2]);
    QApplication::processEvents();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * texts[0].size() * 2));
}
BENCHMARK(BM_QtHost_MemoBoxSetText1MB)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", dremal::bench::Fastest);

void BM_Baseline_QPlainTextEditSetPlainText1MB(benchmark::State& state) {
  QPlainTextEdit edit;
  edit.resize(333, 200);
  edit.show();
  QApplication::processEvents();
  // The same texts, given as the caller holds them: a conversion and the line ends.
  const std::array<std::u16string, 2> texts{BigText(u'a'), BigText(u'b')};
  size_t n = 0;
  for (auto _ : state) {
    QString shown = dremal::qt::ToQString(texts[n++ % 2]);
    shown.remove(QLatin1Char('\r'));
    edit.setPlainText(shown);
    QApplication::processEvents();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * texts[0].size() * 2));
}
BENCHMARK(BM_Baseline_QPlainTextEditSetPlainText1MB)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", dremal::bench::Fastest);

}  // namespace
