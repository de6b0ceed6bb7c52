/*
 * Keeps a SQLite database of the module's type library, its classes and their interfaces, and
 * reads it back. Registering replaces the module's rows in one transaction, deleting the old ones
 * and inserting the new, so other connections see either the former state or the complete new one.
 * The connection is opened at first use and shared by the object's later calls; reading and
 * unregistering do not create a missing file but treat it as an empty registry. SQLite failures
 * leave as a FileAccessError carrying the connection's own message.
 */
#include "dremal/abi/component_registry.h"

#include <sqlite3.h>

#include <system_error>

#include "dremal/framework/text.h"
#include "dremal/module/public_classes.h"
#include "dremal/module/toolbox_pictures.h"
#include "dremal/module/type_library.h"
#include "dremal/platform/config_folder.h"

namespace dremal {
namespace {

// How long a statement waits for another connection's lock before it fails as busy.
constexpr int kBusyTimeoutMs = 5000;

// Run at every opening, hence IF NOT EXISTS. The identifier keys are NOCASE, so an identifier
// matches whatever the case of its ASCII letters. No foreign keys link the tables: rows must be
// deleted from each one separately.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS type_libraries("
    "library_id TEXT PRIMARY KEY COLLATE NOCASE, name TEXT NOT NULL, "
    "description TEXT NOT NULL, version TEXT NOT NULL, locale INTEGER NOT NULL, "
    "module TEXT NOT NULL, listing TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS classes("
    "class_id TEXT PRIMARY KEY COLLATE NOCASE, name TEXT NOT NULL, kind TEXT NOT NULL, "
    "library_id TEXT NOT NULL, module TEXT NOT NULL, toolbox_picture_id INTEGER, "
    "toolbox_picture BLOB, invisible_at_run_time INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS interfaces("
    "interface_id TEXT PRIMARY KEY COLLATE NOCASE, name TEXT NOT NULL, "
    "class_id TEXT NOT NULL COLLATE NOCASE, role TEXT NOT NULL);";

// A prepared statement, finalized on scope exit.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    // A failed prepare does not throw; the caller checks ok() and calls Fail while the connection
    // still holds the message.
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(statement_); }

  bool ok() const { return statement_ != nullptr; }
  Statement& Text(int index, std::string_view text) {
    // A failed bind sticks: later binds are skipped and Run or Next then reports failure, so a
    // chain of binds needs one check at its end. SQLITE_TRANSIENT makes SQLite copy the text,
    // which matters because callers pass temporaries that are gone before the statement runs.
    bound_ = bound_ && sqlite3_bind_text64(statement_, index, text.data(), text.size(),
                                           SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    return *this;
  }
  Statement& Int(int index, int64_t value) {
    bound_ = bound_ && sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
    return *this;
  }
  Statement& Blob(int index, const std::vector<uint8_t>& bytes) {
    bound_ = bound_ && sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(),
                                           SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
  }
  Statement& Null(int index) {
    bound_ = bound_ && sqlite3_bind_null(statement_, index) == SQLITE_OK;
    return *this;
  }
  // One step of a statement that returns no rows; false on failure.
  bool Run() {
    const bool done = bound_ && sqlite3_step(statement_) == SQLITE_DONE;
    // Resetting makes the statement ready for the next row, and clearing the bindings keeps one
    // row's values from slipping into another.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    return done;
  }
  // The next row; false at the end. `failed` turns true when stepping fails.
  bool Next(bool& failed) {
    if (!bound_) {
      failed = true;
      return false;
    }
    const int step = sqlite3_step(statement_);
    failed = step != SQLITE_ROW && step != SQLITE_DONE;
    return step == SQLITE_ROW;
  }
  std::string ColumnText(int column) const {
    // The text is fetched before its byte count, because fetching may convert the column and
    // change its length. A NULL column becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text == nullptr ? std::string()
                           : std::string(text, sqlite3_column_bytes(statement_, column));
  }
  std::optional<int64_t> ColumnInt(int column) const {
    // Tells NULL apart from a stored 0, which sqlite3_column_int64 alone would both return as 0.
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(statement_, column);
  }
  std::vector<uint8_t> ColumnBlob(int column) const {
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement_, column));
    return bytes == nullptr
               ? std::vector<uint8_t>()
               : std::vector<uint8_t>(bytes, bytes + sqlite3_column_bytes(statement_, column));
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
  bool bound_ = true;
};

// Hands each row of `q` to `row`; false when a step failed.
template <class F>
bool EachRow(Statement& q, F row) {
  // Rows read before a failing step have already been handed over, so a caller that gets false
  // must drop what it collected.
  bool failed = false;
  while (q.Next(failed)) row(q);
  return !failed;
}

std::string Version() {
  return std::to_string(kLibraryMajorVersion) + "." + std::to_string(kLibraryMinorVersion);
}

}  // namespace

// Creates the configuration folder if needed, since SQLite creates a missing database file but not
// its folder.
std::filesystem::path ComponentRegistryPath(const std::filesystem::path& config_folder) {
  platform::EnsureFolder(config_folder);
  return config_folder / kComponentRegistryFileName;
}

ComponentRegistry::ComponentRegistry(std::filesystem::path db_file)
    : db_file_(std::move(db_file)) {}

// Closing a null connection does nothing, so an object that was never opened needs no check.
ComponentRegistry::~ComponentRegistry() { sqlite3_close_v2(db_); }

void ComponentRegistry::Fail() const {
  // Without a connection there is no message to ask for: SQLite leaves the handle null when it
  // could not allocate it. Call this before another SQLite call replaces the message.
  throw platform::FileAccessError(db_file_, db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory");
}

void ComponentRegistry::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
}

// Returns false only when the file is missing and may not be created. Once a connection exists,
// later calls return at once, whatever they pass for `create`.
bool ComponentRegistry::Open(bool create) {
  if (db_ != nullptr) return true;
  std::error_code ec;
  if (!create && !std::filesystem::exists(db_file_, ec)) return false;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(db_file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, and the message lives in it.
    // So the exception is built first and the connection closed after; the null pointer lets a
    // later call try again.
    try {
      Fail();
    } catch (...) {
      sqlite3_close_v2(db_);
      db_ = nullptr;
      throw;
    }
  }
  // Set before the schema runs, so that creating the tables also waits for a lock.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  Exec(kSchema);
  return true;
}

template <class F>
void ComponentRegistry::Transaction(F work) {
  // IMMEDIATE takes the write lock at the start, so waiting for another writer happens before any
  // work is done. It stands outside the try because there is nothing to roll back if it fails.
  Exec("BEGIN IMMEDIATE");
  try {
    work();
    Exec("COMMIT");
  } catch (...) {
    // Called directly rather than through Exec, so a failing rollback cannot replace the exception
    // being passed on. The message of that exception was taken before this point.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void ComponentRegistry::RegisterModule(std::string_view module_path) {
  // Both lists are built before the transaction, so a failure here leaves the database untouched
  // and the write lock is not held meanwhile.
  const std::vector<PublicClass> classes = PublicClasses();
  const std::string listing = TypeLibraryJson();
  Open(true);
  Transaction([&] {
    // Removes the rows of an earlier registration, whose primary keys would make the inserts fail.
    // It joins the open transaction, so a later failure brings the old rows back.
    UnregisterModule();
    Statement lib(db_,
                  "INSERT INTO type_libraries(library_id, name, description, version, locale, "
                  "module, listing) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    Statement cls(db_,
                  "INSERT INTO classes(class_id, name, kind, library_id, module, "
                  "toolbox_picture_id, toolbox_picture, invisible_at_run_time) "
                  "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    Statement itf(db_,
                  "INSERT INTO interfaces(interface_id, name, class_id, role) "
                  "VALUES(?1, ?2, ?3, ?4)");
    if (!lib.ok() || !cls.ok() || !itf.ok()) Fail();
    if (!lib.Text(1, kLibraryId)
             .Text(2, ToUtf8(kLibraryName))
             .Text(3, ToUtf8(kLibraryDescription))
             .Text(4, Version())
             .Int(5, kLibraryLocale)
             .Text(6, module_path)
             .Text(7, listing)
             .Run()) {
      Fail();
    }
    for (const PublicClass& c : classes) {
      const ClassIdentity& id = *c.identity;
      // Parameters 6 and 7 are bound further down, once it is known whether there is a picture;
      // the order of binding does not matter.
      cls.Text(1, id.class_id)
          .Text(2, ToUtf8(id.name))
          .Text(3, KindName(id.kind))
          .Text(4, kLibraryId)
          .Text(5, module_path)
          .Int(8, c.control != nullptr && c.control->invisible_at_run_time ? 1 : 0);
      std::optional<std::vector<uint8_t>> picture;
      if (c.control != nullptr) picture = ToolboxPicture(c.control->toolbox_picture);
      if (picture) {
        // A picture is looked up only for a class with a control, so c.control is not null here.
        cls.Int(6, c.control->toolbox_picture).Blob(7, *picture);
      } else {
        cls.Null(6).Null(7);
      }
      // Each class adds one row to classes and two to interfaces, so 10 classes give 10 and 20.
      // The same interface statement serves twice because Run resets it.
      if (!cls.Run() ||
          !itf.Text(1, id.default_interface_id)
               .Text(2, ToUtf8(DefaultInterfaceName(id)))
               .Text(3, id.class_id)
               .Text(4, "default")
               .Run() ||
          !itf.Text(1, id.event_interface_id)
               .Text(2, ToUtf8(EventInterfaceName(id)))
               .Text(3, id.class_id)
               .Text(4, "events")
               .Run()) {
        Fail();
      }
    }
  });
}

void ComponentRegistry::UnregisterModule() {
  if (!Open(false)) return;
  const auto remove = [this] {
    Statement lib(db_, "DELETE FROM type_libraries WHERE library_id = ?1");
    Statement cls(db_, "DELETE FROM classes WHERE class_id = ?1");
    Statement itf(db_, "DELETE FROM interfaces WHERE interface_id = ?1");
    if (!lib.ok() || !cls.ok() || !itf.ok() || !lib.Text(1, kLibraryId).Run()) Fail();
    // Deletes by this module's own identifiers, so rows of other libraries stay. A DELETE that
    // matches no row still succeeds, which makes unregistering twice harmless.
    for (const ClassIdentity& id : ClassIdentities()) {
      if (!cls.Text(1, id.class_id).Run() || !itf.Text(1, id.default_interface_id).Run() ||
          !itf.Text(1, id.event_interface_id).Run()) {
        Fail();
      }
    }
  };
  // Inside RegisterModule's transaction the rows go in that same transaction.
  if (sqlite3_get_autocommit(db_) == 0) {
    // Opening a second transaction here would fail, as SQLite does not nest BEGIN.
    remove();
  } else {
    Transaction(remove);
  }
}

std::vector<RegisteredClass> ComponentRegistry::Classes() {
  std::vector<RegisteredClass> out;
  if (!Open(false)) return out;
  Statement q(db_,
              "SELECT class_id, name, kind, library_id, module, toolbox_picture_id, "
              "toolbox_picture, invisible_at_run_time FROM classes ORDER BY name, class_id");
  // ok() is tested first, so a statement that failed to prepare is not stepped. On failure the
  // exception discards the rows gathered so far.
  if (!q.ok() || !EachRow(q, [&](const Statement& r) {
        RegisteredClass c;
        c.class_id = r.ColumnText(0);
        c.name = r.ColumnText(1);
        c.kind = r.ColumnText(2);
        c.library_id = r.ColumnText(3);
        c.module = r.ColumnText(4);
        // A NULL picture number leaves the field at its initial value.
        if (const auto id = r.ColumnInt(5)) c.toolbox_picture_id = static_cast<int32_t>(*id);
        c.toolbox_picture = r.ColumnBlob(6);
        c.invisible_at_run_time = r.ColumnInt(7).value_or(0) != 0;
        out.push_back(std::move(c));
      })) {
    Fail();
  }
  return out;
}

std::vector<RegisteredInterface> ComponentRegistry::Interfaces() {
  std::vector<RegisteredInterface> out;
  if (!Open(false)) return out;
  Statement q(db_,
              "SELECT interface_id, name, class_id, role FROM interfaces ORDER BY name, "
              "interface_id");
  if (!q.ok() || !EachRow(q, [&](const Statement& r) {
        out.push_back({r.ColumnText(0), r.ColumnText(1), r.ColumnText(2), r.ColumnText(3)});
      })) {
    Fail();
  }
  return out;
}

// Gives nullopt both for a missing database and for an unknown identifier. The identifier is the
// table's primary key, so at most one row assigns the listing.
std::optional<std::string> ComponentRegistry::TypeLibrary(std::string_view library_id) {
  if (!Open(false)) return std::nullopt;
  Statement q(db_, "SELECT listing FROM type_libraries WHERE library_id = ?1");
  std::optional<std::string> listing;
  if (!q.ok() ||
      !EachRow(q.Text(1, library_id), [&](const Statement& r) { listing = r.ColumnText(0); })) {
    Fail();
  }
  return listing;
}

}  // namespace dremal
