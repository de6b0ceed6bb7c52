// The settings store on a PostgreSQL server, through libpq: the same contract as the SQLite
// file (settings_store.h), for users who move between machines. Chosen by configuration only
// (ConfiguredSettingsServer); the schema comes from settings-server.sql, which an administrator
// runs once per database, and the library creates nothing.
//
//   SettingsStore store(std::make_unique<ServerSettings>("host=db.office.lan dbname=settings"));
//   store.Set(u"Invoice", u"Win", u"Width", u"120");   // one INSERT ... ON CONFLICT
//   store.Transaction([&](SettingsStore& s) { ... });  // one INSERT of every row, sent at once
//   store.ReadApp(u"Invoice");                         // one SELECT
//
// Rows belong to the database role the connection logs in as: row-level security on the server
// keeps every role to its own rows, and the library's statements name that role too. Names are
// kept as text in their first spelling beside a folded copy (ASCII letters in lower case,
// everything else as it stands) that the primary key is made of; values are bytea.
//
// Every call waits at most kLockDeadline (5 s) in all, connecting included; the server's
// statement_timeout and lock_timeout are set a little shorter (kServerStatementTimeout). A failure throws Error 75
// "Path/File access error: settings server host=... port=... dbname=...: <reason>", the reason
// being the server's or libpq's (never the password, which the library neither takes nor keeps:
// libpq's password file or service file holds it). A connection that broke is dropped and the
// next call connects anew; a call that finds a connection it kept from an earlier call broken
// (the server restarted in between) connects again and tries once more, within its deadline.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dremal/platform/settings_store.h"

struct pg_conn;
struct pg_result;

namespace dremal::platform {

// The version of the schema of settings-server.sql this library works with.
inline constexpr int kSettingsSchemaVersion = 1;

// The server's statement_timeout and lock_timeout: a little less than the call's deadline, so
// that a statement the server cannot finish in time is cancelled by the server, whose reason
// reaches the call within its deadline, and the connection stays.
inline constexpr std::chrono::milliseconds kServerStatementTimeout =
    kLockDeadline - std::chrono::milliseconds(250);

class ServerSettings final : public SettingsBackend {
 public:
  // `conninfo`: a libpq connection string or URI; it is not parsed before the first call.
  explicit ServerSettings(std::string conninfo);
  ~ServerSettings() override;
  ServerSettings(const ServerSettings&) = delete;
  ServerSettings& operator=(const ServerSettings&) = delete;

  std::optional<std::u16string> Get(std::u16string_view app, std::u16string_view section,
                                    std::u16string_view key) override;
  SettingsSnapshot ReadApp(std::u16string_view app) override;
  void Begin() override;
  // Kept until Commit, which sends every row in one statement; the last value of a name set
  // twice wins, and the first spelling.
  void Put(std::u16string_view app, std::u16string_view section, std::u16string_view key,
           std::u16string_view value) override;
  void Commit() override;
  void Rollback() noexcept override;

 private:
  // What a Put keeps, as UTF-8: the folded names, the names as first spelled and the value,
  // in the order of the statements' columns.
  struct Row {
    std::string fields[7];
  };
  struct Query;
  class Result;

  static std::vector<Row> Merged(std::vector<Row>& rows);
  // Runs one statement with binary parameters and results, connecting first when needed.
  Result Run(const Query& query);
  std::optional<Result> RunOnce(const Query& query);
  void Connect();
  void Disconnect() noexcept;
  void CheckSchema();
  bool Send(const Query& query);
  Result Receive();
  bool Lost();
  short WaitForSocket(short events);
  [[noreturn]] void Fail(std::string_view reason, bool drop);
  std::string ServerName() const;

  std::string conninfo_;
  pg_conn* conn_ = nullptr;
  std::string where_;  // the server's name as the last connection gave it
  std::string lost_;   // why the connection broke
  Deadline deadline_ = Deadline::After(kLockDeadline);
  bool in_transaction_ = false;
  std::vector<Row> rows_;  // as Put gave them
};

}  // namespace dremal::platform
