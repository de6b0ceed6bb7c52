// What the Qt benchmarks share: the "min" statistic to compare on a busy machine, and (in
// qt_bench_main.cpp, linked into every qt_*_bench program) a main that starts a QApplication,
// offscreen unless QT_QPA_PLATFORM names a platform, before running the benchmarks.
//
//   BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond)->ComputeStatistics("min",
//   dremal::bench::Fastest);
#pragma once

#include <algorithm>
#include <vector>

namespace dremal::bench {

// The fastest of the repetitions' times (0 for none).
inline double Fastest(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

}  // namespace dremal::bench
