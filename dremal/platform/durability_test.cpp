// The standing guarantees of the files and the store under faults and load: a writer killed at
// any moment leaves every INI file whole and the store sound, and many processes saving and
// reading at once lose nothing, see nothing half-written and wait no longer than the deadline.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "dremal/framework/text.h"
#include "dremal/platform/atomic_file.h"
#include "dremal/platform/ini_file.h"
#include "dremal/platform/process_test_util.h"
#include "dremal/platform/settings_store.h"
#include "dremal/platform/temp_folder_test_util.h"

namespace dremal::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFormKeys = 1000;
constexpr int kKeysPerSection = 100;

std::u16string Number(long n) { return FromUtf8(std::to_string(n)); }
std::u16string FormSection(int i) { return u"Section" + Number(i / kKeysPerSection); }
std::u16string FormKey(int i) { return u"Key" + Number(i); }

// One save of a whole form: every key holds the generation.
void SaveForm(const fs::path& ini, SettingsStore& store, int generation) {
  const std::u16string value = Number(generation);
  UpdateIni(ini, [&](IniDocument& doc) {
    for (int i = 0; i < kFormKeys; ++i) doc.Set(FormSection(i), FormKey(i), value);
  });
  store.Transaction([&](SettingsStore& s) {
    for (int i = 0; i < kFormKeys; ++i) s.Set(u"Form", FormSection(i), FormKey(i), value);
  });
}

// The one generation every key of a form holds; nullopt when the keys disagree or are missing.
template <typename Lookup>
std::optional<int> GenerationOf(const Lookup& lookup) {
  std::optional<std::u16string> first;
  for (int i = 0; i < kFormKeys; ++i) {
    std::optional<std::u16string> value = lookup(FormSection(i), FormKey(i));
    if (!value || (first && value != first)) return std::nullopt;
    if (!first) first = value;
  }
  return std::stoi(ToUtf8(*first));
}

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

class DurabilityTest : public ::testing::Test {
 protected:
  fs::path Ini() const { return temp_.path() / "form.ini"; }
  fs::path Db() const { return temp_.path() / kSettingsFileName; }
  TempFolder temp_;
};

// A child saves the form again and again, each time a new generation, and is killed at a random
// moment. After each kill the INI file and the store each hold one whole generation, never an
// older one than before; the store passes SQLite's integrity check.
TEST_F(DurabilityTest, AWriterKilledAThousandTimesLeavesEveryFileWhole) {
  constexpr int kKills = 1000;
  {
    SettingsStore store(Db());
    SaveForm(Ini(), store, 0);
  }
  // Kill moments spread over about two saves of this build and machine.
  const auto started = Clock::now();
  {
    SettingsStore store(Db());
    SaveForm(Ini(), store, 1);
  }
  const auto window =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started) * 2;
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);

  int ini_generation = 1, store_generation = 1, advanced = 0;
  for (int kill_round = 0; kill_round < kKills; ++kill_round) {
    const int next = std::max(ini_generation, store_generation) + 1;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      try {
        SettingsStore store(Db());
        for (int g = next;; ++g) SaveForm(Ini(), store, g);
      } catch (...) {
      }
      _exit(1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (window.count() + 1)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << kill_round;

    const IniDocument ini = LoadIni(Ini());
    const std::optional<int> in_file =
        GenerationOf([&](auto section, auto key) { return ini.Get(section, key); });
    ASSERT_TRUE(in_file.has_value()) << "round " << kill_round << ": the INI file is not whole";
    ASSERT_GE(*in_file, ini_generation) << "round " << kill_round;
    ASSERT_EQ(IntegrityCheck(Db()), "ok") << "round " << kill_round;
    SettingsStore store(Db());
    const SettingsSnapshot stored = store.ReadApp(u"Form");
    const std::optional<int> in_store =
        GenerationOf([&](auto section, auto key) { return stored.Get(section, key); });
    ASSERT_TRUE(in_store.has_value()) << "round " << kill_round << ": the store is not whole";
    ASSERT_GE(*in_store, store_generation) << "round " << kill_round;
    if (*in_file > ini_generation) ++advanced;
    ini_generation = *in_file;
    store_generation = *in_store;
  }
  EXPECT_GT(advanced, 0) << "no writer ever finished a save";
}

// 8 writers save 250 keys each, one save per key, to one INI file and to the store, while 4
// readers read both again and again.
TEST_F(DurabilityTest, EightWritersAndFourReadersLoseNothingAndWaitLessThanTheDeadline) {
  constexpr int kWriters = 8;
  constexpr int kKeys = 250;
  constexpr int kReaders = 4;
  const std::u16string kEnd = u"End";
  UpdateIni(Ini(), [&](IniDocument& doc) { doc.Set(kEnd, u"whole", u"yes"); });
  auto key = [](int writer, int k) { return u"w" + Number(writer) + u"k" + Number(k); };

  StartGate gate;
  ChildProcesses writers, readers;
  int stop[2];
  ASSERT_EQ(pipe(stop), 0);
  for (int w = 0; w < kWriters; ++w) {
    writers.Start([&, w] {
      gate.Wait();
      SettingsStore store(Db());
      for (int k = 0; k < kKeys; ++k) {
        const auto begun = Clock::now();
        WriteProfileString(Ini(), u"Shared", key(w, k), Number(k));
        store.Set(u"Load", u"Shared", key(w, k), Number(k));
        if (Clock::now() - begun >= kLockDeadline) return false;
      }
      return true;
    });
  }
  for (int r = 0; r < kReaders; ++r) {
    readers.Start([&] {
      close(stop[1]);
      gate.Wait();
      SettingsStore store(Db());
      size_t seen_ini = 0, seen_store = 0;
      // Reads until the parent closes the stop pipe; then one last pass.
      for (bool last = false; !last;) {
        pollfd done{stop[0], POLLIN, 0};
        last = poll(&done, 1, 0) > 0;
        const IniDocument ini = LoadIni(Ini());
        if (ini.Get(kEnd, u"whole") != u"yes") return false;  // a half-written file
        size_t count = 0;
        for (int w = 0; w < kWriters; ++w) {
          for (int k = 0; k < kKeys; ++k) count += ini.Get(u"Shared", key(w, k)) ? 1 : 0;
        }
        const size_t stored = store.ReadApp(u"Load").size();
        if (count < seen_ini || stored < seen_store) return false;  // a key went away
        seen_ini = count;
        seen_store = stored;
      }
      return true;
    });
  }
  close(stop[0]);
  gate.Open();
  EXPECT_TRUE(writers.WaitAll()) << "a writer failed or waited longer than the deadline";
  close(stop[1]);
  EXPECT_TRUE(readers.WaitAll()) << "a reader saw a half-written file or a key go away";

  const IniDocument ini = LoadIni(Ini());
  SettingsStore store(Db());
  const SettingsSnapshot stored = store.ReadApp(u"Load");
  int missing = 0;
  for (int w = 0; w < kWriters; ++w) {
    for (int k = 0; k < kKeys; ++k) {
      if (ini.Get(u"Shared", key(w, k)) != Number(k)) ++missing;
      if (stored.Get(u"Shared", key(w, k)) != Number(k)) ++missing;
    }
  }
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(stored.size(), size_t{kWriters * kKeys});
}

}  // namespace
}  // namespace dremal::platform
