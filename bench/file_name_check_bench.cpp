// The name check with its existence test (Mode 1, messages off) over 1,000 names in a folder of
// 10,000 files, against a plain std::filesystem::exists of the same host paths. Names spelled as
// the folder lists them cost the check one stat each, as exists does; names in another letter
// case make the check list the folder to match them, and are reported apart.
//
//   taskset -c 2 build/bench/file_name_check_bench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dremal/controls/filename/file_name_check.h"
#include "dremal/framework/text.h"
#include "dremal/platform/path_mapping.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 10000;
constexpr int kNames = 1000;

// A folder of kFiles files, mapped as drive D, and the names of every tenth file three ways.
struct Folder {
  Folder() {
    std::string name = (fs::temp_directory_path() / "dremal-bench-XXXXXX").native();
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root = name;
    char file[32];
    for (int i = 0; i < kFiles; ++i) {
      std::snprintf(file, sizeof file, "Report_%05d.txt", i);
      std::ofstream(root / file) << i;
      if (i % (kFiles / kNames) != 0) continue;
      host_paths.push_back(root / file);
      as_listed.push_back(u"D:\\" + dremal::FromUtf8(file));
      std::string upper = file;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      other_case.push_back(u"D:\\" + dremal::FromUtf8(upper));
    }
    paths.SetDrive(u'D', root);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  fs::path root;
  dremal::platform::PathMapping paths;
  std::vector<fs::path> host_paths;
  std::vector<std::u16string> as_listed;
  std::vector<std::u16string> other_case;
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

void CheckAll(benchmark::State& state, const std::vector<std::u16string>& names) {
  const Folder& f = TheFolder();
  for (auto _ : state) {
    int found = 0;
    for (const auto& name : names) {
      found += dremal::CheckFileName(name, dremal::kCheckExistsFileOnly, f.paths, nullptr) ? 1 : 0;
    }
    if (found != kNames) state.SkipWithError("a name was not found");
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}

void BM_NameCheckAsListed(benchmark::State& state) { CheckAll(state, TheFolder().as_listed); }

void BM_FilesystemExists(benchmark::State& state) {
  const Folder& f = TheFolder();
  for (auto _ : state) {
    int found = 0;
    for (const auto& path : f.host_paths) found += fs::exists(path) ? 1 : 0;
    if (found != kNames) state.SkipWithError("a path was not found");
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.host_paths.size()));
}

void BM_NameCheckOtherCase(benchmark::State& state) { CheckAll(state, TheFolder().other_case); }

BENCHMARK(BM_NameCheckAsListed);
BENCHMARK(BM_FilesystemExists);
BENCHMARK(BM_NameCheckOtherCase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
