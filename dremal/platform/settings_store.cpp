#include "dremal/platform/settings_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/platform/config_folder.h"

namespace dremal::platform {

namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "app TEXT NOT NULL COLLATE NOCASE, "
    "section TEXT NOT NULL COLLATE NOCASE, "
    "key TEXT NOT NULL COLLATE NOCASE, "
    "value TEXT NOT NULL, "
    "PRIMARY KEY(app, section, key)) WITHOUT ROWID";
constexpr const char* kSelect =
    "SELECT value FROM settings WHERE app = ?1 AND section = ?2 AND key = ?3";
constexpr const char* kUpsert =
    "INSERT INTO settings(app, section, key, value) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(app, section, key) DO UPDATE SET value = excluded.value";

// Runs a setup statement. Switching a new database to WAL needs it to itself for a moment, and
// SQLite answers BUSY at once there instead of waiting, so BUSY is retried until the busy
// timeout has passed.
int ExecRetryingBusy(sqlite3* db, const char* sql) {
  int waited_ms = 0;
  for (int pause_ms = 1;; pause_ms = std::min(pause_ms * 2, 50)) {
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if ((result & 0xFF) != SQLITE_BUSY || waited_ms >= kBusyTimeoutMs) return result;
    sqlite3_sleep(pause_ms);
    waited_ms += pause_ms;
  }
}

bool HasNul(std::u16string_view s) { return s.find(u'\0') != std::u16string_view::npos; }

// Resets a statement and drops its bindings on scope exit.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }

 private:
  sqlite3_stmt* statement_;
};

int BindText(sqlite3_stmt* statement, int index, std::u16string_view text) {
  const std::string utf8 = ToUtf8(text);
  return sqlite3_bind_text64(statement, index, utf8.data(), utf8.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8);
}

}  // namespace

fs::path SettingsFilePath(const PathMapping& mapping) {
  EnsureFolder(mapping.config_folder());
  return mapping.config_folder() / kSettingsFileName;
}

SettingsStore::SettingsStore(fs::path db_file) : db_file_(std::move(db_file)) {}

SettingsStore::~SettingsStore() { Close(); }

SettingsStore::SettingsStore(SettingsStore&& other) noexcept
    : db_file_(std::move(other.db_file_)),
      db_(std::exchange(other.db_, nullptr)),
      get_(std::exchange(other.get_, nullptr)),
      set_(std::exchange(other.set_, nullptr)),
      in_transaction_(std::exchange(other.in_transaction_, false)) {}

SettingsStore& SettingsStore::operator=(SettingsStore&& other) noexcept {
  if (this != &other) {
    Close();
    db_file_ = std::move(other.db_file_);
    db_ = std::exchange(other.db_, nullptr);
    get_ = std::exchange(other.get_, nullptr);
    set_ = std::exchange(other.set_, nullptr);
    in_transaction_ = std::exchange(other.in_transaction_, false);
  }
  return *this;
}

void SettingsStore::Close() noexcept {
  sqlite3_finalize(get_);
  sqlite3_finalize(set_);
  sqlite3_close_v2(db_);
  get_ = set_ = nullptr;
  db_ = nullptr;
}

void SettingsStore::Fail() const {
  throw FileAccessError(db_file_, db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory");
}

void SettingsStore::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
}

bool SettingsStore::Open(bool create) {
  if (db_ != nullptr) return true;
  if (!create) {
    struct stat st {};
    if (stat(db_file_.c_str(), &st) != 0 && errno == ENOENT) return false;
  }
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  const int opened = sqlite3_open_v2(db_file_.c_str(), &db_, flags, nullptr);
  try {
    if (opened != SQLITE_OK) Fail();
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // A file this user may only read opens read-only: it can still be read, and a Set fails.
    if (sqlite3_db_readonly(db_, "main") == 0 &&
        (ExecRetryingBusy(db_, "PRAGMA journal_mode=WAL") != SQLITE_OK ||
         ExecRetryingBusy(db_, kCreateTable) != SQLITE_OK)) {
      Fail();
    }
    if (sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &get_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &set_, nullptr) !=
            SQLITE_OK) {
      Fail();
    }
  } catch (...) {
    Close();
    throw;
  }
  return true;
}

std::optional<std::u16string> SettingsStore::Get(std::u16string_view app,
                                                 std::u16string_view section,
                                                 std::u16string_view key) {
  if (HasNul(app) || HasNul(section) || HasNul(key)) return std::nullopt;
  if (!Open(/*create=*/false)) return std::nullopt;
  StatementUse use(get_);
  if (BindText(get_, 1, app) != SQLITE_OK || BindText(get_, 2, section) != SQLITE_OK ||
      BindText(get_, 3, key) != SQLITE_OK) {
    Fail();
  }
  const int step = sqlite3_step(get_);
  if (step == SQLITE_DONE) return std::nullopt;
  if (step != SQLITE_ROW) Fail();
  const auto* text = static_cast<const char*>(sqlite3_column_blob(get_, 0));
  const int size = sqlite3_column_bytes(get_, 0);
  return FromUtf8(std::string_view(text == nullptr ? "" : text, static_cast<size_t>(size)));
}

void SettingsStore::Set(std::u16string_view app, std::u16string_view section,
                        std::u16string_view key, std::u16string_view value) {
  if (HasNul(app) || HasNul(section) || HasNul(key)) {
    throw Error(kErrInvalidCall, u"",
                u"Invalid procedure call or argument: a settings name cannot hold a NUL");
  }
  if (!in_transaction_) {
    Transaction([&](SettingsStore& store) { store.Set(app, section, key, value); });
    return;
  }
  StatementUse use(set_);
  if (BindText(set_, 1, app) != SQLITE_OK || BindText(set_, 2, section) != SQLITE_OK ||
      BindText(set_, 3, key) != SQLITE_OK || BindText(set_, 4, value) != SQLITE_OK ||
      sqlite3_step(set_) != SQLITE_DONE) {
    Fail();
  }
}

void SettingsStore::Transaction(const std::function<void(SettingsStore&)>& work) {
  if (in_transaction_) {
    work(*this);
    return;
  }
  Open(/*create=*/true);
  Exec("BEGIN IMMEDIATE");
  in_transaction_ = true;
  try {
    work(*this);
    in_transaction_ = false;
    Exec("COMMIT");
  } catch (...) {
    in_transaction_ = false;
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace dremal::platform
