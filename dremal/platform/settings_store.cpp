#include "dremal/platform/settings_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/platform/config_folder.h"
#include "dremal/platform/narrow_text.h"
#include "dremal/platform/settings_server.h"

namespace dremal::platform {

namespace fs = std::filesystem;

namespace {

// The pause between two tries at a busy database grows from the first to the last.
constexpr std::chrono::milliseconds kFirstPause{1};
constexpr std::chrono::milliseconds kLongestPause{25};
// A power of two that Index only doubles, so a mask can turn a hash into a slot number.
constexpr size_t kFirstSlots = 16;

// NOCASE on the columns governs both the primary key and the comparisons in the queries below. IF
// NOT EXISTS lets every writable opening run this, even when several processes create the database
// together.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "app TEXT NOT NULL COLLATE NOCASE, "
    "section TEXT NOT NULL COLLATE NOCASE, "
    "key TEXT NOT NULL COLLATE NOCASE, "
    "value TEXT NOT NULL, "
    "PRIMARY KEY(app, section, key)) WITHOUT ROWID";
constexpr const char* kSelect =
    "SELECT value FROM settings WHERE app = ?1 AND section = ?2 AND key = ?3";
constexpr const char* kSelectApp = "SELECT section, key, value FROM settings WHERE app = ?1";
// A conflict updates only the value, so setting "WIDTH" after "Width" leaves the stored name
// "Width".
constexpr const char* kUpsert =
    "INSERT INTO settings(app, section, key, value) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(app, section, key) DO UPDATE SET value = excluded.value";

bool HasNul(std::u16string_view s) { return s.find(u'\0') != std::u16string_view::npos; }

// Extended codes keep the primary code in their low byte: SQLITE_BUSY_RECOVERY is 261, and 261 &
// 0xFF is 5, SQLITE_BUSY.
bool IsBusy(int result) { return (result & 0xFF) == SQLITE_BUSY; }

// Resets a statement and drops its bindings on scope exit.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  // Without the reset, a SELECT left on its row would keep its read transaction open and the next
  // bind would fail with SQLITE_MISUSE.
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }

 private:
  sqlite3_stmt* statement_;
};

// The view points into SQLite's memory and ends with the next step or reset, so callers must copy
// it before either. The explicit size keeps NULs inside a value.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text == nullptr ? std::string_view() : std::string_view(text, static_cast<size_t>(size));
}

// NOCASE folds ASCII letters only; the hash and the comparison of the snapshot do the same on
// the UTF-8 bytes.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Over UTF-8 bytes, or over ASCII text in UTF-16, whose units are the same bytes.
template <class Char>
uint32_t HashNames(std::basic_string_view<Char> section, std::basic_string_view<Char> key) {
  const auto add = [](uint32_t h, Char c) {
    return (h ^ static_cast<unsigned char>(FoldAscii(static_cast<char>(c)))) * 16777619u;
  };
  uint32_t h = 2166136261u;
  for (Char c : section) h = add(h, c);
  h = (h ^ 0xFFu) * 16777619u;  // no byte of UTF-8 text: keeps "ab"+"c" apart from "a"+"bc"
  for (Char c : key) h = add(h, c);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  return h ^ (h >> 13);
}

bool SameNocase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldAscii(x) == FoldAscii(y);
         });
}

// UTF-8 bytes against ASCII text in UTF-16: a byte of a longer sequence matches no unit.
bool SameNocase(std::string_view a, std::u16string_view ascii) {
  return a.size() == ascii.size() &&
         std::equal(a.begin(), a.end(), ascii.begin(), [](char x, char16_t y) {
           return FoldAscii(x) == FoldAscii(static_cast<char>(y));
         });
}

bool IsAscii(std::u16string_view s) {
  return std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x80; });
}

// The UTF-16 form of stored UTF-8 text; ASCII text is widened as it stands.
std::u16string Widen(std::string_view utf8) {
  if (!std::all_of(utf8.begin(), utf8.end(),
                   [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return FromUtf8(utf8);
  }
  return std::u16string(utf8.begin(), utf8.end());
}

}  // namespace

// --- SettingsSnapshot ------------------------------------------------------------------

void SettingsSnapshot::Add(std::string_view section, std::string_view key, std::string_view value) {
  // Returns an offset rather than a pointer, because bytes_ may move as it grows.
  const auto at = [this](std::string_view text) {
    const auto begin = static_cast<uint32_t>(bytes_.size());
    bytes_ += text;
    return begin;
  };
  Row row{HashNames(section, key),           0, static_cast<uint32_t>(section.size()), 0,
          static_cast<uint32_t>(key.size()), 0, static_cast<uint32_t>(value.size())};
  // For a first row "Win", "Width", "120", bytes_ becomes "WinWidth120" and the offsets are 0, 3
  // and 8.
  row.section = at(section);
  row.key = at(key);
  row.value = at(value);
  rows_.push_back(row);
}

// Makes at least two slots per row, so a free one always ends a probe. Nine rows need 18, so 16
// doubles to 32.
void SettingsSnapshot::Index() {
  size_t size = kFirstSlots;
  while (size < rows_.size() * 2) size *= 2;
  slots_.assign(size, 0);
  for (uint32_t r = 0; r < rows_.size(); ++r) {
    // A taken slot sends the row to the next, wrapping at the end; Get must probe in the same
    // order. Names need no duplicate check, since the primary key keeps them unique.
    size_t i = rows_[r].hash & (size - 1);
    while (slots_[i] != 0) i = (i + 1) & (size - 1);
    slots_[i] = r + 1;
  }
}

std::optional<std::u16string> SettingsSnapshot::Get(std::u16string_view section,
                                                    std::u16string_view key) const {
  if (rows_.empty()) return std::nullopt;
  if (IsAscii(section) && IsAscii(key)) return Find(section, key);
  // The names' UTF-8, in buffers kept per thread to spare two allocations per lookup.
  thread_local std::string s, k;
  s.clear();
  k.clear();
  if (!AppendNarrow(s, section) || !AppendNarrow(k, key)) return std::nullopt;
  return Find(std::string_view(s), std::string_view(k));
}

template <class Char>
std::optional<std::u16string> SettingsSnapshot::Find(std::basic_string_view<Char> section,
                                                     std::basic_string_view<Char> key) const {
  const uint32_t hash = HashNames(section, key);
  const std::string_view bytes = bytes_;
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask; slots_[i] != 0; i = (i + 1) & mask) {
    const Row& row = rows_[slots_[i] - 1];
    if (row.hash == hash && SameNocase(bytes.substr(row.section, row.section_size), section) &&
        SameNocase(bytes.substr(row.key, row.key_size), key)) {
      return Widen(bytes.substr(row.value, row.value_size));
    }
  }
  return std::nullopt;
}

// --- the SQLite file ----------------------------------------------------------------------

namespace {

// One connection to a SQLite file.
class SqliteSettings final : public SettingsBackend {
 public:
  explicit SqliteSettings(fs::path db_file) : db_file_(std::move(db_file)) {}
  ~SqliteSettings() override { Close(); }
  SqliteSettings(const SqliteSettings&) = delete;
  SqliteSettings& operator=(const SqliteSettings&) = delete;

  std::optional<std::u16string> Get(std::u16string_view app, std::u16string_view section,
                                    std::u16string_view key) override;
  SettingsSnapshot ReadApp(std::u16string_view app) override;
  void Begin() override;
  void Put(std::u16string_view app, std::u16string_view section, std::u16string_view key,
           std::u16string_view value) override;
  void Commit() override;
  void Rollback() noexcept override;

 private:
  static int OnBusy(void* self, int tries);
  bool Open(bool create);
  void Close() noexcept;
  void Exec(const char* sql);
  int ExecRetryingBusy(const char* sql);
  bool Bind(sqlite3_stmt* statement, int index, std::u16string_view text);
  [[noreturn]] void Fail() const;

  fs::path db_file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* read_app_ = nullptr;
  bool in_transaction_ = false;
  // Until when the running call waits for other processes: set as each call begins.
  Deadline deadline_ = Deadline::After(kLockDeadline);
  // The UTF-8 of the bound parameters, alive until the statement is reset.
  std::string bound_[4];
};

void SqliteSettings::Close() noexcept {
  sqlite3_finalize(get_);
  sqlite3_finalize(set_);
  sqlite3_finalize(read_app_);
  sqlite3_close_v2(db_);
  get_ = set_ = read_app_ = nullptr;
  db_ = nullptr;
}

void SqliteSettings::Fail() const {
  throw FileAccessError(db_file_, db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory");
}

// SQLite's busy handler: waits a little and tries again until the call's deadline, so that the
// deadline bounds the whole call however many statements in it meet a busy database.
int SqliteSettings::OnBusy(void* self, int tries) {
  const auto& store = *static_cast<const SqliteSettings*>(self);
  if (store.deadline_.Passed()) return 0;
  const std::chrono::milliseconds pause =
      std::min(kLongestPause, kFirstPause * (1 << std::min(tries, 5)));
  std::this_thread::sleep_for(std::min(pause, store.deadline_.Remaining()));
  return 1;
}

void SqliteSettings::Exec(const char* sql) {
  if (ExecRetryingBusy(sql) != SQLITE_OK) Fail();
}

// Some statements meet BUSY without SQLite calling the busy handler (switching a new database
// to WAL, a BEGIN IMMEDIATE racing a recovery): they are tried again until the same deadline.
int SqliteSettings::ExecRetryingBusy(const char* sql) {
  for (int tries = 0;; ++tries) {
    const int result = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (!IsBusy(result) || OnBusy(this, tries) == 0) return result;
  }
}

bool SqliteSettings::Open(bool create) {
  if (db_ != nullptr) return true;
  if (!create) {
    struct stat st {};
    if (stat(db_file_.c_str(), &st) != 0 && errno == ENOENT) return false;
  }
  // One thread at a time uses a connection (see the header): SQLite need not lock its mutex
  // on every call.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  const int opened = sqlite3_open_v2(db_file_.c_str(), &db_, flags, nullptr);
  try {
    if (opened != SQLITE_OK) Fail();
    sqlite3_busy_handler(db_, &SqliteSettings::OnBusy, this);
    // A file this user may only read opens read-only: it can still be read, and a Set fails.
    if (sqlite3_db_readonly(db_, "main") == 0 &&
        (ExecRetryingBusy("PRAGMA journal_mode=WAL") != SQLITE_OK ||
         ExecRetryingBusy(kCreateTable) != SQLITE_OK)) {
      Fail();
    }
    for (auto [sql, statement] : {std::pair{kSelect, &get_}, std::pair{kUpsert, &set_},
                                  std::pair{kSelectApp, &read_app_}}) {
      if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
          SQLITE_OK) {
        Fail();
      }
    }
  } catch (...) {
    Close();
    throw;
  }
  return true;
}

// Binds the UTF-8 of `text`, kept in bound_ until the statement is reset; false for a lone
// surrogate, which cannot be stored.
bool SqliteSettings::Bind(sqlite3_stmt* statement, int index, std::u16string_view text) {
  std::string& utf8 = bound_[index - 1];
  utf8.clear();
  if (!AppendNarrow(utf8, text)) return false;
  if (sqlite3_bind_text64(statement, index, utf8.data(), utf8.size(), SQLITE_STATIC, SQLITE_UTF8) !=
      SQLITE_OK) {
    Fail();
  }
  return true;
}

std::optional<std::u16string> SqliteSettings::Get(std::u16string_view app,
                                                  std::u16string_view section,
                                                  std::u16string_view key) {
  if (!in_transaction_) deadline_ = Deadline::After(kLockDeadline);
  if (!Open(/*create=*/false)) return std::nullopt;
  StatementUse use(get_);
  if (!Bind(get_, 1, app) || !Bind(get_, 2, section) || !Bind(get_, 3, key)) return std::nullopt;
  const int step = sqlite3_step(get_);
  if (step == SQLITE_DONE) return std::nullopt;
  if (step != SQLITE_ROW) Fail();
  return FromUtf8(ColumnText(get_, 0));
}

SettingsSnapshot SqliteSettings::ReadApp(std::u16string_view app) {
  SettingsSnapshot snapshot;
  if (!in_transaction_) deadline_ = Deadline::After(kLockDeadline);
  if (!Open(/*create=*/false)) return snapshot;
  StatementUse use(read_app_);
  if (!Bind(read_app_, 1, app)) return snapshot;
  int step;
  while ((step = sqlite3_step(read_app_)) == SQLITE_ROW) {
    snapshot.Add(ColumnText(read_app_, 0), ColumnText(read_app_, 1), ColumnText(read_app_, 2));
  }
  if (step != SQLITE_DONE) Fail();
  snapshot.Index();
  return snapshot;
}

void SqliteSettings::Begin() {
  deadline_ = Deadline::After(kLockDeadline);
  Open(/*create=*/true);
  Exec("BEGIN IMMEDIATE");
  in_transaction_ = true;
}

void SqliteSettings::Put(std::u16string_view app, std::u16string_view section,
                         std::u16string_view key, std::u16string_view value) {
  StatementUse use(set_);
  Bind(set_, 1, app);
  Bind(set_, 2, section);
  Bind(set_, 3, key);
  Bind(set_, 4, value);
  if (sqlite3_step(set_) != SQLITE_DONE) Fail();
}

void SqliteSettings::Commit() {
  in_transaction_ = false;
  Exec("COMMIT");
}

void SqliteSettings::Rollback() noexcept {
  in_transaction_ = false;
  if (db_ != nullptr && !sqlite3_get_autocommit(db_)) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

}  // namespace

// --- SettingsStore ---------------------------------------------------------------------

fs::path SettingsFilePath(const PathMapping& mapping) {
  EnsureFolder(mapping.config_folder());
  return mapping.config_folder() / kSettingsFileName;
}

SettingsStore::SettingsStore(fs::path db_file)
    : backend_(std::make_unique<SqliteSettings>(std::move(db_file))) {}

SettingsStore::SettingsStore(std::unique_ptr<SettingsBackend> backend)
    : backend_(std::move(backend)) {}

SettingsStore::~SettingsStore() = default;

SettingsStore::SettingsStore(SettingsStore&& other) noexcept
    : backend_(std::move(other.backend_)),
      in_transaction_(std::exchange(other.in_transaction_, false)) {}

SettingsStore& SettingsStore::operator=(SettingsStore&& other) noexcept {
  if (this != &other) {
    backend_ = std::move(other.backend_);
    in_transaction_ = std::exchange(other.in_transaction_, false);
  }
  return *this;
}

SettingsStore SettingsStore::ForConfigFolder(const fs::path& config_folder) {
  if (std::optional<std::string> server = ConfiguredSettingsServer(config_folder)) {
    return SettingsStore(std::make_unique<ServerSettings>(std::move(*server)));
  }
  EnsureFolder(config_folder);
  return SettingsStore(config_folder / kSettingsFileName);
}

std::optional<std::u16string> SettingsStore::Get(std::u16string_view app,
                                                 std::u16string_view section,
                                                 std::u16string_view key) {
  if (HasNul(app) || HasNul(section) || HasNul(key)) return std::nullopt;
  return backend_->Get(app, section, key);
}

SettingsSnapshot SettingsStore::ReadApp(std::u16string_view app) {
  if (HasNul(app)) return SettingsSnapshot();
  return backend_->ReadApp(app);
}

void SettingsStore::Set(std::u16string_view app, std::u16string_view section,
                        std::u16string_view key, std::u16string_view value) {
  if (HasNul(app) || HasNul(section) || HasNul(key)) {
    throw Error(kErrInvalidCall, u"",
                u"Invalid procedure call or argument: a settings name cannot hold a NUL");
  }
  CheckNarrow(app, u"settings name");
  CheckNarrow(section, u"settings name");
  CheckNarrow(key, u"settings name");
  CheckNarrow(value, u"settings value");
  if (!in_transaction_) {
    Transaction([&](SettingsStore& store) { store.Set(app, section, key, value); });
    return;
  }
  backend_->Put(app, section, key, value);
}

void SettingsStore::Transaction(const std::function<void(SettingsStore&)>& work) {
  if (in_transaction_) {
    work(*this);
    return;
  }
  backend_->Begin();
  in_transaction_ = true;
  try {
    work(*this);
    in_transaction_ = false;
    backend_->Commit();
  } catch (...) {
    in_transaction_ = false;
    backend_->Rollback();
    throw;
  }
}

}  // namespace dremal::platform
