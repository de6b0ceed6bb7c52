/*
 * Checks that a settings store behaves the same whether a SQLite file or a PostgreSQL server holds
 * its values. The TEST_P cases run once for each backend through a fixture that hands out new
 * connections to one store, while the TEST_F cases cover what belongs to the SQLite file: its
 * place, its errors and its lock deadline. Each test starts with an empty temporary folder and,
 * for the server runs, a server object of its own. Row counts and the journal mode are read past
 * the store, on separate connections, so they show what the database really holds.
 */
#include "dremal/platform/settings_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/platform/settings_server.h"
#include "tests/support/settings_server.h"
#include "tests/support/temp_folder.h"

namespace dremal::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// GoogleTest builds a new fixture object for every test, so temp_ is a different folder each time
// and no rows carry over. The SQLite file in it does not exist until a test or its store creates
// it.
class SettingsStoreTest : public ::testing::Test {
 protected:
  fs::path File() const { return temp_.path() / kSettingsFileName; }

  // Counts the rows of the table through a connection of its own.
  int CountRows() const {
    sqlite3* db = nullptr;
    // Stays -1 when the file cannot be opened or the table is missing, so a failed read cannot
    // pass for an empty table, which gives 0.
    int count = -1;
    // The read-only flag lacks SQLITE_OPEN_CREATE, so counting never brings a missing database
    // into being.
    if (sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_exec(
          db, "SELECT count(*) FROM settings",
          [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::stoi(values[0]);
            // sqlite3_exec stops with SQLITE_ABORT when its callback returns anything but 0.
            return 0;
          },
          &count, nullptr);
    }
    // A handle has to be closed even after a failed open; closing a null one does nothing.
    sqlite3_close(db);
    return count;
  }

  // Write-ahead logging is recorded in the database file itself, which is why a connection other
  // than the store's can see it. Gives an empty string when the file cannot be read.
  std::string JournalMode() const {
    sqlite3* db = nullptr;
    std::string mode;
    if (sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_exec(
          db, "PRAGMA journal_mode",
          [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0];
            return 0;
          },
          &mode, nullptr);
    }
    sqlite3_close(db);
    return mode;
  }

  TempFolder temp_;
};

enum class Backend { kSqlite, kServer };

// The store's contract, the same on both backends: the SQLite file in a temporary folder, and
// a PostgreSQL server of the test's own, where the store logs in as the user "ann".
class SettingsContractTest : public SettingsStoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  // A skip raised in SetUp also keeps the test body from running, so a machine without PostgreSQL
  // still runs the SQLite half. From here on, whether server_ holds a value decides which backend
  // NewStore and Rows use.
  void SetUp() override {
    if (GetParam() == Backend::kServer) {
      if (TestServer::BinDir().empty()) GTEST_SKIP() << "no PostgreSQL server installed";
      server_.emplace();
    }
  }

  // Each call makes a separate store on the same data, so a value read through a second one must
  // have been stored, not just remembered by the first.
  SettingsStore NewStore() const {
    if (!server_) return SettingsStore(File());
    return SettingsStore(std::make_unique<ServerSettings>(server_->ConnInfo("ann")));
  }

  int Rows() const {
    return server_ ? std::stoi(server_->Exec("admin", "SELECT count(*) FROM dremal.settings"))
                   : CountRows();
  }

  std::optional<TestServer> server_;
};

INSTANTIATE_TEST_SUITE_P(Backends, SettingsContractTest,
                         ::testing::Values(Backend::kSqlite, Backend::kServer),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           // The text becomes the end of the test name, as in
                           // Backends/SettingsContractTest.MissingKeys/Sqlite, and can be used in
                           // a test filter.
                           return info.param == Backend::kSqlite ? "Sqlite" : "Server";
                         });

TEST_P(SettingsContractTest, ValuesRoundTrip) {
  struct Row {
    const char* label;
    std::u16string value;
  };
  // The row with NULs passes its length, 4, because a string built from the bare literal would end
  // at the first NUL and hold only "a". The emoji lies outside the 16-bit range, so it covers a
  // valid surrogate pair.
  const Row rows[] = {
      {"empty", u""},
      {"plain", u"120"},
      {"line breaks", u"line 1\r\nline 2\n\rline 3\r\n"},
      {"NULs", std::u16string(u"a\0b\0", 4)},
      {"not ASCII", u"\u8B66\u544A\u00FC \U0001F600"},
      {"quotes and SQL", u"'; DROP TABLE settings; --\""},
      {"long", std::u16string(100000, u'x')},
  };
  {
    SettingsStore store = NewStore();
    for (const Row& row : rows) store.Set(u"App", u"Values", FromUtf8(row.label), row.value);
  }
  SettingsStore store = NewStore();  // a new connection reads what the first one stored
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(store.Get(u"App", u"Values", FromUtf8(row.label)), row.value);
  }
}

TEST_P(SettingsContractTest, MissingKeys) {
  SettingsStore store = NewStore();
  EXPECT_EQ(store.Get(u"App", u"Win", u"Width"), std::nullopt);
  // This must come before the first Set, which does create the file.
  if (GetParam() == Backend::kSqlite) {
    EXPECT_FALSE(fs::exists(File())) << "a read created the database";
  }
  store.Set(u"App", u"Win", u"Width", u"120");
  if (GetParam() == Backend::kSqlite) {
    EXPECT_EQ(JournalMode(), "wal");
  }
  EXPECT_EQ(store.Get(u"App", u"Win", u"Width"), u"120");
  EXPECT_EQ(store.Get(u"App", u"Win", u"Height"), std::nullopt);
  EXPECT_EQ(store.Get(u"App", u"Other", u"Width"), std::nullopt);
  EXPECT_EQ(store.Get(u"Other", u"Win", u"Width"), std::nullopt);
}

TEST_P(SettingsContractTest, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
  SettingsStore store = NewStore();
  store.Set(u"Invoice", u"Win", u"Width", u"100");
  store.Set(u"INVOICE", u"win", u"WIDTH", u"120");
  EXPECT_EQ(store.Get(u"invoice", u"WIN", u"width"), u"120");
  // Both Sets name the same row in different case, so the second replaces 100 with 120 instead of
  // adding a row.
  EXPECT_EQ(Rows(), 1);
  // NOCASE folds ASCII letters only.
  store.Set(u"App", u"S", u"\u00C4", u"upper");
  EXPECT_EQ(store.Get(u"App", u"S", u"\u00E4"), std::nullopt);
}

TEST_P(SettingsContractTest, NamesNeverReachTheSqlText) {
  const std::u16string hostile[] = {
      u"'); DROP TABLE settings;--",
      u"x' OR '1'='1",
      u"\"; DELETE FROM settings; --",
      u"?1",
  };
  SettingsStore store = NewStore();
  store.Set(u"App", u"Sec", u"plain", u"kept");
  for (const std::u16string& name : hostile) {
    SCOPED_TRACE(ToUtf8(name));
    store.Set(name, name, name, u"value of " + name);
    EXPECT_EQ(store.Get(name, name, name), u"value of " + name);
    // Here the hostile text is only the key, beside a stored row of the same application and
    // section. Were it spliced into the condition, x' OR '1'='1 could match that row; as a bound
    // value it matches nothing.
    EXPECT_EQ(store.Get(u"App", u"Sec", name), std::nullopt);
  }
  EXPECT_EQ(store.Get(u"App", u"Sec", u"plain"), u"kept");
  // One row for "plain" and one for each of the four hostile names.
  EXPECT_EQ(Rows(), 5);
}

TEST_P(SettingsContractTest, NamesWithNul) {
  SettingsStore store = NewStore();
  // The length 3 keeps the NUL and the "b" after it in the name.
  const std::u16string nul(u"a\0b", 3);
  EXPECT_EQ(store.Get(u"App", u"S", nul), std::nullopt);
  try {
    store.Set(u"App", nul, u"k", u"v");
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrInvalidCall);
  }
}

TEST_P(SettingsContractTest, TransactionStoresAllOrNothing) {
  SettingsStore store = NewStore();
  store.Set(u"App", u"Win", u"Width", u"100");
  // The exception comes after both Sets, so there is work to undo: Width must fall back from 120
  // to the 100 stored earlier, and Height must not exist.
  EXPECT_THROW(store.Transaction([](SettingsStore& s) {
    s.Set(u"App", u"Win", u"Width", u"120");
    s.Set(u"App", u"Win", u"Height", u"80");
    throw std::runtime_error("a control refused");
  }),
               std::runtime_error);
  EXPECT_EQ(store.Get(u"App", u"Win", u"Width"), u"100");
  EXPECT_EQ(store.Get(u"App", u"Win", u"Height"), std::nullopt);

  store.Transaction([](SettingsStore& s) {
    s.Set(u"App", u"Win", u"Width", u"120");
    // The inner call joins the running transaction, so Height becomes visible to the outer one at
    // once and is committed with it.
    s.Transaction([](SettingsStore& inner) { inner.Set(u"App", u"Win", u"Height", u"80"); });
    EXPECT_EQ(s.Get(u"App", u"Win", u"Height"), u"80");
    s.Set(u"APP", u"WIN", u"HEIGHT", u"90");  // the last value of a name wins
    const SettingsSnapshot seen = s.ReadApp(u"app");
    // Width and Height make two; the Set under APP, WIN, HEIGHT overwrote Height's 80 with 90 and
    // must not show up as a third value.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.Get(u"win", u"height"), u"90");
    EXPECT_EQ(s.Get(u"app", u"win", u"height"), u"90");
  });
  SettingsStore other = NewStore();
  EXPECT_EQ(other.Get(u"App", u"Win", u"Width"), u"120");
  EXPECT_EQ(other.Get(u"App", u"Win", u"Height"), u"90");
  EXPECT_EQ(Rows(), 2);
}

TEST_F(SettingsStoreTest, FailuresAreAccessErrors) {
  const fs::path nowhere = temp_.path() / "no-such-folder" / kSettingsFileName;
  SettingsStore store(nowhere);
  // A missing file reads as an empty store, even when its folder is missing too. Only the Set
  // below has to create the file, and that fails because the folder is not made for it.
  EXPECT_EQ(store.Get(u"App", u"S", u"k"), std::nullopt);
  try {
    store.Set(u"App", u"S", u"k", u"v");
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrFileAccess);
    EXPECT_THAT(ToUtf8(e.description()), HasSubstr(nowhere.native() + ": unable to open"));
  }

  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the store opens it.
  std::ofstream(File()) << "this is not a database, it is a text file of some length......";
  SettingsStore garbage(File());
  try {
    // The file exists this time, so Get cannot answer nullopt as for a missing store; SQLite has
    // to read it and rejects the content.
    garbage.Get(u"App", u"S", u"k");
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrFileAccess);
    EXPECT_THAT(ToUtf8(e.description()), HasSubstr("not a database"));
  }
}

// A rollback-journal database that another connection holds exclusively: every statement of a
// call meets a busy database, and the call still gives up after one deadline in all.
TEST_F(SettingsStoreTest, ABusyDatabaseFailsAfterOneDeadlineInAll) {
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &holder), SQLITE_OK);
  // With a rollback journal an exclusive transaction shuts out readers as well as writers; in WAL
  // mode readers could carry on and not every statement would be held up.
  ASSERT_EQ(sqlite3_exec(holder,
                         "PRAGMA journal_mode=DELETE; CREATE TABLE t(x); BEGIN EXCLUSIVE; "
                         "INSERT INTO t VALUES(1)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  SettingsStore store(File());
  const auto started = std::chrono::steady_clock::now();
  try {
    store.Set(u"App", u"S", u"k", u"v");
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrFileAccess);
    EXPECT_THAT(ToUtf8(e.description()), HasSubstr("database is locked"));
  }
  const auto waited = std::chrono::steady_clock::now() - started;
  // With the 5 s deadline the call must take at least 5 s and less than 6 s. A fresh wait for each
  // of two blocked statements would already take about 10 s.
  EXPECT_GE(waited, kLockDeadline);
  EXPECT_LT(waited, kLockDeadline + std::chrono::seconds(1));
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  // The same store object is used again once the lock is gone: a call that timed out must not
  // leave it stuck in a transaction or otherwise unusable.
  store.Set(u"App", u"S", u"k", u"v");
  EXPECT_EQ(store.Get(u"App", u"S", u"k"), u"v");
}

TEST_P(SettingsContractTest, LoneSurrogatesAreRefusedNotReplaced) {
  SettingsStore store = NewStore();
  // One low surrogate with no high one before it, which has no UTF-8 form. The pair below is the
  // valid counterpart: U+1F600 is D83D DE00 in UTF-16.
  const std::u16string lone(1, char16_t{0xDC00});
  const std::u16string pair = u"\U0001F600";
  // The first round puts the lone surrogate in the section name, the second in the value, since
  // both are checked.
  for (const auto& [section, value] : {std::pair{lone, pair}, std::pair{pair, lone}}) {
    try {
      store.Set(u"App", section, u"k", value);
      ADD_FAILURE() << "no error raised";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrInvalidCall);
    }
  }
  store.Set(u"App", pair, u"k", pair);
  EXPECT_EQ(store.Get(u"App", pair, u"k"), pair);
  // Only the valid Set left a row, so neither refused call stored a changed form of its text.
  EXPECT_EQ(store.ReadApp(u"App").size(), 1u);
  // Reading under such a name is no error: nothing can be stored under it, so it is simply not
  // found.
  EXPECT_EQ(store.Get(u"App", lone, u"k"), std::nullopt);
}

TEST_P(SettingsContractTest, ReadAppIsOneApplicationMatchedAsGet) {
  SettingsStore store = NewStore();
  EXPECT_EQ(store.ReadApp(u"App").size(), 0u);
  if (GetParam() == Backend::kSqlite) {
    EXPECT_FALSE(fs::exists(File()));  // reading creates nothing
  }
  store.Transaction([](SettingsStore& s) {
    s.Set(u"App", u"Win", u"Width", u"120");
    s.Set(u"App", u"\u00C4rger", u"k", u"umlaut");
    s.Set(u"Other", u"Win", u"Width", u"999");
    // This section and key join to "abc", as do those of the next line. The snapshot has to keep
    // the boundary between them, or one value would hide the other.
    s.Set(u"App", u"ab", u"c", u"split one way");
    s.Set(u"App", u"a", u"bc", u"split the other");
  });
  const SettingsSnapshot app = store.ReadApp(u"APP");
  // Four of the five rows; the one under Other is left out.
  EXPECT_EQ(app.size(), 4u);
  EXPECT_EQ(app.Get(u"win", u"WIDTH"), u"120");
  // The first letter is spelled exactly as stored and only the ASCII letters after it differ in
  // case, so this matches.
  EXPECT_EQ(app.Get(u"\u00C4RGER", u"K"), u"umlaut");
  EXPECT_EQ(app.Get(u"\u00E4rger", u"k"), std::nullopt);  // only ASCII letters fold
  EXPECT_EQ(app.Get(u"ab", u"c"), u"split one way");
  EXPECT_EQ(app.Get(u"a", u"bc"), u"split the other");
  EXPECT_EQ(app.Get(u"Win", u"Height"), std::nullopt);
}

TEST_F(SettingsStoreTest, SettingsFileLivesInTheConfigFolder) {
  PathMapping mapping;
  mapping.SetConfigFolder(temp_.path() / "cfg" / "dremal");
  const fs::path file = SettingsFilePath(mapping);
  EXPECT_EQ(file, temp_.path() / "cfg" / "dremal" / "settings.sqlite3");
  // SettingsFilePath has created both missing levels, cfg and dremal, but the file itself appears
  // only with the Set below.
  EXPECT_TRUE(fs::is_directory(file.parent_path()));
  SettingsStore store(file);
  store.Set(u"App", u"S", u"k", u"v");
  EXPECT_TRUE(fs::exists(file));
}

TEST_P(SettingsContractTest, ProcessesWritingAtOnceLoseNothing) {
  constexpr int kProcesses = 4;
  constexpr int kKeys = 100;
  // The pipe is a starting gate: nothing is ever written to it, and the children block in read
  // until every write end is closed.
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> pids;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Each child inherits a write end. Left open, it would keep the read below from ever
      // reaching end of file.
      close(gate[1]);
      char c;
      // End of file returns 0 and ends the loop; a read interrupted by a signal returns -1 with
      // EINTR and is tried again.
      while (read(gate[0], &c, 1) < 0 && errno == EINTR) {
      }
      int status = 0;
      try {
        // The database does not exist yet: every child races to create it.
        SettingsStore store = NewStore();
        const std::u16string app = u"P" + FromUtf8(std::to_string(p));
        for (int k = 0; k < kKeys; ++k) {
          const std::u16string key = FromUtf8(std::to_string(k));
          // Even keys are single Sets and odd keys go through a transaction, so both ways of
          // writing compete for the lock. Each process adds 50 keys to each section.
          if (k % 2 == 0) {
            store.Set(app, u"Single", key, key);
          } else {
            store.Transaction([&](SettingsStore& s) {
              s.Set(app, u"Batch", key, key);
              s.Set(u"Shared", u"Last", app, key);
            });
          }
        }
      } catch (...) {
        status = 1;
      }
      // Leaves without running destructors or exit handlers; otherwise the child would clean up
      // the temporary folder and test state that the parent still uses.
      _exit(status);
    }
    pids.push_back(pid);
  }
  close(gate[0]);
  // Closes the parent's write end, the last one once the children have closed theirs, and so lets
  // them all start together.
  close(gate[1]);
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  SettingsStore store = NewStore();
  int missing = 0;
  for (int p = 0; p < kProcesses; ++p) {
    const std::u16string app = u"P" + FromUtf8(std::to_string(p));
    for (int k = 0; k < kKeys; ++k) {
      const std::u16string key = FromUtf8(std::to_string(k));
      if (store.Get(app, k % 2 == 0 ? u"Single" : u"Batch", key) != key) ++missing;
    }
    // The last key, 99, is odd and therefore written in a transaction, which also sets Last. An
    // odd kKeys would end on a single Set and break this check.
    EXPECT_EQ(store.Get(u"Shared", u"Last", app), FromUtf8(std::to_string(kKeys - 1)));
  }
  EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace dremal::platform
