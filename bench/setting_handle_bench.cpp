// SettingHandle's form-wide saves and loads of 1,000 NumInputBoxes, in an INI file and in the
// settings store, each beside the careful plain program that does the same work by hand.
//
// INI, both sides with the same durability: an exclusive flock on "<file>.lock", the new file
// written to a temporary file, fsync, rename, fsync of the folder. `strace -c -f` of one
// run of each pair (checked by hand, Release build), per save or load:
//   - SaveControlsToIni_Changed vs Plain_IniSave: the same calls, 2 fsync (file and folder),
//     1 flock, 1 rename, the temporary file's openat/write/close; the library also reads the old
//     file once (openat, read, close), since it keeps the file's other lines, follows links
//     (readlink), checks write access (faccessat) and keeps the mode (fchmod).
//   - SaveControlsToIni_Unchanged: the lock and the read only; nothing changes, nothing is
//     written: compare it with the load.
//   - GetControlsFromIni vs Plain_IniLoad: the same calls (openat, fstat, read, close; the
//     library reads once more to see the end of the file, and resolves the name first: a stat
//     of the configuration folder and one of the file); neither takes a lock. Both look up
//     each control's key and give its value to the control.
// The changed save is timed at 1,000, 10,000 and 50,000 controls (10 sections of 100 keys per
// 1,000); the plain writer is fed from the same boxes.
// Store, both sides with the same database (WAL, the library's table, its default
// synchronous=FULL):
//   - SaveControlsToRegistry vs Plain_SqliteSave: one BEGIN IMMEDIATE ... COMMIT of 1,000
//     upserts through a statement prepared once; the same WAL writes, about 35 pwrite64 and 2.7
//     fdatasync per save on each side.
//   - GetControlsFromRegistry vs Plain_SqliteLoad: one SELECT of the application's rows, then
//     each control's key looked up and its value given to the control.
// Every save iteration saves values different from the last one (two value sets in turn), so
// that each one really writes; the value changes themselves are not timed. The CPU column
// leaves out the time spent waiting for the disk in fsync.
// WalkByName and WalkByCode make no system call: they time what both loads do with the
// controls (three members read, Value set), by name as SettingHandle does and by code.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/module/classes.h"
#include "dremal/platform/ini_file.h"
#include "dremal/platform/settings_store.h"
#include "dremal/utilities/setting_handle.h"

namespace {

constexpr int kControls = 1000;
constexpr int kKeysPerSection = 100;

std::string SectionName(int i) { return "Section" + std::to_string(i / kKeysPerSection); }
std::string KeyName(int i) { return "Key" + std::to_string(i); }
// The two value sets a save iteration takes in turn.
std::string ValueOf(int i, int round) { return std::to_string(i * 37 + round % 2); }

std::filesystem::path BenchFolder() {
  auto p = std::filesystem::temp_directory_path() / ("dremal-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(p);
  return p;
}

struct Fixture {
  std::filesystem::path folder = BenchFolder();
  dremal::headless::HeadlessHost host{Paths(folder)};
  std::vector<dremal::NumInputBox*> boxes;
  std::vector<dremal::Object*> controls;              // the form's, the SettingHandle last
  std::array<std::vector<std::u16string>, 2> values;  // per round % 2
  dremal::SettingHandle* handle = nullptr;
  int count;

  static dremal::platform::PathMapping Paths(const std::filesystem::path& folder) {
    dremal::platform::PathMapping paths;
    paths.SetWorkingFolder(folder);
    paths.SetConfigFolder(folder);
    return paths;
  }

  explicit Fixture(int control_count = kControls) : count(control_count) {
    auto& form = host.NewForm(u"Form1");
    const auto& cls = *dremal::FindControlClass(u"NumInputBox");
    for (int i = 0; i < count; ++i) {
      auto& site = form.Place(cls, u"n" + dremal::FromUtf8(std::to_string(i)));
      auto& box = static_cast<dremal::NumInputBox&>(site.control());
      box.SetSectionName(dremal::FromUtf8(SectionName(i)));
      box.SetKeyName(dremal::FromUtf8(KeyName(i)));
      boxes.push_back(&box);
      for (int round = 0; round < 2; ++round)
        values[round].push_back(dremal::FromUtf8(ValueOf(i, round)));
    }
    handle = &static_cast<dremal::SettingHandle&>(
        form.Place(*dremal::FindControlClass(u"SettingHandle"), u"sh").control());
    controls = form.Controls();
    host.SetUserMode(true);
    SetValues(0);
  }
  ~Fixture() { std::filesystem::remove_all(folder); }

  void SetValues(int round) {
    for (int i = 0; i < count; ++i) boxes[i]->SetValue(values[round % 2][i]);
  }
};

const dremal::Variant& IniName() {
  static const dremal::Variant name = dremal::Variant::Text(u"bench.ini");
  return name;
}

const dremal::Variant& AppName() {
  static const dremal::Variant name = dremal::Variant::Text(u"Bench");
  return name;
}

// --- INI ---------------------------------------------------------------------------------

void BM_SaveControlsToIni_Changed(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  f.handle->SaveControlsToIni(IniName());
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.SetValues(++round);
    state.ResumeTiming();
    f.handle->SaveControlsToIni(IniName());
  }
}
BENCHMARK(BM_SaveControlsToIni_Changed)
    ->Arg(kControls)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond);

void BM_SaveControlsToIni_Unchanged(benchmark::State& state) {
  Fixture f;
  f.handle->SaveControlsToIni(IniName());
  for (auto _ : state) f.handle->SaveControlsToIni(IniName());
}
BENCHMARK(BM_SaveControlsToIni_Unchanged)->Unit(benchmark::kMicrosecond);

void BM_GetControlsFromIni(benchmark::State& state) {
  Fixture f;
  f.handle->SaveControlsToIni(IniName());
  for (auto _ : state) f.handle->GetControlsFromIni(IniName());
}
BENCHMARK(BM_GetControlsFromIni)->Unit(benchmark::kMicrosecond);

// The INI layer alone: one LoadIni and a Get per control, without the controls' members.
void BM_LoadIniAndGet(benchmark::State& state) {
  Fixture f;
  f.handle->SaveControlsToIni(IniName());
  std::vector<std::pair<std::u16string, std::u16string>> names;
  for (int i = 0; i < kControls; ++i) {
    names.emplace_back(dremal::FromUtf8(SectionName(i)), dremal::FromUtf8(KeyName(i)));
  }
  for (auto _ : state) {
    const auto ini = dremal::platform::LoadIni(f.folder / "bench.ini");
    for (const auto& [section, key] : names) benchmark::DoNotOptimize(ini.Get(section, key));
  }
}
BENCHMARK(BM_LoadIniAndGet)->Unit(benchmark::kMicrosecond);

// The careful plain writer, fed from the same boxes (each box's SectionName, KeyName and Value
// read by code): the lock, the whole file formatted from the values, a temporary file flushed
// to disk and renamed over the old one, the folder flushed.
void AppendAscii(std::string& out, std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= 0x80) {
      out += dremal::ToUtf8(text);
      return;
    }
  }
  for (char16_t c : text) out += static_cast<char>(c);
}

void BM_Plain_IniSave(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  const auto path = f.folder / "plain.ini";
  const auto tmp = f.folder / ".plain.ini.tmp";
  const auto lock = f.folder / "plain.ini.lock";
  int round = 0;
  std::string text;
  for (auto _ : state) {
    state.PauseTiming();
    f.SetValues(++round);
    state.ResumeTiming();
    const int lock_fd = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    ::flock(lock_fd, LOCK_EX);
    text.clear();
    const std::u16string* section = nullptr;
    for (const dremal::NumInputBox* box : f.boxes) {
      if (section == nullptr || *section != box->SectionName()) {
        section = &box->SectionName();
        text += '[';
        AppendAscii(text, *section);
        text += "]\n";
      }
      AppendAscii(text, box->KeyName());
      text += '=';
      AppendAscii(text, box->Value());
      text += '\n';
    }
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    benchmark::DoNotOptimize(::write(fd, text.data(), text.size()));
    ::fsync(fd);
    ::close(fd);
    ::rename(tmp.c_str(), path.c_str());
    const int dir = ::open(f.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
    ::close(lock_fd);
  }
}
BENCHMARK(BM_Plain_IniSave)->Arg(kControls)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The careful plain reader: one read of the whole file, lines split as string_views, a hash
// map of section and key to value. `bytes` keeps the text the values point into.
std::unordered_map<std::string, std::string_view> PlainRead(const std::filesystem::path& path,
                                                            std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  ::fstat(fd, &st);
  bytes.assign(static_cast<size_t>(st.st_size), '\0');
  benchmark::DoNotOptimize(::read(fd, bytes.data(), bytes.size()));
  ::close(fd);
  std::unordered_map<std::string, std::string_view> values;
  values.reserve(kControls);
  std::string_view rest = bytes, section;
  std::string key;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.starts_with('[')) {
      section = line.substr(1, line.find(']') - 1);
    } else if (const size_t eq = line.find('='); eq != std::string_view::npos) {
      key.assign(section);
      key += '\0';
      key += line.substr(0, eq);
      values.emplace(key, line.substr(eq + 1));
    }
  }
  return values;
}

// The section and key of each control as the plain program's map spells them.
std::vector<std::string> PlainKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kControls; ++i) keys.push_back(SectionName(i) + '\0' + KeyName(i));
  return keys;
}

// The bare read alone, without looking anything up: compare it with the INI layer alone
// (LoadIniAndGet).
void BM_Plain_IniReadOnly(benchmark::State& state) {
  Fixture f;
  f.handle->SaveControlsToIni(IniName());
  std::string bytes;
  for (auto _ : state) benchmark::DoNotOptimize(PlainRead(f.folder / "bench.ini", bytes));
}
BENCHMARK(BM_Plain_IniReadOnly)->Unit(benchmark::kMicrosecond);

// The careful reader as the form-wide load works: the read, then each control's key looked up
// and its value given to the control by code (typed, not by name), written by hand.
void BM_Plain_IniLoad(benchmark::State& state) {
  Fixture f;
  f.handle->SaveControlsToIni(IniName());
  const std::vector<std::string> keys = PlainKeys();
  std::string bytes;
  for (auto _ : state) {
    const auto values = PlainRead(f.folder / "bench.ini", bytes);
    for (int i = 0; i < kControls; ++i) {
      const auto found = values.find(keys[i]);
      if (found != values.end()) f.boxes[i]->SetValue(dremal::FromUtf8(found->second));
    }
  }
}
BENCHMARK(BM_Plain_IniLoad)->Unit(benchmark::kMicrosecond);

// --- the walk over the controls ------------------------------------------------------------

// What the form-wide loads do with the controls, without a file or a store: each control's
// SectionName, KeyName and DefaultValue read and a text given to its Value, by name, as
// SettingHandle reaches them (one resolution per class), and beside it the same by code.
void WalkByName(const std::vector<dremal::Object*>& controls) {
  dremal::MembersByName<4> members({u"SectionName", u"KeyName", u"DefaultValue", u"Value"});
  std::u16string section_buffer, key_buffer;
  for (dremal::Object* c : controls) {
    const auto [section, key, default_value, value] = members.Resolve(*c);
    if (!default_value) continue;
    benchmark::DoNotOptimize(section.GetTextView(section_buffer));
    benchmark::DoNotOptimize(key.GetTextView(key_buffer));
    value.LetText(default_value.GetText());
  }
}

void WalkByCode(const std::vector<dremal::NumInputBox*>& boxes) {
  for (dremal::NumInputBox* box : boxes) {
    benchmark::DoNotOptimize(box->SectionName());
    benchmark::DoNotOptimize(box->KeyName());
    box->SetValue(box->DefaultValue());
  }
}

void BM_WalkByName(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) WalkByName(f.controls);
}
BENCHMARK(BM_WalkByName)->Unit(benchmark::kMicrosecond);

void BM_WalkByCode(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) WalkByCode(f.boxes);
}
BENCHMARK(BM_WalkByCode)->Unit(benchmark::kMicrosecond);

// --- the settings store ------------------------------------------------------------------

void BM_SaveControlsToRegistry(benchmark::State& state) {
  Fixture f;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.SetValues(++round);
    state.ResumeTiming();
    f.handle->SaveControlsToRegistry(AppName());
  }
}
BENCHMARK(BM_SaveControlsToRegistry)->Unit(benchmark::kMicrosecond);

void BM_GetControlsFromRegistry(benchmark::State& state) {
  Fixture f;
  f.handle->SaveControlsToRegistry(AppName());
  for (auto _ : state) f.handle->GetControlsFromRegistry(AppName());
}
BENCHMARK(BM_GetControlsFromRegistry)->Unit(benchmark::kMicrosecond);

// The store alone: one ReadApp and a Get per control, without the controls' members.
void BM_ReadAppAndGet(benchmark::State& state) {
  Fixture f;
  f.handle->SaveControlsToRegistry(AppName());
  std::vector<std::pair<std::u16string, std::u16string>> names;
  for (int i = 0; i < kControls; ++i) {
    names.emplace_back(dremal::FromUtf8(SectionName(i)), dremal::FromUtf8(KeyName(i)));
  }
  for (auto _ : state) {
    const auto stored = f.host.settings().ReadApp(u"Bench");
    for (const auto& [section, key] : names) benchmark::DoNotOptimize(stored.Get(section, key));
  }
}
BENCHMARK(BM_ReadAppAndGet)->Unit(benchmark::kMicrosecond);

// A plain SQLite database with the library's table, as the library sets it up.
struct PlainDatabase {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;  // prepared once, as the library keeps its statement
  explicit PlainDatabase(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS settings("
                 "app TEXT NOT NULL COLLATE NOCASE, section TEXT NOT NULL COLLATE NOCASE, "
                 "key TEXT NOT NULL COLLATE NOCASE, value TEXT NOT NULL, "
                 "PRIMARY KEY(app, section, key)) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO settings(app, section, key, value) VALUES(?1, ?2, ?3, ?4) "
                       "ON CONFLICT(app, section, key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
  }
  ~PlainDatabase() {
    sqlite3_finalize(upsert);
    sqlite3_close(db);
  }
  void Save(int round) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < kControls; ++i) {
      const std::string section = SectionName(i), key = KeyName(i), value = ValueOf(i, round);
      sqlite3_bind_text(upsert, 1, "Bench", -1, SQLITE_STATIC);
      sqlite3_bind_text(upsert, 2, section.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(upsert, 3, key.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(upsert, 4, value.c_str(), -1, SQLITE_STATIC);
      sqlite3_step(upsert);
      sqlite3_reset(upsert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
};

void BM_Plain_SqliteSave(benchmark::State& state) {
  Fixture f;
  PlainDatabase plain(f.folder / "plain.sqlite3");
  int round = 0;
  for (auto _ : state) plain.Save(++round);
}
BENCHMARK(BM_Plain_SqliteSave)->Unit(benchmark::kMicrosecond);

// One SELECT of the application's rows into a hash map of section and key to value.
std::unordered_map<std::string, std::string> PlainSelect(sqlite3* db) {
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT section, key, value FROM settings WHERE app = ?1", -1, &select,
                     nullptr);
  sqlite3_bind_text(select, 1, "Bench", -1, SQLITE_STATIC);
  std::unordered_map<std::string, std::string> values;
  values.reserve(kControls);
  while (sqlite3_step(select) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
    key += '\0';
    key += reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    values.emplace(std::move(key), reinterpret_cast<const char*>(sqlite3_column_text(select, 2)));
  }
  sqlite3_finalize(select);
  return values;
}

// The bare SELECT alone: compare it with the store alone (ReadAppAndGet).
void BM_Plain_SqliteSelectOnly(benchmark::State& state) {
  Fixture f;
  PlainDatabase plain(f.folder / "plain.sqlite3");
  plain.Save(0);
  for (auto _ : state) benchmark::DoNotOptimize(PlainSelect(plain.db));
}
BENCHMARK(BM_Plain_SqliteSelectOnly)->Unit(benchmark::kMicrosecond);

// The SELECT as the form-wide load works: then each control's key looked up and its value
// given to the control by code.
void BM_Plain_SqliteLoad(benchmark::State& state) {
  Fixture f;
  PlainDatabase plain(f.folder / "plain.sqlite3");
  plain.Save(0);
  const std::vector<std::string> keys = PlainKeys();
  for (auto _ : state) {
    const auto values = PlainSelect(plain.db);
    for (int i = 0; i < kControls; ++i) {
      const auto found = values.find(keys[i]);
      if (found != values.end()) f.boxes[i]->SetValue(dremal::FromUtf8(found->second));
    }
  }
}
BENCHMARK(BM_Plain_SqliteLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
