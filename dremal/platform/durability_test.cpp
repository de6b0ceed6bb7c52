// The standing guarantee of the files and the store under load: many processes saving and
// reading at once lose nothing, see nothing half-written and wait no longer than the deadline.
// (The kill test, through SettingHandle, is setting_handle_kill_test.cpp.)
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "dremal/framework/text.h"
#include "dremal/platform/atomic_file.h"
#include "dremal/platform/ini_file.h"
#include "dremal/platform/settings_store.h"
#include "tests/support/child_processes.h"
#include "tests/support/temp_folder.h"

namespace dremal::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::u16string Number(long n) { return FromUtf8(std::to_string(n)); }

class DurabilityTest : public ::testing::Test {
 protected:
  fs::path Ini() const { return temp_.path() / "form.ini"; }
  fs::path Db() const { return temp_.path() / kSettingsFileName; }
  TempFolder temp_;
};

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
