// The per-user settings store: one text per (application, section, key), kept in a SQLite
// database (by default settings.sqlite3 in the configuration folder) or, when configured, on a
// PostgreSQL server (settings_server.h). Several processes may read and write one store at
// once; a call waits for the others' transactions for kLockDeadline (5 s) in all, however
// often it has to try again.
//
//   SettingsStore store(SettingsFilePath(mapping));     // <config folder>/settings.sqlite3
//   store.Set(u"Invoice", u"Win", u"Width", u"120");
//   store.Get(u"invoice", u"WIN", u"width");            // u"120": names match without case
//   store.Get(u"Invoice", u"Win", u"Height");           // nullopt
//   store.Transaction([&](SettingsStore& s) {           // a whole form in one transaction
//     s.Set(u"Invoice", u"Win", u"Width", u"120");
//     s.Set(u"Invoice", u"Win", u"Height", u"80");
//   });
//   SettingsSnapshot all = store.ReadApp(u"Invoice");   // a whole form in one statement
//   all.Get(u"win", u"height");                          // u"80"
//
// Names match without regard to the case of ASCII letters (other letters match exactly) and
// keep the spelling of their first Set. Names and values reach the database only as bound
// parameters. A value may be any text, line breaks and NULs included; a name may
// hold anything but NUL. Neither may hold a lone UTF-16 surrogate (the database holds UTF-8).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dremal/platform/atomic_file.h"
#include "dremal/platform/path_mapping.h"

namespace dremal::platform {

inline constexpr char kSettingsFileName[] = "settings.sqlite3";
inline constexpr char kSettingsServerFileName[] = "settings-server.conf";
inline constexpr char kSettingsServerVariable[] = "DREMAL_SETTINGS_SERVER";

// mapping.config_folder() / kSettingsFileName, with the folder created when needed (throws
// as EnsureFolder).
std::filesystem::path SettingsFilePath(const PathMapping& mapping);

// The PostgreSQL server this user's settings live on, as a libpq connection string
// ("host=db.office.lan dbname=settings", "service=settings", a postgresql:// URI): the
// environment variable DREMAL_SETTINGS_SERVER when set and not blank, else the first line of
// settings-server.conf in `config_folder` when that file exists and the line is not blank
// (blanks at either end are dropped); nullopt for neither, which means the SQLite file.
// Throws Error 75 with the file and the system's reason when settings-server.conf exists but
// cannot be read.
std::optional<std::string> ConfiguredSettingsServer(const std::filesystem::path& config_folder);

// The values of one application as one statement read them, looked up by section and key with
// the store's own matching (ASCII letters without regard to case, all else exactly).
class SettingsSnapshot {
 public:
  // For the stores' backends: adds one row as the database holds it (UTF-8), then Index once
  // all rows are in.
  void Add(std::string_view section, std::string_view key, std::string_view value);
  void Index();

  std::optional<std::u16string> Get(std::u16string_view section, std::u16string_view key) const;
  size_t size() const { return rows_.size(); }

 private:
  struct Row {
    uint32_t hash;
    uint32_t section, section_size, key, key_size, value, value_size;  // in bytes_
  };
  // The value under UTF-8 names, or ASCII names in UTF-16.
  template <class Char>
  std::optional<std::u16string> Find(std::basic_string_view<Char> section,
                                     std::basic_string_view<Char> key) const;

  std::string bytes_;
  std::vector<Row> rows_;
  std::vector<uint32_t> slots_;  // row index + 1; 0 is free
};

// Where a store keeps its values. A backend gets names without NULs and texts already checked
// for lone surrogates by SettingsStore; Put comes only between Begin and Commit or Rollback.
// Failures of the database throw Error 75.
class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  virtual std::optional<std::u16string> Get(std::u16string_view app, std::u16string_view section,
                                            std::u16string_view key) = 0;
  virtual SettingsSnapshot ReadApp(std::u16string_view app) = 0;
  virtual void Begin() = 0;
  virtual void Put(std::u16string_view app, std::u16string_view section, std::u16string_view key,
                   std::u16string_view value) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() noexcept = 0;
};

// One connection to a store; use it from one thread at a time and never across fork().
// A SQLite store opens its file at the first use: the first Set or Transaction creates the file
// and its table; Get on a file that does not exist yet gives nullopt and creates nothing; its
// failures throw Error 75 (Path/File access error) with the file and SQLite's message. A server
// store (settings_server.h) connects at the first call and creates nothing.
class SettingsStore {
 public:
  // The SQLite file `db_file`.
  explicit SettingsStore(std::filesystem::path db_file);
  explicit SettingsStore(std::unique_ptr<SettingsBackend> backend);
  ~SettingsStore();
  SettingsStore(SettingsStore&& other) noexcept;
  SettingsStore& operator=(SettingsStore&& other) noexcept;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The store the configuration names for the configuration folder `config_folder`: the server
  // of ConfiguredSettingsServer, else settings.sqlite3 in the folder (the folder created as
  // EnsureFolder does). Throws as those do.
  static SettingsStore ForConfigFolder(const std::filesystem::path& config_folder);

  // nullopt for a key that is not stored (or a name with a NUL, which cannot be).
  std::optional<std::u16string> Get(std::u16string_view app, std::u16string_view section,
                                    std::u16string_view key);
  // Stores the value, replacing an old one. Throws Error 5 for a name holding a NUL.
  void Set(std::u16string_view app, std::u16string_view section, std::u16string_view key,
           std::u16string_view value);

  // Every value of `app`, in one SELECT: what a form-wide load reads. Empty for a store that
  // does not exist yet (nothing is created).
  SettingsSnapshot ReadApp(std::u16string_view app);

  // Runs `work` in one write transaction: the values of `work` are stored all together or,
  // when it throws, not at all (the exception passes on). SQLite runs it as BEGIN IMMEDIATE ...
  // COMMIT (other writers wait); a server store sends the values at the end as one statement.
  // A Get inside `work` sees the values set before it; a Transaction inside `work` joins the
  // running one.
  void Transaction(const std::function<void(SettingsStore&)>& work);

 private:
  std::unique_ptr<SettingsBackend> backend_;
  bool in_transaction_ = false;
};

}  // namespace dremal::platform
