// A process saving a form of 1,000 controls through SettingHandle, killed at any moment, leaves
// the INI file whole and the settings store sound, each holding the old or the new values.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/module/classes.h"
#include "dremal/platform/ini_file.h"
#include "dremal/platform/settings_store.h"
#include "dremal/utilities/setting_handle.h"
#include "tests/support/temp_folder.h"

namespace dremal {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kControls = 1000;
// The sanitizer build runs everything several times slower: a quarter of the kills there.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 250;
#else
constexpr int kKills = 1000;
#endif

std::u16string Number(long n) { return FromUtf8(std::to_string(n)); }
std::u16string SectionOf(int i) { return u"Section" + Number(i / 100); }
std::u16string KeyOf(int i) { return u"Key" + Number(i); }

std::string IntegrityCheck(const fs::path& db_file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(db_file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) = values[0];
          return 0;
        },
        &result, nullptr);
  }
  sqlite3_close(db);
  return result;
}

// The one generation every key of the form holds; nullopt when the keys disagree or are missing.
template <typename Lookup>
std::optional<int> GenerationOf(const Lookup& lookup) {
  std::optional<std::u16string> first;
  for (int i = 0; i < kControls; ++i) {
    std::optional<std::u16string> value = lookup(SectionOf(i), KeyOf(i));
    if (!value || (first && value != first)) return std::nullopt;
    if (!first) first = value;
  }
  return std::stoi(ToUtf8(*first));
}

// A run-time form of 1,000 NumInputBoxes and a SettingHandle. The host opens its store at the
// first use only, so a forked child opens a connection of its own.
class SettingHandleKillTest : public ::testing::Test {
 protected:
  SettingHandleKillTest() : host_(Paths(folder_.path())) {
    auto& form = host_.NewForm(u"Form1");
    for (int i = 0; i < kControls; ++i) {
      auto& box = static_cast<NumInputBox&>(
          form.Place(*FindControlClass(u"NumInputBox"), u"n" + Number(i)).control());
      box.SetSectionName(SectionOf(i));
      box.SetKeyName(KeyOf(i));
      boxes_.push_back(&box);
    }
    handle_ = &static_cast<SettingHandle&>(
        form.Place(*FindControlClass(u"SettingHandle"), u"sh").control());
    host_.SetUserMode(true);
  }

  static platform::PathMapping Paths(const fs::path& folder) {
    platform::PathMapping paths;
    paths.SetWorkingFolder(folder);
    paths.SetConfigFolder(folder);
    return paths;
  }

  // Every control holds the generation; then both form-wide saves.
  void Save(int generation) {
    for (NumInputBox* box : boxes_) box->SetValue(Number(generation));
    handle_->SaveControlsToIni(Variant::Text(u"form.ini"));
    handle_->SaveControlsToRegistry(Variant::Text(u"Form"));
  }

  fs::path Ini() const { return folder_.path() / "form.ini"; }
  fs::path Db() const { return folder_.path() / platform::kSettingsFileName; }

  platform::TempFolder folder_;
  headless::HeadlessHost host_;
  std::vector<NumInputBox*> boxes_;
  SettingHandle* handle_ = nullptr;
};

// The child saves again and again, each time a new generation, and is killed at a random
// moment. After each kill the INI file and the store each hold one whole generation, never an
// older one than before, and the store passes SQLite's integrity check.
TEST_F(SettingHandleKillTest, ASaveKilledAThousandTimesLeavesEveryFileWhole) {
  {
    // Created and timed in a child, so that this process never opens the host's store.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Save(0);
      _exit(0);
    }
    waitpid(pid, nullptr, 0);
  }
  const auto started = Clock::now();
  const pid_t timed = fork();
  ASSERT_GE(timed, 0);
  if (timed == 0) {
    Save(1);
    _exit(0);
  }
  waitpid(timed, nullptr, 0);
  // Kill moments spread over about two saves of this build and machine.
  const auto window =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started) * 2;
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);

  int ini_generation = 1, store_generation = 1, advanced = 0;
  for (int round = 0; round < kKills; ++round) {
    const int next = std::max(ini_generation, store_generation) + 1;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int g = next;; ++g) Save(g);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (window.count() + 1)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

    const platform::IniDocument ini = platform::LoadIni(Ini());
    const std::optional<int> in_file =
        GenerationOf([&](auto section, auto key) { return ini.Get(section, key); });
    ASSERT_TRUE(in_file.has_value()) << "round " << round << ": the INI file is not whole";
    ASSERT_GE(*in_file, ini_generation) << "round " << round;
    ASSERT_EQ(IntegrityCheck(Db()), "ok") << "round " << round;
    platform::SettingsStore store(Db());
    const platform::SettingsSnapshot stored = store.ReadApp(u"Form");
    const std::optional<int> in_store =
        GenerationOf([&](auto section, auto key) { return stored.Get(section, key); });
    ASSERT_TRUE(in_store.has_value()) << "round " << round << ": the store is not whole";
    ASSERT_GE(*in_store, store_generation) << "round " << round;
    if (*in_file > ini_generation) ++advanced;
    ini_generation = *in_file;
    store_generation = *in_store;
  }
  EXPECT_GT(advanced, 0) << "no writer ever finished a save";
}

}  // namespace
}  // namespace dremal
