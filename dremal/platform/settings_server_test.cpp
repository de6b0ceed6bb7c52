// The settings store on a PostgreSQL server, against a real server the test starts: the rows of
// each user kept from the others, the schema checked, errors and waits when the server is away,
// and saves killed on either side.
#include "dremal/platform/settings_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "tests/support/child_processes.h"
#include "tests/support/settings_server.h"
#include "tests/support/temp_folder.h"

namespace dremal::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using Clock = std::chrono::steady_clock;

std::u16string Number(long n) { return FromUtf8(std::to_string(n)); }

// The description of the Error 75 that `call` throws, or a note that it threw none.
template <class Call>
std::string AccessError(Call call) {
  try {
    call();
  } catch (const Error& e) {
    if (e.number() != kErrFileAccess) return "error " + std::to_string(e.number());
    return ToUtf8(e.description());
  }
  return "no error raised";
}

class SettingsServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (TestServer::BinDir().empty()) GTEST_SKIP() << "no PostgreSQL server installed";
    server_.emplace();
  }

  SettingsStore StoreOf(std::string_view user) const {
    return SettingsStore(std::make_unique<ServerSettings>(server_->ConnInfo(user)));
  }

  std::optional<TestServer> server_;
};

// --- users and the schema ------------------------------------------------------------------

TEST_F(SettingsServerTest, EveryUserSeesAndChangesOnlyTheirOwnRows) {
  SettingsStore ann = StoreOf("ann");
  SettingsStore bob = StoreOf("bob");
  ann.Set(u"Invoice", u"Win", u"Width", u"120");
  EXPECT_EQ(bob.Get(u"Invoice", u"Win", u"Width"), std::nullopt);
  EXPECT_EQ(bob.ReadApp(u"Invoice").size(), 0u);
  bob.Set(u"Invoice", u"Win", u"Width", u"300");
  EXPECT_EQ(ann.Get(u"Invoice", u"Win", u"Width"), u"120");
  EXPECT_EQ(bob.Get(u"Invoice", u"Win", u"Width"), u"300");

  // Hand-written SQL as bob reaches bob's row only, whatever it asks for.
  struct Case {
    const char* sql;
    const char* result;
  };
  const Case cases[] = {
      {"SELECT count(*) FROM dremal.settings", "1"},
      {"SELECT count(*) FROM dremal.settings WHERE login_role = 'ann'", "0"},
      {"UPDATE dremal.settings SET value = 'x' WHERE login_role = 'ann' RETURNING 1", ""},
      {"DELETE FROM dremal.settings WHERE login_role <> 'bob' RETURNING 1", ""},
      {"UPDATE dremal.settings SET login_role = 'ann'",
       "ERROR: new row violates row-level security policy for table \"settings\""},
      {"INSERT INTO dremal.settings VALUES ('ann', 'invoice', 'win', 'height', 'Invoice', 'Win', "
       "'Height', '9')",
       "ERROR: new row violates row-level security policy for table \"settings\""},
      {"ALTER TABLE dremal.settings DISABLE ROW LEVEL SECURITY",
       "ERROR: must be owner of table settings"},
      {"SET ROLE dremal_owner", "ERROR: permission denied to set role \"dremal_owner\""},
      {"CREATE TABLE dremal.mine (x int)", "ERROR: permission denied for schema dremal"},
      {"TRUNCATE dremal.settings", "ERROR: permission denied for table settings"},
      {"UPDATE dremal.schema_version SET version = 2", "ERROR: permission denied for table schema_version"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(server_->Exec("bob", c.sql), c.result) << c.sql;
  }
  EXPECT_EQ(ann.Get(u"Invoice", u"Win", u"Width"), u"120");
  EXPECT_EQ(server_->Exec("admin", "SELECT count(*) FROM dremal.settings"), "2");
  // The owner role cannot log in, and the tables are its own, not the administrator's.
  EXPECT_THAT(server_->Exec("dremal_owner", "SELECT 1"), HasSubstr("not permitted to log in"));
  EXPECT_EQ(server_->Exec("admin", "SELECT tableowner FROM pg_tables WHERE tablename = 'settings'"),
            "dremal_owner");
}

TEST_F(SettingsServerTest, AMissingSchemaOrRoleIsNamed) {
  server_->Exec("admin", "CREATE DATABASE empty", "postgres");
  server_->Exec("admin", "CREATE ROLE carol LOGIN");  // not in dremal_users
  struct Case {
    const char* label;
    std::string conninfo;
    const char* reason;
  };
  const Case cases[] = {
      {"no schema", server_->ConnInfo("ann", "empty"),
       "the settings schema is missing (relation \"dremal.schema_version\" does not exist); an "
       "administrator creates it with settings-server.sql"},
      {"no database", server_->ConnInfo("ann", "nowhere"), "database \"nowhere\" does not exist"},
      {"no such role", server_->ConnInfo("dave"), "role \"dave\" does not exist"},
      {"not a settings user", server_->ConnInfo("carol"), "permission denied for schema dremal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SettingsStore store(std::make_unique<ServerSettings>(c.conninfo));
    const std::string where = "Path/File access error: settings server host=" +
                              server_->Socket() + " port=" + std::to_string(server_->port());
    EXPECT_THAT(AccessError([&] { store.Get(u"App", u"S", u"k"); }),
                AllOf(HasSubstr(where), HasSubstr(c.reason)));
    EXPECT_THAT(AccessError([&] { store.Set(u"App", u"S", u"k", u"v"); }), HasSubstr(c.reason));
  }
  EXPECT_EQ(server_->Exec("admin", "SELECT count(*) FROM pg_namespace WHERE nspname = 'dremal'",
                          "empty"),
            "0")
      << "the library created something";

  // A schema of another version, then the right one again: every call looks anew.
  SettingsStore ann = StoreOf("ann");
  server_->Exec("admin", "UPDATE dremal.schema_version SET version = 2");
  EXPECT_THAT(AccessError([&] { ann.Get(u"App", u"S", u"k"); }),
              HasSubstr("the settings schema is version 2, this library needs 1"));
  server_->Exec("admin", "UPDATE dremal.schema_version SET version = 1");
  EXPECT_EQ(ann.Get(u"App", u"S", u"k"), std::nullopt);
}

TEST_F(SettingsServerTest, TlsWorksThroughSslmode) {
  if (server_->Exec("admin", "SHOW ssl") != "on") GTEST_SKIP() << "no openssl to make a certificate";
  SettingsStore secure(std::make_unique<ServerSettings>(server_->TcpConnInfo("ann", "require")));
  secure.Set(u"App", u"S", u"k", u"over TLS");
  EXPECT_EQ(StoreOf("ann").Get(u"App", u"S", u"k"), u"over TLS");
  // The server takes TLS connections only on TCP.
  SettingsStore plain(std::make_unique<ServerSettings>(server_->TcpConnInfo("ann", "disable")));
  EXPECT_THAT(AccessError([&] { plain.Get(u"App", u"S", u"k"); }),
              AllOf(HasSubstr("settings server host=127.0.0.1 port="), HasSubstr("no encryption")));
}

// The library takes no password: libpq's password file gives it, also for a server named by
// a service file, and no message repeats it.
TEST_F(SettingsServerTest, PasswordsComeFromLibpqsOwnFiles) {
  server_->Exec("admin", "CREATE ROLE carol LOGIN PASSWORD 'carols-secret' IN ROLE dremal_users");
  server_->RequirePassword("carol");
  TempFolder files;
  const fs::path passfile = files.path() / "pgpass";
  ScopedEnv pgpass("PGPASSFILE", passfile.c_str());
  const auto get = [](SettingsStore store) { return store.Get(u"App", u"S", u"k"); };
  EXPECT_THAT(AccessError([&] { get(StoreOf("carol")); }),
              AllOf(HasSubstr("settings server host=" + server_->Socket()),
                    HasSubstr("no password supplied")));

  WriteFile(passfile, "*:*:*:carol:carols-secret\n");
  chmod(passfile.c_str(), 0600);
  StoreOf("carol").Set(u"App", u"S", u"k", u"carol's");

  const fs::path services = files.path() / "services";
  WriteFile(services, "[settings]\nhost=" + server_->Socket() + "\nport=" +
                          std::to_string(server_->port()) + "\ndbname=settings\nuser=carol\n");
  ScopedEnv service_file("PGSERVICEFILE", services.c_str());
  ScopedEnv server(kSettingsServerVariable, "service=settings");
  EXPECT_EQ(get(SettingsStore::ForConfigFolder(files.path())), u"carol's");

  WriteFile(passfile, "*:*:*:carol:not-carols-secret\n");
  EXPECT_THAT(AccessError([&] { get(SettingsStore::ForConfigFolder(files.path())); }),
              AllOf(HasSubstr("dbname=settings"),
                    HasSubstr("password authentication failed for user \"carol\""),
                    Not(HasSubstr("secret"))));
}

// --- configuration -------------------------------------------------------------------------

TEST_F(SettingsServerTest, TheConfigurationChoosesTheServer) {
  TempFolder config;
  {
    ScopedEnv unset(kSettingsServerVariable, nullptr);
    EXPECT_EQ(ConfiguredSettingsServer(config.path()), std::nullopt);
    WriteFile(config.path() / kSettingsServerFileName, "  \n" + server_->ConnInfo("bob"));
    EXPECT_EQ(ConfiguredSettingsServer(config.path()), std::nullopt) << "a blank first line";
    WriteFile(config.path() / kSettingsServerFileName, " " + server_->ConnInfo("bob") + "\r\nx\n");
    EXPECT_EQ(ConfiguredSettingsServer(config.path()), server_->ConnInfo("bob"));
    SettingsStore::ForConfigFolder(config.path()).Set(u"App", u"S", u"k", u"bob's");
    EXPECT_FALSE(fs::exists(config.path() / kSettingsFileName));
  }
  {
    ScopedEnv server(kSettingsServerVariable, server_->ConnInfo("ann").c_str());
    EXPECT_EQ(ConfiguredSettingsServer(config.path()), server_->ConnInfo("ann"));
    EXPECT_EQ(ConfiguredSettingsServer(fs::path()), server_->ConnInfo("ann"));
    SettingsStore::ForConfigFolder(config.path()).Set(u"App", u"S", u"k", u"ann's");
  }
  EXPECT_EQ(StoreOf("ann").Get(u"App", u"S", u"k"), u"ann's");
  EXPECT_EQ(StoreOf("bob").Get(u"App", u"S", u"k"), u"bob's");
  {
    ScopedEnv blank(kSettingsServerVariable, " ");
    fs::remove(config.path() / kSettingsServerFileName);
    SettingsStore::ForConfigFolder(config.path()).Set(u"App", u"S", u"k", u"local");
    EXPECT_TRUE(fs::exists(config.path() / kSettingsFileName));
    fs::create_directory(config.path() / kSettingsServerFileName);
    EXPECT_THAT(AccessError([&] { ConfiguredSettingsServer(config.path()); }),
                HasSubstr(kSettingsServerFileName + std::string(": not a regular file")));
  }
}

// --- the server away -----------------------------------------------------------------------

TEST_F(SettingsServerTest, AServerAwayFailsWithinTheDeadlineWithoutThePassword) {
  SettingsStore ann(std::make_unique<ServerSettings>(server_->ConnInfo("ann") +
                                                     " password=s3cret-word"));
  ann.Set(u"App", u"S", u"k", u"kept");

  // A server that takes connections and answers nothing: the call gives up after 5 s.
  server_->Pause();
  for (bool connected : {true, false}) {
    SCOPED_TRACE(connected ? "a kept connection" : "a new connection");
    SettingsStore fresh = StoreOf("ann");
    SettingsStore& store = connected ? ann : fresh;
    const auto started = Clock::now();
    const std::string error = AccessError([&] { store.Get(u"App", u"S", u"k"); });
    const auto waited = Clock::now() - started;
    EXPECT_THAT(error, AllOf(HasSubstr("settings server host=" + server_->Socket()),
                             HasSubstr("dbname=settings"), HasSubstr("no answer within 5 s"),
                             Not(HasSubstr("s3cret"))));
    EXPECT_GE(waited, kLockDeadline);
    EXPECT_LT(waited, kLockDeadline + std::chrono::seconds(1));
  }
  server_->Resume();
  EXPECT_EQ(ann.Get(u"App", u"S", u"k"), u"kept") << "the next call connects again";

  // A server stopped: the connection is refused at once.
  server_->Stop();
  const auto started = Clock::now();
  EXPECT_THAT(AccessError([&] { ann.Set(u"App", u"S", u"k", u"lost"); }),
              AllOf(HasSubstr("settings server host=" + server_->Socket()),
                    HasSubstr("No such file or directory"), Not(HasSubstr("s3cret"))));
  EXPECT_LT(Clock::now() - started, kLockDeadline);
  server_->Start();
  EXPECT_EQ(ann.Get(u"App", u"S", u"k"), u"kept");
}

// Another session holding the table locked: the server cancels the save just before the
// call's 5 s are up, and the call fails with the server's reason; the connection stays.
TEST_F(SettingsServerTest, ALockHeldElsewhereFailsTheCallAfterTheDeadline) {
  SettingsStore ann = StoreOf("ann");
  ann.Set(u"App", u"S", u"k", u"before");
  PGconn* holder = PQconnectdb(server_->ConnInfo("admin").c_str());
  ASSERT_EQ(PQstatus(holder), CONNECTION_OK);
  PQclear(PQexec(holder, "BEGIN; LOCK TABLE dremal.settings IN ACCESS EXCLUSIVE MODE"));
  const auto started = Clock::now();
  EXPECT_THAT(AccessError([&] { ann.Set(u"App", u"S", u"k", u"during"); }),
              AllOf(HasSubstr("Path/File access error: settings server host=" + server_->Socket()),
                    HasSubstr("canceling statement due to")));
  const auto waited = Clock::now() - started;
  EXPECT_GE(waited, kServerStatementTimeout);
  EXPECT_LT(waited, kLockDeadline);
  PQclear(PQexec(holder, "ROLLBACK"));
  PQfinish(holder);
  EXPECT_EQ(ann.Get(u"App", u"S", u"k"), u"before");
  EXPECT_EQ(server_->Exec("admin", "SELECT count(*) FROM pg_stat_activity WHERE usename = 'ann'"),
            "1");
}

TEST_F(SettingsServerTest, AConnectionKeptAcrossARestartIsMadeAgain) {
  SettingsStore ann = StoreOf("ann");
  ann.Set(u"App", u"S", u"k", u"before");
  server_->Stop();
  server_->Start();
  ann.Set(u"App", u"S", u"k", u"after");  // the kept connection broke; the call tries once more
  EXPECT_EQ(ann.Get(u"App", u"S", u"k"), u"after");
  EXPECT_EQ(server_->Exec("admin", "SELECT count(*) FROM pg_stat_activity WHERE usename = 'ann'"),
            "1");
}

// --- saves killed ----------------------------------------------------------------------------

constexpr int kFormKeys = 1000;

std::u16string SectionOf(int i) { return u"Section" + Number(i / 100); }
std::u16string KeyOf(int i) { return u"Key" + Number(i); }

void SaveForm(SettingsStore& store, std::u16string_view app, int keys, int generation) {
  store.Transaction([&](SettingsStore& s) {
    for (int i = 0; i < keys; ++i) s.Set(app, SectionOf(i), KeyOf(i), Number(generation));
  });
}

// The one generation every key of the form holds: -1 when there is no key at all, nullopt when
// the keys disagree or some are missing.
std::optional<int> GenerationOf(const SettingsSnapshot& stored, int keys) {
  std::optional<std::u16string> first;
  int found = 0;
  for (int i = 0; i < keys; ++i) {
    std::optional<std::u16string> value = stored.Get(SectionOf(i), KeyOf(i));
    if (!value) continue;
    ++found;
    if (first && value != first) return std::nullopt;
    if (!first) first = value;
  }
  if (found == 0) return -1;
  if (found != keys) return std::nullopt;
  return std::stoi(ToUtf8(*first));
}

// A client saving a form of 1,000 keys again and again is killed at a random moment, 100 times:
// each time the server holds one whole generation, never an older one than before.
TEST_F(SettingsServerTest, AClientKilledInMidSaveLeavesOneWholeGeneration) {
  constexpr int kKills = 100;
  SettingsStore reader = StoreOf("ann");
  SaveForm(reader, u"Form", kFormKeys, 0);
  // Kill moments spread over a new client's connection and about two saves: measured as a
  // new client makes them, and widened after each round no save finished in (a loaded machine
  // may take longer than the first measure).
  const auto started = Clock::now();
  {
    SettingsStore first = StoreOf("ann");
    SaveForm(first, u"Form", kFormKeys, 1);
  }
  auto window = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started) * 3;
  constexpr int kWidenNumerator = 5, kWidenDenominator = 4;
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int generation = 1, advanced = 0;
  for (int round = 0; round < kKills; ++round) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      SettingsStore store = StoreOf("ann");
      for (int g = generation + 1;; ++g) SaveForm(store, u"Form", kFormKeys, g);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (window.count() + 1)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
    const std::optional<int> stored = GenerationOf(reader.ReadApp(u"Form"), kFormKeys);
    ASSERT_TRUE(stored.has_value()) << "round " << round << ": the form is torn";
    ASSERT_GE(*stored, generation) << "round " << round;
    if (*stored > generation) ++advanced;
    else window = window * kWidenNumerator / kWidenDenominator;
    generation = *stored;
  }
  EXPECT_GT(advanced, 0) << "no client ever finished a save";
}

// The server killed (every process, SIGKILL) while a client saves: the save in flight fails
// with error 75, and once the server is back the form holds one whole generation and the same
// store saves again.
TEST_F(SettingsServerTest, AServerKilledInMidSaveComesBackWithOneWholeGeneration) {
  constexpr int kRounds = 3;
  SettingsStore writer = StoreOf("ann");
  SaveForm(writer, u"Form", kFormKeys, 0);
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int generation = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::atomic<int> saved{generation};
    std::string error;
    std::thread client([&] {
      for (int g = generation + 1;; ++g) {
        try {
          SaveForm(writer, u"Form", kFormKeys, g);
          saved = g;
        } catch (const Error& e) {
          error = ToUtf8(e.description());
          return;
        }
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 80));
    server_->Kill();
    client.join();
    EXPECT_THAT(error, HasSubstr("Path/File access error: settings server host=")) << round;
    server_->Start();
    SettingsStore reader = StoreOf("ann");
    const std::optional<int> stored = GenerationOf(reader.ReadApp(u"Form"), kFormKeys);
    ASSERT_TRUE(stored.has_value()) << "round " << round << ": the form is torn";
    // The save in flight may have been committed just before the kill.
    EXPECT_TRUE(*stored == saved || *stored == saved + 1) << *stored << " after " << saved;
    generation = *stored;
    SaveForm(writer, u"Form", kFormKeys, generation + 1);
    EXPECT_EQ(GenerationOf(reader.ReadApp(u"Form"), kFormKeys), generation + 1);
    ++generation;
  }
}

// --- many clients at once ------------------------------------------------------------------

// 8 clients save forms of 250 keys each, again and again, while 4 readers read every form: no
// reader sees a form half written, and at the end all 2,000 keys hold their last values.
TEST_F(SettingsServerTest, EightWritersAndFourReadersAtOnce) {
  constexpr int kWriters = 8;
  constexpr int kReaders = 4;
  constexpr int kKeys = 250;
  constexpr int kSaves = 20;
  const auto app_of = [](int w) { return u"Form" + Number(w); };
  StartGate gate;
  ChildProcesses writers, readers;
  for (int w = 0; w < kWriters; ++w) {
    writers.Start([&, w] {
      gate.Wait();
      SettingsStore store = StoreOf("ann");
      for (int g = 1; g <= kSaves; ++g) SaveForm(store, app_of(w), kKeys, g);
      return true;
    });
  }
  const fs::path done = fs::temp_directory_path() / ("dremal-writers-done-" + std::to_string(getpid()));
  for (int r = 0; r < kReaders; ++r) {
    readers.Start([&] {
      gate.Wait();
      SettingsStore store = StoreOf("ann");
      std::vector<int> last(kWriters, -1);
      for (int reads = 0; !fs::exists(done) || reads < kWriters; ++reads) {
        const int w = reads % kWriters;
        const std::optional<int> g = GenerationOf(store.ReadApp(app_of(w)), kKeys);
        if (!g || *g < last[w]) return false;  // torn, or older than seen before
        last[w] = *g;
      }
      return true;
    });
  }
  gate.Open();
  EXPECT_TRUE(writers.WaitAll()) << "a writer failed";
  WriteFile(done, "");
  EXPECT_TRUE(readers.WaitAll()) << "a reader saw a form half written, or failed";
  fs::remove(done);
  SettingsStore store = StoreOf("ann");
  int keys = 0;
  for (int w = 0; w < kWriters; ++w) {
    const SettingsSnapshot stored = store.ReadApp(app_of(w));
    EXPECT_EQ(GenerationOf(stored, kKeys), kSaves) << "form " << w;
    keys += static_cast<int>(stored.size());
  }
  EXPECT_EQ(keys, kWriters * kKeys);
}

}  // namespace
}  // namespace dremal::platform

