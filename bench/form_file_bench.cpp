// Opening a form file of N NumInputBoxes (argument N: 1,000 or 50,000), as the runner's `open`
// does: ReadFormFile (read, parse, check), a new form, and each control created from its saved
// properties (create, ReadProperties, Resize, Show).
//
// The baseline opens the same file with a bare nlohmann::json::parse and creates the same
// controls by code from the parsed values: the class found by its name, the saved values put
// into a PropertyBag, the same Load. Both read the file with the same system calls (open,
// fstat, one read, close; checked with strace: one openat, one fstat, one read and one close
// of the file per iteration on each side). Removing the form is not timed on either side.
//
// BM_PropertyBag_200000Keys puts and reads 200,000 keys, BM_OpenForm_ControlWith200000Keys
// opens a form whose one control saved 200,000 keys.
//
//   taskset -c 2 ./bench/form_file_bench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true   (one command line)
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "dremal/framework/font.h"
#include "dremal/framework/member_table.h"
#include "dremal/framework/text.h"
#include "dremal/host/form_file.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/module/classes.h"

namespace {

using dremal::FromUtf8;
using dremal::PropertyBag;
using dremal::Variant;
using dremal::headless::HeadlessForm;
using dremal::headless::HeadlessHost;

constexpr int kColumns = 20;
constexpr float kCellWidth = 1800, kCellHeight = 400;

const dremal::ControlClass* Lookup(std::u16string_view name) {
  return dremal::FindControlClass(name);
}

// The saved properties of a NumInputBox a designer changed a little.
PropertyBag SavedProperties() {
  HeadlessHost host;
  HeadlessForm& form = host.NewForm(u"Form1");
  auto& site = form.Place(*Lookup(u"NumInputBox"), u"n1");
  const std::pair<const char16_t*, Variant> changes[] = {
      {u"MaxLength", Variant::Int16(8)},      {u"LowerLimit", Variant::Double(-1000)},
      {u"UpperLimit", Variant::Double(1000)}, {u"DefaultValue", Variant::Text(u"1.5")},
      {u"Mode", Variant::Int32(1)},
  };
  for (const auto& [name, value] : changes) dremal::LetMember(site, name, {}, value);
  PropertyBag bag;
  site.control().WriteProperties(bag);
  return bag;
}

std::filesystem::path FormFileOf(int controls) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("dremal-form-bench-" + std::to_string(::getpid()) +
                                                "-" + std::to_string(controls) + ".json");
  dremal::FormRecord form;
  form.name = u"frmBench";
  const PropertyBag bag = SavedProperties();
  for (int i = 0; i < controls; ++i) {
    dremal::ControlRecord c;
    c.class_name = u"NumInputBox";
    c.name = u"n" + FromUtf8(std::to_string(i));
    c.left = static_cast<float>(i % kColumns) * kCellWidth;
    c.top = static_cast<float>(i / kColumns) * kCellHeight;
    c.width = kCellWidth;
    c.height = kCellHeight;
    c.properties = bag;
    form.controls.push_back(std::move(c));
  }
  dremal::WriteFormFile(file, form);
  return file;
}

// The whole file with plain system calls, as ReadFormText reads it.
std::string ReadWhole(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + file.string());
  struct stat st {};
  ::fstat(fd, &st);
  std::string text(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  return text;
}

// A parsed value as plain code turns it into a Variant.
Variant PlainValue(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::boolean:
      return Variant::Bool(v.get<bool>());
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return Variant::Int32(v.get<int32_t>());
    case nlohmann::json::value_t::number_float:
      return Variant::Double(v.get<double>());
    case nlohmann::json::value_t::string:
      return Variant::Text(FromUtf8(v.get_ref<const std::string&>()));
    default: {
      const auto& f = v.at("font");
      return Variant::FromFont(dremal::Font::Make(
          FromUtf8(f.at("name").get<std::string>()), f.at("size").get<float>(), f.at("bold"),
          f.at("italic"), f.at("underline"), f.at("strikethrough")));
    }
  }
}

HeadlessForm& OpenByCode(HeadlessHost& host, const std::filesystem::path& file) {
  const nlohmann::json root = nlohmann::json::parse(ReadWhole(file));
  HeadlessForm& form =
      host.NewForm(FromUtf8(root.at("name").get_ref<const std::string&>()), root.at("left"),
                   root.at("top"), root.at("width"), root.at("height"));
  for (const auto& c : root.at("controls")) {
    const dremal::ControlClass* cls = Lookup(FromUtf8(c.at("class").get_ref<const std::string&>()));
    PropertyBag bag;
    for (const auto& [key, value] : c.at("properties").items())
      bag.Put(FromUtf8(key), PlainValue(value));
    form.Load(*cls, FromUtf8(c.at("name").get_ref<const std::string&>()),
              {c.at("left"), c.at("top"), c.at("width"), c.at("height")}, bag);
  }
  return form;
}

HeadlessForm& OpenFormFile(HeadlessHost& host, const std::filesystem::path& file) {
  const dremal::FormRecord r = dremal::ReadFormFile(file, &Lookup);
  HeadlessForm& form = host.NewForm(r.name, r.left, r.top, r.width, r.height);
  form.SetCaption(r.caption);
  for (const auto& c : r.controls)
    form.Load(*Lookup(c.class_name), c.name, {c.left, c.top, c.width, c.height}, c.properties);
  return form;
}

template <HeadlessForm& (*Open)(HeadlessHost&, const std::filesystem::path&)>
void RunOpen(benchmark::State& state) {
  const int controls = static_cast<int>(state.range(0));
  const std::filesystem::path file = FormFileOf(controls);
  HeadlessHost host;
  for (auto _ : state) {
    HeadlessForm& form = Open(host, file);
    benchmark::DoNotOptimize(&form);
    state.PauseTiming();
    host.DiscardForm(form);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * controls);
  std::filesystem::remove(file);
}

void BM_OpenForm(benchmark::State& state) { RunOpen<&OpenFormFile>(state); }
void BM_Baseline_JsonParseAndCreateByCode(benchmark::State& state) { RunOpen<&OpenByCode>(state); }
BENCHMARK(BM_OpenForm)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_JsonParseAndCreateByCode)
    ->Arg(1000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

// Reading the file into records alone, and parsing it alone, to see where the time goes.
void BM_ReadFormFileOnly(benchmark::State& state) {
  const int controls = static_cast<int>(state.range(0));
  const std::filesystem::path file = FormFileOf(controls);
  for (auto _ : state) benchmark::DoNotOptimize(dremal::ReadFormFile(file, &Lookup));
  state.SetItemsProcessed(state.iterations() * controls);
  std::filesystem::remove(file);
}
void BM_JsonParseOnly(benchmark::State& state) {
  const int controls = static_cast<int>(state.range(0));
  const std::filesystem::path file = FormFileOf(controls);
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(ReadWhole(file)));
  state.SetItemsProcessed(state.iterations() * controls);
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReadFormFileOnly)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonParseOnly)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

constexpr int kManyKeys = 200000;

std::u16string KeyName(int i) { return u"Key" + FromUtf8(std::to_string(i)); }

void BM_PropertyBag_200000Keys(benchmark::State& state) {
  std::vector<std::u16string> keys;
  for (int i = 0; i < kManyKeys; ++i) keys.push_back(KeyName(i));
  for (auto _ : state) {
    PropertyBag bag;
    for (int i = 0; i < kManyKeys; ++i) bag.Put(keys[i], Variant::Int32(i));
    int64_t sum = 0;
    for (const auto& k : keys) sum += bag.ReadProperty(k, Variant()).int32();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kManyKeys);
}
BENCHMARK(BM_PropertyBag_200000Keys)->Unit(benchmark::kMillisecond);

void BM_OpenForm_ControlWith200000Keys(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("dremal-form-bench-keys-" + std::to_string(::getpid()) + ".json");
  dremal::FormRecord record;
  dremal::ControlRecord c;
  c.class_name = u"NumInputBox";
  c.name = u"n1";
  for (int i = 0; i < kManyKeys; ++i) c.properties.Put(KeyName(i), Variant::Int32(i));
  record.controls.push_back(std::move(c));
  dremal::WriteFormFile(file, record);
  HeadlessHost host;
  for (auto _ : state) {
    HeadlessForm& form = OpenFormFile(host, file);
    state.PauseTiming();
    host.DiscardForm(form);
    state.ResumeTiming();
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_OpenForm_ControlWith200000Keys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
