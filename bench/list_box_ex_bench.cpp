// A ListBoxEx in the headless host filled by AddItem with 8,000 and 32,000 items of mixed widths
// (1 to 80 characters, in a shuffled order), then emptied one by one, each time removing the
// widest item left. Removing the widest item is what makes the control find the next widest:
// its kept widths answer that without measuring every remaining item again, so the time should
// grow with the count, not with its square (32,000 / 8,000 under 5).
//
// The index of each removal (where the widest item left sits at that moment) is worked out
// before the timed loop; nothing but the control's AddItem and RemoveItem is timed. No system
// call is made: the headless host measures and lists in memory.
//
// AddItem alone (8,000 and 32,000 of the same items, the list cleared outside the timing) is
// set beside a plain loop doing the same text handling: each text copied in, checked for a lone
// surrogate, measured as the headless host measures (its narrow bytes and the terminating
// zero), and stored with its width.
//
//   ./bench/list_box_ex_bench --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true   (one command line)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "dremal/controls/lists/list_box_ex.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/module/classes.h"
#include "dremal/platform/narrow_text.h"

namespace {

constexpr int kMaxLength = 80;

struct Plan {
  std::vector<std::u16string> items;  // in the order they are added
  std::vector<int16_t> removals;      // the index removed at each step, widest first
};

// Mixed widths in a shuffled order; the removal indexes counted with a Fenwick tree of the
// items still present.
Plan MakePlan(int count) {
  Plan p;
  std::mt19937 random(20261219);
  std::uniform_int_distribution<int> length(1, kMaxLength);
  for (int i = 0; i < count; ++i) {
    p.items.emplace_back(static_cast<size_t>(length(random)), static_cast<char16_t>(u'a' + i % 26));
  }
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return p.items[static_cast<size_t>(a)].size() > p.items[static_cast<size_t>(b)].size();
  });
  std::vector<int> tree(static_cast<size_t>(count) + 1, 0);
  const auto add = [&](int at, int v) {
    for (int i = at + 1; i <= count; i += i & -i) tree[static_cast<size_t>(i)] += v;
  };
  const auto before = [&](int at) {
    int sum = 0;
    for (int i = at; i > 0; i -= i & -i) sum += tree[static_cast<size_t>(i)];
    return sum;
  };
  for (int i = 0; i < count; ++i) add(i, 1);
  for (int at : order) {
    p.removals.push_back(static_cast<int16_t>(before(at)));
    add(at, -1);
  }
  return p;
}

void BM_ListBoxEx_FillThenEmptyFromTheWidest(benchmark::State& state) {
  const Plan plan = MakePlan(static_cast<int>(state.range(0)));
  dremal::headless::HeadlessHost host;
  auto& form = host.NewForm(u"frmBench");
  auto& lb = dynamic_cast<dremal::ListBoxEx&>(
      form.Place(*dremal::FindControlClass(u"ListBoxEx"), u"lb").control());
  for (auto _ : state) {
    for (const std::u16string& item : plan.items) lb.AddItem(item, std::nullopt);
    for (int16_t at : plan.removals) lb.RemoveItem(at);
    if (lb.ListCount() != 0) state.SkipWithError("the list is not empty");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListBoxEx_FillThenEmptyFromTheWidest)
    ->Arg(8000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond);

void BM_ListBoxEx_AddItem(benchmark::State& state) {
  const Plan plan = MakePlan(static_cast<int>(state.range(0)));
  dremal::headless::HeadlessHost host;
  auto& form = host.NewForm(u"frmBench");
  auto& lb = dynamic_cast<dremal::ListBoxEx&>(
      form.Place(*dremal::FindControlClass(u"ListBoxEx"), u"lb").control());
  for (auto _ : state) {
    for (const std::u16string& item : plan.items) lb.AddItem(item, std::nullopt);
    state.PauseTiming();
    lb.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListBoxEx_AddItem)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

// The headless measurement: bytes of the narrow text, a surrogate unit counting two.
int32_t PlainMeasure(std::u16string_view text) {
  int32_t bytes = 0;
  for (char16_t c : text)
    bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : (c >= 0xD800 && c < 0xE000) ? 2 : 3;
  return bytes;
}

void BM_Plain_AddItem(benchmark::State& state) {
  const Plan plan = MakePlan(static_cast<int>(state.range(0)));
  std::vector<std::u16string> texts;
  std::vector<int32_t> widths;
  for (auto _ : state) {
    for (const std::u16string& item : plan.items) {
      std::u16string text = item;
      if (dremal::platform::HasLoneSurrogate(text)) state.SkipWithError("a lone surrogate");
      widths.push_back(PlainMeasure(text) + 1);  // and the terminating zero
      texts.push_back(std::move(text));
    }
    benchmark::DoNotOptimize(widths.data());
    state.PauseTiming();
    texts.clear();
    widths.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Plain_AddItem)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
