// Filling a ListBoxEx of the Qt host with 10,000 items by AddItem (each text measured, the
// extent refreshed after each, as the control does by default), against filling a plain
// QListWidget with the same texts by addItem. Both lists are shown in a window of the same
// size, both start each round by emptying the list, both are given the texts as the caller
// holds them (UTF-16, converted to QString on the way), and both let the window process its
// events once after the fill. Runs offscreen unless QT_QPA_PLATFORM names a platform.
// `strace -c -f` of each side (Release, offscreen): the same start-up calls (fonts, plugins);
// in the loop neither side makes a call but the event loop's wake-ups (8-byte writes to its
// eventfd), of which the control side makes a few dozen more per fill (the list's deferred
// layout is posted after each change), far below a millisecond.
//
//   ./bench/qt_list_bench --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true   (one command line)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <random>
#include <string>
#include <vector>

#include "dremal/controls/lists/list_box_ex.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"

namespace {

constexpr int kItems = 10000;
constexpr int kWidthPixels = 200, kHeightPixels = 300;

// Mixed texts of 1 to 60 characters.
std::vector<std::u16string> Texts() {
  std::vector<std::u16string> out;
  std::mt19937 random(20261219);
  std::uniform_int_distribution<int> length(1, 60);
  for (int i = 0; i < kItems; ++i) {
    out.emplace_back(static_cast<size_t>(length(random)), static_cast<char16_t>(u'a' + i % 26));
  }
  return out;
}

void BM_QtHost_ListBoxExAddItem10000(benchmark::State& state) {
  const std::vector<std::u16string> texts = Texts();
  dremal::qt::QtHost host;
  host.SetUserMode(true);
  dremal::qt::QtForm& form = host.NewForm(u"frmBench", 0, 0, 6000, 6000);
  const float width = dremal::qt::ToTwipsX(host, kWidthPixels),
              height = dremal::qt::ToTwipsY(host, kHeightPixels);
  auto& lb = form.Place<dremal::ListBoxEx>(u"lb", dremal::Rect{0, 0, width, height});
  form.Show();
  QApplication::processEvents();
  for (auto _ : state) {
    lb.Clear();
    for (const std::u16string& t : texts) lb.AddItem(t, std::nullopt);
    QApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_QtHost_ListBoxExAddItem10000)->Unit(benchmark::kMillisecond);

void BM_Baseline_QListWidgetAddItem10000(benchmark::State& state) {
  const std::vector<std::u16string> texts = Texts();
  QWidget window;
  window.resize(400, 400);
  QListWidget list(&window);
  list.setGeometry(0, 0, kWidthPixels, kHeightPixels);
  window.show();
  QApplication::processEvents();
  for (auto _ : state) {
    list.clear();
    for (const std::u16string& t : texts) list.addItem(dremal::qt::ToQString(t));
    QApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Baseline_QListWidgetAddItem10000)->Unit(benchmark::kMillisecond);

}  // namespace
