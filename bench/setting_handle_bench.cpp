// SettingHandle's form-wide INI save and load of 1,000 NumInputBoxes, against writing and
// reading the same key=value text once with plain file calls.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/module/classes.h"
#include "dremal/utilities/setting_handle.h"

namespace {

constexpr int kControls = 1000;

struct Fixture {
  std::filesystem::path folder;
  dremal::headless::HeadlessHost host;
  dremal::SettingHandle* handle = nullptr;
  std::string plain_text;

  static dremal::platform::PathMapping Paths(const std::filesystem::path& folder) {
    dremal::platform::PathMapping paths;
    paths.SetWorkingFolder(folder);
    paths.SetConfigFolder(folder);
    return paths;
  }

  explicit Fixture(const std::filesystem::path& f) : folder(f), host(Paths(f)) {
    auto& form = host.NewForm(u"Form1");
    const auto& cls = *dremal::FindControlClass(u"NumInputBox");
    for (int i = 0; i < kControls; ++i) {
      auto& site = form.Place(cls, u"n" + dremal::FromUtf8(std::to_string(i)));
      auto& box = static_cast<dremal::NumInputBox&>(site.control());
      box.SetSectionName(u"Section" + dremal::FromUtf8(std::to_string(i / 100)));
      box.SetKeyName(u"Key" + dremal::FromUtf8(std::to_string(i)));
      box.SetValue(dremal::FromUtf8(std::to_string(i * 37)));
    }
    handle = &static_cast<dremal::SettingHandle&>(
        form.Place(*dremal::FindControlClass(u"SettingHandle"), u"sh").control());
    host.SetUserMode(true);
    std::ostringstream text;
    for (int s = 0; s < kControls / 100; ++s) {
      text << "[Section" << s << "]\n";
      for (int i = s * 100; i < (s + 1) * 100; ++i) text << "Key" << i << "=" << i * 37 << "\n";
    }
    plain_text = text.str();
  }
};

std::filesystem::path BenchFolder() {
  auto p = std::filesystem::temp_directory_path() / ("dremal-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(p);
  return p;
}

void BM_SaveControlsToIni(benchmark::State& state) {
  Fixture f(BenchFolder());
  for (auto _ : state) f.handle->SaveControlsToIni(dremal::Variant::Text(u"bench.ini"));
  std::filesystem::remove_all(f.folder);
}
BENCHMARK(BM_SaveControlsToIni)->Unit(benchmark::kMicrosecond);

void BM_GetControlsFromIni(benchmark::State& state) {
  Fixture f(BenchFolder());
  f.handle->SaveControlsToIni(dremal::Variant::Text(u"bench.ini"));
  for (auto _ : state) f.handle->GetControlsFromIni(dremal::Variant::Text(u"bench.ini"));
  std::filesystem::remove_all(f.folder);
}
BENCHMARK(BM_GetControlsFromIni)->Unit(benchmark::kMicrosecond);

// Baselines: the same key=value text written once and read once with plain file calls, as a
// careful program would do it by hand: the lines formatted from the values and written to a
// temporary file that is flushed to disk and renamed over the old one; the file read and its
// lines split into section, key and value.
void BM_Baseline_PlainWrite(benchmark::State& state) {
  Fixture f(BenchFolder());
  const auto path = f.folder / "plain.ini";
  const auto tmp = f.folder / "plain.ini.tmp";
  for (auto _ : state) {
    std::string text;
    for (int s = 0; s < kControls / 100; ++s) {
      text += "[Section" + std::to_string(s) + "]\n";
      for (int i = s * 100; i < (s + 1) * 100; ++i) {
        text += "Key" + std::to_string(i) + "=" + std::to_string(i * 37) + "\n";
      }
    }
    std::FILE* out = std::fopen(tmp.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
    ::fsync(::fileno(out));
    std::fclose(out);
    std::filesystem::rename(tmp, path);
  }
  std::filesystem::remove_all(f.folder);
}
BENCHMARK(BM_Baseline_PlainWrite)->Unit(benchmark::kMicrosecond);

void BM_Baseline_PlainRead(benchmark::State& state) {
  Fixture f(BenchFolder());
  const auto path = f.folder / "plain.ini";
  {
    std::ofstream out(path, std::ios::binary);
    out << f.plain_text;
  }
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::map<std::string, std::map<std::string, std::string>> values;
    std::string line, section;
    while (std::getline(in, line)) {
      if (line.starts_with("[")) {
        section = line.substr(1, line.find(']') - 1);
      } else if (const size_t eq = line.find('='); eq != std::string::npos) {
        values[section][line.substr(0, eq)] = line.substr(eq + 1);
      }
    }
    benchmark::DoNotOptimize(values);
  }
  std::filesystem::remove_all(f.folder);
}
BENCHMARK(BM_Baseline_PlainRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
