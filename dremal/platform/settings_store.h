// The per-user settings store: one text per (application, section, key) in a SQLite database,
// by default settings.sqlite3 in the configuration folder. Several processes may read and write
// one store at once: the database runs in WAL mode, and a call waits for other processes'
// transactions for kLockDeadline (5 s) in all, however often it has to try again.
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
// Names match without regard to the case of ASCII letters (SQLite's NOCASE collation; other
// letters match exactly) and keep the spelling of their first Set. Names and values reach SQLite
// only as bound parameters. A value may be any text, line breaks and NULs included; a name may
// hold anything but NUL. Neither may hold a lone UTF-16 surrogate (the database holds UTF-8).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dremal/platform/atomic_file.h"
#include "dremal/platform/path_mapping.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dremal::platform {

inline constexpr char kSettingsFileName[] = "settings.sqlite3";

// mapping.config_folder() / kSettingsFileName, with the folder created when needed (throws
// as EnsureFolder).
std::filesystem::path SettingsFilePath(const PathMapping& mapping);

// The values of one application as one statement read them, looked up by section and key with
// the store's own matching (ASCII letters without regard to case, all else exactly).
class SettingsSnapshot {
 public:
  std::optional<std::u16string> Get(std::u16string_view section, std::u16string_view key) const;
  size_t size() const { return rows_.size(); }

 private:
  friend class SettingsStore;
  struct Row {
    uint32_t hash;
    uint32_t section, section_size, key, key_size, value, value_size;  // in bytes_
  };
  void Add(std::string_view section, std::string_view key, std::string_view value);
  void Index();
  // The value under UTF-8 names, or ASCII names in UTF-16.
  template <class Char>
  std::optional<std::u16string> Find(std::basic_string_view<Char> section,
                                     std::basic_string_view<Char> key) const;

  std::string bytes_;
  std::vector<Row> rows_;
  std::vector<uint32_t> slots_;  // row index + 1; 0 is free
};

// One connection to a store; use it from one thread at a time and never across fork().
// The database opens at the first use: the first Set or Transaction creates the file and its
// table; Get on a file that does not exist yet gives nullopt and creates nothing.
// Failures throw Error 75 (Path/File access error) with the file and SQLite's message.
class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path db_file);
  ~SettingsStore();
  SettingsStore(SettingsStore&& other) noexcept;
  SettingsStore& operator=(SettingsStore&& other) noexcept;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  const std::filesystem::path& db_file() const { return db_file_; }

  // nullopt for a key that is not stored (or a name with a NUL, which cannot be).
  std::optional<std::u16string> Get(std::u16string_view app, std::u16string_view section,
                                    std::u16string_view key);
  // Stores the value, replacing an old one. Throws Error 5 for a name holding a NUL.
  void Set(std::u16string_view app, std::u16string_view section, std::u16string_view key,
           std::u16string_view value);

  // Every value of `app`, in one SELECT: what a form-wide load reads. Empty for a store that
  // does not exist yet (nothing is created).
  SettingsSnapshot ReadApp(std::u16string_view app);

  // Runs `work` in one write transaction (BEGIN IMMEDIATE ... COMMIT): other writers wait, and
  // the values of `work` are stored all together or, when it throws, not at all (the exception
  // passes on). A Transaction inside `work` joins the running one.
  void Transaction(const std::function<void(SettingsStore&)>& work);

 private:
  static int OnBusy(void* self, int tries);
  bool Open(bool create);
  void Close() noexcept;
  void Exec(const char* sql);
  int ExecRetryingBusy(const char* sql);
  bool Bind(sqlite3_stmt* statement, int index, std::u16string_view text);
  [[noreturn]] void Fail() const;

  std::filesystem::path db_file_;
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

}  // namespace dremal::platform
