// MoveList's two bulk operations on the headless host, each beside the plain program that
// does the same with a std::vector<std::u16string>:
//   - MoveAll: a click of ">>" (then of "<<" at the next iteration, so that every iteration
//     moves the whole list into an empty one): the list widgets' work included, texts copied
//     out of one list, appended to the other, the first cleared. The plain side appends a copy
//     of each text to a second vector and clears the first, also in turn.
//   - LSort: LSort of a list in a shuffled order, through the hidden sorted list box. The plain
//     side is a std::stable_sort of the same shuffled texts with the same case-folding
//     comparison. Both sides put the shuffled order back outside the timing.
// Neither side makes a system call while timed (all in memory; `strace -c` of a run shows
// only the start-up and the output), so the figures compare the work alone. Sizes 8,000,
// 10,000 and 32,000 show the growth (the lists hold at most 32,767 items).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "dremal/controls/lists/move_list.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/host/headless/headless_widgets.h"
#include "dremal/module/classes.h"

namespace {

// Column names of a report: mixed case, digits, a few repeats; 10 to 20 units each.
std::vector<std::u16string> Texts(int64_t n) {
  std::mt19937 rng(static_cast<uint32_t>(n));
  static constexpr char16_t kLetters[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<std::u16string> out;
  out.reserve(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    std::u16string t = u"Column ";
    const size_t length = 3 + rng() % 10;
    for (size_t k = 0; k < length; ++k) t.push_back(kLetters[rng() % 52]);
    t += u" " + dremal::FromUtf8(std::to_string(rng() % 1000));
    out.push_back(std::move(t));
  }
  return out;
}

dremal::Variant AsArray(const std::vector<std::u16string>& texts) {
  dremal::VariantArray a;
  for (const auto& t : texts) a.items.push_back(dremal::Variant::Text(t));
  return dremal::Variant::Array(std::move(a));
}

struct Fixture {
  dremal::headless::HeadlessHost host;
  dremal::MoveList* mv = nullptr;
  Fixture() {
    auto& form = host.NewForm(u"Form1");
    auto& site = form.Place(*dremal::FindControlClass(u"MoveList"), u"mv");
    mv = &dynamic_cast<dremal::MoveList&>(site.control());
  }
  void Click(std::u16string_view name, int16_t index) {
    dynamic_cast<dremal::headless::HeadlessWidgetBase&>(*mv->FindWidget(name, index)).UserClick();
  }
};

void MoveList_MoveAll(benchmark::State& state) {
  Fixture f;
  f.mv->LAddArray(AsArray(Texts(state.range(0))));
  bool rightward = true;
  for (auto _ : state) {
    f.Click(u"cmdMove", rightward ? 0 : 3);
    rightward = !rightward;
  }
  if (f.mv->LListCount() + f.mv->RListCount() != state.range(0)) state.SkipWithError("lost");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Plain_MoveAll(benchmark::State& state) {
  std::vector<std::u16string> left = Texts(state.range(0)), right;
  bool rightward = true;
  for (auto _ : state) {
    auto& from = rightward ? left : right;
    auto& to = rightward ? right : left;
    for (const auto& t : from) to.push_back(t);
    from.clear();
    benchmark::DoNotOptimize(to.data());
    rightward = !rightward;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void MoveList_LSort(benchmark::State& state) {
  Fixture f;
  const dremal::Variant shuffled = AsArray(Texts(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    f.mv->LClear();
    f.mv->LAddArray(shuffled);
    state.ResumeTiming();
    f.mv->LSort();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Plain_StableSort(benchmark::State& state) {
  const std::vector<std::u16string> shuffled = Texts(state.range(0));
  std::vector<std::u16string> texts;
  for (auto _ : state) {
    state.PauseTiming();
    texts = shuffled;
    state.ResumeTiming();
    std::stable_sort(texts.begin(), texts.end(), dremal::LessIgnoreCase{});
    benchmark::DoNotOptimize(texts.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(MoveList_MoveAll)->Arg(8000)->Arg(10000)->Arg(32000);
BENCHMARK(Plain_MoveAll)->Arg(8000)->Arg(10000)->Arg(32000);
BENCHMARK(MoveList_LSort)->Arg(8000)->Arg(10000)->Arg(32000);
BENCHMARK(Plain_StableSort)->Arg(8000)->Arg(10000)->Arg(32000);

BENCHMARK_MAIN();
